/*
 * Tests the Listbox against its cell accessors, its bounds checks, its row identities, its sorting
 * and the events it passes on. ListFixture uses an unshown list of three columns on a fixed 300 by
 * 240 area with no frame or scroll bars, so visualRect gives stable points for clicks and pixel
 * checks. Sorting tests supply a compare handler that handles only column 0 and check that ties
 * keep file order in both directions. ListKeysFixture puts the list between two line edits in an
 * active window, to test how Tab, Return and arrow keys move through it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/listbox.h"
#include "framework/core/dialogs.h"
#include "framework/core/exceptions.h"
#include "framework/core/numbers.h"
#include "support/run_events.h"

namespace {

// A list of number, name, sequence, shown on a fixed area without frame or
// scroll bars so that cells sit at known places.
struct ListFixture : ::testing::Test {
    // Three columns, matching the three tab-separated headings and the ColumnCount of 3 checked
    // below.
    Listbox list{3};

    void SetUp() override
    {
        // With no frame and no scroll bars, the viewport fills the whole widget, so cell
        // rectangles and click points do not depend on the style.
        list.setFrameShape(QFrame::NoFrame);
        list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.resize(300, 240);
        // Headings come as one tab-separated string: Heading(2) reads "Sequence".
        list.SetInitialValue("Number\tName\tSequence");
        list.SetColumnWidths("*,*,*");
    }

    void addRows(const std::vector<std::vector<std::string>>& rows)
    {
        for (const auto& r : rows) list.AddRow(r);
    }
    // Column `column` of every row, top to bottom.
    std::vector<std::string> column(int c) const
    {
        std::vector<std::string> cells;
        // Reads through Cell, so it returns the stored text, not the shortened text the view
        // shows.
        for (int r = 0; r < list.ListCount(); ++r) cells.push_back(list.Cell(r, c));
        return cells;
    }
    QPoint cellCenter(int row, int c) const
    {
        // The point is valid only while the row is laid out within the viewport; the lists here
        // have few rows, so it is.
        return list.visualRect(list.model()->index(row, c)).center();
    }
};

TEST_F(ListFixture, CellsAreReadAndWrittenByRowAndColumn)
{
    // A single string fills only column 0; the row's other cells read as "" until they are
    // written.
    list.AddRow("1");
    EXPECT_EQ(list.LastIndex(), 0);
    list.AddRow({"2", "two", "GATC"});
    const std::string longCell(20000, 'A');  // a length that needs three length bytes
    // The tab stays inside the cell, as Cell(2, 1) shows, rather than starting a new column.
    list.AddRow(std::vector<std::string>{"3", "drei\tmit Tab", longCell});
    ListboxRows more;
    more.add({"4", "", "µg"});
    more.add({"5"});
    // AddRows takes the batch by move; row "5" holds one cell, like the row added with
    // AddRow("1").
    list.AddRows(std::move(more));

    EXPECT_EQ(list.ListCount(), 5);
    EXPECT_EQ(list.LastIndex(), 4);
    EXPECT_EQ(list.ColumnCount(), 3);
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(list.Cell(0, 2), "");  // never written
    EXPECT_EQ(list.Cell(1, 2), "GATC");
    EXPECT_EQ(list.Cell(2, 1), "drei\tmit Tab");
    EXPECT_EQ(list.Cell(2, 2), longCell);
    EXPECT_EQ(list.Cell(3, 2), "µg");

    list.SetCell(0, 2, "ACGT");  // beyond the cells the row held
    // Copies the 20,000-character cell into another column of the same row, then empties the
    // original.
    list.SetCell(2, 1, list.Cell(2, 2));
    list.SetCell(2, 2, "");
    EXPECT_EQ(list.Cell(0, 2), "ACGT");
    EXPECT_EQ(list.Cell(2, 1), longCell);
    EXPECT_EQ(list.Cell(2, 2), "");
    EXPECT_EQ(list.Cell(2, 0), "3");
    // The view shows the same texts.
    EXPECT_EQ(list.model()->index(3, 2).data().toString(), QString::fromUtf8("µg"));
    EXPECT_EQ(list.Heading(2), "Sequence");
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), "Name");

    // The later rows move up one: column 0 reads 1, 3, 4, 5.
    list.RemoveRow(1);
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "3", "4", "5"}));
    list.DeleteAllRows();
    EXPECT_EQ(list.ListCount(), 0);
}

TEST_F(ListFixture, ReplaceInListboxChangesWholeEqualCellsOfOneColumn)
{
    addRows({{"1", "Sigma", "sigma"}, {"2", "sigma", "GATC"}, {"3", "Sigma-Aldrich", "x"}});
    // Only whole cells of column 1 that equal "SIGMA" without regard to case change: "Sigma" and
    // "sigma" do, "Sigma-Aldrich" does not, and column 2's "sigma" stays.
    Global_Methods::Replace_in_Listbox(list, 1, "SIGMA", "Merck");
    EXPECT_EQ(column(1), (std::vector<std::string>{"Merck", "Merck", "Sigma-Aldrich"}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"sigma", "GATC", "x"}));

    // Columns -1 and 3 (3 equals ColumnCount) do not throw into the test; each shows one message,
    // which the script records.
    fw::ScriptedDialogs script;
    for (const int bad : {-1, 3}) Global_Methods::Replace_in_Listbox(list, bad, "x", "y");
    EXPECT_EQ(column(2), (std::vector<std::string>{"sigma", "GATC", "x"}));
    EXPECT_EQ(script.messages(),
              std::vector<std::string>(
                  2, "OutOfBoundsException in Global_Methods.Methods.Replace_in_Listbox"));
}

TEST_F(ListFixture, RowsTakeTheHeightOfTheFont)
{
    addRows({{"1"}, {"2"}});
    // Row 1 is measured before the font change and compared after it; row 0 must then have the
    // same height.
    const int small = list.rowHeight(1);
    QFont font = list.font();
    font.setPixelSize(font.pixelSize() * 3);
    list.setFont(font);  // as the font preferences do
    EXPECT_GT(list.rowHeight(1), small);
    EXPECT_EQ(list.rowHeight(0), list.rowHeight(1));
}

TEST_F(ListFixture, AccessOutsideTheListThrowsAndChangesNothing)
{
    addRows({{"1", "a", "GATC"}, {"2", "b", "CCGG"}});
    // With two rows and three columns, each access lies one step outside its range.
    // SetListIndex(-1) is allowed, since it clears the selection, so -2 is the out-of-range index.
    const std::vector<std::pair<const char*, std::function<void()>>> outside = {
        {"Cell row -1", [&] { list.Cell(-1, 0); }},
        {"Cell row count", [&] { list.Cell(2, 0); }},
        {"Cell column -1", [&] { list.Cell(0, -1); }},
        {"Cell column count", [&] { list.Cell(0, 3); }},
        {"SetCell row count", [&] { list.SetCell(2, 0, "x"); }},
        {"SetCell column count", [&] { list.SetCell(0, 3, "x"); }},
        {"RemoveRow -1", [&] { list.RemoveRow(-1); }},
        {"RemoveRow count", [&] { list.RemoveRow(2); }},
        {"SetListIndex count", [&] { list.SetListIndex(2); }},
        {"SetListIndex -2", [&] { list.SetListIndex(-2); }},
        {"Selected count", [&] { list.Selected(2); }},
        {"Heading column count", [&] { list.Heading(3); }},
        {"SetHeading column count", [&] { list.SetHeading(3, "x"); }},
        {"SetColumnAlignment column count",
         [&] { list.SetColumnAlignment(3, Listbox::Alignment::Center); }},
        {"SetSortedColumn column count", [&] { list.SetSortedColumn(3); }},
        {"RowID row count", [&] { list.RowID(2); }},
    };
    for (const auto& [name, access] : outside)
        EXPECT_THROW(access(), fw::OutOfBoundsException) << name;
    // After every throw the rows, their cells and the empty selection are as before.
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(list.Cell(1, 2), "CCGG");
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(ListFixture, ARowKeepsItsIdentityThroughSortsAndRemovals)
{
    addRows({{"3", "c"}, {"1", "a"}, {"2", "b"}});
    // Row 2 is "b". After row 0 is removed it is at 1; sorting column 1 descending gives b, a, so
    // it is at 0; removing it gives -1.
    const std::uint32_t idOfB = list.RowID(2);
    list.RemoveRow(0);
    EXPECT_EQ(list.RowWithID(idOfB), 1);
    list.SetSortedColumn(1);
    list.SetColumnSortDirection(1, Listbox::SortDirection::Descending);
    list.Sort();
    EXPECT_EQ(list.RowWithID(idOfB), 0);
    list.RemoveRow(0);
    EXPECT_EQ(list.RowWithID(idOfB), -1);
}

// The oligo list's number rule: greater gives 1, anything else -1 (equal too).
bool numbersInColumn0(Listbox& list, int row1, int row2, int column, int& result)
{
    // Returning false leaves other columns to the list's own comparison, which the text-sort test
    // relies on.
    if (column != 0) return false;
    // Equal numbers give -1, so the handler never reports a tie; the list must still keep tied
    // rows in file order.
    result = fw::Val(list.Cell(row1, 0)) > fw::Val(list.Cell(row2, 0)) ? 1 : -1;
    return true;
}

TEST_F(ListFixture, NumericSortKeepsTiesInFileOrderBothWays)
{
    addRows({{"10", "a"}, {"9", "b"}, {"100", "c"}, {"9", "d"}, {"x", "e"}, {"10", "f"}});
    list.onCompareRows([this](int r1, int r2, int c, int& result) {
        return numbersInColumn0(list, r1, r2, c, result);
    });
    list.SetSortedColumn(0);
    list.Sort();
    // The numbers are 10, 9, 100, 9, x, 10 for a to f. "x" sorts first, below 9, then the tied
    // pairs b, d and a, f in file order, then c.
    EXPECT_EQ(column(1), (std::vector<std::string>{"e", "b", "d", "a", "f", "c"}));

    list.SetColumnSortDirection(0, Listbox::SortDirection::Descending);
    list.Sort();
    // Descending order reverses the numbers but not the ties: a stays before f and b before d.
    EXPECT_EQ(column(1), (std::vector<std::string>{"c", "a", "f", "b", "d", "e"}));
}

TEST_F(ListFixture, NumericSortOfManyTiesMatchesAStableReference)
{
    // Enough rows that a sort which is not stable would show it.
    std::vector<std::pair<int, int>> reference;  // number, file position
    ListboxRows rows;
    unsigned seed = 12345;
    for (int i = 0; i < 500; ++i) {
        // A fixed linear congruential sequence gives the same 500 rows on every run. The numbers
        // run from 0 to 6, so each value is tied about 70 times.
        seed = seed * 1103515245u + 12345u;
        const int number = static_cast<int>((seed >> 16) % 7);
        reference.emplace_back(number, i);
        rows.add({std::to_string(number), std::to_string(i)});
    }
    list.AddRows(std::move(rows));
    list.onCompareRows([this](int r1, int r2, int c, int& result) {
        return numbersInColumn0(list, r1, r2, c, result);
    });
    list.SetSortedColumn(0);
    for (const auto direction : {Listbox::SortDirection::Ascending,
                                 Listbox::SortDirection::Descending}) {
        std::vector<std::pair<int, int>> expected = reference;
        // std::stable_sort keeps equal numbers in file position order, and the descending
        // comparison uses >, so ties keep file order in both directions.
        std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
            return direction == Listbox::SortDirection::Ascending ? a.first < b.first
                                                                  : a.first > b.first;
        });
        list.SetColumnSortDirection(0, direction);
        list.Sort();
        std::vector<std::string> expectedPositions;
        for (const auto& e : expected) expectedPositions.push_back(std::to_string(e.second));
        EXPECT_EQ(column(1), expectedPositions);
        // Back to file order for the next direction.
        list.DeleteAllRows();
        ListboxRows again;
        for (const auto& [number, position] : reference)
            again.add({std::to_string(number), std::to_string(position)});
        list.AddRows(std::move(again));
    }
}

TEST_F(ListFixture, TextSortIgnoresCaseAndKeepsTiesInOrder)
{
    addRows({{"1", "beta"}, {"2", "Alpha"}, {"3", "alpha"}, {"4", "Beta"}, {"5", "gamma"}});
    // A handler that leaves this column to the list.
    list.onCompareRows([this](int r1, int r2, int c, int& result) {
        return numbersInColumn0(list, r1, r2, c, result);
    });
    list.SetSortedColumn(1);
    list.Sort();
    // Without regard to case: Alpha (2) and alpha (3) tie and keep file order, then beta (1) and
    // Beta (4), then gamma (5).
    EXPECT_EQ(column(0), (std::vector<std::string>{"2", "3", "1", "4", "5"}));
}

TEST_F(ListFixture, AFailingComparisonLeavesTheOrder)
{
    addRows({{"2"}, {"1"}, {"3"}});
    // The exception propagates out of Sort, and the rows stay 2, 1, 3.
    list.onCompareRows([](int, int, int, int&) -> bool { throw fw::NilObjectException(); });
    list.SetSortedColumn(0);
    EXPECT_THROW(list.Sort(), fw::NilObjectException);
    EXPECT_EQ(column(0), (std::vector<std::string>{"2", "1", "3"}));
}

TEST_F(ListFixture, HeadingPressesSortAndReverseUnlessRefused)
{
    list.show();
    addRows({{"2", "b"}, {"1", "a"}, {"3", "c"}});
    list.SetListIndex(0);  // "2"
    bool locked = false;
    std::vector<int> pressed;
    // Every press reaches the handler; returning true refuses that press's sort.
    list.onHeaderPressed([&](int c) {
        pressed.push_back(c);
        return locked;
    });
    QHeaderView* header = list.horizontalHeader();
    const auto pressHeading = [&](int c) {
        // Clicks 5 pixels into the section at half the header's height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + 5, header->height() / 2));
    };

    pressHeading(0);
    // The first press sorts ascending; the second press on the same heading reverses the order.
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(list.SortedColumn(), 0);
    EXPECT_EQ(list.Text(), "2");  // the selection stays with its row
    EXPECT_EQ(list.ListIndex(), 1);
    pressHeading(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"3", "2", "1"}));

    locked = true;
    pressHeading(1);
    EXPECT_EQ(column(0), (std::vector<std::string>{"3", "2", "1"}));
    locked = false;
    // With the direction set to None, a press that is not refused still reaches the handler but
    // leaves the order as it is.
    list.SetColumnSortDirection(1, Listbox::SortDirection::None);
    pressHeading(1);
    EXPECT_EQ(column(0), (std::vector<std::string>{"3", "2", "1"}));
    // All four presses were reported, including the refused one and the one with direction None.
    EXPECT_EQ(pressed, (std::vector<int>{0, 0, 1, 1}));
}

// A heading press that sorts the highlighted row away to the bottom of a long
// list brings it into view there.
TEST_F(ListFixture, ASortScrollsTheHighlightedRowIntoView)
{
    list.show();
    ListboxRows rows;
    for (int i = 0; i < 300; ++i) rows.add({std::to_string(i), "name", "ACGT"});
    list.AddRows(std::move(rows));
    list.SetListIndex(0);  // "0", at the top
    const auto highlightedInView = [&] {
        const QRect cell = list.visualRect(list.model()->index(list.ListIndex(), 0));
        return list.viewport()->rect().contains(cell);
    };
    // Row 0 must be in view before the presses, so the last wait shows that the sort scrolled, not
    // that the view started there.
    ASSERT_TRUE(fw::RunEventsUntil(highlightedInView, 10000));
    QHeaderView* header = list.horizontalHeader();
    for (int press = 0; press < 2; ++press)  // up, then down: "0" sorts last
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    ASSERT_EQ(list.Text(), "0");
    // 299 is the last index of the 300 rows.
    ASSERT_EQ(list.ListIndex(), 299);
    EXPECT_TRUE(fw::RunEventsUntil(highlightedInView, 10000));
}

// The heading's arrow shows only while the rows are in its order: whatever may
// put a row out of it takes the arrow away until the next sort, and a list with
// no rows shows none.
TEST_F(ListFixture, TheArrowShowsOnlyWhileTheRowsAreInItsOrder)
{
    // Each case is a change made after a sort on column 1, together with whether the arrow is
    // still shown afterwards.
    const struct {
        const char* what;
        std::function<void(Listbox&)> change;
        bool arrow;  // still shown after the change
    } cases[] = {
        {"a row added", [](Listbox& l) { l.AddRow({"0", "z"}); }, false},
        {"rows added at once",
         [](Listbox& l) {
             ListboxRows rows;
             rows.add({"0", "z"});
             l.AddRows(std::move(rows));
         },
         false},
        {"a cell of the sorted column written", [](Listbox& l) { l.SetCell(0, 1, "z"); }, false},
        {"a cell of another column written", [](Listbox& l) { l.SetCell(0, 2, "AC"); }, true},
        {"the sorted column aligned",
         [](Listbox& l) { l.SetColumnAlignment(1, Listbox::Alignment::Right); }, true},
        {"a row removed", [](Listbox& l) { l.RemoveRow(0); }, true},
        {"every row removed", [](Listbox& l) { l.DeleteAllRows(); }, false},
    };
    QHeaderView* header = list.horizontalHeader();
    const auto arrow = [&] { return header->isSortIndicatorShown(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same three unsorted rows and a sort on column 1, which shows
        // the arrow over section 1.
        list.DeleteAllRows();
        addRows({{"2", "b"}, {"1", "a"}, {"3", "c"}});
        list.SetSortedColumn(1);
        list.Sort();
        ASSERT_TRUE(arrow());
        ASSERT_EQ(header->sortIndicatorSection(), 1);
        c.change(list);
        EXPECT_EQ(arrow(), c.arrow);
        list.Sort();  // sorted again: the arrow is back over rows, never over none
        EXPECT_EQ(arrow(), list.ListCount() > 0);
        EXPECT_EQ(list.SortedColumn(), 1);
    }
}

TEST_F(ListFixture, ClicksReachTheWindowAndMaySwallowTheSelection)
{
    list.show();
    addRows({{"1"}, {"2"}, {"3"}, {"4"}});
    std::vector<std::string> events;
    bool consume = false;
    // The handler's return value is read for each click: true swallows the selection, so the click
    // on row 3 leaves ListIndex at 2 and raises no change.
    list.onCellClick([&](int row, int c, int x, int y) {
        events.push_back("click " + std::to_string(row) + "," + std::to_string(c));
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        return consume;
    });
    list.onChange([&] { events.push_back("change " + std::to_string(list.ListIndex())); });
    list.onDoubleClick([&] { events.push_back("double"); });

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCenter(2, 1));
    consume = true;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cellCenter(3, 0));
    EXPECT_EQ(list.ListIndex(), 2);
    consume = false;
    // Row 2 is already selected, so the double click gives one click event and "double", but no
    // change.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cellCenter(2, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"click 2,1", "change 2", "click 3,0",
                                                "click 2,0", "double"}));
    EXPECT_EQ(list.SelCount(), 1);
    EXPECT_TRUE(list.Selected(2));
    // An index of -1 clears the selection: SelCount becomes 0 and Text becomes "".
    list.SetListIndex(-1);
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_EQ(list.Text(), "");
}

TEST_F(ListFixture, DroppedFilesReachTheWindowOnlyWhenAccepted)
{
    std::vector<std::string> dropped;
    // The handler receives local paths in drop order; the space in "a list.txt" is kept.
    list.onDropObject([&](const std::vector<std::string>& files) { dropped = files; });
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/a list.txt"), QUrl::fromLocalFile("/tmp/b.txt")});
    // Qt delivers a drop to the widget that accepted the drag's entry.
    const auto drop = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(list.viewport(), &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(list.viewport(), &event);
    };
    drop();
    EXPECT_TRUE(dropped.empty());
    list.AcceptFileDrop("text");
    // The same two files now arrive, in order, after AcceptFileDrop("text").
    drop();
    EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/a list.txt", "/tmp/b.txt"}));
}

TEST_F(ListFixture, CellTextIsDrawnInTheColourTheHandlerChooses)
{
    addRows({{"1234567", "name"}});
    // Column 0 gets red; returning false still lets the red text be drawn, as the pixel check
    // below shows.
    list.onCellTextPaint([](Listbox::CellGraphics& g, int, int column, int, int) {
        if (column == 0) g.ForeColor = QColor(255, 0, 0);
        return false;
    });
    // grab() renders the viewport into an image without the list being shown.
    const QImage image = list.viewport()->grab().toImage();
    const auto hasRed = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Counts only strongly red pixels, so black text and the white background do not
                // match.
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90) return true;
            }
        return false;
    };
    EXPECT_TRUE(hasRed(list.visualRect(list.model()->index(0, 0))));
    EXPECT_FALSE(hasRed(list.visualRect(list.model()->index(0, 1))));
}

// A cell far longer than any column is wide (a genome pasted into a name) keeps
// its whole text, but a view is given only its first characters, ending in an
// ellipsis and never in half of a UTF-8 character.
TEST_F(ListFixture, AHugeCellKeepsItsTextAndShowsItsBeginning)
{
    std::string accents;
    for (int i = 0; i < 3000; ++i) accents += "\xC3\xA9";  // 6,000 bytes of "é"
    // 10,000,005 bytes, far more than any column is wide.
    const std::string huge = "start" + std::string(10'000'000, 'x');
    addRows({{"1", huge}, {"2", accents}, {"3", "name"}});
    EXPECT_EQ(list.Cell(0, 1), huge);

    const auto shown = [&](int row) {
        return list.model()->data(list.model()->index(row, 1), Qt::DisplayRole).toString();
    };
    const QString first = shown(0);
    EXPECT_TRUE(first.startsWith(QStringLiteral("startxxx")));
    EXPECT_TRUE(first.endsWith(QChar(0x2026)));
    // The view gets only a beginning of fewer than 5,000 characters.
    EXPECT_LT(first.size(), 5000);
    const QString second = shown(1);
    // Every character but the last is "é", so the cut fell between the two-byte sequences, not
    // inside one.
    EXPECT_EQ(second.chopped(1), QString(second.size() - 1, QChar(0xE9)));
    EXPECT_TRUE(second.endsWith(QChar(0x2026)));
    EXPECT_EQ(shown(2), QStringLiteral("name"));

    // Its beginning is painted.
    const QImage image = list.viewport()->grab().toImage();
    const QRect cell = list.visualRect(list.model()->index(0, 1));
    bool inked = false;
    for (int y = cell.top(); y <= cell.bottom() && !inked; ++y)
        for (int x = cell.left(); x <= cell.right() && !inked; ++x)
            inked = image.pixelColor(x, y).lightness() < 128;
    EXPECT_TRUE(inked);
}

}  // namespace

namespace {

TEST_F(ListFixture, ACheckBoxColumnShowsBoxesTheUserCanTick)
{
    addRows({{"", "EcoRI", "2"}, {"1", "BamHI", "1"}});
    // After the type change, cell "" reads as unchecked and "1" as checked.
    list.SetColumnType(0, Listbox::CellType::CheckBox);
    const QModelIndex first = list.model()->index(0, 0);
    EXPECT_FALSE(list.model()->data(first, Qt::DisplayRole).isValid());  // a box, no text
    EXPECT_EQ(list.model()->data(first, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(list.CellCheck(1, 0));
    EXPECT_TRUE(list.model()->flags(first) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(list.model()->flags(list.model()->index(0, 1)) & Qt::ItemIsUserCheckable);

    list.model()->setData(first, Qt::Checked, Qt::CheckStateRole);  // as a click does
    EXPECT_TRUE(list.CellCheck(0, 0));
    list.SetCellCheck(1, 0, false);
    EXPECT_EQ(list.model()->data(list.model()->index(1, 0), Qt::CheckStateRole).toInt(),
              Qt::Unchecked);
    // Row 2 lies outside the two rows, so the write throws.
    EXPECT_THROW(list.SetCellCheck(2, 0, true), fw::OutOfBoundsException);
}

}  // namespace

namespace {

// The list between two fields of a shown, active window: the keyboard's way in,
// through and out of it.
struct ListKeysFixture : ::testing::Test {
    QWidget window;
    // Qt's default focus chain follows creation order, so Tab leads from the list to after and
    // Backtab back to before.
    QLineEdit* before = new QLineEdit(&window);
    Listbox* list = new Listbox(3, &window);
    QLineEdit* after = new QLineEdit(&window);
    int doubleClicks = 0;

    void SetUp() override
    {
        list->SetInitialValue("Number\tName\tSequence");
        for (const char* n : {"1", "2", "3"}) list->AddRow({n, "oligo", "ACGT"});
        list->onDoubleClick([this] { ++doubleClicks; });
        window.show();
        QApplication::setActiveWindow(&window);
        // Key focus moves only within an active window, so the test waits for activation before
        // setting the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
        list->setFocus();
        // Row 1 is selected before each test; the Tab cases check that leaving the list keeps it.
        list->SetListIndex(1);
        ASSERT_EQ(QApplication::focusWidget(), list);
    }
};

TEST_F(ListKeysFixture, TabAndCtrlTabLeaveTheListAndKeepItsSelection)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* to;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, "after"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "before"},
        {Qt::Key_Tab, Qt::ControlModifier, "after"},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "before"},
    };
    for (const auto& c : cases) {
        list->setFocus();
        QTest::keyClick(list, c.key, c.modifiers);
        // Plain Tab and Ctrl+Tab are both expected to leave the list, forwards or backwards,
        // rather than be used inside it.
        QWidget* expected = std::string(c.to) == "after" ? after : before;
        EXPECT_EQ(QApplication::focusWidget(), expected) << c.key << " " << c.modifiers;
        EXPECT_EQ(list->ListIndex(), 1) << c.key << " " << c.modifiers;
    }
}

TEST_F(ListKeysFixture, ReturnOnASelectedRowDoesWhatADoubleClickDoes)
{
    // The double-click's handler learns the row it acts on: the selected one.
    std::vector<int> rows;
    list->onDoubleClick([&] {
        ++doubleClicks;
        rows.push_back(list->DoubleClickRow());
    });
    // Return and keypad Enter each count as one double click on the selected row 1.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(doubleClicks, 2);
    EXPECT_EQ(rows, (std::vector<int>{1, 1}));
    // With no row selected it is the window's key (its default button's).
    list->SetListIndex(-1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(doubleClicks, 2);
}

// With no row selected, the first Down selects the first row and the first Up
// the last, whichever way the list got the focus and whichever columns show.
TEST_F(ListKeysFixture, TheFirstArrowInAListWithoutASelectionSelectsAnEnd)
{
    const struct {
        const char* widths;
        Qt::Key key;
        const char* keyName;
        int row;
    } cases[] = {
        {"*,*,*", Qt::Key_Down, "Down", 0},
        {"*,*,*", Qt::Key_Up, "Up", 2},
        {"0,30%,70%", Qt::Key_Down, "Down", 0},  // the first column hidden
        {"0,30%,70%", Qt::Key_Up, "Up", 2},
    };
    for (const auto& c : cases) {
        // "0,30%,70%" hides column 0, so the first arrow press must still select a row when the
        // first visible column is not column 0.
        list->SetColumnWidths(c.widths);
        list->SetListIndex(-1);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);  // in by Tab, as a keyboard user comes
        ASSERT_EQ(QApplication::focusWidget(), list);
        QTest::keyClick(list, c.key);
        EXPECT_EQ(list->ListIndex(), c.row) << c.widths << " " << c.keyName;
        QTest::keyClick(list, c.key);  // the next moves on by one row
        EXPECT_EQ(list->ListIndex(), 1) << c.widths << " " << c.keyName;
    }
}

}  // namespace
