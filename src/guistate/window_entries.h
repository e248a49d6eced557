#pragma once
// A window's title, position and size stored under a key (each window uses its
// class name): a dict of "windowName" and "WindowPos", the latter holding the
// integers "left", "top", "width" and "height" of the window's content rectangle
// on the screen.
#include <string_view>

#include "framework/core/window_geometry.h"

class plistDict;

namespace guistate {

// Writes the window's title and geometry into the entry under the key, making it
// when missing; other keys of the entry stay. Whatever stands where the entry,
// "WindowPos" or one of their values belongs in another shape or type (a plain
// value, an array, a place stored as a text or a fraction) is replaced, so the next
// store mends a damaged entry and nothing grows from one store to the next. A
// window never shown stores its title only: it has no place yet.
void SetWindow(plistDict& node, std::string_view key, const fw::GeometryHolder& window);
// Gives the window the stored title, position and size. A missing entry first
// stores the window as it is (SetWindow); a window that nobody placed and that
// finds no stored place takes its first place beside the main window when it
// shows. Missing values of a stored place are stored as 0. A stored width or
// height below 1 keeps the window's own. The window puts its whole frame onto the
// screen (fw::Window::setWindowGeometry). A stored number further than
// fw::kLargestStoredLength either way, or a value that is no whole number (read as
// the settings' numbers are: IntegerIfHeld), keeps the window's own place or size
// for it, and a title that is no <string> its own title. Anything but a dict
// where the entry or "WindowPos" should be (a plain value, an array) leaves the
// window as it is, with the error, and adds nothing to it.
void GetWindow(plistDict& node, std::string_view key, fw::GeometryHolder& window);
// Array node: appends a window-geometry dict element.
void AppendWindow(plistDict& node, const fw::GeometryHolder& window);

}  // namespace guistate
