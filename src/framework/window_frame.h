#pragma once
// Where the program's windows go on the screen: the main window that others open
// beside, and the frame the window manager puts around each window.
#include <QMargins>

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

}  // namespace fw
