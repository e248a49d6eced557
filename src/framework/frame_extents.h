#pragma once
// The frame the window manager will draw round a window, asked before the window
// is first mapped (X11's _NET_REQUEST_FRAME_EXTENTS), so that the window goes on
// the screen once, already where it stays with that frame round it.
#include <QMargins>

#include <functional>
#include <optional>

class QWidget;

namespace fw {

// How long a window waits for the manager's answer before it shows without it: a
// manager answers at once, and one that never does must not keep a window hidden.
inline constexpr int kFrameAnswerWaitMs = 1000;

// Asks the window manager for the frame of `window` (not yet mapped; its native
// window is made now) and calls `told` once: with the frame when the manager
// answers, with none when no answer came within kFrameAnswerWaitMs. False, and
// `told` never called, where no answer will come: not on X11, or a window manager
// that does not answer such a request (none, or one that does not list it as
// supported).
bool requestFrameExtents(QWidget& window, std::function<void(std::optional<QMargins>)> told);

// For the tests: the manager's answers go unheard (`unheard` true), as under a
// manager that lists the request but never answers it.
void setFrameAnswersUnheard(bool unheard);

}  // namespace fw
