#pragma once
// The windows the settings reach, registered as start-up registers them, for tests
// that drive the settings and these windows without starting the program.
#include "editor/window_oligo.h"
#include "framework/window.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_preferences.h"
#include "settings/fonts.h"
#include "settings/settings_windows.h"

namespace settingswindowstest {

template <class W>
SettingsWindows::FontWindow fontWindow()
{
    return {[]() -> fw::Window& { return W::instance(); },
            []() -> fw::Window* { return W::existing(); }};
}

inline void registerSettingsWindows()
{
    SettingsWindows::Registry& r = SettingsWindows::registry();
    r.fontWindows = {fontWindow<Window_Strandwright>(), fontWindow<Window_Oligo>(),
                     fontWindow<Window_Preferences>(), fontWindow<Window_AdjustLists>()};
    fw::Window::setBuiltHook(Global_Methods::ApplyStoredTextSettings);
    r.initiated = [] { Window_Strandwright::instance().ResetSelectedOligo(); };
    r.preferencesLoaded = [] { Window_AdjustLists::instance().UpdateSequencesMenu(); };
}

// The settings reach no window again, so that later tests see none of this.
inline void unregisterSettingsWindows()
{
    SettingsWindows::registry() = {};
    fw::Window::setBuiltHook(nullptr);
}

}  // namespace settingswindowstest
