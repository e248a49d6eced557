#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "preferences_fixture.h"
#include "settings/preferences_file.h"
#include "support/file_modes.h"
#include "support/test_support.h"

namespace {

using namespace settingstest;
namespace GP = GlobalPreferences;

// The old file of the fixture in another line-end form. (No std::regex: GCC warns
// about its internals when building with the sanitizers.)
std::string withLineEnds(const std::string& text, const std::string& eol)
{
    std::string out;
    for (const char c : text) out += c == '\r' ? eol : std::string(1, c);
    return out;
}

TEST_F(PreferencesTest, TheOldFilesListsAreTakenOverWhateverItsLineEnds)
{
    // Mac Roman text with CR line ends, as older Mac programs write it: a title and
    // a stray value before the first header, an empty line inside a section, a
    // header met twice (once in other letter case), a repeated value, a value of
    // blanks, a header with a trailing blank (a value), sections without values.
    const std::string fixture = readFile(testsupport::dataPath("old_preferences_cr.txt"));
    for (const char* eol : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(eol));
        startingValues();
        fs::remove(prefsFile());
        writeFile(oldFile(), withLineEnds(fixture, eol));
        GP::LoadAppPreferences();

        EXPECT_TRUE(script.messages().empty());
        EXPECT_EQ(GP::PurityList, "\nHPLC\ndesalted");
        EXPECT_EQ(GP::SupplierList, "\nSigma\nMetabion\nMWG");
        EXPECT_EQ(GP::ScaleList, "\n0.2 \u00b5mol");
        EXPECT_EQ(GP::OrderedByList, "\nAnna\nAnna\n   \nmade up in: ");
        EXPECT_EQ(GP::InstituteList, "");
        EXPECT_EQ(GP::ModificationsList, "");
        EXPECT_EQ(GP::QualityList, "");
        EXPECT_EQ(GP::Made_Up_In_List, "");  // no first-run seeding

        // The new file is written at once from the lists and the starting values;
        // the old one stays as it was.
        EXPECT_EQ(GP::PreferenceFile, prefsFile().string());
        EXPECT_EQ(readFile(oldFile()), withLineEnds(fixture, eol));
        restart();
        GP::LoadAppPreferences();
        EXPECT_EQ(GP::SupplierList, "\nSigma\nMetabion\nMWG");
        EXPECT_EQ(GP::ScaleList, "\n0.2 \u00b5mol");
        EXPECT_EQ(GP::FontSize_StaticTexts, 10);
        EXPECT_TRUE(GP::Show_tips);
    }
}

class OldPreferencesTest : public PreferencesTest {
protected:
    // A start with no preferences file and the old file as `make` leaves it, read
    // as any user would read it (root too).
    void startWithOldFile(const std::function<void(const fs::path&)>& make)
    {
        startingValues();
        script.shown.clear();
        fs::remove(prefsFile());
        fs::remove_all(oldFile());
        make(oldFile());
        const testsupport::FileModesBindRoot bound;
        GP::LoadAppPreferences();
    }
};

TEST_F(OldPreferencesTest, AnEmptyOldFileStillGivesANewFile)
{
    startWithOldFile([](const fs::path& p) { writeFile(p, ""); });
    EXPECT_TRUE(script.messages().empty());
    EXPECT_EQ(GP::PurityList, "");
    EXPECT_TRUE(fs::exists(prefsFile()));
}

// An old file that can never be read as it stands is named with the reason and
// left exactly as it is; the start goes on as after a migration, so the new file
// is written and every later save of the settings reaches it.
TEST_F(OldPreferencesTest, AnOldFileThatCanNeverBeReadIsNamedLeftAsItIsAndTheSettingsSaved)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "Is a directory"},
        {"a named pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0600); },
         "Not a regular file"},
        {"a NUL byte",
         [](const fs::path& p) { writeFile(p, std::string("purity list:\nA\0B\n", 17)); },
         "it is not a text file"},
        {"UTF-16 with an odd byte at its end",
         [](const fs::path& p) { writeFile(p, std::string("\xFF\xFEp\0u\0r\0", 9)); },
         "it is not valid UTF-16: it ends in half a character"},
        {"a link that loops",
         [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         "Too many levels of symbolic links"},
        {"a link that leads nowhere",
         [](const fs::path& p) { fs::create_symlink("gone.plist", p); },
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWithOldFile(c.make);
        const fs::file_type type = fs::symlink_status(oldFile()).type();
        const std::string bytes = type == fs::file_type::regular ? readFile(oldFile()) : "";
        EXPECT_EQ(script.messages(),
                  std::vector<std::string>{
                      "Could not read the old preferences file " + oldFile().string() + ": " +
                      c.reason + ". Its lists were not taken over; the file is left as it is, "
                      "and the settings are saved in a new preferences file."});
        EXPECT_EQ(GP::PurityList, "");  // no first-run seeding either
        EXPECT_TRUE(fs::exists(prefsFile()));

        script.shown.clear();
        GP::FontSize_EditFields = 14;
        GP::SavePreferences();  // as the preferences window's OK does
        EXPECT_TRUE(script.messages().empty());
        restart();
        GP::LoadAppPreferences();
        EXPECT_TRUE(script.messages().empty());  // the old file is not tried again
        EXPECT_EQ(GP::FontSize_EditFields, 14);
        EXPECT_EQ(fs::symlink_status(oldFile()).type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_EQ(readFile(oldFile()), bytes);
        }
    }
}

// A failure that may pass writes no new file all run, so the next start finds none
// and takes the lists over once the old file can be read; meanwhile every save of
// the settings says that they were not saved, and why.
TEST_F(OldPreferencesTest, AnOldFileThatMayBeReadLaterHoldsEverySaveBackAndEachSaysSo)
{
    startWithOldFile([](const fs::path& p) {
        writeFile(p, "purity list:\nHPLC\n");
        fs::permissions(p, fs::perms::none);
    });
    EXPECT_EQ(script.messages(),
              std::vector<std::string>{
                  "Could not read the old preferences file " + oldFile().string() +
                  ": Permission denied. Its lists were not taken over, and the preferences are "
                  "not saved in this run, so that the next start tries again."});
    EXPECT_EQ(GP::PurityList, "");
    EXPECT_FALSE(fs::exists(prefsFile()));
    ASSERT_NE(GP::prefs, nullptr);  // the windows still keep their entries in it

    const std::string notSaved = "The settings were not saved: the old preferences file " +
                                 oldFile().string() + " could not be read (Permission denied), "
                                 "and the next start tries to take its lists over again.";
    for (const auto& save : {GP::SavePreferences, GP::SavePreferencesDocument}) {
        script.shown.clear();
        save();  // the main window's close, the preferences window's OK, a window's entries
        EXPECT_EQ(script.messages(), std::vector<std::string>{notSaved});
        EXPECT_FALSE(fs::exists(prefsFile()));
    }

    fs::permissions(oldFile(), fs::perms::owner_read | fs::perms::owner_write);
    restart();
    GP::LoadAppPreferences();
    EXPECT_TRUE(script.messages().empty());
    EXPECT_EQ(GP::PurityList, "\nHPLC");
    EXPECT_TRUE(fs::exists(prefsFile()));
}

}  // namespace
