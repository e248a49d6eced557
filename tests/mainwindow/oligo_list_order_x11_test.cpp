// The oligo list's sort arrow under a real window system, where a heading takes
// presses as the mouse delivers them: quick presses arrive as a double-click.
#include <QHeaderView>
#include <QTest>

#include "framework/event_loop.h"
#include "main_window_fixture.h"

namespace mainwindowtest {
namespace {

struct OligoListOrderX11Test : MainWindowTest {
    // Presses on a heading as the window system delivers them, quickly one after
    // the other.
    static void pressHeading(int column, int presses)
    {
        QHeaderView* header = oligos().horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QWindow* handle = window().windowHandle();
        const QPoint inWindow = header->viewport()->mapTo(&window(), at);
        for (int press = 0; press < presses; ++press)
            QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow);
        QApplication::processEvents();
    }
    static std::vector<std::string> numbers()
    {
        std::vector<std::string> out;
        for (int r = 0; r < oligos().ListCount(); ++r)
            out.push_back(cell(r, OligoColumn::Number));
        return out;
    }
};

TEST_F(OligoListOrderX11Test, ImportedRowsAreSortedInUnderTheArrow)
{
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 10000));
    open(write("db.text", line("1", "alpha", "ACGT") + line("3", "gamma", "GGCC") +
                              line("2", "beta", "TTAA")));
    pressHeading(0, 2);  // Number, descending
    ASSERT_EQ(numbers(), (std::vector<std::string>{"3", "2", "1"}));
    ASSERT_EQ(sortArrow(), std::pair(0, Qt::DescendingOrder));

    dialogs.files.push_back(write("more.text", line("7", "eta", "AAAA") +
                                                   line("8", "theta", "CCCC")));
    window().runMenuHandler("File_ImportOligoList");
    EXPECT_EQ(numbers(), (std::vector<std::string>{"8", "7", "3", "2", "1"}));
    EXPECT_EQ(sortArrow(), std::pair(0, Qt::DescendingOrder));
    EXPECT_TRUE(dialogs.messages().empty());
}

}  // namespace
}  // namespace mainwindowtest
