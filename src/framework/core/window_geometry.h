#pragma once
// What a window stores of itself in the preferences: its title and its content
// rectangle on the screen. Windows implement GeometryHolder, so code that saves and
// restores it needs no window classes.
#include <string>

namespace fw {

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
};

}  // namespace fw
