#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "preferences_fixture.h"
#include "settings/preferences_file.h"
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

TEST_F(PreferencesTest, AnOldFileThatCannotBeTakenOverStillGivesANewFile)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* message;
    } cases[] = {
        {"empty", [](const fs::path& p) { writeFile(p, ""); }, nullptr},
        {"not text",
         [](const fs::path& p) { writeFile(p, std::string("purity list:\nA\0B\n", 17)); },
         "The old preferences file is not a text file; its lists were not taken over."},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         "The old preferences file %1 is not a regular file; its lists were not taken over."},
        {"a named pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0600); },
         "The old preferences file %1 is not a regular file; its lists were not taken over."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startingValues();
        script.shown.clear();
        fs::remove(prefsFile());
        fs::remove_all(oldFile());
        c.make(oldFile());
        GP::LoadAppPreferences();
        std::vector<std::string> expected;
        if (c.message) {  // the message names the file where it says %1
            expected.emplace_back(c.message);
            if (const auto at = expected[0].find("%1"); at != std::string::npos)
                expected[0].replace(at, 2, oldFile().string());
        }
        EXPECT_EQ(script.messages(), expected);
        EXPECT_EQ(GP::PurityList, "");
        EXPECT_TRUE(fs::exists(prefsFile()));
    }
}

}  // namespace
