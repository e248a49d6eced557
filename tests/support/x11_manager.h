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

// The window manager's name as it tells it ("Openbox", "Xfwm4"), "" if it tells none.
std::string managerName();

}  // namespace x11test
