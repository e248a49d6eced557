#pragma once
// Questions about a window's unsaved work, asked with that window in front: the
// work the question speaks of is the work the user sees, whatever window the
// command came from.
#include <functional>

#include "framework/core/dialogs.h"

class QWidget;

namespace fw {

class Window;

// Shows `window`, brings it to the front and asks `question` (Save / Don't save /
// Cancel) as a dialog of that window, so the window manager keeps the window
// directly under its question rather than under the one the command came from.
// Save runs `save` (true: the work is kept elsewhere now), Don't save `discard`.
// True: the work must stay where it is (Cancel, or a Save refused or cancelled).
bool KeepUnsavedWorkInFront(Window& window, const MessageDialog& question,
                            const std::function<bool()>& save,
                            const std::function<void()>& discard = {});

// Shows `window`, brings it to the front and asks `question` there, as above.
DialogAnswer AskInFront(Window& window, const MessageDialog& question);

// The window whose question is being asked, nullptr when none: the dialogs shown
// meanwhile (the question, a save dialog its Save opens) belong to it.
QWidget* askingWindow();

}  // namespace fw
