/*
 * Loads a preferences file written by hand, as the program's start-up does, and checks what the
 * lists window and the Sequences menu make of it. The fixture sets the registry's
 * preferencesLoaded hook to rebuild the Sequences menu through the lists window, and its
 * destructor clears the hook. The first test loads two stored sequence rows and checks the menu
 * items they become. The second writes the sequences entry in nine wrong shapes. For each shape it
 * runs two starts (load, open and close the window, save) and compares the saved entry and the two
 * saved files.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

#include <string>

#include "controls/listbox.h"
#include "menubar_resources/menubar1.h"
#include "preferences/window_adjust_lists.h"
#include "settings/global_preferences.h"
#include "settings/preferences_file.h"
#include "settings/preferences_fixture.h"
#include "settings/settings_windows.h"

namespace {

using namespace settingstest;
namespace GP = GlobalPreferences;

// A start of the program whose load reaches the lists window, wired as start-up
// wires it.
struct PreferencesLoadTest : PreferencesTest {
    PreferencesLoadTest()
    {
        // The lambda captures nothing; instance() makes the lists window if none exists when the
        // hook runs.
        SettingsWindows::registry().preferencesLoaded = [] {
            Window_AdjustLists::instance().UpdateSequencesMenu();
        };
    }
    // Cleared so that later tests load preferences without this hook.
    ~PreferencesLoadTest() override { SettingsWindows::registry().preferencesLoaded = nullptr; }
};

}  // namespace

TEST_F(PreferencesLoadTest, TheLoadEndsByRebuildingTheSequencesMenu)
{
    const auto row = [](const char* name, const char* sequence) {
        // Five cells per row, in the order accession, name, comment, sequence, last: the name
        // becomes the menu text and the sequence the item's property.
        return std::string("\t\t\t<array>\n\t\t\t\t<string>acc</string>\n\t\t\t\t<string>") +
               name + "</string>\n\t\t\t\t<string>note</string>\n\t\t\t\t<string>" +
               sequence + "</string>\n\t\t\t\t<string></string>\n\t\t\t</array>\n";
    };
    writeFile(prefsFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                           "<dict>\n\t<key>LB_Often_used_sequences.-1</key>\n\t<dict>\n"
                           "\t\t<key>default</key>\n\t\t<string></string>\n"
                           "\t\t<key>elements</key>\n\t\t<array>\n" +
                               row("M13 forward", "GTAAAACGACGGCCAGT") +
                               row("T7", "TAATACGACTCACTATAGGG") +
                               "\t\t</array>\n\t</dict>\n</dict>\n</plist>\n");
    // With any earlier window gone, the window the hook reaches is the one this load makes.
    delete Window_AdjustLists::existing();  // at start-up the load makes the lists window
    GP::LoadAppPreferences();
    const QList<QAction*> items = MenuBar1()->items(QStringLiteral("SequencesMenu"));
    // Two rows give exactly two items, in the file's order.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "M13 forward");
    EXPECT_EQ(items[0]->property("Sequence").toString(), "GTAAAACGACGGCCAGT");
    EXPECT_EQ(items[1]->text(), "T7");
    // Rows read from the file do not count as a change to the sequences.
    EXPECT_FALSE(Window_AdjustLists::instance().SequencesHaveChanged);
}

// The often-used sequences stored in a shape no list is stored in (a damaged or
// hand-edited file): the lists window shows no rows, a start that opens and closes
// it saves the entry a fresh store writes, and the next start saves the same file
// byte for byte.
TEST_F(PreferencesLoadTest, SequencesStoredInTheWrongShapeAreSavedAsAFreshStoreWritesThem)
{
    const std::string key = "\t<key>LB_Often_used_sequences.-1</key>\n";
    const std::string freshEntry = key +
                                   "\t<dict>\n\t\t<key>default</key>\n\t\t<string></string>\n"
                                   "\t\t<key>elements</key>\n\t\t<array/>\n\t</dict>\n";
    // Returns the text from the key's line up to and including the newline that ends the entry. It
    // stops at the next top-level key, or at the closing "</dict>" when the entry is last, and
    // returns an empty string when the key is absent. Nested keys start "\n\t\t<key>", so they
    // never match "\n\t<key>".
    const auto entryIn = [&](const std::string& file) {
        const std::size_t at = file.find(key);
        if (at == std::string::npos) return std::string();
        const std::size_t next = file.find("\n\t<key>", at);
        const std::size_t end = next != std::string::npos ? next : file.find("\n</dict>", at);
        return file.substr(at, end + 1 - at);
    };
    const struct {
        const char* name;
        const char* element;
    } rows[] = {
        {"no entry", nullptr},
        {"an empty dict", "<dict/>"},
        {"a default only", "<dict><key>default</key><string></string></dict>"},
        {"elements an empty dict",
         "<dict><key>default</key><string></string><key>elements</key><dict/></dict>"},
        {"elements a dict of rows",
         "<dict><key>elements</key><dict><key>0</key><string>x</string></dict></dict>"},
        {"elements a text", "<dict><key>elements</key><string>x</string></dict>"},
        {"a text", "<string>x</string>"},
        {"an array of a text", "<array><string>x</string></array>"},
        {"an empty array", "<array/>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The wrong shape goes on one line after the key; a null element writes a file with no
        // entry at all.
        writeFile(prefsFile(),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
                      (row.element ? key + "\t" + row.element + "\n" : std::string()) +
                      "</dict>\n</plist>\n");
        std::string saved[2];
        for (std::string& save : saved) {  // two starts
            restart();
            delete Window_AdjustLists::existing();  // at start-up the load makes it
            GP::LoadAppPreferences();
            Window_AdjustLists& lists = Window_AdjustLists::instance();
            // The window is opened and closed so that its close, not only the load, has acted on
            // the stored rows.
            lists.showWindow();
            EXPECT_EQ(lists.control<Listbox>(QStringLiteral("LB_Often_used_sequences"))->ListCount(),
                      0);
            lists.close();
            // Lets the window's deferred deletion run, so existing() is null before the save.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(Window_AdjustLists::existing(), nullptr);
            GP::SavePreferences();  // as the quit does
            save = readFile(prefsFile());
        }
        // Whatever the shape, the first save writes the entry an empty list writes.
        EXPECT_EQ(entryIn(saved[0]), freshEntry);
        // The second start reads that entry back and writes the same file, so the repair holds.
        EXPECT_EQ(saved[1], saved[0]);
        EXPECT_TRUE(MenuBar1()->items(QStringLiteral("SequencesMenu")).empty());
        // None of the wrong shapes leads to a message.
        EXPECT_TRUE(script.messages().empty());
    }
}
