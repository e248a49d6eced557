#pragma once
// The default and cancel buttons of a window: Return and Enter press the default
// button, Escape the cancel button, wherever the focus is, unless the focused
// control takes the key itself (a multi-line field starts a new line, a focused
// push button is pressed, as in a dialog). A main window, unlike a dialog, has no
// such handling of its own.
//
// One button at a time is drawn as the default (and answers isDefault()), as in a
// dialog: while another push button has the focus, that one, which Return then
// presses; the window's default again once the focus leaves it.
class QPushButton;
class QWidget;

namespace fw {

class Window;

void setDefaultButton(Window& window, QPushButton* button);
void setCancelButton(Window& window, QPushButton* button);
// The default button of `window`, or nullptr where it has none.
QPushButton* defaultButton(const QWidget* window);
// Escape closes the window as its close box does, so that a window holding
// unsaved input asks about it rather than a Cancel button dropping it unasked.
void setEscapeCloses(Window& window);

// Keeps the one default mark in every window of the program. Done once; later
// calls do nothing.
void keepOneDefaultMark();

}  // namespace fw
