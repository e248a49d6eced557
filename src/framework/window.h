#pragma once
// The window base of every window of the program. A window class derives from
// WindowClass<itself>, which gives it one shared instance, created on first use
// and registered before its controls' Open handlers run (they may ask for it).
// Controls sit at pixel positions in window coordinates and follow their edge
// locks when the window is resized.
#include <QByteArray>
#include <QEventLoop>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QRectF>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls_base.h"
#include "framework/core/exceptions.h"
#include "framework/core/window_geometry.h"

namespace fw {

using MenuHandler = std::function<bool()>;
class WindowPlacement;

class Window : public QMainWindow, public GeometryHolder {
    Q_OBJECT

public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // The class name ("Window_Strandwright"): the key of the window's stored state.
    virtual QString className() const = 0;

    // The area the controls are placed on; its origin is window coordinate (0, 0).
    QWidget* contentArea() const { return content_; }

    // Places `control` under `name` at `rect` (window coordinates) with its locks.
    // `page` is the tab page or group it sits on, or nullptr for the window itself.
    template <class T>
    T* addControl(T* control, const QString& name, QRect rect, Locks locks, ControlKind kind,
                  QWidget* page = nullptr)
    {
        placeControl(control, name, rect, locks, kind, page);
        return control;
    }

    // Finds a control by name; throws NilObjectException when there is none and
    // IllegalCastException when it is not of the class asked for.
    QWidget* control(const QString& name) const;
    template <class T>
    T* control(const QString& name) const
    {
        T* typed = qobject_cast<T*>(control(name));
        if (!typed) throw IllegalCastException("control " + name.toStdString());
        return typed;
    }
    QWidget* findControl(const QString& name) const;  // nullptr when absent
    // Every placed control, in creation order.
    const std::vector<QPointer<QWidget>>& controls() const { return order_; }

    // A control's rectangle in window coordinates. Setting it may give a zero or
    // negative size (a splitter squeezing it): the rectangle is kept as given and
    // the control is hidden until it has room again.
    QRect controlRect(const QWidget* control) const;
    void setControlRect(QWidget* control, const QRect& rect);
    Locks controlLocks(const QWidget* control) const;
    void setControlLocks(QWidget* control, Locks locks);
    // The layout's scale (1: the pixel boxes as drawn). Control rectangles are
    // given and answered in the window's pixels at the scale in force.
    double layoutScale() const { return scale_; }
    // A length of the drawn layout in the window's pixels at the scale in force.
    int scaled(int drawnPixels) const;
    QSize scaled(const QSize& drawnSize) const;
    // Grows the layout to the controls' text sizes (see window.cpp for the rule).
    // `drawnFor` gives the text size a control's box was drawn for, 0 for one that
    // does not count.
    void fitLayoutToTextSizes(const std::function<int(const QWidget*)>& drawnFor);
    // Scales the layout by `wanted`, or by as much as the screen has room for (see
    // window.cpp); the window's frame then stays on the screen.
    void setLayoutScale(double wanted);

    // Places the window by its placement's rule (window_placement.h): beside the main
    // window at its first showing, the whole frame on the screen's available area.
    // Runs when the window shows, once the window manager has framed it, and after
    // its layout grew.
    void keepOnScreen();
    // Where the window goes: its placement (nullptr while the window goes away).
    const WindowPlacement* placement() const { return placement_; }
    // Runs for every window once its controls exist, before their Open events.
    static void setBuiltHook(std::function<void(Window&)> hook);

    // The visibility the window asks for (a control without room stays hidden).
    void setControlVisible(QWidget* control, bool visible);
    bool controlVisible(const QWidget* control) const;

    // Runs after every control exists, in creation order, before the window's Open.
    void onOpen(QWidget* control, std::function<void()> handler);

    // Window-level menu handlers, bound by item name.
    void addMenuHandler(const QString& item, MenuHandler handler);
    bool hasMenuHandler(const QString& item) const;
    // Runs the handler for `item`; false when there is none or it declined.
    bool runMenuHandler(const QString& item);

    // Help tags: tooltips that the window switches on and off as a whole.
    void setHelpTag(QWidget* control, const QString& text);
    QString helpTag(const QWidget* control) const;
    void setHelpTagsActive(bool active);

    // Shows the window and brings it to the front.
    void showWindow();
    // Brings the shown window to the user (at their request, or at that of another
    // start of the program): onto the user's workspace, back from minimized, raised
    // and given the focus. `startupId` is that start's startup notification id, ""
    // when it had none.
    // Without `activate` it is not given the focus (a question in front of it takes it).
    void comeToUser(const QByteArray& startupId, bool activate = true);
    // Shows the window modally and returns when it is hidden or closed.
    void showModal();
    bool isModalShowing() const { return modalLoop_ != nullptr; }
    // Tests: showModal() shows the window without running a nested event loop.
    static void setModalLoopsDisabled(bool disabled);

    // The window's content rectangle on the screen (left, top, width, height):
    // below the menu bar, inside the frame. It is what the preferences store, and
    // setBounds(bounds()) leaves the window where it is, shown or not yet.
    QRect bounds() const;
    void setBounds(const QRect& bounds);
    // Title and bounds, as the preferences store them. Restored, the bounds move by
    // the least amount that puts the whole frame on the screen.
    WindowGeometry windowGeometry() const override;
    void setWindowGeometry(const WindowGeometry& geometry) override;
    void setStoredTitle(const std::string& title) override;
    bool hasBeenShown() const override { return shownOnce_; }

    // The hooks the framework calls; public so the framework's own code can.
    virtual void Event_EnableMenuItems() {}
    // Whether the program is quitting (passed to Event_CancelClose).
    static bool appQuitting();
    static void setAppQuitting(bool quitting);

    // Runs the Open events that a window built with its Open held back still owes
    // (controls in creation order, then the window); does nothing otherwise.
    void raiseOpen();

signals:
    void opened();
    void resized();
    // The program showed the window (showWindow() may wait for the window manager).
    void shown();
    // The window closes for good, every question its closing asks answered: sent
    // before its Close runs.
    void closing();

protected:
    // Builds the window: frame, controls, menu handlers, then the Open events
    // unless `holdOpen` (the main window opens only after the application's Open).
    void build(bool holdOpen = false);
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}

    virtual void Event_Open() {}
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}
    virtual void Event_Resizing() {}
    virtual void Event_Resized() {}
    // true keeps the window open.
    virtual bool Event_CancelClose(bool /*appQuitting*/) { return false; }
    virtual void Event_Close() {}
    // Called when the window has closed for good: the class forgets its instance.
    virtual void forgetInstance() {}

    // The size the control rectangles were laid out for (the frame's built size);
    // a menu bar installed before makes the window taller by its height.
    void setDesignSize(const QSize& size);
    // Gives the content area the size `content` (window pixels) and fixes the
    // window at it, through the placement like every change of size or limits
    // (held while the window is maximized); the window stays on the screen.
    void setFixedContentSize(const QSize& content);

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only the placement carries out a place or size (every rule lives there).
    friend class WindowPlacement;
    // Puts the client area (menu bar included) at `client`, moving the window when
    // `move` (a change of size alone is no placement: a window not placed yet stays
    // free for its first placement), and sizes the content area to follow; `fixed`
    // fixes the window at that size first, its limits set at once.
    void setClient(const QRect& client, bool move, bool fixed = false);

    // Rectangles are kept in the drawn layout's units (window pixels divided by
    // the scale), so a layout scaled and scaled back is the one drawn, exactly.
    struct Placement {
        QRectF rect;         // window coordinates, as last set
        QSizeF baseSize;     // content size when rect was set
        Locks locks = LockNone;
        bool wantVisible = true;
        std::vector<std::function<void()>> open;
    };

    void placeControl(QWidget* control, const QString& name, QRect rect, Locks locks,
                      ControlKind kind, QWidget* page);
    void applyGeometry(QWidget* control);
    void relayout();
    QRect lockedRect(const Placement& p) const;
    // The client area (menu bar included) round the content rectangle `bounds`.
    QRect clientFor(const QRect& bounds);
    QRectF drawn(const QRect& pixels) const;

    QWidget* content_ = nullptr;
    std::vector<QPointer<QWidget>> order_;
    QHash<QString, QPointer<QWidget>> byName_;  // lower-cased names
    QHash<const QWidget*, Placement> placements_;
    QHash<QString, MenuHandler> menuHandlers_;  // lower-cased item names
    QHash<const QWidget*, QString> helpTags_;
    bool helpTagsActive_ = true;
    double scale_ = 1.0;
    QSizeF layoutSize_;  // the content size the layout was drawn for, in drawn units
    bool shownOnce_ = false;
    WindowPlacement* placement_ = nullptr;  // a child of the window
    bool built_ = false;
    bool openPending_ = false;
    QEventLoop* modalLoop_ = nullptr;
};

// WindowClass<W>: one shared instance of W, made on first use.
template <class W>
class WindowClass : public Window {
public:
    using Window::Window;

    static W& instance()
    {
        if (!instance_) {
            instance_ = new W();
            instance_->build();
        }
        return *instance_;
    }
    // Makes the instance without raising its Open events yet (raiseOpen() does).
    static W& instanceHoldingOpen()
    {
        if (!instance_) {
            instance_ = new W();
            instance_->build(true);
        }
        return *instance_;
    }
    // The instance when one exists, else nullptr (does not create one).
    static W* existing() { return instance_; }

protected:
    ~WindowClass() override
    {
        if (instance_ == static_cast<Window*>(this)) instance_ = nullptr;
    }
    void forgetInstance() override
    {
        if (instance_ == static_cast<Window*>(this)) instance_ = nullptr;
    }

private:
    static inline W* instance_ = nullptr;
};

// The frontmost visible window of the program (last activated or shown), or nullptr.
Window* frontWindow();
// The program's visible windows, frontmost first.
std::vector<Window*> openWindows();
// How many windows are open, and the front window's title ("" when none is).
int windowCount();
std::string frontWindowTitle();
// The control with the keyboard focus in the front window, or nullptr.
QWidget* focusedControl();

}  // namespace fw
