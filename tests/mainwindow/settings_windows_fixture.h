#pragma once
// The windows the settings reach, registered as start-up registers them, for tests
// that drive the settings and these windows without starting the program.
#include "framework/window.h"
#include "mainwindow/settings_windows_wiring.h"
#include "settings/settings_windows.h"

namespace settingswindowstest {

inline void registerSettingsWindows() { MainWindowWiring::RegisterSettingsWindows(); }

// The settings reach no window again, so that later tests see none of this.
inline void unregisterSettingsWindows()
{
    SettingsWindows::registry() = {};
    fw::Window::setBuiltHook(nullptr);
}

}  // namespace settingswindowstest
