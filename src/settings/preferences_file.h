#pragma once
// The preferences file, "Strandwright3Prefs.plist" in the user's preferences
// folder: an XML property list whose root holds the 40 settings by name, beside
// the entries the windows keep there (their geometry and control contents).
#include <string>

namespace GlobalPreferences {

inline constexpr const char* kPreferenceFileName = "Strandwright3Prefs.plist";

// Run once at start-up. Loads the preferences file when it exists. Otherwise takes
// the pick lists over from the old preferences file, or on a first run says so
// and seeds the purity and made-up-in lists, then writes a new file from the
// settings. A file that exists but cannot be read leaves the settings at their
// defaults, says so once, and is kept aside (".unreadable") by the first save
// rather than overwritten. Either way prefs holds the document afterwards.
void LoadAppPreferences();

// Reads the document from PreferenceFile and every setting from it, in a fixed
// order; a missing key takes its fallback value, which the document then holds
// too. Saves nothing. Ends by rebuilding the Sequences menu.
void LoadPreferences();

// Writes every setting into the document in a fixed order and saves the document
// atomically to its file. A failed save is reported in one message; the settings
// stay in memory and the next save tries again.
void SavePreferences();

}  // namespace GlobalPreferences
