// A Sequences menu entry goes to the window in front, known by what it is: an
// oligo list whose file is named like another window's title never draws the
// entry into the main window behind that window.
#include <QApplication>

#include <functional>

#include "calculators/window_calculate_oligo_concentration.h"
#include "calculators/window_calculate_radioactive_decay.h"
#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "framework/window.h"
#include "mainwindow/main_window_fixture.h"
#include "preferences/sequence_menu_item.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_sequences.h"
#include "settings/localization.h"
#include "support/run_events.h"

namespace mainwindowtest {
namespace {

// The template and the entry's sequence differ, so the text in each field shows whether the entry
// reached it.
constexpr const char* kTemplate = "GGGGCCCCAAAATTTT";
constexpr const char* kChosen = "TAATACGACTCACTATAGGG";

QString templateText()
{
    // Reads the main window's template field through its instance, not through the fixture's
    // `window()`.
    return Window_Strandwright::instance().control<MW_EditField>("EF_Sequence")->Text();
}

TEST_F(MainWindowTest, ASequencesEntryGoesToTheWindowInFrontWhateverTheListIsNamed)
{
    const struct {
        const char* listName;  // the main window's title
        // Each row gives the window to bring to the front; only the last row picks the main window
        // itself, under the title "Oligo".
        std::function<fw::Window&()> front;
        bool mainWindowTakesIt;
    } rows[] = {
        {"Oligo", [] () -> fw::Window& { return Window_Oligo::instance(); }, false},
        {"oligo", [] () -> fw::Window& { return Window_Oligo::instance(); }, false},
        {"Sequence", [] () -> fw::Window& { return Window_Sequences::instance(); }, false},
        {"Adjust Lists", [] () -> fw::Window& { return Window_AdjustLists::instance(); }, false},
        {"Radioactive Decay",
         [] () -> fw::Window& { return Window_CalculateRadioactiveDecay::instance(); }, false},
        {"Calculate oligo concentration",
         [] () -> fw::Window& { return Window_CalculateOligoConcentration::instance(); }, false},
        {"Oligo", [] () -> fw::Window& { return window(); }, true},
    };
    // One entry serves every row, and each `trigger()` offers `kChosen` to whichever window is in
    // front at that moment.
    SequenceMenuItem item(QStringLiteral("T7"), QString::fromLatin1(kChosen));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.listName);
        window().show();
        QApplication::setActiveWindow(&window());
        open(write(row.listName, line("1", "a", "ACGT")));
        ASSERT_EQ(window().windowTitle(), QString::fromLatin1(row.listName));
        window().control<MW_EditField>("EF_Sequence")->setText(QString::fromLatin1(kTemplate));
        auto* concentration =
            Window_CalculateOligoConcentration::instance().control<MW_EditField>("EF_Sequence");
        concentration->setText(QStringLiteral("old"));

        fw::Window& front = row.front();
        front.showWindow();
        QApplication::setActiveWindow(&front);
        // The entry is triggered only once the front window is `front`, waiting at most 10000 ms.
        ASSERT_TRUE(fw::RunEventsUntil([&] { return fw::frontWindow() == &front; }, 10000));
        item.trigger();

        EXPECT_EQ(templateText(), QString::fromLatin1(row.mainWindowTakesIt ? kChosen : kTemplate));
        const bool concentrationInFront = &front == Window_CalculateOligoConcentration::existing();
        EXPECT_EQ(concentration->Text(),
                  concentrationInFront ? QString::fromLatin1(kChosen) : QStringLiteral("old"));
        // The main window stays shown, and the list's changed flag is cleared, before the next row
        // opens its list.
        if (&front != &window()) front.hide();
        window().OligoList().setChanged(false);
    }
}

}  // namespace
}  // namespace mainwindowtest
