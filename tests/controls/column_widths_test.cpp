/*
 * Checks that a nine-column Listbox given a width string shows those widths, hides zero-width
 * columns and gives the starred column the leftover width.
 */
#include <gtest/gtest.h>

#include <QHeaderView>

#include "controls/listbox.h"
#include "formats/column_widths.h"

namespace {

TEST(ListboxColumnWidths, TheListShowsTheWidthsAndHidesZeroColumns)
{
    Listbox list(9);
    // With no frame and no vertical scroll bar the columns get all 380 pixels: 380 minus the fixed
    // 268 leaves 112 for the 7* column.
    list.setFrameShape(QFrame::NoFrame);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.resize(380, 165);
    list.show();
    list.SetColumnWidths("45,0, 0, 7*, 40, 43, 60, 40,40");
    EXPECT_EQ(list.ColumnWidths(), "45,0, 0, 7*, 40, 43, 60, 40,40");
    const std::vector<int> expected{45, 0, 0, 112, 40, 43, 60, 40, 40};
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(list.ColumnWidth(c), expected[c]) << "column " << c;
        EXPECT_EQ(list.isColumnHidden(c), expected[c] == 0) << "column " << c;
    }

    // The shared column follows the list's width; the others keep theirs.
    list.resize(480, 165);
    // 480 minus 268 is 212.
    EXPECT_EQ(list.ColumnWidth(3), 212);
    EXPECT_EQ(list.ColumnWidth(0), 45);
}

}  // namespace
