/*
 * Fills the settings registry with the windows and callbacks the settings reach: one font-window
 * pair per window type, a hook run on each built window to apply the stored text settings, and
 * callbacks for initiation and for a finished preferences load.
 */
#include "mainwindow/settings_windows_wiring.h"

#include "editor/window_oligo.h"
#include "framework/window.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_preferences.h"
#include "settings/fonts.h"
#include "settings/settings_windows.h"

namespace MainWindowWiring {

namespace {

// Two callbacks per window type: one reaches the window by reference through instance(), the other
// by pointer through existing().
template <class W>
SettingsWindows::FontWindow fontWindow()
{
    return {[]() -> fw::Window& { return W::instance(); },
            []() -> fw::Window* { return W::existing(); }};
}

}  // namespace

void RegisterSettingsWindows()
{
    SettingsWindows::Registry& r = SettingsWindows::registry();
    r.fontWindows = {fontWindow<Window_Strandwright>(), fontWindow<Window_Oligo>(),
                     fontWindow<Window_Preferences>(), fontWindow<Window_AdjustLists>()};
    // A window made again (closed and reopened) shows the settings as the first did.
    fw::Window::setBuiltHook(Global_Methods::ApplyStoredTextSettings);
    r.initiated = [] { Window_Strandwright::instance().ResetSelectedOligo(); };
    r.preferencesLoaded = [] { Window_AdjustLists::instance().UpdateSequencesMenu(); };
}

}  // namespace MainWindowWiring
