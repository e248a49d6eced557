#pragma once
// A key the user typed to a window of ours that went before the program read it
// (the second of two quick Ctrl+Q, the first of which closed the progress window)
// still reaches the program, whole and once: the window that holds the keyboard
// now takes it; while none does (the manager has not yet given it to the next
// window), only a shortcut may answer it, never a field of a window that does not
// hold the keyboard. Qt drops such a key, its window being hidden or gone.
#include <functional>

class QKeyEvent;

namespace fw {

// Sees to it for the whole program: `shortcut` answers a key that no window
// holding the keyboard takes (unless a modal window is in front, which keeps every
// shortcut of the windows it blocks). Done once; later calls do nothing.
void keepKeysForGoneWindows(std::function<void(const QKeyEvent&)> shortcut);

}  // namespace fw
