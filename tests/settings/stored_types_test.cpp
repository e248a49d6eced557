// Every setting of the preferences file against every type it may be stored with:
// what it can hold replaces its default, anything else keeps the default, and the
// next save stores the kept value in the setting's own type.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "preferences_fixture.h"
#include "settings/preferences_file.h"

namespace {

using namespace settingstest;
namespace GP = GlobalPreferences;
namespace B = Bio_Module;

// Each kind has its own bit so a row can name several kinds in one mask, and a setting is picked
// out by a bitwise and of the row's mask with its kind.
enum Kind : unsigned { kText = 1, kPickList = 2, kFlag = 4, kNumber = 8 };
// A row with this mask expects every setting in the table, and the polymerase name, to keep its
// default.
constexpr unsigned kAll = kText | kPickList | kFlag | kNumber;

// The variant's alternative follows the C++ type of the global the load fills, which valueOf and
// setDefaults dispatch on; kind tells a plain text from a pick list, though both are held in a
// std::string.
struct Setting {
    const char* key;
    std::variant<std::string*, bool*, int*> global;
    Kind kind;
};

// Every setting the file stores but the polymerase name, which fills a record.
const std::vector<Setting>& allSettings()
{
    // A function-local static, built on the first call, so every test walks the settings in one
    // fixed order; the defaults snapshot in the first test is matched to this table by index.
    static const std::vector<Setting> table = {
        {"AllowedDNAcharacters", &B::AllowedDNAcharacters, kText},
        {"AutoCalculate_Extinction_Coefficient", &B::AutoCalculate_Extinction_Coefficient, kFlag},
        {"AutoCalculate_Length", &B::AutoCalculate_Length, kFlag},
        {"AutoCalculate_MW", &B::AutoCalculate_MW, kFlag},
        {"AutoCalculate_PercentGC", &B::AutoCalculate_PercentGC, kFlag},
        {"AutoCalculate_TM_1M_NaCl", &B::AutoCalculate_TM_1M_NaCl, kFlag},
        {"AutoCalculate_TM_50mM_NaCl", &B::AutoCalculate_TM_50mM_NaCl, kFlag},
        {"DNA_ladder_used", &B::DNA_ladder_used, kText},
        {"Font_EditFields", &GP::Font_EditFields, kText},
        {"Font_Listboxes", &GP::Font_Listboxes, kText},
        {"Font_PushButtons", &GP::Font_PushButtons, kText},
        {"Font_StaticTexts", &GP::Font_StaticTexts, kText},
        {"Font_TabPanels", &GP::Font_TabPanels, kText},
        {"Font_CheckBoxes", &GP::Font_CheckBoxes, kText},
        {"FontSize_EditFields", &GP::FontSize_EditFields, kNumber},
        {"FontSize_Listboxes", &GP::FontSize_Listboxes, kNumber},
        {"FontSize_PushButtons", &GP::FontSize_PushButtons, kNumber},
        {"FontSize_StaticTexts", &GP::FontSize_StaticTexts, kNumber},
        {"FontSize_TabPanels", &GP::FontSize_TabPanels, kNumber},
        {"FontSize_CheckBoxes", &GP::FontSize_CheckBoxes, kNumber},
        {"Height_LB_selected_primers", &GP::Height_LB_selected_primers, kNumber},
        {"InstituteList", &GP::InstituteList, kPickList},
        {"Last_used_oligo_database", &GP::Last_used_oligo_database, kText},
        {"Last_used_template_sequence", &GP::Last_used_template_sequence, kText},
        {"Last_used_template_sequence_name", &GP::Last_used_template_sequence_name, kText},
        {"LB_Selected_Primers_Height", &GP::LB_Selected_Primers_Height, kNumber},
        {"Load_last_used_oligo_database_on_start", &GP::Load_last_used_oligo_database_on_start,
         kFlag},
        {"Load_last_used_template_sequence_on_start",
         &GP::Load_last_used_template_sequence_on_start, kFlag},
        {"Made_Up_In_List", &GP::Made_Up_In_List, kPickList},
        {"ModificationsList", &GP::ModificationsList, kPickList},
        {"OrderedByList", &GP::OrderedByList, kPickList},
        {"PurityList", &GP::PurityList, kPickList},
        {"QualityList", &GP::QualityList, kPickList},
        {"ScaleList", &GP::ScaleList, kPickList},
        {"Show_tips", &GP::Show_tips, kFlag},
        {"SupplierList", &GP::SupplierList, kPickList},
        {"TabPanel_PCR_Top", &GP::TabPanel_PCR_Top, kNumber},
        {"TabPanel_PCR_Height", &GP::TabPanel_PCR_Height, kNumber},
        {"Window_Preferences_LastOpenTab", &GP::Window_Preferences_LastOpenTab, kNumber},
    };
    return table;
}

// Turns any setting's value into text so all three types compare against one string: a flag gives
// "true" or "false", a number its decimal form, e.g. 12 gives "12".
std::string valueOf(const Setting& setting)
{
    return std::visit(
        [](auto* global) -> std::string {
            using T = std::remove_pointer_t<decltype(global)>;
            // if constexpr compiles only the branch that fits the pointer's type, so *global is
            // returned directly only when it is already a string.
            if constexpr (std::is_same_v<T, std::string>) return *global;
            else if constexpr (std::is_same_v<T, bool>) return *global ? "true" : "false";
            else return std::to_string(*global);
        },
        setting.global);
}

// Gives every setting a value that none of the neutral answers of a mismatched
// read (false, 0, -1, the empty text) could be mistaken for.
void setDefaults()
{
    for (const Setting& setting : allSettings()) {
        std::visit(
            [&](auto* global) {
                using T = std::remove_pointer_t<decltype(global)>;
                // Pick lists get a text that starts with a line break, the form a loaded array
                // takes in the second test (e.g. "\nHPLC\ndesalted"); every other text except
                // AllowedDNAcharacters gets "kept " plus its key, so each differs from the empty
                // text. Flags become true and numbers 12, neither of which is false, 0 or -1.
                if constexpr (std::is_same_v<T, std::string>)
                    *global = setting.kind == kPickList ? "\nkept"
                              : setting.key == std::string("AllowedDNAcharacters")
                                  ? "extendedIUPAC"
                                  : std::string("kept ") + setting.key;
                else if constexpr (std::is_same_v<T, bool>) *global = true;
                else *global = 12;
            },
            setting.global);
    }
}

// A preferences file that stores each key with the element given for it.
std::string fileWith(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The element text is pasted in unchanged, so malformed values such as "+-5" inside an integer
    // reach the loader as written.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                       "<dict>\n";
    // Each key goes on a tab-indented line with its element on the next, the same layout the third
    // test searches for in saved files.
    for (const auto& [key, element] : entries)
        text += "\t<key>" + key + "</key>\n\t" + element + "\n";
    return text + "</dict>\n</plist>\n";
}

// Every setting and the polymerase name get the same element, then one load checks each setting
// whose kind is in wrongFor; settings the value suits are not checked here.
TEST_F(PreferencesTest, AStoredValueOfATypeTheSettingCannotHoldKeepsItsDefault)
{
    const struct {
        const char* what;
        const char* element;
        // For example "<string>12</string>" is wrong only for flags: texts and pick lists take the
        // text and numbers parse 12.
        unsigned wrongFor;  // the kinds of setting that cannot hold it
    } values[] = {
        {"a text of letters", "<string>abc</string>", kFlag | kNumber},
        {"a text of a number", "<string>12</string>", kFlag},
        {"a text of a flag", "<string>true</string>", kNumber},
        {"a text of a number with two signs", "<string>+-5</string>", kFlag | kNumber},
        {"an integer with two signs", "<integer>+-5</integer>", kAll},
        {"an empty text", "<string></string>", kFlag | kNumber},
        {"an integer", "<integer>7</integer>", kText | kPickList | kFlag},
        {"a 64-bit integer", "<integer>9223372036854775807</integer>", kAll},
        {"an integer beyond 32 bits", "<integer>2147483648</integer>", kAll},
        {"a real", "<real>2.5</real>", kAll},
        {"a whole real", "<real>7.0</real>", kText | kPickList | kFlag},
        {"true", "<true/>", kText | kPickList | kNumber},
        {"false", "<false/>", kText | kPickList | kNumber},
        {"a date", "<date>2008-03-05T14:07:09Z</date>", kAll},
        {"data", "<data>AAEC</data>", kAll},
        {"an empty dict", "<dict/>", kAll},
        {"a dict", "<dict><key>a</key><string>b</string></dict>", kAll},
        {"an empty array", "<array/>", kText | kFlag | kNumber},
        {"an array of texts", "<array><string>x</string></array>", kText | kFlag | kNumber},
        {"an array of numbers", "<array><integer>1</integer></array>", kAll},
        {"an array of a text and a number",
         "<array><string>x</string><integer>1</integer></array>", kAll},
    };
    for (const auto& value : values) {
        SCOPED_TRACE(value.what);
        std::vector<std::pair<std::string, std::string>> entries;
        for (const Setting& setting : allSettings()) entries.emplace_back(setting.key, value.element);
        // The polymerase name is not in allSettings, so it is stored here and checked apart from
        // the table.
        entries.emplace_back("Polymerase_used", value.element);
        writeFile(prefsFile(), fileWith(entries));
        // restart resets the globals through startingValues, so it must come before setDefaults or
        // it would overwrite the defaults.
        restart();
        setDefaults();
        std::vector<std::string> defaults;
        // Taken after setDefaults and in table order, so defaults[i] pairs with allSettings()[i].
        for (const Setting& setting : allSettings()) defaults.push_back(valueOf(setting));
        // The name fills a text, so it should be kept exactly where a text setting keeps its
        // default; with "<integer>7</integer>" it stays "Taq", the name of the fresh Polymerase
        // that restart makes.
        const bool polymeraseKept = (value.wrongFor & kText) != 0;
        // Shared by the check after the first load and the one after the reload.
        const auto expectDefaults = [&] {
            for (std::size_t i = 0; i < allSettings().size(); ++i) {
                const Setting& setting = allSettings()[i];
                if (value.wrongFor & setting.kind) {
                    EXPECT_EQ(valueOf(setting), defaults[i]) << setting.key;
                }
            }
            if (polymeraseKept) {
                EXPECT_EQ(B::Polymerase_used->Name, "Taq");
            }
        };
        GP::LoadAppPreferences();
        // A mismatched value is passed over without any dialog through the scripted dialogs.
        EXPECT_TRUE(script.messages().empty());
        expectDefaults();

        // The next save stores every kept value in its own type: the next start
        // reads them all back.
        GP::SavePreferences();
        // restart puts starting values back without setDefaults, so after the second load a kept
        // setting can only show its default if the save wrote it, e.g. a number reads 12 from the
        // file.
        restart();
        GP::LoadAppPreferences();
        expectDefaults();
    }
}

// What a setting can hold is taken in each of the forms it may come in, a pick
// list as an array of texts too, whose values the next save keeps.
TEST_F(PreferencesTest, AStoredValueIsTakenInEveryFormItsSettingCanHold)
{
    // Numbers are read from texts past spaces and in exponent form (" 9 " gives 9, "1.2e2" gives
    // 120), a whole real 14.0 gives 14, flag texts ignore letter case, and an array joins its
    // texts each after a line break, dropping empty ones, so [good, ""] gives "\ngood".
    const struct {
        const char* key;
        const char* element;
        const char* expected;
    } rows[] = {
        {"FontSize_EditFields", "<integer>14</integer>", "14"},
        {"FontSize_Listboxes", "<real>14.0</real>", "14"},
        {"FontSize_StaticTexts", "<string> 9 </string>", "9"},
        {"Height_LB_selected_primers", "<string>1.2e2</string>", "120"},
        {"TabPanel_PCR_Top", "<integer>-1</integer>", "-1"},
        {"Window_Preferences_LastOpenTab", "<integer>0</integer>", "0"},
        {"Show_tips", "<false/>", "false"},
        {"AutoCalculate_MW", "<string>FALSE</string>", "false"},
        {"Load_last_used_oligo_database_on_start", "<true/>", "true"},
        {"Font_EditFields", "<string>Courier</string>", "Courier"},
        {"DNA_ladder_used", "<string></string>", ""},
        {"ScaleList", "<string>\n0.2</string>", "\n0.2"},
        {"PurityList", "<array><string>HPLC</string><string>desalted</string></array>",
         "\nHPLC\ndesalted"},
        {"QualityList", "<array><string>good</string><string></string></array>", "\ngood"},
    };
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& row : rows) entries.emplace_back(row.key, row.element);
    // All rows and the polymerase name "Pfu" share one file, so one load covers them together.
    entries.emplace_back("Polymerase_used", "<string>Pfu</string>");
    writeFile(prefsFile(), fileWith(entries));
    // No restart is needed because the fixture constructor already ran startingValues; setDefaults
    // makes sure no expected value could come from a starting value.
    setDefaults();
    GP::LoadAppPreferences();
    // Finds each row's setting by key in the table; a key absent from the table would simply go
    // unchecked.
    const auto expectStored = [&] {
        for (const auto& row : rows) {
            for (const Setting& setting : allSettings()) {
                if (setting.key == std::string(row.key)) {
                    EXPECT_EQ(valueOf(setting), row.expected) << row.key;
                }
            }
        }
        EXPECT_EQ(B::Polymerase_used->Name, "Pfu");
    };
    expectStored();
    // After the save and a restart, the values can only come from the file the save wrote, so each
    // must be written in a form that reads back the same.
    GP::SavePreferences();
    restart();
    GP::LoadAppPreferences();
    expectStored();
    // Covers both loads, since the scripted dialogs record every message shown.
    EXPECT_TRUE(script.messages().empty());
}

}  // namespace

namespace {

// A file another tool wrote may hold a setting's key twice, spelled in other letter
// case. The setting reads its own key, and the other spelling only where its own is
// missing; the save writes the setting's value under its own key in its own type
// and leaves the other spelling's entry and value as they were.
TEST_F(PreferencesTest, ASettingAndItsKeyInOtherLetterCaseKeepTheirValues)
{
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // saved lists entries that must appear verbatim in the saved file, not the whole file.
    const struct {
        const char* name;
        Entries stored;
        const char* setting;
        const char* read;  // the setting's value after the load
        Entries saved;     // these among the saved entries
    } rows[] = {
        {"a number stored as a text beside its twin",
         {{"FontSize_EditFields", "<string>12</string>"},
          {"fontsize_editfields", "<integer>9</integer>"}},
         "FontSize_EditFields",
         "12",
         {{"FontSize_EditFields", "<integer>12</integer>"},
          {"fontsize_editfields", "<integer>9</integer>"}}},
        {"the twin first",
         {{"SHOW_TIPS", "<true/>"}, {"Show_tips", "<false/>"}},
         "Show_tips",
         "false",
         {{"SHOW_TIPS", "<true/>"}, {"Show_tips", "<false/>"}}},
        {"the twin alone",
         {{"fontsize_listboxes", "<integer>14</integer>"}},
         "FontSize_Listboxes",
         "14",
         {{"fontsize_listboxes", "<integer>14</integer>"},
          {"FontSize_Listboxes", "<integer>14</integer>"}}},
        {"its own key of a type it cannot hold",
         {{"Font_EditFields", "<integer>5</integer>"},
          {"font_editfields", "<string>Courier</string>"}},
         "Font_EditFields",
         "kept Font_EditFields",
         {{"Font_EditFields", "<string>kept Font_EditFields</string>"},
          {"font_editfields", "<string>Courier</string>"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(prefsFile(), fileWith(row.stored));
        std::string saved[2];
        // The second start loads the file the first one saved, from the same folder.
        for (std::string& save : saved) {  // two starts, each loading and saving
            restart();
            // Defaults come after restart, so "kept Font_EditFields" shows when neither spelling
            // gives a value the setting can hold.
            setDefaults();
            GP::LoadAppPreferences();
            for (const Setting& setting : allSettings())
                if (setting.key == std::string(row.setting)) {
                    EXPECT_EQ(valueOf(setting), row.read);
                }
            GP::SavePreferences();
            // The whole text of each save is kept for the search and comparison below.
            save = readFile(prefsFile());
        }
        // Each entry must appear in the first save in the fileWith layout, e.g.
        // "\t<key>Show_tips</key>\n\t<false/>\n".
        for (const auto& [key, element] : row.saved)
            EXPECT_NE(saved[0].find("\t<key>" + key + "</key>\n\t" + element + "\n"),
                      std::string::npos)
                << key << " " << element << "\n"
                << saved[0];
        // A second load and save must change nothing, byte for byte, so the twin entries stay
        // stable across starts.
        EXPECT_EQ(saved[1], saved[0]);
        EXPECT_TRUE(script.messages().empty());
    }
}

}  // namespace
