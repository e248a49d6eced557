#pragma once
// The default and cancel buttons of a window: Return and Enter press the default
// button, Escape the cancel button, wherever the focus is, unless the focused
// control takes the key itself (a multi-line field starts a new line, a focused
// push button is pressed, as in a dialog). A main window, unlike a dialog, has no
// such handling of its own.
class QPushButton;

namespace fw {

class Window;

void setDefaultButton(Window& window, QPushButton* button);
void setCancelButton(Window& window, QPushButton* button);
// Escape closes the window as its close box does, so that a window holding
// unsaved input asks about it rather than a Cancel button dropping it unasked.
void setEscapeCloses(Window& window);

}  // namespace fw
