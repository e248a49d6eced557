#include <gtest/gtest.h>

#include <QAction>

#include <string>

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
        SettingsWindows::registry().preferencesLoaded = [] {
            Window_AdjustLists::instance().UpdateSequencesMenu();
        };
    }
    ~PreferencesLoadTest() override { SettingsWindows::registry().preferencesLoaded = nullptr; }
};

}  // namespace

TEST_F(PreferencesLoadTest, TheLoadEndsByRebuildingTheSequencesMenu)
{
    const auto row = [](const char* name, const char* sequence) {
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
    delete Window_AdjustLists::existing();  // at start-up the load makes the lists window
    GP::LoadAppPreferences();
    const QList<QAction*> items = MenuBar1()->items(QStringLiteral("SequencesMenu"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "M13 forward");
    EXPECT_EQ(items[0]->property("Sequence").toString(), "GTAAAACGACGGCCAGT");
    EXPECT_EQ(items[1]->text(), "T7");
    EXPECT_FALSE(Window_AdjustLists::instance().SequencesHaveChanged);
}
