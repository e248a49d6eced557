#pragma once
// The windows the settings reach, registered by the application at start-up:
// settings lies below every window and includes none of their headers. Until a
// window is registered, the settings reach no window (a test of the settings
// alone needs none).
#include <functional>
#include <vector>

namespace fw {
class Window;
}

namespace SettingsWindows {

// Gives a window, making it (hidden) when it does not exist yet.
using Accessor = std::function<fw::Window&()>;

// A window the font settings reach: its instance, and the one that exists (nullptr
// when none does; a window being built already counts).
struct FontWindow {
    Accessor instance;
    std::function<fw::Window*()> existing;
};

struct Registry {
    // The windows the font and text-size settings reach, in this order.
    std::vector<FontWindow> fontWindows;
    // Runs when the settings take their starting values (InitiateValues).
    std::function<void()> initiated;
    // Runs when the preferences have been loaded.
    std::function<void()> preferencesLoaded;
};

Registry& registry();

}  // namespace SettingsWindows
