// The X server's own clicks that the X-server tests drive the program with: a
// double-click comes as one, the user's double-click interval back in force after
// it, and a click whose release never comes to the program fails at once, naming
// what never came, where a test would otherwise go on as if the program had been
// clicked.
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>

#include <string>

#include "support/run_events.h"
#include "support/x11_input.h"
#include "support/x11_windows.h"

namespace {

struct ClickCounter : QWidget {
    int presses = 0;
    int doubleClicks = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
};

struct X11InputTest : ::testing::Test {
    ClickCounter target;
    void SetUp() override
    {
        target.setGeometry(QRect(QPoint(100, 100), QSize(300, 200)));
        target.show();
        ASSERT_TRUE(x11test::waitPlaced(&target, [&] { return target.isActiveWindow(); }));
    }
    QPoint middle() const { return target.mapToGlobal(target.rect().center()); }
    // A point of the screen no window of the program covers.
    QPoint offTheProgram() const
    {
        return target.screen()->geometry().bottomRight() - QPoint(20, 20);
    }
};

// The user's interval the shortest there is: the second click always comes later
// than that after the first, as it does after any interval on a busy machine.
TEST_F(X11InputTest, ADoubleClickComesAsOneAndLeavesTheUsersInterval)
{
    QStyleHints* hints = QGuiApplication::styleHints();
    struct Usual {
        QStyleHints* hints;
        int interval;
        ~Usual() { hints->setMouseDoubleClickInterval(interval); }
    } usual{hints, hints->mouseDoubleClickInterval()};
    hints->setMouseDoubleClickInterval(1);
    ASSERT_TRUE(x11test::doubleClickAt(middle()));
    ASSERT_TRUE(fw::RunEventsUntil([&] { return target.doubleClicks == 1; },
                                   x11test::kDeadlineMs))
        << target.presses << " presses, " << target.doubleClicks << " double-clicks";
    EXPECT_EQ(hints->mouseDoubleClickInterval(), 1);
}

// A release that never comes fails the click, naming it. The wait is short: what it
// waits for never comes, on a quiet machine or a busy one.
TEST_F(X11InputTest, AClickWhoseReleaseNeverCameFailsNamingIt)
{
    constexpr int kShortMs = 1000;
    const QPoint at = offTheProgram();
    ASSERT_FALSE(target.frameGeometry().contains(at));
    const std::string where = std::to_string(at.x()) + "," + std::to_string(at.y());
    const struct {
        const char* what;
        ::testing::AssertionResult result;
        std::string named;
    } rows[] = {
        {"click", x11test::clickAt(at, kShortMs),
         "the release of the click at " + where + " never came"},
        {"double-click", x11test::doubleClickAt(at, kShortMs),
         "the release of the double-click's first click at " + where + " never came"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(row.result);
        EXPECT_NE(std::string(row.result.message()).find(row.named), std::string::npos)
            << row.result.message();
    }
    EXPECT_EQ(target.presses, 0);
}

}  // namespace
