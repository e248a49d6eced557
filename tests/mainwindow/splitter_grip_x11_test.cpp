// The main window's bar under a real window manager, read from the X server's
// screen as the user sees it: its grip lines are dark grey while the window is
// active and light grey while another window is in front, from the first showing
// on, without the bar being touched.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <string>

#include "controls/smart_splitter.h"
#include "main_window_fixture.h"
#include "support/run_events.h"
#include "support/x11_windows.h"

namespace mainwindowtest {
namespace {

struct SplitterGripTest : MainWindowTest {
    static SmartSplitter& bar() { return *window().control<SmartSplitter>("SmartSplitter1"); }

    // The colour the X server shows at a pixel of the bar's first grip line.
    static QRgb gripOnScreen()
    {
        const QPoint at = bar().mapToGlobal(QPoint(bar().width() / 2 - 1, bar().height() / 2));
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1);
        return shot.toImage().pixel(0, 0);
    }

    // Lets events run until the screen shows the grip in `grey`; answers what it shows
    // last ("#8c8c8c"), to name in a failure.
    static std::string waitGripShows(const QColor& grey)
    {
        QRgb shown = 0;
        fw::RunEventsUntil([&] { return (shown = gripOnScreen()) == grey.rgb(); },
                           x11test::kDeadlineMs);
        return QColor(shown).name().toStdString();
    }

    // Shows `w` in front, active, and waits until the window manager has it so.
    static void toFront(QWidget& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(x11test::waitPlaced(&w, [&] { return w.isActiveWindow(); }));
    }
};

TEST_F(SplitterGripTest, TheGripsGreyFollowsTheWindowsActivation)
{
    toFront(window());
    ASSERT_TRUE(bar().isVisible());
    const QColor active = bar().colorDark, inactive = bar().colorDarkDisabled;
    ASSERT_NE(active, inactive);
    EXPECT_EQ(waitGripShows(active), active.name().toStdString()) << "at the first showing";

    // Another window of the program in front, away from the bar.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Other"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    other.setGeometry(screen.right() - 250, screen.bottom() - 200, 200, 150);
    toFront(other);
    ASSERT_FALSE(window().isActiveWindow());
    ASSERT_FALSE(x11test::frame(&other).intersects(QRect(window().mapToGlobal(QPoint()),
                                                         window().size())));
    EXPECT_EQ(waitGripShows(inactive), inactive.name().toStdString()) << "another in front";

    toFront(window());
    EXPECT_EQ(waitGripShows(active), active.name().toStdString()) << "back in front";
}

}  // namespace
}  // namespace mainwindowtest
