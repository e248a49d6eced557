#pragma once
// What the preferences windows reach in the main window, which lies above them:
// the main window fills this in when it is made. Empty (no main window yet, or a
// test of these windows alone): nothing is reached.
#include <functional>

namespace fw {
class Window;
}

namespace MainWindowPort {

struct Port {
    // The main window, for the Sequences menu (its template field) and the primer
    // list's height; nullptr when it is gone.
    std::function<fw::Window*()> window;
    // Switches the main window's help tags on or off.
    std::function<void(bool shown)> showHelpTags;
};

Port& port();

// The main window when there is one.
fw::Window* mainWindow();

}  // namespace MainWindowPort
