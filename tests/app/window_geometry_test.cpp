// Every window that keeps its place in the preferences takes back exactly the
// rectangle it stored: storing, restoring and storing again gives the same
// content rectangle, and a main window made anew at start-up opens where the last
// one was (it used to creep down by its menu bar's height at every start).
#include <QMenuBar>

#include <functional>

#include "app_fixture.h"
#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "calculators/window_calculate_mix.h"
#include "calculators/window_calculate_oligo_concentration.h"
#include "calculators/window_calculate_percent_correct_pcr.h"
#include "calculators/window_calculate_radioactive_decay.h"
#include "editor/window_oligo.h"
#include "guistate/window_entries.h"
#include "mainwindow/window_strandwright.h"
#include "plist/plist_document.h"
#include "preferences/window_preferences.h"
#include "preferences/window_sequences.h"
#include "reference/window_job.h"
#include "reference/window_more_scientific_software.h"
#include "reference/window_read_me.h"
#include "settings/global_preferences.h"

namespace {

QRect rectOf(const fw::WindowGeometry& g) { return QRect(g.left, g.top, g.width, g.height); }

struct WindowGeometryTest : apptest::LaunchedApp {
    static plistDict& root() { return GlobalPreferences::prefs->root(); }
};

template <class W>
std::pair<const char*, std::function<fw::Window&()>> shown(const char* name)
{
    return {name, [] () -> fw::Window& {
                W::instance().showWindow();
                return W::instance();
            }};
}

TEST_F(WindowGeometryTest, StoreRestoreAndStoreAgainGiveTheSameRectangle)
{
    const std::pair<const char*, std::function<fw::Window&()>> windows[] = {
        shown<Window_Strandwright>("main window"),
        shown<Window_Oligo>("oligo editor"),
        shown<Window_Preferences>("preferences"),
        shown<Window_Sequences>("sequence editor"),
        shown<Window_CalculateOligoConcentration>("oligo concentration"),
        shown<Window_CalculatePercentCorrectPCR>("correct PCR clones"),
        shown<Window_CalculateEffectOfSingleBaseMutations>("single-base mutations"),
        shown<Window_CalculateMix>("mix"),
        shown<Window_CalculateRadioactiveDecay>("radioactive decay"),
        shown<Window_ReadMe>("Read Me"),
        shown<Window_Job>("job notice"),
        shown<Window_More_Scientific_Software>("more-software notice"),
    };
    for (const auto& [name, open] : windows) {
        fw::Window& w = open();
        QApplication::processEvents();
        const std::string key = w.className().toStdString();
        guistate::SetWindow(root(), key, w);
        const QRect stored = rectOf(w.windowGeometry());
        for (int start = 0; start < 3; ++start) {
            guistate::GetWindow(root(), key, w);
            QApplication::processEvents();
            guistate::SetWindow(root(), key, w);
            EXPECT_EQ(rectOf(w.windowGeometry()), stored) << name << ", round " << start;
        }
        // The stored rectangle is the content area below the menu bar.
        EXPECT_EQ(stored.size(), w.contentArea()->size()) << name;
    }
}

TEST_F(WindowGeometryTest, AMainWindowMadeAtStartUpOpensWhereTheLastOneWas)
{
    const QRect last(5, 150, 790, 560);  // whole on the offscreen screen, frame included
    main->setBounds(last);
    QApplication::processEvents();
    ASSERT_EQ(main->bounds(), last);
    guistate::SetWindow(root(), "Window_Strandwright", *main);
    for (int start = 0; start < 3; ++start) {
        delete main;
        main = &Window_Strandwright::instanceHoldingOpen();
        main->showWindow();
        main->raiseOpen();  // restores the stored rectangle
        QApplication::processEvents();
        EXPECT_EQ(main->bounds(), last) << "start " << start;
        guistate::SetWindow(root(), "Window_Strandwright", *main);
    }
}

}  // namespace
