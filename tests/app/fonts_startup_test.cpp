#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <memory>
#include <string>

#include "app/startup.h"
#include "app_fixture.h"
#include "editor/window_oligo.h"
#include "framework/fonts.h"
#include "framework/window.h"
#include "mainwindow/settings_windows_wiring.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_preferences.h"
#include "settings/fonts.h"
#include "settings/global_preferences.h"

namespace {

namespace GM = Global_Methods;
using fw::ControlKind;

// The windows these tests make are gone after each, so a later test in this
// program starts the program on a clean slate.
using Fonts = apptest::AppFixture;

// Start-up: the stored size of each kind reaches every control of that kind in
// the four windows, which are made hidden when missing.
TEST_F(Fonts, StartUpAppliesEachKindsSizeToTheFourWindows)
{
    namespace GP = GlobalPreferences;
    MainWindowWiring::RegisterSettingsWindows();
    auto& main = Window_Strandwright::instance();
    main.SetStrandwright_OligoListBox_Selected_Row(5);
    auto* label = Window_Oligo::instance().addControl(
        new QLabel, QStringLiteral("ST_Test"), QRect(0, 0, 50, 20), fw::LockNone,
        ControlKind::StaticText);
    auto* field = Window_Preferences::instance().addControl(
        new QLineEdit, QStringLiteral("EF_Test"), QRect(0, 0, 50, 20), fw::LockNone,
        ControlKind::EditField);
    const std::unique_ptr<QWidget> gone(label);  // the walk steps over removed controls
    GP::FontSize_StaticTexts = 12;
    GP::FontSize_EditFields = 9;
    GP::FontSize_TabPanels = 15;

    GP::InitiateValues();
    EXPECT_EQ(main.Strandwright_OligoListBox_Selected_Row(), -1);  // no oligo current
    EXPECT_EQ(label->font().pixelSize(), 12);
    EXPECT_EQ(field->font().pixelSize(), 9);
    auto& lists = Window_AdjustLists::instance();
    EXPECT_EQ(lists.control<QTabWidget>(QStringLiteral("TabPanel1"))->tabBar()->font().pixelSize(),
              15);
    for (fw::Window* w : std::initializer_list<fw::Window*>{
             Window_Oligo::existing(), Window_Preferences::existing(), &lists})
        EXPECT_FALSE(w->isVisible()) << w->className().toStdString();

    delete field;
    GM::SetAllTextFontSize("Unknown", "20");
    GM::SetAllTextFontSize("StaticText", "11");  // after a control went away
    GP::FontSize_StaticTexts = GP::FontSize_EditFields = GP::FontSize_TabPanels = 10;
}

// Texts larger than the drawn sizes grow each of the four windows' layout, with
// the window and its size limits: a rectangle stored at the drawn size cannot
// squeeze it, one stored while grown comes back as stored, and the drawn sizes
// give the drawn layout again.
TEST_F(Fonts, LargerTextsGrowTheWholeLayoutAndStoredRectanglesKeepIt)
{
    MainWindowWiring::RegisterSettingsWindows();
    const auto setAll = [](int size) {
        for (const GM::FontKind& k : GM::kFontKinds)
            GM::SetAllTextFontSize(k.kind, std::to_string(size > 0 ? size : k.drawnSize));
    };
    setAll(0);
    auto& main = Window_Strandwright::instance();
    auto& prefs = Window_Preferences::instance();
    // The content size a window takes (a hidden one lays out its content only when
    // shown).
    const QSize mainFrame = main.size() - main.contentArea()->size();
    const QSize prefsFrame = prefs.size() - prefs.contentArea()->size();
    const auto mainSize = [&] { return main.size() - mainFrame; };
    const auto prefsSize = [&] { return prefs.size() - prefsFrame; };
    const QRect drawnPrefs = prefs.bounds();
    const QRect drawnButton = prefs.controlRect(prefs.control(QStringLiteral("PB_Preferences_Ok")));
    ASSERT_EQ(drawnPrefs.size(), QSize(530, 544));

    setAll(14);
    for (fw::Window* w : std::initializer_list<fw::Window*>{
             &main, Window_Oligo::existing(), &prefs, Window_AdjustLists::existing()})
        EXPECT_DOUBLE_EQ(w->layoutScale(), 1.4) << w->className().toStdString();
    EXPECT_EQ(prefsSize(), QSize(742, 762));
    EXPECT_EQ(prefs.controlRect(prefs.control(QStringLiteral("PB_Preferences_Ok"))),
              QRect(617, 683, 97, 28));
    main.setBounds(QRect(main.bounds().topLeft(), QSize(785, 540)));
    EXPECT_EQ(mainSize(), QSize(1099, 756));
    prefs.setBounds(drawnPrefs);
    EXPECT_EQ(prefsSize(), QSize(742, 762));
    main.setBounds(QRect(main.bounds().topLeft(), QSize(1200, 800)));
    EXPECT_EQ(mainSize(), QSize(1200, 800));

    setAll(0);
    EXPECT_DOUBLE_EQ(prefs.layoutScale(), 1.0);
    EXPECT_EQ(prefsSize(), drawnPrefs.size());
    EXPECT_EQ(prefs.controlRect(prefs.control(QStringLiteral("PB_Preferences_Ok"))), drawnButton);
}

}  // namespace
