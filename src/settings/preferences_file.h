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
// settings. An old file that can never be read as it stands (no text, a folder, a
// link that loops) is named with the reason and left as it is, and the new file is
// written; one whose failure may pass (permission denied, an input/output error)
// holds every save of the run back (SavesHeldBack). A preferences file that exists
// but cannot be read leaves the settings at their defaults and says so once, with
// the system's reason: when the failure may pass (permission denied, an
// input/output error: fw::failureMayPass) the file stays as it is and every save of
// the run is held back, so the next start reads it again; otherwise the first save
// keeps it aside (".unreadable") rather than overwriting it. A preferences folder
// that cannot be searched for now (permission denied) is no first run: the start
// names the folder and the system's reason, keeps the defaults and holds every save
// of the run back. Either way prefs holds the document afterwards.
void LoadAppPreferences();

// Reads the document from PreferenceFile and every setting from it, in a fixed
// order. A setting whose key is missing, or whose stored value it cannot hold (a
// type it does not read, a number out of its range, an alphabet the program does
// not know), keeps its default; a missing key is then stored with it, and an entry
// of the wrong type is replaced by it at the next save. A text reads from a
// <string>, a flag from <true/>, <false/> or a <string> "true" or "false", a number
// from an <integer>, or a <real> or <string> that reads as a whole number, a pick
// list from a <string> or an <array> of <string>s. A missing or unreadable
// polymerase name reads "Taq". Saves nothing. Ends by rebuilding the Sequences menu.
void LoadPreferences();

// Writes every setting into the document in a fixed order and saves it
// (SavePreferencesDocument).
void SavePreferences();

// Saves prefs as it stands, atomically. A failure is reported in one message that
// names the file and the system's reason; the document stays in memory and the
// next save tries again. While SavesHeldBack is set, nothing is written, and each
// save says that the settings were not saved and why.
void SavePreferencesDocument();

// Set by LoadAppPreferences when the preferences file, or the old one in its
// absence, is there but could not be read for a reason that may pass: no
// preferences file is written in this run, so that the next start reads that file
// again rather than losing its settings or lists for good. Set by HoldBackSaves
// too; nothing clears it in a run.
extern bool SavesHeldBack;

// Holds every later save of the run back, each save saying `why` (beside the
// reason of an earlier hold-back, if any). Called before LoadAppPreferences, it
// holds back the load's own saves too (a first run's new file).
void HoldBackSaves(const std::string& why);

}  // namespace GlobalPreferences
