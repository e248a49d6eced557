#include <gtest/gtest.h>

#include "settings/global_preferences.h"

namespace {

namespace GP = GlobalPreferences;

TEST(Settings, AFirstRunStartsFromTheDefaults)
{
    // The sizes the first start applies: 10 for four kinds, the system's for two.
    const int sizes[] = {GP::FontSize_StaticTexts, GP::FontSize_EditFields,
                         GP::FontSize_Listboxes,   GP::FontSize_TabPanels,
                         GP::FontSize_PushButtons, GP::FontSize_CheckBoxes};
    EXPECT_EQ(std::vector<int>(std::begin(sizes), std::end(sizes)),
              (std::vector<int>{10, 10, 10, 10, 0, 0}));
    EXPECT_EQ(GP::Font_StaticTexts, "System");
    EXPECT_EQ(GP::Font_CheckBoxes, "");
    EXPECT_EQ(GP::Height_LB_selected_primers, 42);
    EXPECT_TRUE(GP::Show_tips);
    EXPECT_FALSE(GP::Load_last_used_oligo_database_on_start);
    EXPECT_EQ(GP::OrderedByList, "");
    // No window is called this, so the Sequences menu takes no window for the
    // main window before it has shown its title.
    EXPECT_EQ(GP::Title_of_frontmost_Window, "\"untitled\"");
    EXPECT_EQ(GP::Title_of_frontmost_Window.size(), 10u);
    EXPECT_EQ(GP::prefs, nullptr);
}

TEST(Settings, InitiateValuesSetsTheHelpLine)
{
    GP::HelptextMouseExit.clear();
    GP::InitiateValues();
    EXPECT_FALSE(GP::HelptextMouseExit.empty());
    EXPECT_EQ(GP::HelpTextColorMouseExit, 0xE00000u);
    EXPECT_EQ(GP::HelpTextColorMouseEnter, 0x008000u);
}

TEST(Settings, EndOfLineIsLinefeedAndTabIsTab)
{
    EXPECT_EQ(GP::CR(), "\n");
    EXPECT_EQ(GP::Tab(), "\t");
}

}  // namespace
