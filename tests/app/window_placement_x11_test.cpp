// Under a real window manager every window opens with its whole frame, title bar
// included, on the screen's available area: at its first opening (placed below and
// right of the main window's title and menu bars), when it opens again where it
// was closed, and when it was left partly off the screen. The stored rectangle
// stays the content area.
#include <QDeadlineTimer>
#include <QScreen>
#include <QThread>
#include <QTemporaryDir>

#include <optional>
#include <vector>

#include "app_fixture.h"
#include "support/qt_print.h"
#include "support/run_events.h"
#include "support/x11_windows.h"
#include "x11_windows.h"
#include "framework/menus.h"
#include "framework/window_placement.h"
#include "guistate/stored_geometry.h"
#include "mainwindow/window_strandwright.h"
#include "reference/window_info_genetic_code.h"
#include "settings/global_preferences.h"

namespace {

struct WindowPlacementTest : apptest::LaunchedApp {
    QTemporaryDir prefsFolder;  // every test starts with no window placed yet

    void SetUp() override
    {
        qputenv("STRANDWRIGHT_PREFS_DIR", prefsFolder.path().toUtf8());
        LaunchedApp::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(x11test::waitPlaced(main));
    }

    static void expectFrameOnScreen(const fw::Window& w, const std::string& when)
    {
        const QRect area = w.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(x11test::frame(&w)))
            << when << ": frame " << x11test::frame(&w).x() << "," << x11test::frame(&w).y()
            << " " << x11test::frame(&w).width() << "x" << x11test::frame(&w).height()
            << " not inside " << area.width() << "x" << area.height();
    }

    // Opens the window of a menu item and waits until the window manager placed it
    // with its frame on the screen.
    static fw::Window* open(const char* item)
    {
        fw::runMenuCommand(item);
        fw::Window* w = fw::frontWindow();
        if (!w || w == Window_Strandwright::existing()) return nullptr;
        EXPECT_TRUE(x11test::waitPlaced(w, [w] {
            return w->screen()->availableGeometry().contains(x11test::frame(w));
        })) << item;
        return w;
    }
    static void closeAndForget(fw::Window* w)
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

TEST_F(WindowPlacementTest, EveryWindowOpensAndReopensWithItsFrameOnTheScreen)
{
    expectFrameOnScreen(*main, "main window");
    const QRect mainContent = main->bounds();
    for (const char* item : apptest::kWindowMenuItems) {
        fw::Window* w = open(item);
        ASSERT_NE(w, nullptr) << item;
        expectFrameOnScreen(*w, std::string(item) + " opened");
        const QRect content = w->bounds();
        const bool keepsPlace = GlobalPreferences::prefs->root().Exists(
            w->className().toStdString());
        // Opening for the first time, it leaves the main window's title and menu bar free.
        if (keepsPlace) {
            EXPECT_GE(x11test::frame(w).top(), mainContent.top()) << item;
        }
        closeAndForget(w);
        w = open(item);
        ASSERT_NE(w, nullptr) << item;
        expectFrameOnScreen(*w, std::string(item) + " reopened");
        if (keepsPlace) {
            EXPECT_EQ(w->bounds(), content) << item << ": the content area stays";
        }
        closeAndForget(w);
    }
}

// With nothing stored, the main window starts with its frame, as the window
// manager draws it, at the work area's top-left corner (not where a frame guessed
// before the window manager told its own would put it).
TEST_F(WindowPlacementTest, TheMainWindowWithNothingStoredStartsAtTheWorkAreasCorner)
{
    const QRect area = main->screen()->availableGeometry();
    EXPECT_TRUE(x11test::waitPlaced(main, [&] { return x11test::frame(main).topLeft() == area.topLeft(); }))
        << "frame at " << x11test::frame(main).x() << "," << x11test::frame(main).y()
        << ", the work area at " << area.x() << "," << area.y();
}

// A program too busy to look while the window manager answers its move of a window
// and then maximizes it: both answers wait in the queue. The window knows where the
// maximized one put it, also where that is the place it had before the move (the
// work area's corner, where most managers put a maximized window).
TEST_F(WindowPlacementTest, AWindowMaximizedBeforeItsMoveWasAnsweredKnowsWhereItStands)
{
    const QRect area = main->screen()->availableGeometry();
    ASSERT_TRUE(x11test::waitPlaced(main, [&] { return x11test::frame(main).topLeft() == area.topLeft(); }));
    const QSize normal = x11test::serverClient(main).size();
    main->setBounds(main->bounds().translated(0, 80));
    main->showMaximized();
    // No event runs until the X server holds the maximized size.
    QDeadlineTimer deadline(x11test::kDeadlineMs);
    while (x11test::serverClient(main).size() == normal && !deadline.hasExpired()) QThread::msleep(5);
    ASSERT_NE(x11test::serverClient(main).size(), normal);
    EXPECT_TRUE(x11test::waitPlaced(main));
}

TEST_F(WindowPlacementTest, WindowsOpenedOneAfterAnotherLeaveEachOthersTitleBarsFree)
{
    std::vector<fw::Window*> shown;
    for (const char* item : {"Info_GeneticCode", "Info_IUPAC_CodesForDNA", "Calculations_Mix"}) {
        fw::Window* w = open(item);
        ASSERT_NE(w, nullptr) << item;
        expectFrameOnScreen(*w, item);
        for (const fw::Window* earlier : shown)
            EXPECT_NE(x11test::frame(w).topLeft(), x11test::frame(earlier).topLeft()) << item;
        shown.push_back(w);
    }
}

TEST_F(WindowPlacementTest, AWindowLeftPartlyOffTheScreenComesBackByTheLeastMove)
{
    fw::Window* w = open("Info_GeneticCode");
    ASSERT_NE(w, nullptr);
    const QRect area = w->screen()->availableGeometry();
    const QRect content = w->bounds();
    const QMargins frame(content.left() - x11test::frame(w).left(),
                         content.top() - x11test::frame(w).top(),
                         x11test::frame(w).right() - content.right(),
                         x11test::frame(w).bottom() - content.bottom());
    // Right edge 60 pixels past the screen's, title bar 10 pixels above it.
    w->setBounds(QRect(QPoint(area.right() + 60 - content.width() - frame.right(),
                              area.top() - 10 + frame.top()),
                       content.size()));
    ASSERT_TRUE(x11test::waitPlaced(w, [&] { return w->bounds().size() == content.size(); }));
    closeAndForget(w);

    w = open("Info_GeneticCode");
    ASSERT_NE(w, nullptr);
    expectFrameOnScreen(*w, "reopened");
    EXPECT_EQ(x11test::frame(w).right(), area.right());
    EXPECT_EQ(x11test::frame(w).top(), area.top());
    EXPECT_EQ(w->bounds().size(), content.size());
}

// On a busy machine the window manager may have framed a window before any of its
// move, resize or exposure events came: a place the program gives the window then
// is where its frame goes (moved onto the screen), not the place it showed at.
TEST_F(WindowPlacementTest, APlaceGivenBeforeTheFramesEventsCameIsKept)
{
    auto& w = Window_Info_GeneticCode::instance();
    // Holds back the events that tell the window of its frame, as a slow event queue
    // would (the application's filter sees them before the window's own filters).
    struct HoldFrameEvents : QObject {
        QWidget* window = nullptr;
        bool eventFilter(QObject* to, QEvent* e) override
        {
            const QEvent::Type t = e->type();
            return (to == window || to == window->windowHandle()) &&
                   (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Expose);
        }
    } hold;
    hold.window = &w;
    qApp->installEventFilter(&hold);
    w.showWindow();
    const bool framed = fw::RunEventsUntil([&] { return fw::framed(&w); }, x11test::kDeadlineMs);
    qApp->removeEventFilter(&hold);
    ASSERT_TRUE(framed);

    const QRect area = w.screen()->availableGeometry();
    const QRect content = w.bounds();
    // Right edge 60 pixels past the screen's, top at the screen's.
    w.setBounds(QRect(QPoint(area.right() + 60 - content.width(), area.top() + 200),
                      content.size()));
    // (A manager that keeps every frame on the work area itself, metacity, may move
    // it there first, measuring with its invisible resize borders: the frame then
    // stops up to their width short of the edge, whole on the area, and stays.)
    constexpr int kInvisibleBorders = 32;
    EXPECT_TRUE(x11test::waitPlaced(&w, [&] {
        const QRect frame = x11test::frame(&w);
        return (frame.right() == area.right() ||
                (area.contains(frame) && frame.right() >= area.right() - kInvisibleBorders)) &&
               frame.top() > area.top() + 100;
    })) << "frame at " << x11test::frame(&w).x() << "," << x11test::frame(&w).y();
    expectFrameOnScreen(w, "placed");
    EXPECT_EQ(w.bounds().size(), content.size());
}

TEST_F(WindowPlacementTest, WindowsNeverShownOpenBesideTheMainWindowAfterARestart)
{
    const char* items[] = {"Oligo_NewOligo", "Adjust_OrderedByList", "AppPreferences",
                           "Adjust_CleanUp", "Menu_About"};
    const QRect mainContent = main->bounds();
    // Quit at once: windows built hidden for the settings were never on the screen.
    fw::runMenuCommand("File_Quit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    plistDict& stored = GlobalPreferences::prefs->root();
    for (const char* key : {"Window_Oligo", "Window_AdjustLists", "Window_Preferences"})
        EXPECT_FALSE(stored.Exists(key) && stored.child(key)->Exists("WindowPos"))
            << key << " has a stored place";
    startAgain();
    // The main window shows before the preferences are read, then goes to its stored
    // place: what the window manager reports first may be the place before.
    ASSERT_TRUE(x11test::waitPlaced(main, [&] { return main->bounds() == mainContent; }))
        << "the main window at " << main->bounds().x() << "," << main->bounds().y();
    const int step = main->geometry().top() - x11test::frame(main).top();
    // Below and right of the main window's title and menu bars, a step or so in (the
    // window manager may add its frame's width), not in the screen's corner.
    const auto beside = [&](const fw::Window* w) {
        const QPoint at = x11test::frame(w).topLeft();
        return at.x() > x11test::frame(main).left() && at.x() <= mainContent.left() + 2 * step &&
               at.y() >= mainContent.top() && at.y() <= mainContent.top() + 3 * step;
    };
    for (const char* item : items) {
        fw::Window* w = open(item);
        ASSERT_NE(w, nullptr) << item;
        expectFrameOnScreen(*w, item);
        EXPECT_TRUE(x11test::waitPlaced({main, w}, [&] { return beside(w); }))
            << item << " at " << x11test::frame(w).x() << "," << x11test::frame(w).y()
            << ", the main window's content at " << mainContent.x() << "," << mainContent.y();
        EXPECT_EQ(main->bounds(), mainContent) << item << ": the main window stays";
        closeAndForget(w);
    }
}

// A minimized window comes back (shown, raised) by every way the program brings
// it to the front: its menu command, Measure… among them.
TEST_F(WindowPlacementTest, AMinimizedWindowComesBackByItsMenuCommand)
{
    for (const char* item :
         {"Adjust_OrderedByList", "Calculations_Mix", "Calculations_MeasureOligoConcentration"}) {
        fw::Window* w = open(item);
        ASSERT_NE(w, nullptr) << item;
        // The window manager has made it the active window (an activation still on
        // its way would bring it back by itself).
        ASSERT_TRUE(fw::RunEventsUntil([w] { return w->isActiveWindow(); }, x11test::kDeadlineMs))
            << item;
        w->showMinimized();
        ASSERT_TRUE(fw::RunEventsUntil(
            [w] { return w->isMinimized() && !x11test::notPlaced(w).empty(); },
            x11test::kDeadlineMs))
            << item << " not minimized";
        fw::runMenuCommand(item);
        EXPECT_TRUE(x11test::waitPlaced(w, [w] { return !w->isMinimized(); }))
            << item << " stays minimized";
        closeAndForget(w);
    }
}

// Started with a stored place, the main window shows there at once: it does not
// show elsewhere first and jump.
TEST_F(WindowPlacementTest, TheMainWindowFirstShowsAtItsStoredPlace)
{
    const QRect area = main->screen()->availableGeometry();
    const QRect stored(area.topLeft() + QPoint(300, 120), main->bounds().size());
    main->setBounds(stored);
    ASSERT_TRUE(x11test::waitPlaced(main, [&] { return main->bounds() == stored; }));
    fw::runMenuCommand("File_Quit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    testsupport::destroyAllWindows();
    // Where the main window is as it first shows (the program's own Show event).
    struct FirstShow : QObject {
        std::optional<QRect> bounds;
        bool eventFilter(QObject* to, QEvent* e) override
        {
            if (auto* w = dynamic_cast<Window_Strandwright*>(to);
                w && e->type() == QEvent::Show && !e->spontaneous() && !bounds)
                bounds = w->bounds();
            return false;
        }
    } firstShow;
    qApp->installEventFilter(&firstShow);
    LaunchedApp::SetUp();
    // (The first show may wait for the window manager to tell the frame.)
    EXPECT_TRUE(apptest::waitFor([&] { return firstShow.bounds.has_value(); }));
    qApp->removeEventFilter(&firstShow);
    ASSERT_TRUE(firstShow.bounds.has_value());
    EXPECT_EQ(*firstShow.bounds, stored);
    EXPECT_TRUE(x11test::waitPlaced(main, [&] { return main->bounds() == stored; }));
}

}  // namespace
