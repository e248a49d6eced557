#pragma once
// What the user asks of the window manager itself (its title bar's buttons): the
// manager changes the window, and the program learns of it only by the events the
// manager sends, in the order the manager sends them.
#include <gtest/gtest.h>

#include <string>

class QWidget;

namespace x11test {

// Asks the window manager to maximize `w` (or to restore it, `maximized` false), as
// its title bar's button does, and waits until the manager has done it and the
// program knows: the program itself asks nothing.
::testing::AssertionResult maximizeByManager(QWidget* w, bool maximized);

// Sends the request of maximizeByManager and returns at once.
void requestMaximize(QWidget* w, bool maximized);
// Whether the window manager holds `w` maximized both ways (its _NET_WM_STATE).
bool heldMaximized(const QWidget* w);

// Whether the window manager offers the user to maximize `w` both ways (its
// _NET_WM_ALLOWED_ACTIONS): openbox offers no maximize of a window of a fixed size.
bool offersMaximize(const QWidget* w);

// The window manager's name as it tells it ("Openbox", "Xfwm4"), "" if it tells none.
std::string managerName();

}  // namespace x11test
