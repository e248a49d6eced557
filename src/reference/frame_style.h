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

}  // namespace FrameStyle
