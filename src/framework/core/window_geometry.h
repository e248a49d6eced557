#pragma once
// What a window stores of itself in the preferences: its title and its content
// rectangle on the screen. Windows implement GeometryHolder, so code that saves and
// restores it needs no window classes.
#include <string>

namespace fw {

// No stored position or length of a window or control lies further than this many
// pixels either way: several of the largest screens side by side. A number beyond
// it, read from the preferences, is no geometry the program can show.
inline constexpr int kLargestStoredLength = 16384;

struct WindowGeometry {
    std::string title;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class GeometryHolder {
public:
    virtual ~GeometryHolder() = default;
    virtual WindowGeometry windowGeometry() const = 0;
    virtual void setWindowGeometry(const WindowGeometry& geometry) = 0;
    // A stored title without a stored place: the window keeps its own place (the
    // framework places one that nobody placed beside the main window as it shows).
    virtual void setStoredTitle(const std::string& title) = 0;
    // Whether the window has been on the screen: one never shown has no place of
    // its own to store.
    virtual bool hasBeenShown() const { return true; }
};

}  // namespace fw
