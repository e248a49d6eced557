#pragma once
// Frame settings that several reference windows share.
#include <QSize>

namespace fw {
class Window;
}

namespace FrameStyle {

// The window keeps this size: the user cannot resize it.
void FixSize(fw::Window& window, QSize size);
// A white backdrop behind the controls, in place of the system's.
void WhiteBackground(fw::Window& window);
// Title bar with close and minimise buttons only.
void CloseAndMinimiseOnly(fw::Window& window);
// Escape closes the window, as its close box does: for windows that only show
// something and hold no input that Escape could mean to cancel.
void CloseOnEscape(fw::Window& window);

}  // namespace FrameStyle
