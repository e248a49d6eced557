// The oligo list's sort as the user sees it: the heading's arrow and the order of
// the rows agree whatever brings rows in or changes them.
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "main_window_fixture.h"
#include "support/run_events.h"

namespace mainwindowtest {
namespace {

struct OligoListOrderTest : MainWindowTest {
    // A press on a heading, where the mouse gives it.
    static void pressHeading(int column)
    {
        QHeaderView* header = oligos().horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) +
                                     header->sectionSize(column) / 2,
                                 header->height() / 2));
    }
    static std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (int r = 0; r < oligos().ListCount(); ++r) out.push_back(cell(r, OligoColumn::Name));
        return out;
    }
    static int rowNamed(const std::string& name)
    {
        for (int r = 0; r < oligos().ListCount(); ++r)
            if (cell(r, OligoColumn::Name) == name) return r;
        return -1;
    }
    // How dark each pixel column of a picture is (its light background left out),
    // smoothed over three columns.
    static std::vector<int> columnInk(const QImage& image)
    {
        std::vector<int> ink(image.width(), 0), smoothed(image.width(), 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink[x] += std::max(0, 160 - qGray(image.pixel(x, y)));
        for (int x = 0; x < image.width(); ++x)
            for (int n = std::max(0, x - 1); n <= std::min(image.width() - 1, x + 1); ++n)
                smoothed[x] += ink[n];
        return smoothed;
    }
    static Window_Oligo& editor() { return Window_Oligo::instance(); }
    static void type(const char* field, const char* text)
    {
        editor().control<MW_EditField>(QString::fromLatin1(field))->setText(text);
    }
    static void press(const char* button)
    {
        QTest::mouseClick(editor().control<QPushButton>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }
};

// Sorted by name, descending, a list takes in rows of every way in at their
// places under the arrow; an opened file (File > Open, a drop) shows as the file
// holds it, and the arrow goes.
TEST_F(OligoListOrderTest, TheArrowAndTheRowsAgreeWhateverChangesTheRows)
{
    const std::string start = write("start.text", line("2", "bravo", "ACGT") +
                                                      line("4", "delta", "GGCC"));
    const std::string more = write("more.text", line("5", "echo", "TTTT") +
                                                    line("1", "alpha", "AAAA"));
    const std::string amplify = write("amplify.txt", "ACGTACGT\tcharlie\tdesc\n");
    using Self = OligoListOrderTest;
    struct Way {
        const char* what;
        std::function<void(Self&)> change;
        std::vector<std::string> names;
        bool sorted;  // the arrow stays on Name, descending
    };
    const Way ways[] = {
        {"File > Import",
         [&](Self& t) {
             t.dialogs.files.push_back(more);
             window().runMenuHandler("File_ImportOligoList");
         },
         {"echo", "delta", "bravo", "alpha"}, true},
        {"Amplify list imported",
         [&](Self& t) {
             t.dialogs.files.push_back(amplify);
             t.dialogs.answers = {fw::DialogAnswer::Alternate};  // Import
             window().runMenuHandler("Import_Amplify3OligoList");
         },
         {"delta", "charlie", "bravo"}, true},
        {"New Oligo saved",
         [](Self&) {
             window().runMenuHandler("Oligo_NewOligo");
             type("EF_OligoNumber", "6");
             type("EF_OligoName", "foxtrot");
             type("EF_OligoSequence", "ACGTT");
             press("PB_SaveOligo");
         },
         {"foxtrot", "delta", "bravo"}, true},
        {"an edit saved",
         [](Self&) {
             oligos().SetListIndex(rowNamed("bravo"));
             window().LB_Oligos_DoubleClick();
             type("EF_OligoName", "zulu");
             press("PB_SaveOligo");
         },
         {"zulu", "delta"}, true},
        {"Oligo > Delete",
         [](Self&) {
             oligos().SetListIndex(rowNamed("delta"));
             window().runMenuHandler("Oligo_Delete");
         },
         {"bravo"}, true},
        {"File > Open", [&](Self& t) { t.open(more); }, {"echo", "alpha"}, false},
        {"a file dropped", [&](Self&) { window().LB_Oligos_DropObject({more}); },
         {"echo", "alpha"}, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        open(start);
        pressHeading(2);
        pressHeading(2);
        ASSERT_EQ(names(), (std::vector<std::string>{"delta", "bravo"}));
        ASSERT_EQ(sortArrow(), std::pair(2, Qt::DescendingOrder));

        way.change(*this);
        EXPECT_EQ(names(), way.names);
        if (way.sorted) EXPECT_EQ(sortArrow(), std::pair(2, Qt::DescendingOrder));
        else EXPECT_EQ(sortArrow(), std::nullopt);
        for (const std::string& shown : dialogs.messages())  // the Amplify list's question
            EXPECT_EQ(shown.rfind("Do you want to Open the file", 0), 0u) << shown;

        testsupport::destroyAllWindows();  // the editor with it; the list unchanged
    }
}

// A heading pressed while the oligo editor holds the list sorts nothing, and the
// arrow stays over the order the rows are in.
TEST_F(OligoListOrderTest, ARefusedSortLeavesTheArrowWhereItWas)
{
    for (const char* number : {"2", "10", "1"}) addRow({number, "", "n", "ACGT"});
    pressHeading(0);
    pressHeading(0);
    ASSERT_EQ(sortArrow(), std::pair(0, Qt::DescendingOrder));
    document().setEditLocked(true);
    for (const int column : {2, 0}) {
        pressHeading(column);
        EXPECT_EQ(cell(0, OligoColumn::Number), "10");
        EXPECT_EQ(cell(2, OligoColumn::Number), "1");
        EXPECT_EQ(sortArrow(), std::pair(0, Qt::DescendingOrder));
    }
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

// A heading press that sorts the highlighted oligo of a long list to its bottom
// scrolls the list there, so the oligo stays in sight.
TEST_F(OligoListOrderTest, TheHighlightedOligoStaysInViewThroughASort)
{
    QByteArray rows;
    for (int i = 1; i <= 300; ++i) {
        const QByteArray number = QByteArray::number(i);
        rows += line(number, "n" + number, "ACGT");
    }
    open(write("long.text", rows));
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), 10000));
    oligos().SetListIndex(0);  // oligo 1, at the top
    const auto highlightedInView = [] {
        const QRect cell = oligos().visualRect(oligos().model()->index(oligos().ListIndex(), 0));
        return oligos().viewport()->rect().contains(cell);
    };
    ASSERT_TRUE(fw::RunEventsUntil(highlightedInView, 10000));
    pressHeading(col(OligoColumn::Number));  // up: oligo 1 stays first
    pressHeading(col(OligoColumn::Number));  // down: oligo 1 goes last
    ASSERT_EQ(oligos().ListIndex(), 299);
    ASSERT_EQ(cell(299, OligoColumn::Number), "1");
    EXPECT_TRUE(fw::RunEventsUntil(highlightedInView, 10000));
}

// The arrow never takes the heading's room: each heading the user can sort by
// shows its whole text as it does unsorted, in both orders, and the arrow
// beside it.
TEST_F(OligoListOrderTest, ASortedHeadingShowsItsWholeText)
{
    addRow({"1", "", "alpha", "ACGT"});
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), 10000));
    QHeaderView* header = oligos().horizontalHeader();
    const auto picture = [header](int column) {
        return header->grab(QRect(header->sectionViewportPosition(column), 0,
                                  header->sectionSize(column), header->height()))
            .toImage();
    };
    for (const OligoColumn heading : {OligoColumn::Number, OligoColumn::Name,
                                      OligoColumn::Sequence}) {
        const int column = col(heading);
        oligos().SetSortedColumn(-1);
        header->setSortIndicatorShown(false);
        const QImage plain = picture(column);
        for (const auto direction : {Listbox::SortDirection::Ascending,
                                     Listbox::SortDirection::Descending}) {
            SCOPED_TRACE(testing::Message() << "column " << column << " direction "
                                            << static_cast<int>(direction));
            oligos().SetColumnSortDirection(column, direction);
            oligos().SetSortedColumn(column);
            oligos().Sort();
            const QImage sorted = picture(column);
            ASSERT_EQ(sorted.size(), plain.size());
            // The text, as the ink of each pixel column (smoothed: the text may move
            // by part of a pixel): the unsorted heading's whole, moved by dx.
            const std::vector<int> text = columnInk(plain), shown = columnInk(sorted);
            const int width = plain.width();
            const auto at = [&](const std::vector<int>& ink, int x) {
                return x >= 0 && x < width ? ink[x] : 0;
            };
            int first = 0, last = width - 1, total = 0;
            while (first < width && text[first] == 0) ++first;
            while (last > first && text[last] == 0) --last;
            for (const int ink : text) total += ink;
            ASSERT_GT(total, 0);
            int best = total, dx = 0;
            for (int shift = -width; shift <= width; ++shift) {
                int differs = 0;
                for (int x = first; x <= last; ++x)
                    differs += std::abs(text[x] - at(shown, x + shift));
                if (differs < best) best = differs, dx = shift;
            }
            EXPECT_LT(best, total / 5) << "the heading's text is cut or covered";
            EXPECT_GT(at(shown, first + dx), 0);  // its first and last letters show
            EXPECT_GT(at(shown, last + dx), 0);
            // The arrow: ink beside the text.
            int beside = 0;
            for (int x = 0; x < width; ++x)
                if (x < first + dx - 1 || x > last + dx + 1) beside += shown[x];
            EXPECT_GT(beside, 0);
        }
    }
}

}  // namespace
}  // namespace mainwindowtest
