// The rule that puts a window's frame on the screen's available area.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include "framework/window_placement.h"

namespace {

TEST(WindowFrame, MovedOntoTheAreaByTheLeastMoveAndShrunkToItWhenLarger)
{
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
    EXPECT_EQ(fw::movedOnto(QRect(5, 5, 10, 10), QRect(), true), QRect(5, 5, 10, 10))
        << "no screen";
}

TEST(WindowFrame, AStoredContentRectangleComesOntoTheScreenWithItsFrame)
{
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins none;
    const QMargins frame(3, 20, 3, 3);  // borders of 3 pixels and a title bar of 20
    const struct {
        const char* name;
        QRect stored;
        QMargins frame;
        QRect expected;
    } rows[] = {
        {"on screen", QRect(a.left() + 10, a.top() + 10, 200, 100), none,
         QRect(a.left() + 10, a.top() + 10, 200, 100)},
        {"one pixel over the right edge", QRect(a.right() - 198, a.top(), 200, 100), none,
         QRect(a.right() + 1 - 200, a.top(), 200, 100)},
        {"mostly off at the right", QRect(a.right() - 20, a.top(), 200, 100), none,
         QRect(a.right() + 1 - 200, a.top(), 200, 100)},
        {"above the screen", QRect(a.left() + 5, a.top() - 500, 200, 100), none,
         QRect(a.left() + 5, a.top(), 200, 100)},
        {"left of the screen", QRect(a.left() - 5000, a.top() + 7, 200, 100), none,
         QRect(a.left(), a.top() + 7, 200, 100)},
        {"title bar above the screen", QRect(a.left() + 10, a.top() + 5, 200, 100), frame,
         QRect(a.left() + 10, a.top() + 20, 200, 100)},
        {"frame far off", QRect(a.left() - 900, a.top() - 900, 200, 100), frame,
         QRect(a.left() + 3, a.top() + 20, 200, 100)},
        {"bottom border below the screen", QRect(a.left() + 40, a.bottom() - 100, 200, 100),
         frame, QRect(a.left() + 40, a.bottom() + 1 - 103, 200, 100)},
        // Without a window manager (offscreen) no window is shrunk to the screen.
        {"wider than the screen keeps its left edge on it",
         QRect(a.left() + 50, a.top() + 50, a.width() + 100, 100), frame,
         QRect(a.left() + 3, a.top() + 50, a.width() + 100, 100)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(fw::contentOnScreen(row.stored, row.frame), row.expected) << row.name;
}

}  // namespace
