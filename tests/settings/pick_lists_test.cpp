/*
 * Checks the pick-list helpers, where a list is a text with one value per line, usually starting
 * with an empty line so that row 0 of a pop-up is the empty choice. PopulatePopUp fills a
 * QComboBox from such a text and SetPopUpValue finds a value's row in the text. SetPopupToText and
 * ShowValueInPopup select a row in the box, and StoredOrChosen reads the box back. Fields,
 * CleanUpList, RemoveEmptyLines, Remove_Line and Replace_in_Rows split, normalise or edit the
 * texts and rows. A null box or a row too short is reported through ScriptedDialogs rather than
 * thrown.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

#include "framework/core/dialogs.h"
#include "settings/pick_lists.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> rowsOf(const QComboBox& box)
{
    std::vector<std::string> rows;
    for (int i = 0; i < box.count(); ++i) rows.push_back(box.itemText(i).toStdString());
    return rows;
}

TEST(PickLists, APopUpFilledFromAListAndAValueLookupAgreeRowForRow)
{
    QComboBox box;
    box.addItems({"old", "rows"});
    box.setCurrentIndex(1);
    // The spy is attached after the old selection is made, so it counts only the changes the fill
    // itself causes.
    QSignalSpy changes(&box, &QComboBox::currentIndexChanged);
    Global_Methods::PopulatePopUp(&box, "\nHPLC\ndesalted");
    EXPECT_EQ(rowsOf(box), (std::vector<std::string>{"", "HPLC", "desalted"}));
    // The fill leaves no row selected.
    EXPECT_EQ(box.currentIndex(), -1);
    // Clearing the old choice is heard; Qt's own pick of the first new row is not.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), -1);

    const struct {
        const char* value;
        int row;       // the lookup's answer
        int selected;  // the pop-up's selection afterwards
    } lookups[] = {
        {"HPLC", 1, 1}, {"desalted", 2, 2}, {"hplc", 1, 1}, {"", 0, 0}, {"PAGE", 0, 0}};
    for (const auto& l : lookups) {
        EXPECT_EQ(GlobalPreferences::SetPopUpValue("\nHPLC\ndesalted", l.value), l.row) << l.value;
        Global_Methods::SetPopupToText(&box, l.value);
        EXPECT_EQ(box.currentIndex(), l.selected) << l.value;
    }
}

TEST(PickLists, FirstEqualValueAnswersButTheLastEqualRowIsSelected)
{
    const std::string list = "\nA\nB\nA";
    // With a repeated value, the lookup answers the first equal row.
    EXPECT_EQ(GlobalPreferences::SetPopUpValue(list, "a"), 1);
    QComboBox box;
    Global_Methods::PopulatePopUp(&box, list);
    Global_Methods::SetPopupToText(&box, "A");
    // The pop-up instead selects the last equal row, row 3 here.
    EXPECT_EQ(box.currentIndex(), 3);
    Global_Methods::SetPopupToText(&box, "missing");
    // A text that no row holds leaves the selection where it was.
    EXPECT_EQ(box.currentIndex(), 3);
}

// A stored value shows in its pop-up: on its row (letter case ignored), or on a row
// of its own added once; while it shows, the value stays as stored.
TEST(PickLists, AStoredValueShowsWithOrWithoutARowAndStaysAsStored)
{
    QComboBox box;
    box.addItems({"7", "8", "Pfu"});
    const struct {
        const char* stored;
        std::vector<std::string> rows;
        int selected;
    } cases[] = {
        {"8", {"7", "8", "Pfu"}, 1},
        {"pfu", {"7", "8", "Pfu"}, 2},
        {"16", {"7", "8", "Pfu", "16"}, 3},
        {"16", {"7", "8", "Pfu", "16"}, 3},  // shown again: no second row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A stored value with no row gets one appended; the repeated case finds that row again and
        // adds no second one.
        Global_Methods::ShowValueInPopup(&box, c.stored);
        EXPECT_EQ(rowsOf(box), c.rows);
        EXPECT_EQ(box.currentIndex(), c.selected);
        // While the stored value is the one shown, it is returned as stored, so "pfu" stays lower
        // case although its row reads "Pfu".
        EXPECT_EQ(Global_Methods::StoredOrChosen(&box, c.stored), c.stored);
    }
    box.setCurrentIndex(2);  // another row chosen
    // Once the user picks another row, that row's text is returned instead.
    EXPECT_EQ(Global_Methods::StoredOrChosen(&box, "16"), "Pfu");
}

TEST(PickLists, ListsWithAnyLineEndsGiveTheSameFields)
{
    const std::vector<std::string> expected{"", "A", "B"};
    for (const char* list : {"\nA\nB", "\rA\rB", "\r\nA\r\nB"})
        EXPECT_EQ(Global_Methods::Fields(list), expected) << list;
    // An empty text still yields one empty field.
    EXPECT_EQ(Global_Methods::Fields(""), std::vector<std::string>{""});
    QComboBox box;
    Global_Methods::PopulatePopUp(&box, "");
    EXPECT_EQ(box.count(), 1);  // the empty entry, so row 0 can always be selected
    // A text without an empty first field (the modification catalogue).
    EXPECT_EQ(GlobalPreferences::SetPopUpValue("none\nBiotin\nFAM", "FAM"), 2);
    EXPECT_EQ(GlobalPreferences::SetPopUpValue("none\nBiotin\nFAM", "Cy5"), 0);
}

TEST(PickLists, CleanUpListMakesAnyTextIntoPickListForm)
{
    const struct {
        std::string text;
        std::string list;
    } cases[] = {
        {"a\n\nb\r\n", "\na\nb"},
        {"", ""},
        {"\n\n\n", ""},
        {"\r\r\r\n", ""},
        {" ", "\n "},
        {"\nHPLC\ndesalted", "\nHPLC\ndesalted"},
        {"\r\rx\r", "\nx"},
        {"  a  \na\n\n a", "\n  a  \na\n a"},  // blanks and repeats stay
    };
    // Line ends become LF, empty lines go, and one empty line is put first; a text of only line
    // ends becomes "". For example, "a\n\nb\r\n" gives "\na\nb".
    for (const auto& c : cases) EXPECT_EQ(Global_Methods::CleanUpList(c.text), c.list) << c.text;
}

TEST(PickLists, RemoveEmptyLinesShrinksEveryRunToOne)
{
    const struct {
        std::string text;
        std::string result;
    } cases[] = {
        {"\n\n\n\n\n", "\n"}, {"\na\n\n\nb\n\n", "\na\nb\n"}, {"", ""}, {"a b", "a b"},
    };
    for (auto c : cases) {
        // Edits the text in place: each run of line feeds becomes a single one.
        GlobalPreferences::RemoveEmptyLines(c.text);
        EXPECT_EQ(c.text, c.result);
    }
}

TEST(PickLists, RemoveLineTakesOnlyAWholeLineFollowedByAnEndOfLine)
{
    const struct {
        const char* text;
        const char* line;
        const char* result;
    } cases[] = {
        {"\nHPLC\ndesalted", "HPLC", "\ndesalted"},
        {"\nHPLC\ndesalted", "desalted", "\nHPLC\ndesalted"},  // the last value stays
        {"\nRP-HPLC\nPAGE\nHPLC\nx", "HPLC", "\nRP-HPLC\nPAGE\nx"},  // not a longer line's end
        {"\nRP-HPLC\nx", "HPLC", "\nRP-HPLC\nx"},
        {"HPLC\nHPLC\nx", "hplc", "HPLC\nx"},
        {"\nA\nB", "C", "\nA\nB"},
    };
    // Only the first whole line equal to the value, ignoring letter case and followed by a line
    // end, is removed: "HPLC\nHPLC\nx" gives "HPLC\nx", and a last value with no line end after it
    // stays.
    for (const auto& c : cases)
        EXPECT_EQ(Global_Methods::Remove_Line(c.text, c.line), c.result) << c.text;
}

TEST(PickLists, ReplaceInRowsChangesEqualCellsOfOneColumnOnly)
{
    Rows rows{{"x", "Sigma", "x"}, {"y", "sigma", "z"}, {"z", "Biomers", "Sigma"}};
    // Only column 1 is compared, ignoring letter case; "Sigma" in another column stays.
    Global_Methods::Replace_in_Rows(rows, 1, "SIGMA", "Merck");
    EXPECT_EQ(rows, (Rows{{"x", "Merck", "x"}, {"y", "Merck", "z"}, {"z", "Biomers", "Sigma"}}));

    fw::ScriptedDialogs script;
    Rows ragged{{"a", "b"}, {"a"}};
    // The second row has no column 1, so the error is reported, and even the first row, which has
    // the cell, is left unchanged.
    Global_Methods::Replace_in_Rows(ragged, 1, "b", "c");
    EXPECT_EQ(ragged, (Rows{{"a", "b"}, {"a"}}));
    EXPECT_EQ(script.messages(),
              std::vector<std::string>{
                  "OutOfBoundsException in Global_Methods.Methods.Replace_in_Listbox"});
}

TEST(PickLists, AMissingPopUpIsReportedWithItsLocation)
{
    fw::ScriptedDialogs script;
    // Each helper reports the null pop-up under its own location and returns without throwing.
    Global_Methods::PopulatePopUp(nullptr, "\nA");
    Global_Methods::SetPopupToText(nullptr, "A");
    Global_Methods::ShowValueInPopup(nullptr, "A");
    EXPECT_EQ(script.messages(),
              (std::vector<std::string>{
                  "NilObjectException in Global_Methods.Methods.PopulatePopUp",
                  "NilObjectException in Global_Methods.Methods.SetPopupToText",
                  "NilObjectException in Global_Methods.Methods.ShowValueInPopup"}));
}

}  // namespace
