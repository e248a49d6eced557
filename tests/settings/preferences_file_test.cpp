#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>

#include <algorithm>


#include "plist/plist_document.h"
#include "preferences_fixture.h"
#include "settings/preferences_file.h"
#include "support/file_modes.h"
#include "support/test_support.h"

namespace {

using namespace settingstest;
namespace GP = GlobalPreferences;
namespace B = Bio_Module;

const char* const kFirstRunMessage =
    "No preference file could be found. Please adjust the lists. Note that when you open or "
    "import an oligo file then the relevant data are automatically added to the lists (no "
    "need to type them in).";

// The keys of the saved file, in file order.
std::vector<std::string> keysOf(const std::string& text)
{
    std::vector<std::string> keys;
    for (std::size_t at = text.find("<key>"); at != std::string::npos;
         at = text.find("<key>", at + 1))
        keys.push_back(text.substr(at + 5, text.find("</key>", at) - at - 5));
    return keys;
}

TEST_F(PreferencesTest, AFirstRunSaysSoOnceAndWritesEverySettingInItsOrder)
{
    GP::LoadAppPreferences();
    EXPECT_EQ(script.messages(), std::vector<std::string>{kFirstRunMessage});
    EXPECT_EQ(GP::PreferenceFile, prefsFile().string());
    ASSERT_NE(GP::prefs, nullptr);
    // Every setting at its starting value, in the order of the save: the polymerase
    // name first (the new record's empty name), the seeded purity and made-up-in lists.
    EXPECT_EQ(readFile(prefsFile()), readFile(testsupport::dataPath("first_run.plist")));
    EXPECT_EQ(GP::PurityList, "\nHPLC\ndesalted");
    EXPECT_EQ(GP::Made_Up_In_List, "\nTE\nmilliQ water");
    EXPECT_FALSE(fs::exists(oldFile()));
}

TEST_F(PreferencesTest, ALaterStartReadsTheFileAndLeavesItByteForByte)
{
    GP::LoadAppPreferences();
    const std::string written = readFile(prefsFile());
    writeFile(oldFile(), "purity list:\nPAGE\n");  // present, but never read now

    restart();
    B::Polymerase_used->Name = "Pfu";
    GP::LoadAppPreferences();
    EXPECT_TRUE(script.messages().empty());
    EXPECT_EQ(GP::PurityList, "\nHPLC\ndesalted");
    EXPECT_EQ(GP::Made_Up_In_List, "\nTE\nmilliQ water");
    EXPECT_EQ(GP::FontSize_EditFields, 10);
    EXPECT_EQ(GP::Height_LB_selected_primers, 42);
    EXPECT_TRUE(GP::Show_tips);
    EXPECT_FALSE(B::AutoCalculate_MW);
    // The stored empty name stands; the fallback "Taq" is only for a missing key.
    EXPECT_EQ(B::Polymerase_used->Name, "");
    EXPECT_EQ(readFile(prefsFile()), written);

    // The save may add what the lists window read when the load made it, and
    // changes nothing else.
    GP::SavePreferences();
    EXPECT_EQ(withoutListsWindowEntries(readFile(prefsFile())), written);
    EXPECT_TRUE(script.messages().empty());
}

// A file another tool wrote with a few settings only: every setting it lacks keeps
// the program's default (the alphabet too, so the editor still filters and gives
// a %GC), and the save completes the file with those defaults.
TEST_F(PreferencesTest, SettingsMissingFromTheFileKeepTheirDefaultsAndTheSaveAddsThem)
{
    const std::string threeKeys = readFile(testsupport::dataPath("three_keys_plistlib.plist"));
    writeFile(prefsFile(), threeKeys);
    GP::LoadAppPreferences();
    EXPECT_TRUE(script.messages().empty());
    EXPECT_FALSE(GP::Show_tips);
    EXPECT_TRUE(GP::Load_last_used_oligo_database_on_start);
    EXPECT_EQ(GP::Last_used_oligo_database, "/home/anna/oligos.txt");
    const auto expectDefaults = [] {
        EXPECT_EQ(B::AllowedDNAcharacters, "GATC");
        EXPECT_EQ(B::KeepOnlyDNA("ACGT 1xyz"), "ACGT");
        EXPECT_DOUBLE_EQ(B::CalculateFractionGC("ACGT"), 0.5);
        EXPECT_FALSE(B::AutoCalculate_MW);
        EXPECT_FALSE(B::AutoCalculate_TM_50mM_NaCl);
        EXPECT_EQ(GP::Font_StaticTexts, "System");
        EXPECT_EQ(GP::FontSize_StaticTexts, 10);
        EXPECT_EQ(GP::Height_LB_selected_primers, 42);
        EXPECT_EQ(GP::PurityList, "");
        EXPECT_EQ(B::Polymerase_used->Name, "Taq");  // a file without a polymerase
    };
    expectDefaults();
    EXPECT_EQ(readFile(prefsFile()), threeKeys);  // the load writes nothing

    // The keys came in as the load read them, the polymerase name last; the save
    // sets them again where they stand, the polymerase name twice but stored once.
    GP::SavePreferences();
    const std::string saved = withoutListsWindowEntries(readFile(prefsFile()));
    std::vector<std::string> expected = keysOf(readFile(testsupport::dataPath("first_run.plist")));
    std::rotate(expected.begin(), expected.begin() + 1, expected.end());
    for (const char* key : {"Show_tips", "Load_last_used_oligo_database_on_start",
                            "Last_used_oligo_database"})
        std::erase(expected, key);
    expected.insert(expected.begin(), {"Last_used_oligo_database",
                                       "Load_last_used_oligo_database_on_start", "Show_tips"});
    EXPECT_EQ(keysOf(saved), expected);
    EXPECT_NE(saved.find("<key>AllowedDNAcharacters</key>\n\t<string>GATC</string>"),
              std::string::npos);

    restart();
    GP::LoadAppPreferences();
    expectDefaults();
    EXPECT_FALSE(GP::Show_tips);
}

// A stored value the setting cannot hold keeps the default, as a missing key does.
TEST_F(PreferencesTest, AnAlphabetTheProgramDoesNotKnowKeepsTheDefault)
{
    for (const char* stored : {"", "RNA", "iupac"}) {
        SCOPED_TRACE(stored);
        restart();
        writeFile(prefsFile(), std::string("<plist version=\"1.0\">\n<dict>\n"
                                           "\t<key>AllowedDNAcharacters</key>\n\t<string>") +
                                   stored + "</string>\n</dict>\n</plist>\n");
        GP::LoadAppPreferences();
        EXPECT_EQ(B::AllowedDNAcharacters, *stored == 'i' ? stored : "GATC");
    }
}

TEST_F(PreferencesTest, StoredNumbersOutsideTheirSettingsRangeKeepTheDefault)
{
    const struct {
        const char* key;
        int stored;
        int* setting;
        int expected;
    } rows[] = {
        {"FontSize_StaticTexts", 2147483647, &GP::FontSize_StaticTexts, 10},
        {"FontSize_EditFields", 72, &GP::FontSize_EditFields, 72},
        {"FontSize_Listboxes", 6, &GP::FontSize_Listboxes, 10},
        {"FontSize_TabPanels", 7, &GP::FontSize_TabPanels, 7},
        {"FontSize_PushButtons", 73, &GP::FontSize_PushButtons, 0},
        {"FontSize_CheckBoxes", -12, &GP::FontSize_CheckBoxes, 0},
        {"Height_LB_selected_primers", 1000000, &GP::Height_LB_selected_primers, 42},
        {"LB_Selected_Primers_Height", 80, &GP::LB_Selected_Primers_Height, 80},
        {"TabPanel_PCR_Top", -2147483647 - 1, &GP::TabPanel_PCR_Top, 0},
        {"TabPanel_PCR_Height", -1, &GP::TabPanel_PCR_Height, 0},
        {"Window_Preferences_LastOpenTab", 2147483647, &GP::Window_Preferences_LastOpenTab, 0},
    };
    std::string text = "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& row : rows)
        text += std::string("\t<key>") + row.key + "</key>\n\t<integer>" +
                std::to_string(row.stored) + "</integer>\n";
    writeFile(prefsFile(), text + "</dict>\n</plist>\n");
    GP::LoadAppPreferences();
    for (const auto& row : rows) EXPECT_EQ(*row.setting, row.expected) << row.key;
    // The next save writes the defaults in their place.
    GP::SavePreferences();
    plist saved(prefsFile());
    for (const auto& row : rows)
        EXPECT_EQ(saved.root().GetInteger(row.key), row.expected) << row.key;
}

TEST_F(PreferencesTest, ASaveReplacesTheSettingsInPlaceAndKeepsTheWindowsEntries)
{
    writeFile(prefsFile(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
              "\t<key>Window_Oligo</key>\n\t<dict>\n\t\t<key>windowName</key>\n"
              "\t\t<string>Oligo</string>\n\t</dict>\n"
              "\t<key>Show_tips</key>\n\t<string>yes</string>\n"  // hand-edited, wrong type
              "\t<key>FontSize_EditFields</key>\n\t<integer>12</integer>\n"
              "</dict>\n</plist>\n");
    GP::LoadAppPreferences();
    EXPECT_EQ(GP::FontSize_EditFields, 12);
    EXPECT_TRUE(GP::Show_tips);  // a string that is no flag keeps the default

    GP::FontSize_EditFields = 9;
    GP::Show_tips = false;
    B::Polymerase_used->Name = "Pfu";
    GP::SavePreferences();
    EXPECT_TRUE(script.messages().empty());
    const std::string saved = readFile(prefsFile());
    const std::vector<std::string> keys = keysOf(saved);
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys[0], "Window_Oligo");
    EXPECT_EQ(keys[1], "windowName");
    EXPECT_EQ(keys[2], "FontSize_EditFields");  // still where it was
    EXPECT_EQ(keysOf(withoutListsWindowEntries(saved)).size(), 2u + 40u);

    restart();
    GP::LoadAppPreferences();
    EXPECT_EQ(GP::FontSize_EditFields, 9);
    EXPECT_FALSE(GP::Show_tips);  // stored again, now as a boolean
    EXPECT_EQ(B::Polymerase_used->Name, "Pfu");
    EXPECT_EQ(GP::prefs->root().child("Window_Oligo")->GetString("windowName"), "Oligo");
}

TEST_F(PreferencesTest, AnUnreadableFileLeavesTheDefaultsAndIsKeptAsideNotOverwritten)
{
    const std::pair<const char*, std::string> cases[] = {
        {"no property list", "this is no property list\n\x01\x02\n"},
        // Read as whole, the settings after the stray tag would be lost for good.
        {"a stray </dict> before the last keys",
         "<plist version=\"1.0\">\n<dict>\n\t<key>Font_EditFields</key>\n\t<string>Courier"
         "</string>\n</dict>\n\t<key>Show_tips</key>\n\t<false/>\n\t<key>FontSize_StaticTexts"
         "</key>\n\t<integer>14</integer>\n</dict>\n</plist>\n"},
        // Read on, the open string would take the settings after it as its value.
        {"a string left open",
         "<plist version=\"1.0\">\n<dict>\n\t<key>Font_EditFields</key>\n\t<string>Courier\n"
         "\t<key>Show_tips</key>\n\t<false/>\n\t<key>FontSize_StaticTexts</key>\n"
         "\t<integer>14</integer>\n</dict>\n</plist>\n"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        startingValues();
        script.shown.clear();
        fs::remove(prefsFile().string() + ".unreadable");
        writeFile(prefsFile(), content);
        GP::LoadAppPreferences();
        EXPECT_EQ(script.messages(),
                  std::vector<std::string>{
                      "The preferences file " + prefsFile().string() +
                      " could not be read: it is not a property list. The program starts with "
                      "its default settings. When the settings are next saved, that file is "
                      "kept beside the new one with \".unreadable\" added to its name."});
        EXPECT_TRUE(GP::Show_tips);
        EXPECT_EQ(GP::FontSize_StaticTexts, 10);
        EXPECT_EQ(GP::Font_EditFields, "System");
        EXPECT_FALSE(B::AutoCalculate_MW);
        EXPECT_EQ(B::AllowedDNAcharacters, "GATC");
        EXPECT_EQ(readFile(prefsFile()), content);  // starting changes nothing

        GP::SavePreferences();
        EXPECT_EQ(readFile(prefsFile().string() + ".unreadable"), content);
        restart();
        GP::LoadAppPreferences();
        EXPECT_TRUE(script.messages().empty());
        EXPECT_EQ(keysOf(withoutListsWindowEntries(readFile(prefsFile()))).size(), 40u);
    }
}

// A failure that may pass (here: permission denied) leaves the file where it is,
// untouched; every save of the run is held back and says why, and the next start
// reads the file again with every setting it holds.
TEST_F(PreferencesTest, AFileThatMayBeReadLaterIsLeftAsItIsAndNoSaveReplacesIt)
{
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>FontSize_EditFields</key>\n\t<integer>24</integer>\n</dict>\n</plist>\n";
    writeFile(prefsFile(), content);
    fs::permissions(prefsFile(), fs::perms::none);
    const std::string notSaved = "The settings were not saved: the preferences file " +
                                 prefsFile().string() + " could not be read (Permission "
                                 "denied). It is left as it is, and the next start reads it "
                                 "again.";
    {
        const testsupport::FileModesBindRoot bound;
        GP::LoadAppPreferences();
        EXPECT_EQ(script.messages(),
                  std::vector<std::string>{
                      "The preferences file " + prefsFile().string() +
                      " could not be read: Permission denied. The program starts with its "
                      "default settings and leaves the file as it is; the settings are not "
                      "saved in this run, so that the next start reads it again."});
        EXPECT_EQ(GP::FontSize_EditFields, 10);
        ASSERT_NE(GP::prefs, nullptr);  // the windows still keep their entries in it
        for (const auto& save : {GP::SavePreferences, GP::SavePreferencesDocument}) {
            script.shown.clear();
            save();  // the main window's close, the preferences window's OK, a window's entries
            EXPECT_EQ(script.messages(), std::vector<std::string>{notSaved});
        }
    }
    EXPECT_EQ(fs::status(prefsFile()).permissions() & fs::perms::all, fs::perms::none);
    EXPECT_FALSE(fs::exists(prefsFile().string() + ".unreadable"));
    EXPECT_EQ(readFile(prefsFile()), content);

    fs::permissions(prefsFile(), fs::perms::owner_read | fs::perms::owner_write);
    restart();
    GP::LoadAppPreferences();
    EXPECT_TRUE(script.messages().empty());
    EXPECT_EQ(GP::FontSize_EditFields, 24);
}

// A run held back for two reasons (no lock file could be made, and the preferences
// file may be read later) says each reason once, behind one "The settings were not
// saved:".
TEST_F(PreferencesTest, EachReasonForSavesHeldBackIsSaidOnce)
{
    writeFile(prefsFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                           "\n<dict>\n</dict>\n</plist>\n");
    fs::permissions(prefsFile(), fs::perms::none);
    GP::HoldBackSaves("the lock file /lab/Strandwright.lock could not be made (Permission "
                      "denied).");
    const testsupport::FileModesBindRoot bound;
    GP::LoadAppPreferences();
    script.shown.clear();
    GP::SavePreferences();
    EXPECT_EQ(script.messages(),
              std::vector<std::string>{
                  "The settings were not saved: the lock file /lab/Strandwright.lock could not "
                  "be made (Permission denied). Besides, the preferences file " +
                  prefsFile().string() +
                  " could not be read (Permission denied). It is left as it is, and the next "
                  "start reads it again."});
    fs::permissions(prefsFile(), fs::perms::owner_read | fs::perms::owner_write);
}

// A preferences folder the start cannot search (its own mode, or a folder above it)
// may well hold the file, so it is no first run: the start names the folder and
// the system's reason, seeds nothing, and every save of the run is held back and
// says why, also once the folder can be searched again; the next start reads the
// file with every setting it holds.
TEST_F(PreferencesTest, AFolderThatCannotBeSearchedIsNoFirstRunAndNoSaveReplacesItsFile)
{
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>FontSize_EditFields</key>\n\t<integer>24</integer>\n"
        "\t<key>PurityList</key>\n\t<string>\nPAGE</string>\n</dict>\n</plist>\n";
    const struct {
        const char* name;
        fs::path prefsFolder;
        fs::path locked;
    } cases[] = {
        {"the folder itself", folder() / "own", folder() / "own"},
        {"a folder above it", folder() / "above" / "prefs", folder() / "above"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        fs::create_directories(c.prefsFolder);
        const fs::path file = c.prefsFolder / GP::kPreferenceFileName;
        writeFile(file, content);
        setenv(fw::kPreferencesFolderVariable, c.prefsFolder.c_str(), 1);
        const std::string notSaved = "The settings were not saved: the preferences folder " +
                                     c.prefsFolder.string() + " could not be searched "
                                     "(Permission denied). It is left as it is, and the next "
                                     "start reads it again.";
        fs::permissions(c.locked, fs::perms::none);
        {
            const testsupport::FileModesBindRoot bound;
            GP::LoadAppPreferences();
            EXPECT_EQ(script.messages(),
                      std::vector<std::string>{
                          "The preferences folder " + c.prefsFolder.string() +
                          " could not be searched: Permission denied. The program starts with "
                          "its default settings and leaves the folder as it is; the settings "
                          "are not saved in this run, so that the next start reads them again."});
            EXPECT_EQ(GP::FontSize_EditFields, 10);
            EXPECT_EQ(GP::PurityList, "");  // no first run's seeding
            ASSERT_NE(GP::prefs, nullptr);  // the windows still keep their entries in it
            script.shown.clear();
            GP::SavePreferences();
            EXPECT_EQ(script.messages(), std::vector<std::string>{notSaved});
        }
        fs::permissions(c.locked, fs::perms::owner_all);  // searchable again in the same run
        for (const auto& save : {GP::SavePreferences, GP::SavePreferencesDocument}) {
            script.shown.clear();
            save();
            EXPECT_EQ(script.messages(), std::vector<std::string>{notSaved});
        }
        EXPECT_EQ(readFile(file), content);

        restart();
        GP::LoadAppPreferences();
        EXPECT_TRUE(script.messages().empty());
        EXPECT_EQ(GP::FontSize_EditFields, 24);
        EXPECT_EQ(GP::PurityList, "\nPAGE");
    }
}

// A read-only preferences file is refused as every save of the program refuses
// one, in the same words as a list's save: it stays as it is.
TEST_F(PreferencesTest, AReadOnlyFileIsNotReplacedAndTheSaveSaysWhy)
{
    GP::LoadAppPreferences();
    const std::string before = readFile(prefsFile());
    fs::permissions(prefsFile(), fs::perms::owner_read | fs::perms::group_read);
    script.shown.clear();
    GP::FontSize_EditFields = 14;
    {
        const testsupport::FileModesBindRoot bound;
        GP::SavePreferences();
    }
    EXPECT_EQ(script.messages(), std::vector<std::string>{
                                     "Could not save \u201CStrandwright3Prefs.plist\u201D: "
                                     "Permission denied. The file on disk was not changed."});
    EXPECT_EQ(readFile(prefsFile()), before);
}

TEST_F(PreferencesTest, APipeInThePlaceOfTheFileIsRefusedAtOnce)
{
    ASSERT_EQ(mkfifo(prefsFile().c_str(), 0600), 0);  // read plainly, it would wait for ever
    GP::LoadAppPreferences();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_NE(script.messages()[0].find(prefsFile().string() +
                                        " could not be read: Not a regular file."),
              std::string::npos);
    EXPECT_EQ(GP::FontSize_StaticTexts, 10);
}

// A link in the file's place that names itself leads to no file: the user reads
// which file and why, and no save puts a new file in the link's place.
TEST_F(PreferencesTest, ALinkThatLoopsIsRefusedAndNeverReplaced)
{
    ASSERT_EQ(symlink(prefsFile().filename().c_str(), prefsFile().c_str()), 0);
    GP::LoadAppPreferences();
    const std::string reason = "Too many levels of symbolic links";
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].rfind("The preferences file " + prefsFile().string() +
                                              " could not be read: " + reason,
                                          0),
              0u)
        << script.messages()[0];
    EXPECT_EQ(GP::FontSize_StaticTexts, 10);

    script.shown.clear();
    GP::SavePreferences();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0], "Could not save \u201cStrandwright3Prefs.plist\u201d: " +
                                        reason + ". No file was written.");
    EXPECT_TRUE(fs::is_symlink(prefsFile()));
}

TEST_F(PreferencesTest, AFailedSaveIsReportedOnceAndTheNextSaveTriesAgain)
{
    GP::LoadAppPreferences();
    script.shown.clear();
    // The folder goes away under the program: the save has nowhere to write.
    const fs::path moved = folder().string() + "-moved";
    fs::rename(folder(), moved);
    GP::FontSize_EditFields = 14;
    GP::SavePreferences();
    EXPECT_EQ(script.messages(), std::vector<std::string>{
                                     "Could not save \u201CStrandwright3Prefs.plist\u201D: No "
                                     "such file or directory. No file was written."});

    fs::rename(moved, folder());
    script.shown.clear();
    GP::SavePreferences();
    EXPECT_TRUE(script.messages().empty());
    EXPECT_NE(readFile(prefsFile()).find("<integer>14</integer>"), std::string::npos);
}

}  // namespace
