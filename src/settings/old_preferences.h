#pragma once
// The plain-text preferences file of earlier versions, "StrandwrightPrefs.plist"
// (a property list in name only): section header lines such as "purity list:",
// each followed by that pick list's values, one a line. It is only ever read, once,
// when the current preferences file is missing.
#include <string>

namespace GlobalPreferences {

inline constexpr const char* kOldPreferenceFileName = "StrandwrightPrefs.plist";

// What became of the old file.
struct OldPreferencesRead {
    enum class Status {
        // Its lists were taken over (or it held none); also after a run-time error
        // the reporter has shown, with the values taken so far.
        TakenOver,
        // It can never be read as it stands (no text, a folder, a link that loops
        // or leads nowhere): nothing was taken over, and no later start would fare
        // better, so the start-up goes on as after a migration.
        Unreadable,
        // A failure that may pass (permission denied, an input/output error):
        // nothing was taken over, and a later start may read it.
        NotReadYet,
    };
    Status status = Status::TakenOver;
    std::string reason;  // why it was not read, in the system's words
};

// Appends the values of the old file that PreferenceFile names to the eight pick
// lists, each value after an end-of-line, in file order. A header line matches
// only as a whole line (letter case ignored); lines before the first header and
// empty lines carry nothing. Any line ends and encodings of text files are read.
// When the file cannot be read, a message names it and the reason and says what
// follows (see the statuses); the file itself is never changed.
OldPreferencesRead LoadOldPreferences();

}  // namespace GlobalPreferences
