#pragma once
// Where the program's windows go on the screen: the main window that others open
// beside, the frame the window manager puts around each window, the rule that
// keeps every frame whole on the screen's available area, and the part of each
// window that applies the rule when the window manager's events say the frame
// has come or changed.
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <optional>

class QWidget;
class QWindow;

namespace fw {

class Window;

// The program's main window, beside which a window opening for the first time is
// placed; the main window registers itself. nullptr when there is none.
Window* mainWindow();
void setMainWindow(Window* window);
// What the window manager's frame adds around a top-level widget's geometry. A
// window not framed yet takes the frame of a framed window of the program, or a
// generous guess when none is framed yet, so that it is placed with room for its
// title bar; platforms without a window manager (offscreen) add nothing.
QMargins frameMargins(const QWidget* window);
// Whether the window manager framed the widget (it is shown and has its frame).
bool framed(const QWidget* window);

// Whether the screen bounds the windows: not on platforms without a window
// manager (offscreen, minimal), whose screen is nominal and which draw windows of
// any size, so there no window is shrunk or its layout held back for the screen.
bool screenBoundsWindows();
// The available area of the screen that holds most of `frame`, else the primary
// screen's (empty when there is no screen).
QRect availableAreaFor(const QRect& frame);
// `frame` moved by the least amount so that it lies on `area`. A frame larger than
// the area first shrinks to it when `shrink` holds; otherwise it keeps its top-left
// corner on the area (so its title bar stays reachable).
QRect movedOnto(const QRect& frame, const QRect& area, bool shrink);
// Where a window opening for the first time puts its frame's top-left corner:
// below and right of the main window's title and menu bars, so neither is covered,
// and a step further for each open window already there, so none hides another's
// title bar. None while no main window is shown, and for the main window itself.
std::optional<QPoint> firstFramePlace(const Window& window);
// The content rectangle `content` moved by the least amount so that it lies, with
// what `around` adds (the frame, title and menu bars), on the available area of the
// screen that holds most of it; larger than the area, it shrinks to it where the
// screen bounds windows, else keeps its top-left corner on it.
QRect contentOnScreen(const QRect& content, const QMargins& around);

// The placement of one window. It places the window as it shows, with the frame
// the program's windows have then, and places it again when the window manager's
// events bring the real frame: the first move, resize or exposure after showing
// that finds the window framed, and, after a restore from maximized, the first move
// or resize that carries the restored geometry. No timer and no time limit: on a
// busy machine the events come late, and the placement with them.
class WindowPlacement : public QObject {
public:
    explicit WindowPlacement(Window& window);  // a child of the window, watching it

    // Places the window by the rule every window follows: one shown for the first
    // time that nobody placed goes beside the main window; the whole frame lies on
    // the available area of its screen, moved by the least amount and never larger
    // than it. Does nothing where the screen bounds no window (offscreen), and for a
    // maximized, full-screen or minimized window.
    void keepOnScreen();
    // The program put the window's client area at `topLeft` (Window::setBounds): a
    // frame that has yet to come goes round this place.
    void placedAt(QPoint topLeft);
    // The window manager's frame of the window when not maximized, null until known.
    QMargins normalFrame() const { return normalFrame_; }
    // The content rectangle `bounds` (a stored one) moved onto the screen with the
    // window's frame, title and menu bars around it (contentOnScreen).
    QRect onScreen(const QRect& bounds) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shown();
    void stateChanged(Qt::WindowStates old);
    void frameEvent(bool spontaneous);
    // Whether the window manager has brought the restored size of a window
    // restored from maximized.
    bool restored() const;
    // Places a window restored from maximized, with its normal frame.
    void placeRestored();
    // keepOnScreen, with the frame fitted round `at` (where the program put the
    // client area) when given: Qt's report of the place is not to be trusted until
    // the frame came (on a busy machine it may report the place inside the frame,
    // 0,0, and the window would be moved into the screen's corner). With `knownFrame`,
    // the window's frame is taken to be that one.
    void place(std::optional<QPoint> at, std::optional<QMargins> knownFrame = std::nullopt);

    Window& window_;
    QPointer<QWindow> watchedHandle_;
    bool awaitingFrame_ = false;   // shown, the window manager's frame not seen yet
    bool awaitingRestore_ = false; // restored from maximized, its geometry not seen yet
    std::optional<QPoint> placedAt_;
    QRect filled_;                 // the window's geometry when last maximized
    QSize beforeFilling_;          // its size before, told by the window manager
    QMargins normalFrame_;
};

}  // namespace fw
