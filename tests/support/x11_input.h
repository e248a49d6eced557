#pragma once
// Input as a user gives it, made by the X server itself (its XTEST extension): each
// press, release, motion and key takes the path a real mouse's and keyboard's take,
// through the window manager's grabs to whatever window lies at that point, with
// the server's own times (two clicks make a double-click by those times, as Qt
// reads them). Sent through Qt's own connection; events must run for Qt to see
// them. A click whose release never reaches the program fails, naming it: the test
// would otherwise go on as if the program had been clicked.
#include <gtest/gtest.h>

#include <QPoint>
#include <QString>

#include "support/x11_windows.h"

namespace x11test {

// The pointer to `at` (root coordinates), the left button down or up there.
void pointerTo(QPoint at);
void pressAt(QPoint at);
void releaseAt(QPoint at);
// Press and release, then events run until the release of the pointer Qt takes its
// mouse from came from the X server to the program, at most `ms`. (The XTEST
// device's own release comes before it, even while a window manager's grab still
// holds the pointer's.)
[[nodiscard]] ::testing::AssertionResult clickAt(QPoint at, int ms = kDeadlineMs);
// Press, release, press, release at `at`: a double-click. The second click comes
// once the first one's release came to the program and the window clicked took the
// keyboard, with the double-click interval widened until Qt has sent the second
// press on (it decides the double-click then); each wait that ends without its
// condition fails, naming what never came.
[[nodiscard]] ::testing::AssertionResult doubleClickAt(QPoint at, int ms = kDeadlineMs);

// Whether the keyboard is `w`'s: the X server's input focus is on its window and Qt
// has taken it as the focus window. A key typed before then goes where the window
// manager still holds the focus (its own window while it moves the focus from a
// window that went, or none) and never reaches the program; Qt alone may still name
// a window the server took the focus from.
bool holdsTheKeyboard(const QWidget* w);

// Types `text`: digits, lower-case letters and blanks, each key pressed and released.
void typeText(const QString& text);
// Presses and releases the key of `keysym` (0xff57 is End); with `heldKeysym`, that
// key (0xffe3 is the left Control) is held down meanwhile.
void typeKey(unsigned keysym, unsigned heldKeysym = 0);
// Types the key of typeKey once `w` holds the keyboard, as a user types to the
// window in front of them, events running meanwhile; fails, typing nothing and saying
// where the server and Qt have the keyboard, when `w` has not taken it within `ms`.
[[nodiscard]] ::testing::AssertionResult typeKeyTo(const QWidget* w, unsigned keysym,
                                                   unsigned heldKeysym = 0,
                                                   int ms = kDeadlineMs);

}  // namespace x11test
