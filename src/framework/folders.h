#pragma once
// The user's folders that the program reads and writes.
#include <string>

namespace fw {

// The environment variable that moves the preferences folder (tests point it
// at a temporary folder so no test touches the user's files).
inline constexpr const char* kPreferencesFolderVariable = "STRANDWRIGHT_PREFS_DIR";

// The user's preferences folder, ~/.config/Strandwright unless the variable above
// names another; created when missing. Answers the path without a trailing "/".
std::string preferencesFolder();

// The user's desktop folder (the home folder when the desktop has none).
std::string desktopFolder();

}  // namespace fw
