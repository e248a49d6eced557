/*
 * Checks how list controls (multi-column list boxes, combo box pop-ups and plain text lists) are
 * stored in a property-list dict and read back. A list box or pop-up is stored under its object
 * name plus "." and its control set index, as a dict with a "default" text (the selected row's
 * text) and an "elements" array. Elements are texts for one column and arrays of cells for more.
 * Reading fits cells to the control's columns, skips elements that hold no text, and can select
 * the last row matching the default. An entry of a missing or wrong shape is replaced by the
 * control's own rows. The fixture helpers below build controls and entries and read them back for
 * comparison.
 */
#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/mw_listbox.h"
#include "guistate/entry_lookup.h"
#include "guistate/list_entries.h"
#include "support/plist_document_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// Adds helpers that turn tab-joined rows into list boxes and back, read array elements as texts,
// and write an entry by hand.
class ListEntryTest : public testsupport::DocumentTest {
protected:
    // A list box named LB_Test of `columns` columns holding `rows` (cells by TAB).
    static std::unique_ptr<MW_Listbox> listbox(int columns, const Texts& rows = {})
    {
        auto box = std::make_unique<MW_Listbox>(columns);
        box->setObjectName("LB_Test");
        for (const std::string& row : rows) {
            Texts cells;
            std::size_t start = 0;
            // Each tab closes a cell and the text after the last tab is the final cell, so
            // "a\tb\t" gives "a", "b" and "".
            for (std::size_t tab; (tab = row.find('\t', start)) != std::string::npos;
                 start = tab + 1)
                cells.push_back(row.substr(start, tab - start));
            // A row without tabs becomes a single cell.
            cells.push_back(row.substr(start));
            box->AddRow(cells);
        }
        return box;
    }
    static Texts rowsOf(const Listbox& box)
    {
        Texts rows;
        for (int r = 0; r < box.ListCount(); ++r) {
            std::string row;
            // Every row is joined across all the box's columns, so empty cells still leave their
            // tabs, as in "a\tb\t".
            for (int c = 0; c < box.ColumnCount(); ++c) {
                if (c > 0) row += '\t';
                row += box.Cell(r, c);
            }
            rows.push_back(row);
        }
        return rows;
    }
    static Texts stringsOf(plistDict& array)
    {
        Texts texts;
        // Array elements are addressed by their index as text, from "0" up to count minus one.
        for (int i = 0; i < array.count(); ++i)
            texts.push_back(array.GetString(std::to_string(i)));
        return texts;
    }
    // Stores the entry of LB_Test directly: "default" and rows of cells (or texts).
    plistDict& storedEntry(const std::string& defaultText, const std::vector<Texts>& rows,
                           bool rowsAsArrays)
    {
        // Writes the entry straight under the key a lone LB_Test box uses, without going through
        // SetListbox.
        plistDict& entry = *root.child("LB_Test.-1");
        entry.SetString("default", defaultText);
        entry.AddArray("elements");
        plistDict& elements = *entry.child("elements");
        for (const Texts& cells : rows) {
            // As plain texts, only the first cell of each row is stored.
            if (!rowsAsArrays) {
                elements.AppendString(cells.at(0));
                continue;
            }
            // As arrays, each row becomes a nested array holding all its cells in order.
            elements.AppendArray();
            plistDict& row = *elements.index(elements.indexOf());
            for (const std::string& cell : cells) row.AppendString(cell);
        }
        return entry;
    }
};

TEST_F(ListEntryTest, ControlsAreStoredUnderNameAndControlSetIndex)
{
    auto lone = listbox(1, {"x"});
    auto member = listbox(1, {"y"});
    guistate::setControlSetIndex(*member, 2);
    // A control with no set index gets -1 after the dot.
    EXPECT_EQ(guistate::ControlKey(*lone), "LB_Test.-1");
    EXPECT_EQ(guistate::ControlKey(*member), "LB_Test.2");

    guistate::SetListbox(root, *lone);
    // The two boxes share an object name but not an entry, since their set indexes differ.
    guistate::SetListbox(root, *member);
    EXPECT_EQ(stringsOf(*root.child("LB_Test.-1")->child("elements")), Texts{"x"});
    EXPECT_EQ(stringsOf(*root.child("LB_Test.2")->child("elements")), Texts{"y"});
}

TEST_F(ListEntryTest, SetListboxStoresTextsOrCellArraysAndTheSelectedText)
{
    auto one = listbox(1, {"alpha", "beta"});
    // Selecting row 1 makes "beta" the entry's default text.
    one->SetListIndex(1);
    guistate::SetListbox(root, *one);
    plistDict& entry = *root.child("LB_Test.-1");
    EXPECT_EQ(entry.GetString("default"), "beta");
    EXPECT_EQ(entry.GetType("elements"), "array");
    EXPECT_EQ(stringsOf(*entry.child("elements")), (Texts{"alpha", "beta"}));

    // The first row's trailing tab gives an empty fifth cell, and the second row has an empty
    // third cell.
    auto five = listbox(5, {"AC1\tpUC19\tvector\tGATC\t", "AC2\tM13\t\tTTAA\thttp://x"});
    guistate::SetListbox(root, *five);  // replaces the entry
    plistDict& elements = *root.child("LB_Test.-1")->child("elements");
    // The five-column box has no selected row, so the default is empty.
    EXPECT_EQ(root.child("LB_Test.-1")->GetString("default"), "");
    ASSERT_EQ(elements.count(), 2);
    EXPECT_EQ(elements.GetType("1"), "array");
    EXPECT_EQ(stringsOf(*elements.index(0)), (Texts{"AC1", "pUC19", "vector", "GATC", ""}));
    EXPECT_EQ(stringsOf(*elements.index(1)), (Texts{"AC2", "M13", "", "TTAA", "http://x"}));

    // A box with no rows still stores an entry, with an empty default and an empty elements array.
    auto empty = listbox(3);
    guistate::SetListbox(root, *empty);
    EXPECT_EQ(root.child("LB_Test.-1")->GetString("default"), "");
    EXPECT_EQ(root.child("LB_Test.-1")->child("elements")->count(), 0);
}

TEST_F(ListEntryTest, ListboxRowsSurviveAStoreAndRestore)
{
    // Rows in 1, 2 and 5 columns survive a store and a restore with the same selection; their
    // first cells a, b and c differ, so the selected row is the only match.
    for (int columns : {1, 2, 5}) {
        Texts rows;
        for (const char* first : {"a", "b", "c"}) {
            std::string row = first;
            for (int c = 1; c < columns; ++c) row += "\tcell" + std::to_string(c);
            rows.push_back(row);
        }
        auto stored = listbox(columns, rows);
        stored->SetListIndex(1);
        guistate::SetListbox(root, *stored);
        auto restored = listbox(columns);
        // The box being restored is empty, so any rows it ends up with come from the entry.
        guistate::GetListbox(root, *restored, true);
        EXPECT_EQ(rowsOf(*restored), rows) << columns;
        EXPECT_EQ(restored->ListIndex(), 1) << columns;
    }
}

TEST_F(ListEntryTest, GetListboxSelectsTheLastRowMatchingTheDefault)
{
    struct Row {
        const char* name;
        bool select;
        const char* defaultText;
        int expected;
    };
    // The stored rows are a, b, a: default "a" selects row 2, the last match; "B" matches "b" at 1
    // despite its case; "z" finds nothing.
    const Row rows[] = {
        {"last of equal rows", true, "a", 2},
        {"letter case ignored", true, "B", 1},
        {"no match", true, "z", -1},
        {"select off", false, "a", -1},
    };
    for (const Row& row : rows) {
        plist fresh;
        plistDict& entry = *fresh.root().child("LB_Test.-1");
        entry.SetString("default", row.defaultText);
        entry.AddArray("elements");
        for (const char* t : {"a", "b", "a"}) entry.child("elements")->AppendString(t);
        auto box = listbox(1);
        guistate::GetListbox(fresh.root(), *box, row.select);
        EXPECT_EQ(rowsOf(*box), (Texts{"a", "b", "a"})) << row.name;
        EXPECT_EQ(box->ListIndex(), row.expected) << row.name;
    }
}

TEST_F(ListEntryTest, StoredCellsAreFittedToTheListboxColumns)
{
    struct Row {
        const char* name;
        std::vector<Texts> stored;
        bool asArrays;
        Texts expected;
    };
    // The box has three columns: extra stored cells are dropped, missing ones stay empty, and a
    // plain text fills only the first column.
    const Row rows[] = {
        {"a fourth cell is skipped", {{"a", "b", "c", "d"}}, true, {"a\tb\tc"}},
        {"a missing third cell stays empty", {{"a", "b"}}, true, {"a\tb\t"}},
        {"a plain text fills column 0", {{"one"}, {"two"}}, false, {"one\t\t", "two\t\t"}},
    };
    for (const Row& row : rows) {
        // root is shared across rows, so the entry is removed and written again each time.
        root.Remove("LB_Test.-1");
        storedEntry("a", row.stored, row.asArrays);
        auto box = listbox(3);
        guistate::GetListbox(root, *box, true);
        EXPECT_EQ(rowsOf(*box), row.expected) << row.name;
        // The default "a" matches the first cell "a" of the array rows, giving 0, but neither
        // "one" nor "two", giving -1.
        EXPECT_EQ(box->ListIndex(), row.asArrays ? 0 : -1) << row.name;
    }
}

TEST_F(ListEntryTest, GetListboxStoresAMissingEntryFirst)
{
    auto box = listbox(1, {"kept"});
    // The entry is missing, so the getter first stores the box's rows and then reads them back.
    guistate::GetListbox(root, *box, false);
    EXPECT_EQ(stringsOf(*root.child("LB_Test.-1")->child("elements")), Texts{"kept"});
    // The rows read back are added after the box's own, so "kept" shows twice.
    EXPECT_EQ(rowsOf(*box), (Texts{"kept", "kept"}));  // stored rows follow the control's own
}

// An entry of a shape no list is stored in (a damaged or hand-edited file) gives
// no rows and is replaced by the control as it stands, as a missing one is: the
// file holds what a fresh store writes, and nothing grows in it.
TEST_F(ListEntryTest, AnEntryOfTheWrongShapeAddsNothingAndIsReplacedByTheControl)
{
    struct Row {
        const char* name;
        void (*prepare)(plistDict&);
    };
    // Each row leaves the list entry in a shape no store writes: not a dict, a dict without
    // elements, or elements that are no array.
    const Row rows[] = {
        {"entry a text", [](plistDict& r) { r.SetString("LB_Test.-1", "x"); }},
        {"entry an array",
         [](plistDict& r) {
             r.AddArray("LB_Test.-1");
             r.child("LB_Test.-1")->AppendString("x");
         }},
        {"entry an empty dict", [](plistDict& r) { r.AddChild("LB_Test.-1"); }},
        {"no elements", [](plistDict& r) { r.child("LB_Test.-1")->SetString("default", "x"); }},
        {"elements an integer",
         [](plistDict& r) { r.child("LB_Test.-1")->SetInteger("elements", 1); }},
        {"elements a dict of rows",
         [](plistDict& r) { r.child("LB_Test.-1")->child("elements")->SetString("0", "x"); }},
    };
    // A fresh entry is what storing an empty control writes: a dict holding only an empty default
    // and an empty elements array.
    const auto expectFreshEntry = [](plistDict& root, const char* name) {
        ASSERT_EQ(root.GetType("LB_Test.-1"), "dict") << name;
        plistDict& entry = *root.child("LB_Test.-1");
        EXPECT_EQ(entry.count(), 2) << name;
        EXPECT_EQ(entry.StringIfHeld("default"), "") << name;
        ASSERT_EQ(entry.GetType("elements"), "array") << name;
        EXPECT_EQ(entry.child("elements")->count(), 0) << name;
    };
    for (const Row& row : rows) {
        plist fresh;
        row.prepare(fresh.root());
        auto box = listbox(2);
        guistate::GetListbox(fresh.root(), *box, true);
        EXPECT_EQ(box->ListCount(), 0) << row.name;
        expectFreshEntry(fresh.root(), row.name);

        // The same damaged shapes are run again through GetPopup, on a separate plist.
        plist other;
        row.prepare(other.root());
        QComboBox popup;
        popup.setObjectName("LB_Test");
        guistate::GetPopup(other.root(), popup, true);
        EXPECT_EQ(popup.count(), 0) << row.name;
        expectFreshEntry(other.root(), row.name);
        // After the replacement, root still holds only the list entry.
        EXPECT_EQ(other.root().count(), 1) << row.name;
    }
}

TEST_F(ListEntryTest, PopupRowsAndSelectionSurviveAStoreAndRestore)
{
    QComboBox stored;
    stored.setObjectName("Popup_Scale");
    // Two equal "50 nmol" rows, at 1 and 3, test which one a restore selects.
    stored.addItems({"", "50 nmol", "0.2 µmol", "50 nmol"});
    stored.setCurrentIndex(1);
    guistate::SetPopup(root, stored);
    plistDict& entry = *root.child("Popup_Scale.-1");
    EXPECT_EQ(entry.GetString("default"), "50 nmol");
    EXPECT_EQ(stringsOf(*entry.child("elements")), (Texts{"", "50 nmol", "0.2 µmol", "50 nmol"}));

    QComboBox selecting;
    selecting.setObjectName("Popup_Scale");
    QSignalSpy changes(&selecting, &QComboBox::currentIndexChanged);
    guistate::GetPopup(root, selecting, true);
    EXPECT_EQ(selecting.count(), 4);
    // The default "50 nmol" matches rows 1 and 3, and the last one wins.
    EXPECT_EQ(selecting.currentIndex(), 3);  // the last equal row
    // The selection changes just once, straight to row 3.
    EXPECT_EQ(changes.count(), 1);

    QComboBox plain;
    plain.setObjectName("Popup_Scale");
    guistate::GetPopup(root, plain, false);
    EXPECT_EQ(plain.count(), 4);
    // Without selecting, the rows load but the pop-up is left with no current item.
    EXPECT_EQ(plain.currentIndex(), -1);
}

// Stored rows are read as the settings are: an element that holds no text adds no
// row (a cell of another type stays empty), and a "default" that is no text
// selects nothing.
TEST_F(ListEntryTest, StoredElementsThatHoldNoTextAddNoRow)
{
    // The elements become "a", 5, true and "b", so only the two texts make rows.
    plistDict& entry = storedEntry("5", {{"a"}}, false);
    plistDict& elements = *entry.child("elements");
    elements.AppendInteger(5);
    elements.AppendBoolean(true);
    elements.AppendString("b");
    QComboBox popup;
    popup.setObjectName("LB_Test");
    guistate::GetPopup(root, popup, true);
    ASSERT_EQ(popup.count(), 2);
    EXPECT_EQ(popup.itemText(1), "b");
    auto box = listbox(1);
    guistate::GetListbox(root, *box, true);
    EXPECT_EQ(rowsOf(*box), (Texts{"a", "b"}));
    // GetList skips elements that hold no text in the same way.
    EXPECT_EQ(guistate::GetList(entry, "elements", 0),
              (Texts{"a", "b"}));

    entry.Remove("default");
    // A default of another type selects nothing, even though the integer 5 matches the stored "5".
    entry.SetInteger("default", 5);
    QComboBox selecting;
    selecting.setObjectName("LB_Test");
    guistate::GetPopup(root, selecting, true);
    EXPECT_EQ(selecting.currentIndex(), -1);

    plist fresh;
    plistDict& wide = *fresh.root().child("LB_Test.-1");
    wide.AddArray("elements");
    wide.child("elements")->AppendArray();
    plistDict& row = *wide.child("elements")->index(0);
    row.AppendString("x");
    // Inside a row of cells, a non-text cell stays an empty column and does not shift the ones
    // after it, giving "x\t\tz".
    row.AppendInteger(7);
    row.AppendString("z");
    auto cells = listbox(3);
    guistate::GetListbox(fresh.root(), *cells, false);
    EXPECT_EQ(rowsOf(*cells), (Texts{"x\t\tz"}));
}

TEST_F(ListEntryTest, SetListStoresTheTextsWithinBounds)
{
    const Texts abc{"a", "b", "c"};
    struct Row {
        const char* name;
        int first, last;
        Texts expected;
    };
    // Bounds are indexes into a, b and c: a negative first starts at a; a first beyond the end, as
    // in 5 to 10, stores the whole list; a last past the end stops at c; and first after last
    // stores nothing.
    const Row rows[] = {
        {"whole", 0, 2, abc},
        {"beyond both ends", 5, 10, abc},
        {"last beyond the end", 1, 99, {"b", "c"}},
        {"one text", 1, 1, {"b"}},
        {"first after last", 2, 1, {}},
        {"negative first", -3, 1, {"a", "b"}},
    };
    for (const Row& row : rows) {
        // A text stands under the key first, so each SetList shows the array replacing a value of
        // another type.
        root.SetString("k", "replaced");
        guistate::SetList(root, "k", abc, row.first, row.last);
        EXPECT_EQ(root.GetType("k"), "array") << row.name;
        EXPECT_EQ(stringsOf(*root.child("k")), row.expected) << row.name;

        plistDict& list = array("appended");
        // AppendList adds one more list to the shared array each pass, so only its last element is
        // compared.
        guistate::AppendList(list, abc, row.first, row.last);
        EXPECT_EQ(stringsOf(*list.index(list.count() - 1)), row.expected) << row.name;
    }
    // An empty list of texts still stores an empty array.
    guistate::SetList(root, "none", {}, 0, 5);
    EXPECT_EQ(root.child("none")->count(), 0);
}

TEST_F(ListEntryTest, GetListGivesTheTextsAfterAnOptionalEmptyOne)
{
    guistate::SetList(root, "k", {"x", "y"}, 0, 1);
    EXPECT_EQ(guistate::GetList(root, "k", 0), (Texts{"x", "y"}));
    // A count of 1 puts one empty text ahead of the stored texts.
    EXPECT_EQ(guistate::GetList(root, "k", 1), (Texts{"", "x", "y"}));

    // A missing key still gives the leading empty text.
    EXPECT_EQ(guistate::GetList(root, "missing", 1), Texts{""});
    EXPECT_EQ(root.GetType("missing"), "dict");

    root.SetString("plain", "x");
    // A key holding a text is no list: the result is empty and a type mismatch is reported.
    EXPECT_EQ(guistate::GetList(root, "plain", 0), Texts{});
    expectError("Type Mismatch: plain is a string");
}

TEST_F(ListEntryTest, AppendOperationsNeedAnArrayNode)
{
    auto box = listbox(2, {"a\tb"});
    QComboBox popup;
    popup.setObjectName("Popup_Test");
    popup.addItem("p");
    const std::vector<std::pair<const char*, std::function<void(plistDict&)>>> appends = {
        {"AppendListbox", [&](plistDict& n) { guistate::AppendListbox(n, *box); }},
        {"AppendPopup", [&](plistDict& n) { guistate::AppendPopup(n, popup); }},
        {"AppendList", [](plistDict& n) { guistate::AppendList(n, {"t"}, 0, 0); }},
    };
    for (const auto& [name, append] : appends) {
        // The same dict "d" serves every pass, so a count of zero each time shows no append left
        // anything there.
        plistDict& dict = *root.child("d");
        append(dict);
        expectError("d is not an array");
        EXPECT_EQ(dict.count(), 0) << name;
    }
    // On an array the list entries go under their control keys.
    plistDict& list = array();
    // On an array all three appends succeed; the two control entries are found under their control
    // keys, and the count of 3 includes the plain text list.
    for (const auto& [name, append] : appends) append(list);
    expectNoError();
    EXPECT_EQ(list.GetType("LB_Test.-1"), "dict");
    EXPECT_EQ(list.GetType("Popup_Test.-1"), "dict");
    EXPECT_EQ(list.count(), 3);
}

}  // namespace
