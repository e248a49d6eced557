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

#include "framework/placement_machine.h"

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
// Where a window opening for the first time puts its frame's top-left corner:
// below and right of the main window's title and menu bars, so neither is covered,
// and a step further for each open window already there, so none hides another's
// title bar. None while no main window is shown; the main window itself starts at
// the available area's top-left corner.
std::optional<QPoint> firstFramePlace(const Window& window);
// The content rectangle `content` moved by the least amount so that it lies, with
// what `around` adds (the frame, title and menu bars), on the available area of the
// screen that holds most of it; larger than the area, it shrinks to it where the
// screen bounds windows, else keeps its top-left corner on it.
QRect contentOnScreen(const QRect& content, const QMargins& around);

// The placement of one window: it feeds the window's events to its
// PlacementMachine (placement_machine.h), which holds the rules, and carries out
// the machine's answers. Moves and resizes tell whether the window manager made
// them; an exposure tells that it mapped the window in its frame.
class WindowPlacement : public QObject {
public:
    explicit WindowPlacement(Window& window);  // a child of the window, watching it

    // Places the window by the rule every window follows: one shown for the first
    // time that nobody placed goes beside the main window; the whole frame lies on
    // the available area of its screen, moved by the least amount and never larger
    // than it. Does nothing where the screen bounds no window (offscreen), and for a
    // maximized, full-screen or minimized window.
    void keepOnScreen();
    // The program shows the window or brings it to the front: a minimized one
    // comes back.
    void broughtToFront();
    // The program put the window's client area at `topLeft` (Window::setBounds): a
    // frame that has yet to come goes round this place.
    void placedAt(QPoint topLeft);
    // The frame the window's room on the screen is measured with (the normal one
    // while maximized).
    QMargins frameForRoom() const;
    // The content rectangle `bounds` (a stored one) moved onto the screen with the
    // window's frame, title and menu bars around it (contentOnScreen).
    QRect onScreen(const QRect& bounds) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlacementMachine::Window told() const;
    void feed(PlacementMachine::Kind kind, bool fromWindowManager = false);
    void carryOut(const PlacementMachine::Answer& answer);
    void log(const PlacementMachine::Event& e, PlacementMachine::State before,
             const PlacementMachine::Answer& answer) const;

    Window& window_;
    QPointer<QWindow> watchedHandle_;
    PlacementMachine machine_;
};

}  // namespace fw
