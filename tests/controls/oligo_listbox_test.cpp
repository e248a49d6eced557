/*
 * Tests for the listbox controls: stripe colours that depend only on the row number, ClearRows
 * keeping the first column, the confirmation asked before a list is cleared, and the row count and
 * longest-sequence length under the global DNA alphabet. Dialog answers are scripted through
 * fw::ScriptedDialogs and taken in order. The alphabet tests change
 * Bio_Module::AllowedDNAcharacters and rely on a fixture that restores it after each test.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "controls/oligo_listbox.h"
#include "framework/controls_base.h"
#include "framework/core/dialogs.h"
#include "science/dna_text.h"

namespace {

// Collects column 0 of each row in row order; an empty list gives an empty vector.
std::vector<std::string> firstCells(const Listbox& list)
{
    std::vector<std::string> cells;
    for (int r = 0; r < list.ListCount(); ++r) cells.push_back(list.Cell(r, 0));
    return cells;
}

TEST(MW_Listbox, StripesFollowTheRowNumberOnly)
{
    MW_Listbox list(3);
    list.setFrameShape(QFrame::NoFrame);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.resize(300, 200);
    list.SetColumnWidths("*,*,*");
    for (const char* n : {"1", "2", "3", "4", "5"}) list.AddRow(n);
    list.SetListIndex(4);  // a selected row changes no other row's stripe

    const QImage image = list.viewport()->grab().toImage();
    // Rows 0 to 3 only, since row 4 is the selected one; each pixel is sampled two pixels inside
    // the cell's right edge at mid-height.
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 3; ++c) {
            const QRect cell = list.visualRect(list.model()->index(row, c));
            EXPECT_EQ(image.pixelColor(cell.right() - 2, cell.center().y()),
                      MW_Listbox::RowColor(row))
                << "row " << row << " column " << c;
        }
    // Even rows are (245, 245, 245) and odd rows white, so 0 and 2 match and 1 differs.
    EXPECT_EQ(MW_Listbox::RowColor(0), QColor(245, 245, 245));
    EXPECT_EQ(MW_Listbox::RowColor(1), QColor(255, 255, 255));
    EXPECT_EQ(MW_Listbox::RowColor(2), QColor(245, 245, 245));

    QImage cell(10, 10, QImage::Format_RGB32);
    QPainter g(&cell);
    // The handler answers false here for row 7, column 2, which lies past the five rows added.
    EXPECT_FALSE(list.Event_CellBackgroundPaint(g, cell.rect(), 7, 2));
}

TEST(MW_Listbox, ClearRowsEmptiesAllButTheFirstColumn)
{
    MW_Listbox list(3);
    // This row has only two cells, so its third is empty even before clearing.
    list.AddRow({"1", "a", "GATC"});
    list.AddRow({"2", "b"});
    list.ClearRows();
    EXPECT_EQ(firstCells(list), (std::vector<std::string>{"1", "2"}));
    for (int r = 0; r < 2; ++r)
        for (int c = 1; c < 3; ++c) EXPECT_EQ(list.Cell(r, c), "");

    // A one-column list has nothing to clear, and clearing an empty list leaves zero rows.
    MW_Listbox single(1);
    single.AddRow("only");
    single.ClearRows();
    EXPECT_EQ(firstCells(single), (std::vector<std::string>{"only"}));
    MW_Listbox empty(3);
    empty.ClearRows();
    EXPECT_EQ(empty.ListCount(), 0);
}

TEST(MW_Listbox, ClearingAsksFirstAndCancelKeepsTheRows)
{
    OligoListbox list(31);
    list.AddRow("1");
    list.AddRow("2");
    OligoListbox titleFrom(9);
    titleFrom.AddRow("Primers");
    titleFrom.SetListIndex(0);

    fw::ScriptedDialogs dialogs;
    // One answer is used per call: Cancel for the first, Return (the default button) for the
    // second, Action for the third, which clears.
    dialogs.answers = {fw::DialogAnswer::Cancel, fw::DialogKey::Return, fw::DialogAnswer::Action};
    list.untitled(titleFrom);
    EXPECT_EQ(list.ListCount(), 2);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const fw::MessageDialog& asked = dialogs.shown[0].dialog;
    EXPECT_EQ(asked.title, "Clear Primers");  // the argument list's text, not this list's
    EXPECT_EQ(asked.message, "This can not be undone - are you sure you want to proceed?");
    EXPECT_EQ(asked.actionCaption, "Clear");
    EXPECT_FALSE(asked.cancelCaption.empty());
    EXPECT_EQ(asked.icon, fw::MessageDialog::Icon::Caution);

    list.untitled(titleFrom);  // Return: the default keeps the rows
    EXPECT_EQ(list.ListCount(), 2);
    list.untitled(titleFrom);
    EXPECT_EQ(list.ListCount(), 0);
    // Only the list being cleared loses its rows; the list that supplied the title keeps its one
    // row.
    EXPECT_EQ(titleFrom.ListCount(), 1);
}

// Saves the global alphabet before each test and restores it afterwards, because the tests assign
// it.
struct AlphabetFixture : ::testing::Test {
    std::string saved = Bio_Module::AllowedDNAcharacters;
    void TearDown() override { Bio_Module::AllowedDNAcharacters = saved; }
};

using OligoListboxCounts = AlphabetFixture;

TEST_F(OligoListboxCounts, CountRowsAndTheLongestSequenceUnderTheAlphabet)
{
    OligoListbox list(31);
    // A stale length of 40 falls back to 0 when the list is empty.
    list.LengthOfLongestOligo = 40;
    list.Update_OligoListBox_Properties();
    EXPECT_EQ(list.NumberOfOligosInListbox(), 0);
    EXPECT_EQ(list.LengthOfLongestOligo, 0);

    // Every row counts, even the blank sequence and the missing one. The longest is 7 (GATTACA)
    // under "GATC" and 12 (NNNNNNNNNNac) under "IUPAC".
    list.AddRow({"1", "", "seven", "GATTACA"});
    list.AddRow({"2", "", "degenerate", "NNNNNNNNNNac"});
    list.AddRow({"3", "", "blank", "   "});
    list.AddRow({"4", "", "no sequence"});
    struct Case {
        const char* alphabet;
        int longest;
    };
    for (const Case c : {Case{"GATC", 7}, Case{"IUPAC", 12}}) {
        Bio_Module::AllowedDNAcharacters = c.alphabet;
        list.Update_OligoListBox_Properties();
        EXPECT_EQ(list.NumberOfOligosInListbox(), 4) << c.alphabet;
        EXPECT_EQ(list.LengthOfLongestOligo, c.longest) << c.alphabet;
    }

    // Index 1 is the 12-character degenerate row, leaving 3 rows and GATTACA at 7 under the IUPAC
    // alphabet set by the loop.
    list.RemoveRow(1);  // the longest goes: the length falls to the next longest
    list.Update_OligoListBox_Properties();
    EXPECT_EQ(list.NumberOfOligosInListbox(), 3);
    EXPECT_EQ(list.LengthOfLongestOligo, 7);
}

TEST_F(OligoListboxCounts, AListWithoutSequenceColumnIsReported)
{
    // With only three columns there is no sequence cell. The row is still counted, the length
    // stays 0, and one message names the exception.
    OligoListbox list(3);
    list.AddRow({"1", "", "name"});
    fw::ScriptedDialogs dialogs;
    list.Update_OligoListBox_Properties();
    EXPECT_EQ(list.NumberOfOligosInListbox(), 1);
    EXPECT_EQ(list.LengthOfLongestOligo, 0);
    EXPECT_EQ(dialogs.messages(),
              (std::vector<std::string>{
                  "OutOfBoundsException in OligoListBox.Methods.Update_OligoListBox_Properties"}));
}

TEST(OligoListbox, StartsWithNoPrimersAndNoRecords)
{
    const OligoListbox list(9);
    EXPECT_FALSE(list.forward_oligo_selected);
    EXPECT_FALSE(list.reverse_oligo_selected);
    EXPECT_TRUE(list.Oligos.empty());
    EXPECT_EQ(fw::controlKind(&list), fw::ControlKind::Listbox);
}

}  // namespace
