#include "settings/preferences_file.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/exceptions.h"
#include "framework/core/file_bytes.h"
#include "framework/core/text.h"
#include "framework/core/window_geometry.h"
#include "framework/file_failure.h"
#include "framework/folders.h"
#include "plist/plist_document.h"
#include "science/dna_chemistry.h"
#include "science/dna_text.h"
#include "science/polymerase.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "settings/old_preferences.h"
#include "settings/pick_lists.h"
#include "settings/settings_windows.h"

namespace GlobalPreferences {

bool SavesHeldBack = false;

namespace {

// What each save says while the saves are held back: which file could not be read,
// and why.
std::string heldBackMessage;

// The numbers a stored integer setting may hold. A number outside, from a file
// edited by hand or damaged, is not taken: the setting keeps its default, so a
// text size of two billion cannot make every window unusable.
struct Range {
    int least = 0;
    int most = 0;
    bool zeroToo = false;
    bool holds(int n) const { return (n >= least && n <= most) || (zeroToo && n == 0); }
};

// A text size; 0 stands for the system's size.
constexpr Range kTextSize{7, 72, true};
constexpr Range kLength{0, fw::kLargestStoredLength};
constexpr Range kPlace{-fw::kLargestStoredLength, fw::kLargestStoredLength};
// The window shows its first tab for an index beyond its last.
constexpr Range kTabIndex{0, 99};

// A stored integer setting: the global it fills and the range it is held to.
struct Number {
    int* global;
    Range range;
};

// A stored pick list (its values one a line, in pick-list form).
struct PickList {
    std::string* global;
};

// One stored setting: its key, what it fills, and for a text the values it may
// hold (none: any text).
struct Setting {
    const char* key;
    std::variant<std::string*, bool*, Number, PickList> global;
    bool (*holds)(std::string_view text) = nullptr;
};

// The alphabets the sequence filters know; another stored value keeps the default.
bool knownAlphabet(std::string_view text)
{
    return fw::textEquals(text, "GATC") || fw::textEquals(text, "IUPAC") ||
           fw::textEquals(text, "extendedIUPAC");
}

// Every setting but the polymerase name, in the order of reading and of writing.
const std::array<Setting, 39>& settings()
{
    namespace B = Bio_Module;
    static const std::array<Setting, 39> table{{
        {"AllowedDNAcharacters", &B::AllowedDNAcharacters, knownAlphabet},
        {"AutoCalculate_Extinction_Coefficient", &B::AutoCalculate_Extinction_Coefficient},
        {"AutoCalculate_Length", &B::AutoCalculate_Length},
        {"AutoCalculate_MW", &B::AutoCalculate_MW},
        {"AutoCalculate_PercentGC", &B::AutoCalculate_PercentGC},
        {"AutoCalculate_TM_1M_NaCl", &B::AutoCalculate_TM_1M_NaCl},
        {"AutoCalculate_TM_50mM_NaCl", &B::AutoCalculate_TM_50mM_NaCl},
        {"DNA_ladder_used", &B::DNA_ladder_used},
        {"Font_EditFields", &Font_EditFields},
        {"Font_Listboxes", &Font_Listboxes},
        {"Font_PushButtons", &Font_PushButtons},
        {"Font_StaticTexts", &Font_StaticTexts},
        {"Font_TabPanels", &Font_TabPanels},
        {"Font_CheckBoxes", &Font_CheckBoxes},
        {"FontSize_EditFields", Number{&FontSize_EditFields, kTextSize}},
        {"FontSize_Listboxes", Number{&FontSize_Listboxes, kTextSize}},
        {"FontSize_PushButtons", Number{&FontSize_PushButtons, kTextSize}},
        {"FontSize_StaticTexts", Number{&FontSize_StaticTexts, kTextSize}},
        {"FontSize_TabPanels", Number{&FontSize_TabPanels, kTextSize}},
        {"FontSize_CheckBoxes", Number{&FontSize_CheckBoxes, kTextSize}},
        {"Height_LB_selected_primers", Number{&Height_LB_selected_primers, kLength}},
        {"InstituteList", PickList{&InstituteList}},
        {"Last_used_oligo_database", &Last_used_oligo_database},
        {"Last_used_template_sequence", &Last_used_template_sequence},
        {"Last_used_template_sequence_name", &Last_used_template_sequence_name},
        {"LB_Selected_Primers_Height", Number{&LB_Selected_Primers_Height, kLength}},
        {"Load_last_used_oligo_database_on_start", &Load_last_used_oligo_database_on_start},
        {"Load_last_used_template_sequence_on_start", &Load_last_used_template_sequence_on_start},
        {"Made_Up_In_List", PickList{&Made_Up_In_List}},
        {"ModificationsList", PickList{&ModificationsList}},
        {"OrderedByList", PickList{&OrderedByList}},
        {"PurityList", PickList{&PurityList}},
        {"QualityList", PickList{&QualityList}},
        {"ScaleList", PickList{&ScaleList}},
        {"Show_tips", &Show_tips},
        {"SupplierList", PickList{&SupplierList}},
        {"TabPanel_PCR_Top", Number{&TabPanel_PCR_Top, kPlace}},
        {"TabPanel_PCR_Height", Number{&TabPanel_PCR_Height, kLength}},
        {"Window_Preferences_LastOpenTab", Number{&Window_Preferences_LastOpenTab, kTabIndex}},
    }};
    return table;
}

constexpr const char* kPolymeraseKey = "Polymerase_used";
// A file without the key names the most common enzyme.
constexpr const char* kMissingPolymerase = "Taq";

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

Polymerase& polymeraseUsed()
{
    if (!Bio_Module::Polymerase_used) Bio_Module::Polymerase_used = std::make_shared<Polymerase>();
    return *Bio_Module::Polymerase_used;
}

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
    SavesHeldBack = true;
    heldBackMessage = fw::fromQt(
        Localization::Text("GlobalPreferences.k_PreferencesFolderNotSaved",
                           "The settings were not saved: the preferences folder %1 could not "
                           "be searched (%2). It is left as it is, and the next start reads "
                           "it again.")
            .arg(folder, fw::toQt(why)));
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

// A setter leaves an entry of another type as it is, so a setting stored with the
// wrong type (a hand-edited file) would never be saved again; such an entry goes
// first and the setting is stored anew with its own type.
void dropOtherType(plistDict& root, const char* key, std::string_view type)
{
    const std::string stored = root.GetType(key);
    if (!stored.empty() && stored != type) root.Remove(key);
}

void writeString(plistDict& root, const char* key, const std::string& text)
{
    dropOtherType(root, key, "string");
    root.SetString(key, text);
}

void writeSetting(plistDict& root, const Setting& setting)
{
    std::visit(Overloaded{
                   [&](std::string* text) { writeString(root, setting.key, *text); },
                   [&](const PickList& list) { writeString(root, setting.key, *list.global); },
                   [&](bool* flag) {
                       dropOtherType(root, setting.key, "boolean");
                       root.SetBoolean(setting.key, *flag);
                   },
                   [&](const Number& number) {
                       dropOtherType(root, setting.key, "integer");
                       root.SetInteger(setting.key, *number.global);
                   },
               },
               setting.global);
}

// The values in pick-list form; an empty value carries nothing.
std::string pickListOf(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& value : values) text += CR() + value;
    return Global_Methods::CleanUpList(text);
}

// A stored value replaces a setting's default only when the setting can hold it:
// a text from a <string>; a flag from <true/> or <false/>, or a <string> "true" or
// "false"; a number from an <integer>, or a <real> or <string> that reads as a
// whole number, within the setting's range; a pick list from a <string>, or from
// an <array> of <string>s, each a value. Anything else (a number where a text
// belongs, a dict, a date, data) keeps the default, which the next save writes in
// its place. A setting missing from the file keeps its default too, and the
// document takes that in, so the next save completes the file.
void readSettings(plistDict& root)
{
    for (const Setting& setting : settings()) {
        const char* key = setting.key;
        if (!root.Exists(key)) {
            writeSetting(root, setting);
            continue;
        }
        std::visit(Overloaded{
                       [&](std::string* text) {
                           std::optional<std::string> stored = root.StringIfHeld(key);
                           if (stored && (!setting.holds || setting.holds(*stored)))
                               *text = std::move(*stored);
                       },
                       [&](const PickList& list) {
                           if (std::optional<std::string> stored = root.StringIfHeld(key))
                               *list.global = std::move(*stored);
                           else if (const auto values = root.StringsIfHeld(key))
                               *list.global = pickListOf(*values);
                       },
                       [&](bool* flag) {
                           if (const std::optional<bool> stored = root.BooleanIfHeld(key))
                               *flag = *stored;
                       },
                       [&](const Number& number) {
                           const std::optional<std::int32_t> stored = root.IntegerIfHeld(key);
                           if (stored && number.range.holds(*stored)) *number.global = *stored;
                       },
                   },
                   setting.global);
    }
    const std::optional<std::string> polymerase = root.StringIfHeld(kPolymeraseKey);
    if (!root.Exists(kPolymeraseKey)) root.SetString(kPolymeraseKey, kMissingPolymerase);
    // The record is filled from the name as a choice in the preferences fills it:
    // the name alone would leave a blunt-ending enzyme adding an A.
    Bio_Module::FillPolymerase(polymeraseUsed(), polymerase.value_or(kMissingPolymerase));
}

void writeSettings(plistDict& root)
{
    const std::string polymerase = polymeraseUsed().Name;
    writeString(root, kPolymeraseKey, polymerase);
    for (const Setting& setting : settings()) writeSetting(root, setting);
    writeString(root, kPolymeraseKey, polymerase);
}

}  // namespace

void LoadAppPreferences()
{
    SavesHeldBack = false;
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
        SavesHeldBack = read.status == OldPreferencesRead::Status::NotReadYet;
        heldBackMessage = fw::fromQt(
            Localization::Text("GlobalPreferences.k_SettingsNotSaved",
                               "The settings were not saved: the old preferences file %1 "
                               "could not be read (%2), and the next start tries to take "
                               "its lists over again.")
                .arg(fw::toQt(PreferenceFile), fw::toQt(read.reason)));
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
    if (SavesHeldBack) writeSettings(prefs->root());  // the migration's message said why
    else SavePreferences();
}

void LoadPreferences()
{
    prefs = std::make_unique<plist>(PreferenceFile);
    const QString file = fw::toQt(PreferenceFile);
    const QString reason =
        fw::toQt(prefs->errorReason.empty() ? prefs->errorMessage : prefs->errorReason);
    if (!prefs->error) {
        readSettings(prefs->root());
    } else if (prefs->savesHeldBack()) {
        // A failure that may pass (permission denied, an input/output error): the
        // file stays as it is and no save of this run replaces it, so the next start
        // reads it again rather than losing every setting to the defaults.
        SavesHeldBack = true;
        heldBackMessage = fw::fromQt(
            Localization::Text("GlobalPreferences.k_PreferencesNotSaved",
                               "The settings were not saved: the preferences file %1 could "
                               "not be read (%2). It is left as it is, and the next start "
                               "reads it again.")
                .arg(file, reason));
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
