#pragma once
// The plain-text preferences file of earlier versions, "StrandwrightPrefs.plist"
// (a property list in name only): section header lines such as "purity list:",
// each followed by that pick list's values, one a line. It is only ever read, once,
// when the current preferences file is missing.
namespace GlobalPreferences {

inline constexpr const char* kOldPreferenceFileName = "StrandwrightPrefs.plist";

// Appends the values of the old file that PreferenceFile names to the eight pick
// lists, each value after an end-of-line, in file order. A header line matches
// only as a whole line (letter case ignored); lines before the first header and
// empty lines carry nothing. Any line ends and encodings of text files are read.
// False when the migration could not happen: the file could not be read (no
// permission, a folder in its place, a link that loops or leads nowhere) or is
// no text (a NUL byte, broken UTF-16); a message names the file and the reason,
// and nothing was taken over.
bool LoadOldPreferences();

}  // namespace GlobalPreferences
