#include "settings/preferences_file.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/exceptions.h"
#include "framework/core/file_bytes.h"
#include "framework/file_failure.h"
#include "framework/folders.h"
#include "plist/plist_document.h"
#include "science/polymerase.h"
#include "settings/alphabet_changes.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "settings/old_preferences.h"
#include "settings/settings_windows.h"
#include "settings/stored_settings.h"

namespace GlobalPreferences {

bool SavesHeldBack = false;

namespace {

// What each save says while the saves are held back: each reason (which file could
// not be read or locked, and why) once.
std::string heldBackMessage;

std::string inPreferencesFolder(const char* name)
{
    return (std::filesystem::path(fw::preferencesFolder()) / name).string();
}

// Whether something stands at the path: with `followLinks` a file its links lead
// to, else anything, a symbolic link whatever it leads to included. Nothing when
// that cannot be learned for now (its folder cannot be searched: permission
// denied, an input/output error), with the system's reason in `why`: such a file
// may well be there, so it is no first run.
std::optional<bool> presenceAt(const std::string& path, bool followLinks, std::string& why)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = followLinks ? fs::status(path, ec) : fs::symlink_status(path, ec);
    if (!fs::status_known(status) && ec && fw::failureMayPass(ec.value())) {
        why = ec.message();
        return std::nullopt;
    }
    return fs::exists(status);
}

// The start when the preferences folder cannot be searched: the settings keep
// their defaults, and no save of the run writes into that folder, so that the
// next start reads the file there again rather than a save replacing it.
void holdBackUnsearchableFolder(const std::string& why)
{
    const QString folder = fw::toQt(fw::preferencesFolder());
    HoldBackSaves(fw::fromQt(
        Localization::Text("GlobalPreferences.k_PreferencesFolderNotSavedReason",
                           "the preferences folder %1 could not "
                           "be searched (%2). It is left as it is, and the next start reads "
                           "it again.")
            .arg(folder, fw::toQt(why))));
    fw::MsgBox(fw::fromQt(
        Localization::Text("GlobalPreferences.k_PreferencesFolderNotSearched",
                           "The preferences folder %1 could not be searched: %2. The program "
                           "starts with its default settings and leaves the folder as it is; "
                           "the settings are not saved in this run, so that the next start "
                           "reads them again.")
            .arg(folder, fw::toQt(why))));
    PreferenceFile = inPreferencesFolder(kPreferenceFileName);
    prefs = std::make_unique<plist>(PreferenceFile);  // the windows keep their entries in it
}

// Reads every setting the file holds in a form it can use. A setting missing from
// the file keeps its default too, and the document takes that in, so the next save
// completes the file.
void readSettings(plistDict& root)
{
    for (const Setting& setting : StoredSettings())
        if (!ReadSetting(root, setting)) StoreSetting(root, setting);
}

void writeSettings(plistDict& root)
{
    Store(root, Bio_Module::Polymerase_used);  // the name leads a new file
    for (const Setting& setting : StoredSettings()) StoreSetting(root, setting);
}

}  // namespace

void LoadAppPreferences()
{
    // A hold the start set before the load (no lock on the folder) stays.
    PreferenceFile = inPreferencesFolder(kPreferenceFileName);
    if (const std::string loop = fw::linkLoopError(PreferenceFile); !loop.empty()) {
        // The link is the user's to mend: it is neither read nor replaced by a new file.
        fw::MsgBox(fw::fromQt(
            Localization::Text("GlobalPreferences.k_PreferencesLinkLoops",
                               "The preferences file %1 could not be read: %2. The program "
                               "starts with its default settings and cannot save them until "
                               "the link is mended.")
                .arg(fw::toQt(PreferenceFile), fw::toQt(loop))));
        prefs = std::make_unique<plist>(PreferenceFile);  // each save says it cannot
        return;
    }
    std::string why;
    const std::optional<bool> present = presenceAt(PreferenceFile, true, why);
    if (!present) {
        holdBackUnsearchableFolder(why);
        return;
    }
    if (*present) {
        LoadPreferences();
        return;
    }
    PreferenceFile = inPreferencesFolder(kOldPreferenceFileName);
    // Anything in the old file's place is the old file, a link that loops or leads
    // nowhere too: read, it says why it cannot be taken over. Only a failure that
    // may pass (permission denied) holds the new file back, so that the next start
    // tries again rather than losing its lists to it; one that never passes would
    // otherwise lose every change of the settings in every run.
    const std::optional<bool> oldPresent = presenceAt(PreferenceFile, false, why);
    if (!oldPresent) {
        holdBackUnsearchableFolder(why);
        return;
    }
    if (*oldPresent) {
        const OldPreferencesRead read = LoadOldPreferences();
        if (read.status == OldPreferencesRead::Status::NotReadYet)
            HoldBackSaves(fw::fromQt(
                Localization::Text("GlobalPreferences.k_OldPreferencesNotSavedReason",
                                   "the old preferences file %1 "
                                   "could not be read (%2), and the next start tries to take "
                                   "its lists over again.")
                    .arg(fw::toQt(PreferenceFile), fw::toQt(read.reason))));
    } else {
        fw::MsgBox(
            "No preference file could be found. Please adjust the lists. Note that when you "
            "open or import an oligo file then the relevant data are automatically added to "
            "the lists (no need to type them in).");
        PurityList = CR() + "HPLC" + CR() + "desalted";
        Made_Up_In_List = CR() + "TE" + CR() + "milliQ water";
    }
    PreferenceFile = inPreferencesFolder(kPreferenceFileName);
    prefs = std::make_unique<plist>(PreferenceFile);
    // Held back (the migration's message, or the start's, said why): not even the
    // first run's file is written.
    if (SavesHeldBack) writeSettings(prefs->root());
    else SavePreferences();
}

void LoadPreferences()
{
    prefs = std::make_unique<plist>(PreferenceFile);
    const QString file = fw::toQt(PreferenceFile);
    const QString reason =
        fw::toQt(prefs->errorReason.empty() ? prefs->errorMessage : prefs->errorReason);
    if (!prefs->error) {
        ChangeAlphabet([] { readSettings(prefs->root()); });
    } else if (prefs->savesHeldBack()) {
        // A failure that may pass (permission denied, an input/output error): the
        // file stays as it is and no save of this run replaces it, so the next start
        // reads it again rather than losing every setting to the defaults.
        HoldBackSaves(fw::fromQt(
            Localization::Text("GlobalPreferences.k_PreferencesNotSavedReason",
                               "the preferences file %1 could "
                               "not be read (%2). It is left as it is, and the next start "
                               "reads it again.")
                .arg(file, reason)));
        fw::MsgBox(fw::fromQt(
            Localization::Text("GlobalPreferences.k_PreferencesNotReadYet",
                               "The preferences file %1 could not be read: %2. The program "
                               "starts with its default settings and leaves the file as it "
                               "is; the settings are not saved in this run, so that the next "
                               "start reads it again.")
                .arg(file, reason)));
    } else {
        // The document starts empty and its first save keeps the bad file aside, so
        // the user's file is never overwritten and the settings stay at their
        // defaults rather than at the fallbacks of a file that lacks every key.
        fw::MsgBox(fw::fromQt(
            Localization::Text("GlobalPreferences.k_PreferencesUnreadable",
                               "The preferences file %1 could not be read: %2. The program "
                               "starts with its default settings. When the settings are next "
                               "saved, that file is kept beside the new one with "
                               "\".unreadable\" added to its name.")
                .arg(file, reason)));
    }
    if (const auto& loaded = SettingsWindows::registry().preferencesLoaded) loaded();
}

void HoldBackSaves(const std::string& why)
{
    // Each reason is said once, behind one "The settings were not saved:".
    heldBackMessage =
        SavesHeldBack
            ? heldBackMessage + " " +
                  fw::fromQt(Localization::Text("GlobalPreferences.k_NotSavedBesides", "Besides, %1")
                                 .arg(fw::toQt(why)))
            : fw::fromQt(Localization::Text("GlobalPreferences.k_SettingsNotSavedBecause",
                                            "The settings were not saved: %1")
                             .arg(fw::toQt(why)));
    SavesHeldBack = true;
}

void SavePreferences()
{
    writeSettings(fw::checked(prefs.get(), "GlobalPreferences.prefs")->root());
    SavePreferencesDocument();
}

void SavePreferencesDocument()
{
    plist& document = *fw::checked(prefs.get(), "GlobalPreferences.prefs");
    if (SavesHeldBack) {
        fw::MsgBox(heldBackMessage);
        return;
    }
    const std::string file = document.savePath().string();
    const std::string_view outcome = fw::saveOutcome(file);
    document.error = false;  // what is left of an earlier read is no fault of this save
    document.errorMessage.clear();
    document.Save();
    if (document.error)
        fw::showFileFailure("save", file,
                            document.errorReason.empty() ? document.errorMessage
                                                         : document.errorReason,
                            outcome);
}

}  // namespace GlobalPreferences
