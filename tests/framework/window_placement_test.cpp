// The rule that puts a window's frame on the screen's available area.
#include <gtest/gtest.h>

#include <QRect>

#include "framework/placement_machine.h"

namespace {

// Each row gives a frame, whether it may shrink, and where it must end up on the area below; the
// row name is printed with any failed check.
TEST(WindowFrame, MovedOntoTheAreaByTheLeastMoveAndShrunkToItWhenLarger)
{
    // The area spans x 0 to 1600 and y 20 to 1000; a frame at 1000,500 sized 800 by 600 ends at
    // 1800 and 1100, so it moves 200 left and 100 up to 800,400.
    const QRect area(0, 20, 1600, 980);
    const struct {
        const char* name;
        QRect frame;
        bool shrink;
        QRect expected;
    } rows[] = {
        {"inside stays", QRect(100, 100, 800, 600), true, QRect(100, 100, 800, 600)},
        {"past the right and bottom edges", QRect(1000, 500, 800, 600), true,
         QRect(800, 400, 800, 600)},
        {"above the area", QRect(10, 0, 800, 600), true, QRect(10, 20, 800, 600)},
        {"larger than the area", QRect(-5, 288, 2240, 1365), true, area},
        {"taller only", QRect(300, 288, 1122, 1011), true, QRect(300, 20, 1122, 980)},
        {"larger, not shrunk: top-left on the area", QRect(-5, 288, 2240, 1365), false,
         QRect(0, 20, 2240, 1365)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(fw::movedOnto(row.frame, area, row.shrink), row.expected) << row.name;
    // An empty QRect as the area leaves the frame where it was, even with shrinking on.
    EXPECT_EQ(fw::movedOnto(QRect(5, 5, 10, 10), QRect(), true), QRect(5, 5, 10, 10))
        << "no screen";
}

}  // namespace
