#pragma once
// SmartSplitter: a thin draggable bar between two groups of controls of a window.
// Controls are attached to it; when the user drags the bar or the window changes
// size, the splitter moves, resizes, centres, hides and shows the attached
// controls so that the space on both sides is shared out again, within travel
// limits that have a snap zone next to each.
//
// A window places it like any canvas (kind fw::ControlKind::Splitter), binds its
// events (onOpen, where it attaches controls; onMoved; onMouseEnter...) and calls
// behave() from its Resizing and Resized events. The splitter sets itself up
// once: at its Open, which the framework runs when the window opens (before the
// window's own Open), or earlier at the first call of one of its
// operations. "Position" is the bar's Left for a vertical bar and its Top for a
// horizontal one; all coordinates are window coordinates in pixels.
#include <QColor>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <string>
#include <vector>

#include "controls/canvas.h"

class CanvasSmartSplitterDebugger;

class SmartSplitter : public Canvas {
    Q_OBJECT

public:
    // One attached control and the rules it follows.
    struct Attachment {
        QPointer<QWidget> attachedControl;
        bool attachedControlNormallyVisible = false;  // the splitter may show it again
        bool attachedControlShouldCenter = false;     // centred in its space instead
        int attachedControlMinSizeVisible = 0;        // smallest size it stays shown at
        int attachedControlSize = 0;                  // its size when attached
        bool attachedControlBehind = false;           // it lies before the bar
        bool attachedControlShouldMove = false;
        bool attachedControlShouldResize = false;
    };

    explicit SmartSplitter(QWidget* parent = nullptr);
    ~SmartSplitter() override;

    // --- Settings a window may give before the splitter sets itself up ---
    bool handleLarge = false;
    bool handleDimple = false;
    int MaxLimit = 0;  // 0: taken from the attached controls
    int MinLimit = 0;  // 0: taken from the attached controls; 9999 reads as 0
    int MaxLimitOffset = 0;  // snap zone below MaxLimit
    int MinLimitOffset = 0;  // snap zone above MinLimit
    bool StayProportional = false;
    bool doNotAttachEmbeddedControls = false;
    bool StopAtMinOffset = false;
    bool StopAtMaxOffset = false;
    bool showWarningsDialogs = false;
    bool DisableLiveDrag = false;
    bool SwapOrientation = false;
    bool Debug = false;
    int HandleType = 0;

    // --- State ---
    bool isVertical = false;
    QColor colorLight, colorMedium, colorDark;
    QColor colorLightDisabled, colorMediumDisabled, colorDarkDisabled;
    int handleCount = 0;
    double dimplePixelValue[6][6] = {};          // [column][row], 1 to 5 used
    double dimplePixelValueDisabled[6][6] = {};
    int mouseDownX = 0;
    int mouseDownY = 0;
    int positionAtMouseDown = 0;
    bool mouseDownTriggered = false;
    bool conceal = false;
    std::vector<Attachment> attachedControls;  // in the order they were attached
    QPointer<QWidget> maxAttachedControl;
    QPointer<QWidget> minAttachedControl;
    int positionAtOpen = 0;
    int windowSizeAtOpen = 0;
    int windowSizeLast = 0;
    bool atMinLimit = false;
    bool atMaxLimit = false;
    double proportionValue = 0;
    double proportionAtOpen = 0;
    int proportionMin = 0;
    int proportionMax = 0;
    bool minLimitOffsetPropSet = false;
    bool maxLimitOffsetPropSet = false;
    bool maxLimitPropSet = false;
    bool minLimitPropSet = false;
    bool backgroundDark = false;
    bool initializedSmartSplitter = false;
    bool initializingSmartSplitter = false;
    QPointer<CanvasSmartSplitterDebugger> debugCanvas;

    // The window frame kind whose dark background the bar is drawn for. Windows
    // carry their frame kind in the Qt property "frameKind" (none: a plain window).
    static constexpr int kDarkFrameKind = 9;
    // The "not assigned yet" mark of MinLimit.
    static constexpr int kUnassignedLimit = 9999;

    // --- Events raised to the window ---
    void onOpen(std::function<void()> handler) { open_ = std::move(handler); }
    void onMoved(std::function<void(int delta)> handler) { moved_ = std::move(handler); }
    void onMouseDown(std::function<void(int x, int y)> handler) { down_ = std::move(handler); }
    void onMouseUp(std::function<void(int x, int y)> handler) { up_ = std::move(handler); }
    void onMouseDrag(std::function<void(int x, int y)> handler) { drag_ = std::move(handler); }
    void onMouseEnter(std::function<void()> handler) { enter_ = std::move(handler); }
    void onClose(std::function<void()> handler) { close_ = std::move(handler); }

    // --- Set-up ---
    void initializeSmartSplitter();

    // --- Attaching ---
    void attachNearbyControls();
    void attach(QWidget* control);
    void unAttach(QWidget* control, bool quiet);
    void unAttachAllControls();
    // Index of the control's record, -1 when it is not attached.
    int attachedIndex(const QWidget* control) const;

    void setAttachedControlMinSizeVisible(QWidget* control, int size);
    void setAttachedControlShouldResize(QWidget* control, bool value);
    void setAttachedControlShouldMove(QWidget* control, bool value);
    void setAttachedControlShouldCenter(QWidget* control, bool value);
    void setAttachedControlNormallyVisible(QWidget* control, bool value);
    void setMaxAttachedControl(QWidget* control, bool onlyIfFarther);
    void setMinAttachedControl(QWidget* control, bool onlyIfNearer);

    // The defaults attach() gives a control, by its kind and the bar's orientation.
    int suggestMinSizeControlShouldBeVisible(const QWidget* control) const;
    bool suggestWhetherControlShouldResize(const QWidget* control) const;
    int suggestOffsetSizeForControl(const QWidget* control) const;
    static bool controlCommonlyHasEmbeddedControls(const QWidget* control);

    // --- Limits, position and proportion ---
    void setMaxLimit(int limit);
    void setMinLimit(int limit);
    void setMaxLimitOffset(int offset);
    void setMinLimitOffset(int offset);
    // The zone so that the bar cannot come to rest over `control`; a null control
    // throws NilObjectException (after the limits were assigned).
    void setMaxLimitOffset(QWidget* control);
    void setMinLimitOffset(QWidget* control);
    void assignLimits();
    // The window calls this from its Resizing and Resized events.
    void behave();
    void moveDistance(int distance, bool fromBehave);
    void setPosition(int position);
    void resetPosition();
    int position();
    double proportion();
    void setProportion(const QVariant& value);

    // Carries a move of the bar over to the attached controls.
    void adjustAttachedControls(int delta, bool fromBehave);

    // --- Appearance ---
    void setHandleType(int type);
    void setConceal(bool on);
    void assignCursor();
    void drawHandle(QPainter& g);

    // --- Warnings and debug overlay ---
    void warningForControlNotAttached(const QWidget* control, const std::string& methodName);
    bool warningIfNonAttached(const std::string& methodName);
    void setDebug(bool on);
    void refreshDebugCanvas(bool clear);

    // --- The splitter's own handling of the framework's events ---
    void Event_Open();
    void Event_Close();
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_MouseEnter();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    // Position and size of a rectangle along the bar's axis.
    int posOf(const QRect& r) const { return isVertical ? r.left() : r.top(); }
    int sizeOf(const QRect& r) const { return isVertical ? r.width() : r.height(); }
    int windowAxisSize() const;
    bool onDarkBackground() const;
    bool usable() const;
    void setColours();
    void fillDimpleTables();
    void attachEmbedded(QWidget* container);
    // The control's record; warns (when warnings are on) and answers nullptr when
    // it is not attached.
    Attachment* findAttached(QWidget* control, const char* methodName);
    void raiseMoved(int delta);
    void drawBar(QPainter& g, int x, int y);
    void drawDimple(QPainter& g, int x, int y);
    void watchWindow();

    std::function<void()> open_;
    std::function<void(int)> moved_;
    std::function<void(int, int)> down_, up_, drag_;
    std::function<void()> enter_, close_;
    QPointer<QWidget> watchedWindow_;
    bool closed_ = false;
    bool openBound_ = false;  // the framework runs Event_Open when the window opens
};
