// The focus can always be seen: a control looks different with the focus than
// without it, however the focus came there (a window opening with it, or a Tab),
// a default button as well (its default look is not its focus), and a list with
// no current row too.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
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

// A read-only text pane shows no caret: its frame shows the focus, as a list's does.
TEST_F(FocusShownTest, ReadOnlyTextPanesShowTheFocus)
{
    struct Case {
        const char* command;  // opens the window; nullptr: the main window
        const char* pane;
        const char* elsewhere;  // nullptr: the pane is the window's only Tab stop
    };
    const Case cases[] = {
        {nullptr, "EF_PCR_Product", "PB_Check_GATC"},
        {"Info_OligoModifications", "EF_ModificationsInfo", "Popup_5prime_modification"},
        {"Extras_ReadMe", "EF_license", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        if (c.command) fw::runMenuCommand(c.command);
        fw::Window* window = c.command ? fw::frontWindow() : main;
        ASSERT_NE(window, nullptr);
        apptest::toFront(*window);
        QWidget* pane = window->control(c.pane);
        if (auto* field = qobject_cast<MW_EditField*>(pane)) pane = field->editor();
        expectFocusShows(pane, c.elsewhere ? window->control(c.elsewhere) : nullptr);
    }
}

}  // namespace
