#pragma once
// Where the program's windows go on the screen: the main window that others open
// beside, the frame the window manager puts around each window, and the rule that
// keeps every frame whole on the screen's available area.
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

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

}  // namespace fw
