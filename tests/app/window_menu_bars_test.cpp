// Every window whose fields the menus serve shows the one menu bar, and a command
// chosen there goes to that window when it is in front.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <functional>
#include <memory>

#include "app_fixture.h"
#include "menubar_resources/menubar1.h"
#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "calculators/window_calculate_mix.h"
#include "calculators/window_calculate_oligo_concentration.h"
#include "calculators/window_calculate_percent_correct_pcr.h"
#include "calculators/window_calculate_radioactive_decay.h"
#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "mainwindow/window_strandwright.h"
#include "plist/plist_document.h"
#include "preferences/sequence_menu_item.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_clean_up.h"
#include "preferences/window_preferences.h"
#include "preferences/window_sequences.h"
#include "reference/window_info_modifications.h"
#include "reference/window_read_me.h"
#include "settings/global_preferences.h"

namespace {

namespace GP = GlobalPreferences;

// Fixture that starts each test with an empty preferences tree and the shared menu bar already
// made, with modal loops switched off before any window is built.
struct WindowMenuBarsTest : apptest::AppFixture {
    void SetUp() override
    {
        fw::Window::setModalLoopsDisabled(true);
        // A fresh, empty plist for every test, so no place or setting left by another test is
        // read.
        GP::prefs = std::make_unique<plist>();
        // The result is dropped; the call is made so the shared menu bar is in place before the
        // first window asks for it.
        MenuBar1();
    }
    void TearDown() override
    {
        // The base teardown runs first, while the Sequences menu and the preferences still exist.
        apptest::AppFixture::TearDown();
        // Empties the Sequences menu a test may have filled, as the T7 test does, so the next test
        // starts without its items.
        MenuBar1()->setItems(QStringLiteral("SequencesMenu"), {});
        GP::prefs.reset();
    }

    // Shows the window, makes it the active one and runs pending events, so fw::frontWindow() and
    // the menus answer for it before the test acts.
    static void front(fw::Window& w)
    {
        w.showWindow();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }

    // The action of `item` as the window's own menu bar holds it, or nullptr.
    static QAction* fromBarOf(fw::Window& w, const char* menu, const QString& item)
    {
        // A menu matches by object name; inside it an item matches by object name or by text, and
        // the first match wins: "T7" is found by its text, "Edit_SelectAll" by its name.
        for (QAction* m : w.menuBar()->actions()) {
            if (!m->menu() || m->menu()->objectName() != QLatin1String(menu)) continue;
            for (QAction* a : m->menu()->actions())
                if (a->objectName() == item || a->text() == item) return a;
        }
        // Reached when the menu or the item is absent; every caller asserts on the result.
        return nullptr;
    }
};

// Each window is brought to the front in turn and must show a visible bar whose menus mirror the
// shared bar's.
TEST_F(WindowMenuBarsTest, EveryWindowWhoseFieldsTheMenusServeShowsTheSameMenus)
{
    const struct {
        const char* name;
        std::function<fw::Window&()> open;
    } windows[] = {
        {"main window", [] () -> fw::Window& { return Window_Strandwright::instance(); }},
        {"oligo editor", [] () -> fw::Window& { return Window_Oligo::instance(); }},
        {"oligo concentration",
         [] () -> fw::Window& { return Window_CalculateOligoConcentration::instance(); }},
        {"single base mutations",
         [] () -> fw::Window& { return Window_CalculateEffectOfSingleBaseMutations::instance(); }},
        {"% correct PCR",
         [] () -> fw::Window& { return Window_CalculatePercentCorrectPCR::instance(); }},
        {"mixing", [] () -> fw::Window& { return Window_CalculateMix::instance(); }},
        {"radioactive decay",
         [] () -> fw::Window& { return Window_CalculateRadioactiveDecay::instance(); }},
        {"lists", [] () -> fw::Window& { return Window_AdjustLists::instance(); }},
        {"sequence editor", [] () -> fw::Window& { return Window_Sequences::instance(); }},
        {"clean-up", [] () -> fw::Window& { return Window_CleanUp::instance(); }},
        {"preferences", [] () -> fw::Window& { return Window_Preferences::instance(); }},
        {"read me", [] () -> fw::Window& { return Window_ReadMe::instance(); }},
        {"oligo modifications",
         [] () -> fw::Window& { return Window_Info_Modifications::instance(); }},
    };
    for (const auto& entry : windows) {
        SCOPED_TRACE(entry.name);
        fw::Window& w = entry.open();
        front(w);
        QMenuBar* bar = w.menuBar();
        ASSERT_TRUE(bar->isVisible());
        const QList<QAction*> menus = bar->actions();
        // Same number of menus as the shared bar: no window adds or drops one.
        ASSERT_EQ(menus.size(), MenuBar1()->menus().size());
        // QList equality compares the QAction pointers, so each window's menus must hold the very
        // same actions as the shared bar, in the same order, not copies.
        for (QAction* m : menus)
            EXPECT_EQ(m->menu()->actions(), MenuBar1()->items(m->menu()->objectName()));
        // The menu bar sits above the content, which keeps its laid-out place.
        EXPECT_GE(w.contentArea()->y(), bar->height());
    }
}

TEST_F(WindowMenuBarsTest, ASequenceChosenInACalculatorsMenuFillsThatCalculator)
{
    // Passed MenuBar1() as its parent.
    auto* t7 = new SequenceMenuItem(QStringLiteral("T7"), QStringLiteral("TAATACGACTCACTATAGGG"),
                                    MenuBar1());
    MenuBar1()->setItems(QStringLiteral("SequencesMenu"), {t7});

    Window_Strandwright& main = Window_Strandwright::instance();
    auto* templateField = main.control<MW_EditField>(QStringLiteral("EF_Sequence"));
    templateField->setText(QStringLiteral("ACGT"));
    // The main window is fronted first and the calculator after it, so the main window is the one
    // behind when the item fires.
    front(main);
    Window_CalculateOligoConcentration& calculator = Window_CalculateOligoConcentration::instance();
    front(calculator);
    ASSERT_EQ(fw::frontWindow(), &calculator);

    QAction* item = fromBarOf(calculator, "SequencesMenu", QStringLiteral("T7"));
    ASSERT_NE(item, nullptr);
    // Refreshes the items for the window now in front before their enabled state is read.
    MenuBar1()->update();
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(calculator.control<MW_EditField>(QStringLiteral("EF_Sequence"))->Text(),
              QStringLiteral("TAATACGACTCACTATAGGG"));
    EXPECT_EQ(templateField->Text(), QStringLiteral("ACGT"));  // the window behind: untouched
}

TEST_F(WindowMenuBarsTest, EditCommandsFromTheEditorsMenuReachItsSequenceField)
{
    Window_Oligo& editor = Window_Oligo::instance();
    front(editor);
    auto* sequence = editor.control<MW_EditField>(QStringLiteral("EF_OligoSequence"));
    sequence->setText(QStringLiteral("acgtacgt"));
    sequence->setFocus();
    QApplication::processEvents();
    // Focus may land on a widget inside the edit field, so a descendant counts as well as the
    // field itself.
    QWidget* focused = fw::focusedControl();
    ASSERT_TRUE(focused == sequence || sequence->isAncestorOf(focused));

    QAction* selectAll = fromBarOf(editor, "EditMenu", QStringLiteral("Edit_SelectAll"));
    QAction* upper = fromBarOf(editor, "EditMenu", QStringLiteral("Edit_AllUpperCase"));
    QAction* readBack = fromBarOf(editor, "EditMenu", QStringLiteral("Edit_ReadBack"));
    ASSERT_TRUE(selectAll && upper && readBack);
    MenuBar1()->update();
    EXPECT_TRUE(selectAll->isEnabled());
    EXPECT_TRUE(readBack->isEnabled());
    // Select All runs first so the upper-case command has a selection to work on.
    selectAll->trigger();
    // Updated again: the upper-case item's enabled state is read only after the selection exists.
    MenuBar1()->update();
    ASSERT_TRUE(upper->isEnabled());
    upper->trigger();
    // "acgtacgt", all selected, becomes "ACGTACGT".
    EXPECT_EQ(sequence->Text(), QStringLiteral("ACGTACGT"));
    // The form knows it changed and shows the new length.
    EXPECT_TRUE(editor.control<QWidget>(QStringLiteral("PB_SaveOligo"))->isEnabled());
}

}  // namespace
