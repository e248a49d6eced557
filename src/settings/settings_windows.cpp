/*
 * Holds the one registry, built on first call and shared by every caller.
 */
#include "settings/settings_windows.h"

namespace SettingsWindows {

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace SettingsWindows
