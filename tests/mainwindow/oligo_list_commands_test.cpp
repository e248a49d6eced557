// The oligo list's sorting, clicks and commands (new, edit, delete), and the pick
// lists that take in its values.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "editor/window_oligo.h"
#include "framework/menus.h"
#include "preferences/window_clean_up.h"
#include "main_window_fixture.h"

namespace mainwindowtest {
namespace {

OligoListbox& oligos() { return MainWindowTest::oligos(); }
Window_Strandwright& window() { return MainWindowTest::window(); }

void fill(const std::vector<const char*>& numbers)
{
    for (const char* n : numbers) MainWindowTest::addRow({n, "", std::string("o") + n, "ACGT"});
}

std::vector<std::string> numbers()
{
    std::vector<std::string> out;
    for (int r = 0; r < oligos().ListCount(); ++r) out.push_back(MainWindowTest::cell(r, OligoColumn::Number));
    return out;
}

void click(int row)
{
    oligos().SetListIndex(row);
    window().LB_Oligos_CellClick(row, 0, 0, 0);
}

TEST_F(MainWindowTest, NumbersSortByValueAndALockedListRefusesToSort)
{
    fill({"100", "9", "10", "abc"});
    emit oligos().horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(numbers(), (std::vector<std::string>{"abc", "9", "10", "100"}));

    window().OligoList().setEditLocked(true);
    emit oligos().horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(numbers(), (std::vector<std::string>{"abc", "9", "10", "100"}));
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"The oligo list can not be sorted while oligos are open "
                                       "for editing - please close the open oligo window first."});
}

TEST_F(MainWindowTest, DeleteRemovesTheClickedOligoOnlyOnce)
{
    Window_Strandwright& w = window();
    fill({"1", "2", "3", "4", "5"});
    setCell(0, OligoColumn::Sequence, "ACGTACGTACGT");
    click(2);
    EXPECT_EQ(w.Selected_Listbox(), &oligos());
    w.Event_EnableMenuItems();
    EXPECT_TRUE(w.Oligo_Delete()->isEnabled());

    w.runMenuHandler("Oligo_Delete");
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "4", "5"}));
    EXPECT_EQ(text("ST_Oligos_in_List"), "Oligos in list: 4   (longest oligo: 12 nts)");
    EXPECT_TRUE(w.OligoListChanged());
    EXPECT_FALSE(w.Oligo_Delete()->isEnabled());

    // A second Delete without a new click removes nothing: the clicked oligo is gone.
    w.runMenuHandler("Oligo_Delete");
    EXPECT_EQ(oligos().ListCount(), 4);

    // The clicked row is found again after a sort moved it.
    click(0);  // "1"
    emit oligos().horizontalHeader()->sectionClicked(0);
    emit oligos().horizontalHeader()->sectionClicked(0);  // descending: "1" is last
    w.runMenuHandler("Oligo_Delete");
    EXPECT_EQ(numbers(), (std::vector<std::string>{"5", "4", "2"}));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(MainWindowTest, DeleteActsOnTheHighlightedRowWhateverMovedTheHighlight)
{
    Window_Strandwright& w = window();
    fill({"1", "2", "3", "4"});
    const QRect first = oligos().visualRect(oligos().model()->index(0, 0));
    QTest::mouseClick(oligos().viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_EQ(oligos().ListIndex(), 0);
    QTest::keyClick(&oligos(), Qt::Key_Down);
    QTest::keyClick(&oligos(), Qt::Key_Down);
    ASSERT_EQ(oligos().ListIndex(), 2);
    w.runMenuHandler("Oligo_Delete");
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "4"}));

    // No highlighted row, no delete: the row clicked last stays.
    click(0);
    oligos().SetListIndex(-1);
    w.runMenuHandler("Oligo_Delete");
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_TRUE(dialogs.messages().empty());
}

// Delete follows the list whose highlight is current, and so does its enabled
// state: the focused one of the two lists, or the oligo list when neither has the
// focus. Clicking back into the oligo list after a suitable oligo deletes an oligo.
TEST_F(MainWindowTest, DeleteActsOnTheListWhoseHighlightIsCurrent)
{
    Window_Strandwright& w = window();
    w.showWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    const auto deleteEnabled = [&] {
        fw::menuBar()->update();  // as before the menu shows
        return w.Oligo_Delete()->isEnabled();
    };
    EXPECT_FALSE(deleteEnabled());
    w.runMenuHandler("Oligo_Delete");  // nothing highlighted: nothing happens
    EXPECT_TRUE(dialogs.messages().empty());

    fill({"1", "2"});
    auto* suitable = w.control<Listbox>("LB_Suitable_Oligos");
    suitable->AddRow({"1", "", "ACGT", "o1", "+"});
    suitable->AddRow({"2", "", "ACGT", "o2", "-"});
    const auto clickRow = [](Listbox& list, int row) {
        const QRect cell = list.visualRect(list.model()->index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    };
    clickRow(oligos(), 1);
    w.OligoList().setChanged(false);
    clickRow(*suitable, 0);
    ASSERT_EQ(QApplication::focusWidget(), suitable);
    EXPECT_EQ(w.Selected_Listbox(), suitable);
    EXPECT_EQ(w.Strandwright_OligoListBox_Selected_Row(), 1);  // the oligo list's click stays

    // Back into the oligo list with Shift+Tab: its highlighted row is the one deleted.
    for (int i = 0; i < 20 && QApplication::focusWidget() != &oligos(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), &oligos());
    EXPECT_TRUE(deleteEnabled());
    w.runMenuHandler("Oligo_Delete");
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(suitable->ListCount(), 2);
    EXPECT_TRUE(w.OligoListChanged());
    EXPECT_FALSE(deleteEnabled());  // no row highlighted in the oligo list now

    // In the focused suitable list, its highlighted row goes, and no oligo.
    clickRow(*suitable, 1);
    EXPECT_TRUE(deleteEnabled());
    w.runMenuHandler("Oligo_Delete");
    EXPECT_EQ(suitable->ListCount(), 1);
    EXPECT_EQ(oligos().ListCount(), 1);

    // Neither list focused: the oligo list's highlight counts.
    clickRow(oligos(), 0);
    w.control<QWidget>("EF_Sequence")->setFocus();
    EXPECT_EQ(w.Selected_Listbox(), &oligos());
    EXPECT_TRUE(deleteEnabled());
}

TEST_F(MainWindowTest, NewOligoAndDoubleClickSetTheEditorMode)
{
    Window_Strandwright& w = window();
    fill({"1", "2"});
    w.runMenuHandler("Oligo_NewOligo");
    EXPECT_FALSE(w.Strandwright_OligoBox_DoubleClicked());
    EXPECT_FALSE(document().editLocked());  // the menu command does not lock the list
    ASSERT_NE(Window_Oligo::existing(), nullptr);

    w.PB_New_Oligo_Action();
    EXPECT_TRUE(document().editLocked());

    window().OligoList().setEditLocked(false);
    click(1);
    w.LB_Oligos_DoubleClick();
    EXPECT_TRUE(w.Strandwright_OligoBox_DoubleClicked());
    EXPECT_TRUE(document().editLocked());
    EXPECT_EQ(w.Strandwright_OligoListBox_Selected_Row(), 1);
    EXPECT_EQ(Window_Oligo::instance().EditedRowID(), oligos().RowID(1));

    // A double-click on a row that is gone reads nothing and opens nothing.
    removeAllRows();
    window().OligoList().setEditLocked(false);
    w.LB_Oligos_DoubleClick();
    EXPECT_FALSE(document().editLocked());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(MainWindowTest, PickListsTakeInNewValuesOnce)
{
    // Whole entries compare, letter case ignored: "HPLC" is new beside "HPLC
    // purified", "hplc purified" and "mwg" are not.
    GP::PurityList = "\nHPLC purified";
    GP::SupplierList = "";
    struct Cells {
        const char* purity;
        const char* supplier;
    };
    const Cells rows[] = {{"HPLC", "  MWG "},  {"desalted", "MWG"},      {"  ", ""},
                          {"hplc purified", "mwg"}, {"HPLC purified", "Sigma"}};
    for (const Cells& c : rows) {
        std::vector<std::string> cells(31);
        cells[10] = c.purity;
        cells[8] = c.supplier;
        addRow(cells);
    }
    window().UpdatePreferencesLists();
    EXPECT_EQ(GP::PurityList, "\nHPLC purified\nHPLC\ndesalted");
    EXPECT_EQ(GP::SupplierList, "\nMWG\nSigma");
    EXPECT_EQ(GP::QualityList, "");
}

TEST_F(MainWindowTest, CleanUpCommandShowsTheCleanUpWindow)
{
    EXPECT_TRUE(window().runMenuHandler("Adjust_CleanUp"));
    ASSERT_NE(Window_CleanUp::existing(), nullptr);
    EXPECT_TRUE(Window_CleanUp::existing()->isVisible());
}

}  // namespace
}  // namespace mainwindowtest
