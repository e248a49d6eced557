// The focus can always be seen: a control looks different with the focus than
// without it, however the focus came there (a window opening with it, or a Tab),
// a default button as well (its default look is not its focus), a list with no
// current row too, and a read-only text pane by its frame, with no caret.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <string>

#include "app_fixture.h"
#include "tab_walk.h"
#include "controls/edit_field.h"
#include "controls/listbox.h"
#include "framework/menus.h"

namespace {

struct FocusShownTest : apptest::LaunchedApp {
    // `control` looks different with the focus than with the focus on `elsewhere`
    // (nullptr: on no control of the window), the focus put there as a window
    // opening puts it (no Tab pressed yet).
    static void expectFocusShows(QWidget* control, QWidget* elsewhere)
    {
        if (elsewhere) elsewhere->setFocus(Qt::OtherFocusReason);
        else control->clearFocus();
        ASSERT_TRUE(apptest::waitFor([&] {
            return elsewhere ? elsewhere->hasFocus() : !control->hasFocus();
        }));
        const QImage without = control->grab().toImage();
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(apptest::waitFor([&] { return control->hasFocus(); }));
        EXPECT_NE(control->grab().toImage(), without)
            << apptest::widgetName(control) << " looks the same with and without the focus";
    }

    // `pane` focused looks as `without` (its look unfocused) in its text, where a
    // caret would show, and differs in its frame.
    static void expectFrameAloneShowsFocus(QAbstractScrollArea& pane, const QImage& without,
                                           const char* road)
    {
        const QImage with = pane.grab().toImage();
        ASSERT_EQ(with.size(), without.size());
        const QRect text = pane.viewport()->geometry();
        EXPECT_TRUE(with.copy(text) == without.copy(text)) << "a caret shows, " << road;
        bool frameChanged = false;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (!pane.contentsRect().contains(x, y) && with.pixel(x, y) != without.pixel(x, y))
                    frameChanged = true;
        EXPECT_TRUE(frameChanged) << "the frame looks the same with and without the focus, "
                                  << road;
    }
};

TEST_F(FocusShownTest, DefaultButtonsListsAndPopUpsShowTheFocus)
{
    apptest::toFront(*main);
    auto* check = main->control<QPushButton>("PB_Check_GATC");
    ASSERT_TRUE(check->isDefault());
    auto* suitable = main->control<Listbox>("LB_Suitable_Oligos");
    ASSERT_FALSE(suitable->currentIndex().isValid());
    QWidget* oligos = main->control("LB_Oligos");
    {
        SCOPED_TRACE("default button");
        expectFocusShows(check, oligos);
    }
    {
        SCOPED_TRACE("list with no current row");
        expectFocusShows(suitable, check);
    }

    fw::runMenuCommand("Calculations_PercentCorrectPCR");
    fw::Window* calculator = fw::frontWindow();
    ASSERT_NE(calculator, main);
    apptest::toFront(*calculator);
    auto* popup = calculator->findChild<QComboBox*>();
    ASSERT_NE(popup, nullptr);
    QWidget* other = nullptr;
    for (QWidget* stop : apptest::stops(*calculator))
        if (stop != popup && !popup->isAncestorOf(stop)) other = stop;
    ASSERT_NE(other, nullptr);
    SCOPED_TRACE("pop-up");
    expectFocusShows(popup, other);
}

// A read-only text pane draws no caret: its frame alone shows the focus, as a
// list's does, whether Tab brought the focus there or a click on the pane's tab.
// The caret is kept steady meanwhile, so a grab shows any caret that is drawn.
TEST_F(FocusShownTest, ReadOnlyTextPanesShowTheFocus)
{
    const struct SteadyCaret {
        int flash = QApplication::cursorFlashTime();
        SteadyCaret() { QApplication::setCursorFlashTime(0); }
        ~SteadyCaret() { QApplication::setCursorFlashTime(flash); }
    } steady;
    struct Case {
        const char* command;  // opens the window; nullptr: the main window
        const char* pane;
        int tab;  // its tab of the results panel; -1: none
    };
    const Case cases[] = {
        {nullptr, "EF_PCR_Product", 0},
        {nullptr, "EF_Inverted_PCR_product", 1},
        {nullptr, "EF_Alignment", 2},
        {nullptr, "EF_Info", 3},
        {"Info_OligoModifications", "EF_ModificationsInfo", -1},
        {"Extras_ReadMe", "EF_license", -1},
    };
    auto* results = main->control<QTabWidget>("TabPanel_results");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        if (c.command) fw::runMenuCommand(c.command);
        fw::Window* window = c.command ? fw::frontWindow() : main;
        ASSERT_NE(window, nullptr);
        apptest::toFront(*window);
        if (c.tab >= 0) results->setCurrentIndex(c.tab);
        auto* pane = qobject_cast<QAbstractScrollArea*>(window->control(c.pane));
        if (auto* field = qobject_cast<MW_EditField*>(window->control(c.pane)))
            pane = qobject_cast<QAbstractScrollArea*>(field->editor());
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->property("readOnly").toBool());

        // By Tab, from the stop before it (from none when it is the only one).
        pane->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(pane, Qt::Key_Backtab);
        if (pane->hasFocus()) pane->clearFocus();
        ASSERT_TRUE(apptest::waitFor([&] { return !pane->hasFocus(); }));
        const QImage without = pane->grab().toImage();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                        Qt::Key_Tab);
        ASSERT_TRUE(apptest::waitFor([&] { return pane->hasFocus(); }))
            << "Tab went to " << apptest::widgetName(QApplication::focusWidget());
        expectFrameAloneShowsFocus(*pane, without, "reached by Tab");

        if (c.tab < 0) continue;
        // By a click on its tab, another page shown before.
        results->setCurrentIndex((c.tab + 1) % results->count());
        QTabBar* bar = results->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(c.tab).center());
        ASSERT_TRUE(apptest::waitFor([&] { return pane->hasFocus(); }))
            << "the click gave the focus to " << apptest::widgetName(QApplication::focusWidget());
        expectFrameAloneShowsFocus(*pane, without, "its tab clicked");
    }
}

}  // namespace
