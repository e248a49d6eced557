// Under a real window manager, with every text size at 14 (the largest the
// preferences offer), on the usual screen and on a small one (1366x768): every
// window the menus and buttons reach opens, and opens again, with its whole frame
// on the screen's available area, every push button inside it and no control cut
// by its edge (the oligo editor's order half shown whole); a window the
// user made larger keeps its size when the texts grow, and a window restored from
// a maximized one keeps its frame on the screen.
#include <QDeadlineTimer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "x11_windows.h"
#include "support/x11_manager.h"
#include "support/x11_windows.h"
#include "checks/window_progress.h"
#include "framework/frame_extents.h"
#include "framework/menus.h"
#include "framework/window_placement.h"
#include "guistate/window_entries.h"
#include "mainwindow/window_strandwright.h"
#include "plist/plist_document.h"
#include "preferences/window_sequences.h"
#include "settings/fonts.h"
#include "settings/global_preferences.h"

namespace {

namespace GP = GlobalPreferences;

struct WindowsAtEveryScreenSize : apptest::LaunchedApp {
    QTemporaryDir prefsFolder;  // every test starts with no window placed yet

    void SetUp() override
    {
        qputenv("STRANDWRIGHT_PREFS_DIR", prefsFolder.path().toUtf8());
        LaunchedApp::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(x11test::waitPlaced(main));
    }

    // Every kind at `size`, as the preferences' Ok leaves it: stored and applied.
    static void setTextSizes(int size)
    {
        for (int* stored : {&GP::FontSize_StaticTexts, &GP::FontSize_EditFields,
                            &GP::FontSize_Listboxes, &GP::FontSize_TabPanels,
                            &GP::FontSize_PushButtons, &GP::FontSize_CheckBoxes})
            *stored = size;
        for (const Global_Methods::FontKind& k : Global_Methods::kFontKinds)
            Global_Methods::SetAllTextFontSize(k.kind, std::to_string(size));
    }

    static std::string text(const QRect& r)
    {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    }

    // What keeps `w` from being reachable, "" when nothing does: the frame on the
    // available area, every push button of every tab page inside the window, and no
    // control cut by the window's edge.
    static std::string unreachable(fw::Window& w)
    {
        std::string problems;
        const auto problem = [&](const std::string& text) { problems += text + "; "; };
        const QRect area = w.screen()->availableGeometry();
        if (!area.contains(x11test::frame(&w)))
            problem("frame " + text(x11test::frame(&w)) + " not inside " + text(area));
        // A control is wholly inside the content area or wholly beyond it (a folded
        // half); one cut by the window's edge shows only part of itself.
        const QRect content(w.contentArea()->mapTo(&w, QPoint(0, 0)), w.contentArea()->size());
        const auto notCut = [&](QWidget* parent) {
            for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!c->isVisibleTo(&w) || c->objectName().startsWith("qt_")) continue;
                const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
                if (!content.contains(r) && content.intersects(r))
                    problem("control " + c->objectName().toStdString() + " at " + text(r) +
                            " cut by the content area's edge " + text(content));
            }
        };
        const auto buttonsInside = [&] {
            for (QPushButton* b : w.findChildren<QPushButton*>()) {
                if (!b->isVisibleTo(&w) || b->objectName().startsWith("qt_")) continue;
                const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
                if (!w.rect().contains(r))
                    problem("button " + b->objectName().toStdString() + " at " + text(r) +
                            " outside the window's " + std::to_string(w.width()) + "x" +
                            std::to_string(w.height()));
            }
            notCut(w.contentArea());
            for (QTabWidget* tabs : w.findChildren<QTabWidget*>())
                if (QWidget* page = tabs->currentWidget()) notCut(page);
        };
        buttonsInside();
        for (QTabWidget* tabs : w.findChildren<QTabWidget*>()) {
            const int front = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                buttonsInside();
            }
            tabs->setCurrentIndex(front);
        }
        return problems;
    }

    // Waits until the window manager has placed `w` and `w` is reachable: a window
    // resized a moment ago is laid out again only when the window manager's answer
    // comes, which on a busy machine may be after the X server and Qt first agree on
    // an earlier size.
    static void expectReachable(fw::Window& w, const std::string& when)
    {
        std::string problems;
        EXPECT_TRUE(x11test::waitPlaced(&w, [&] {
            problems = unreachable(w);
            return problems.empty();
        })) << when << ": " << problems;
    }

    // Opens each window as its menu item or button does, then lets the window
    // manager frame and place them all.
    static std::vector<fw::Window*> openAll()
    {
        std::vector<fw::Window*> opened;
        for (const char* item : apptest::kWindowMenuItems) {
            fw::runMenuCommand(item);
            fw::Window* w = fw::frontWindow();
            EXPECT_TRUE(w && w != Window_Strandwright::existing()) << item;
            if (w && w != Window_Strandwright::existing()) opened.push_back(w);
        }
        // The lists window's New button and the checks' progress window.
        Window_Sequences::instance().showWindow();
        opened.push_back(&Window_Sequences::instance());
        Window_Progress::instance().showWindow();
        opened.push_back(&Window_Progress::instance());
        EXPECT_TRUE(x11test::waitPlaced({opened.begin(), opened.end()}));
        return opened;
    }

    // With SW_X11_SHOTS naming a folder, each window is saved there as a picture
    // to look at.
    static void saveShot(fw::Window& w, const char* round)
    {
        const QByteArray folder = qgetenv("SW_X11_SHOTS");
        if (!folder.isEmpty())
            w.grab().save(QString::fromUtf8(folder) + "/" + w.className() + "-" + round + ".png");
    }

    // The window `menuItem` opens maximized, its texts grown, restored (see below).
    void restoreAfterItsTextsGrew(const char* menuItem, bool byManager);

    static void closeAll(const std::vector<fw::Window*>& windows)
    {
        for (fw::Window* w : windows) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

TEST_F(WindowsAtEveryScreenSize, EveryWindowAtSize14OpensAndReopensReachable)
{
    // The program started again with every size stored as 14.
    for (const char* key : {"FontSize_StaticTexts", "FontSize_EditFields", "FontSize_Listboxes",
                            "FontSize_TabPanels", "FontSize_PushButtons", "FontSize_CheckBoxes"})
        GP::prefs->root().SetInteger(key, 14);
    GP::prefs->Save();
    ASSERT_FALSE(GP::prefs->error) << GP::prefs->errorMessage;
    startAgain();
    ASSERT_TRUE(x11test::waitPlaced(main));
    ASSERT_EQ(GP::FontSize_StaticTexts, 14);
    expectReachable(*main, "main window");
    for (const char* round : {"opened", "reopened"}) {
        const std::vector<fw::Window*> windows = openAll();
        for (fw::Window* w : windows) {
            expectReachable(*w, w->className().toStdString() + " " + round);
            saveShot(*w, round);
        }
        closeAll(windows);
    }
}

TEST_F(WindowsAtEveryScreenSize, AWindowMadeLargerKeepsItsSizeWhenTheTextsGrow)
{
    // The main window made as large as the screen allows, not maximized.
    const QRect area = main->screen()->availableGeometry();
    const QRect content = main->bounds();
    const QSize around = x11test::frame(main).size() - content.size();
    main->setBounds(QRect(content.topLeft(), area.size() - around));
    ASSERT_TRUE(x11test::waitPlaced(main, [&] {
        return main->bounds().size() != content.size() && area.contains(x11test::frame(main));
    }));
    const QSize large = main->bounds().size();
    ASSERT_TRUE(area.contains(x11test::frame(main))) << text(x11test::frame(main));

    setTextSizes(14);
    ASSERT_TRUE(x11test::waitPlaced(main));
    EXPECT_EQ(main->bounds().size(), large);
    EXPECT_TRUE(area.contains(x11test::frame(main))) << text(x11test::frame(main));
    expectReachable(*main, "main window at 14");
}

TEST_F(WindowsAtEveryScreenSize, AWindowStoredMaximizedComesBackWithItsFrameOnTheScreen)
{
    ASSERT_TRUE(x11test::showMaximized(main, true));
    plist stored;
    guistate::SetWindow(stored.root(), "Window_Strandwright", *main);
    ASSERT_TRUE(x11test::showMaximized(main, false));

    guistate::GetWindow(stored.root(), "Window_Strandwright", *main);
    const QRect area = main->screen()->availableGeometry();
    EXPECT_TRUE(x11test::waitPlaced(main, [&] { return area.contains(x11test::frame(main)); }));
    EXPECT_TRUE(area.contains(x11test::frame(main)))
        << text(x11test::frame(main)) << " not inside " << text(area);
}

// Quit while maximized, the main window comes back as large as the screen takes
// with the frame the window manager draws (measured first with a guessed one).
TEST_F(WindowsAtEveryScreenSize, TheMainWindowStoredMaximizedComesBackAsLargeAtTheNextStart)
{
    ASSERT_TRUE(x11test::showMaximized(main, true));
    guistate::SetWindow(GP::prefs->root(), "Window_Strandwright", *main);
    GP::prefs->Save();
    ASSERT_FALSE(GP::prefs->error) << GP::prefs->errorMessage;
    startAgain();
    const QRect area = main->screen()->availableGeometry();
    EXPECT_TRUE(x11test::waitPlaced(main, [&] { return x11test::frame(main) == area; }));
    EXPECT_EQ(text(x11test::frame(main)), text(area));
}

// Stored partly off the screen (below it on the small screen, right of it on
// both), the main window comes back at the next start on the screen once, at the
// place it keeps: measured with the frame the window manager draws before it
// maps, not moved or resized once that frame is known. A manager that never tells
// the frame keeps it hidden no longer than a moment.
TEST_F(WindowsAtEveryScreenSize, TheMainWindowRestoredPartlyBelowTheScreenShowsOnceWhereItStays)
{
    struct StoredPlace : fw::GeometryHolder {
        fw::WindowGeometry windowGeometry() const override { return {"Strandwright", 600, 158, 1032, 710}; }
        void setWindowGeometry(const fw::WindowGeometry&) override {}
        void setStoredTitle(const std::string&) override {}
    } stored;
    guistate::SetWindow(GP::prefs->root(), "Window_Strandwright", stored);
    GP::prefs->Save();
    ASSERT_FALSE(GP::prefs->error) << GP::prefs->errorMessage;

    for (const bool unheard : {false, true}) {
        SCOPED_TRACE(unheard ? "the manager's answer unheard" : "the manager's answer heard");
        fw::setFrameAnswersUnheard(unheard);
        // Every place and size the X server shows the new main window at, looked up
        // as Qt hears of a change and while the test waits.
        std::vector<QRect> seen;
        const auto look = [&seen] {
            Window_Strandwright* w = Window_Strandwright::existing();
            const QRect shown = w ? x11test::shownClient(w) : QRect();
            if (!shown.isNull() && (seen.empty() || seen.back() != shown)) seen.push_back(shown);
        };
        struct Changes : QObject {
            std::function<void()> look;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                const auto type = e->type();
                if (o == Window_Strandwright::existing() &&
                    (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize ||
                     type == QEvent::Expose))
                    look();
                return false;
            }
        } changes;
        changes.look = look;
        qApp->installEventFilter(&changes);
        startAgain();
        fw::setFrameAnswersUnheard(false);
        // Where it stays: wholly on the work area, as wide as stored and as high
        // unless its frame reaches the area's bottom; measured with the manager's
        // frame, that frame at the area's right edge (measured with a guessed one,
        // where no answer came, anywhere on the area).
        const QRect area = main->screen()->availableGeometry();
        EXPECT_TRUE(x11test::waitPlaced(main, [&] {
            look();
            const QRect frame = x11test::frame(main);
            const QRect bounds = main->bounds();
            return area.contains(frame) && (unheard || frame.right() == area.right()) &&
                   bounds.width() == 1032 &&
                   (bounds.height() == 710 || frame.bottom() == area.bottom());
        })) << text(x11test::frame(main)) << " " << text(main->bounds());
        qApp->removeEventFilter(&changes);
        look();
        std::string places;
        for (const QRect& r : seen) places += text(r) + "; ";
        if (!unheard) EXPECT_EQ(seen.size(), 1u) << places;
        else EXPECT_FALSE(seen.empty());
    }
}

TEST_F(WindowsAtEveryScreenSize, AWindowRestoredAfterItsTextsGrewWhileMaximizedFitsTheScreen)
{
    const QRect area = main->screen()->availableGeometry();
    // Its normal place well down the screen: grown, it would reach past the bottom.
    const int top = area.top() + 80;
    main->setBounds(main->bounds().translated(0, top - x11test::frame(main).top()));
    // (A manager that keeps every frame on the work area, metacity, stops it at the
    // bottom.)
    ASSERT_TRUE(x11test::waitPlaced(main, [&] {
        return x11test::frame(main).top() == top || x11test::frame(main).bottom() == area.bottom();
    }));
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(x11test::showMaximized(main, true));
        if (round == 1) setTextSizes(14);
        ASSERT_TRUE(x11test::waitPlaced(main));
        ASSERT_TRUE(x11test::showMaximized(main, false));
        // Restored, the window goes back onto the screen once the window manager has
        // framed it anew.
        EXPECT_TRUE(x11test::waitPlaced(main, [&] { return area.contains(x11test::frame(main)); }));
        expectReachable(*main, "restored, round " + std::to_string(round));
        EXPECT_LE(x11test::frame(main).height(), area.height()) << "round " << round;
    }
}

// Maximized and restored by the window manager (its title bar), the program told
// only afterwards: the texts grown meanwhile, the window comes back where it was,
// whole on the work area, its size limits measured with the frame drawn round it
// when not maximized (a maximized one is thinner). It is judged once it has come
// to rest: the manager and the program agree on it, it has the normal frame's
// borders and its layout's size and limits for the texts in force.
TEST_F(WindowsAtEveryScreenSize, AWindowRestoredByTheManagerAfterItsTextsGrewComesBackWhereItWas)
{
    const QRect area = main->screen()->availableGeometry();
    // At its first place (the work area's corner) once the manager has put it there.
    ASSERT_TRUE(x11test::waitPlaced(main, [&] { return x11test::frame(main).topLeft() == area.topLeft(); }));
    const QRect before = x11test::frame(main);
    const QRect client = main->geometry();
    const QMargins normal(client.left() - before.left(), client.top() - before.top(),
                          before.right() - client.right(), before.bottom() - client.bottom());
    ASSERT_TRUE(x11test::maximizeByManager(main, true));
    setTextSizes(14);
    ASSERT_TRUE(x11test::waitPlaced(main));
    // The layout's least size for the texts in force, held while maximized.
    const QSize least = main->placement()->limits().minimum;
    ASSERT_TRUE(x11test::maximizeByManager(main, false));
    EXPECT_TRUE(x11test::waitPlaced(main, [&] {
        return !main->isMaximized() && main->minimumSize() == least && main->size() == least &&
               x11test::frame(main) == main->geometry().marginsAdded(normal);
    })) << text(x11test::frame(main)) << " at " << main->width() << "x" << main->height()
        << ", least " << main->minimumWidth() << "x" << main->minimumHeight() << " (the layout's "
        << least.width() << "x" << least.height() << ")";
    EXPECT_TRUE(area.contains(x11test::frame(main)))
        << text(x11test::frame(main)) << " not inside " << text(area);
    EXPECT_EQ(x11test::frame(main).topLeft(), before.topLeft()) << text(x11test::frame(main));
    const QSize leastFrame = least.grownBy(normal);
    EXPECT_TRUE(leastFrame.width() <= area.width() && leastFrame.height() <= area.height())
        << "the least frame " << leastFrame.width() << "x" << leastFrame.height() << " on "
        << text(area);
    expectReachable(*main, "restored");
}

// A window with a largest size (the lists window) or of a fixed size (the oligo
// editor) maximized, by the program or from its title bar, its texts grown,
// restored the same way: back where it was (by the least move that keeps it whole
// on the work area), at its layout's size for the texts now in force, every button
// inside it, whatever the manager made of the maximize (icewm moves the lists
// window to the corner at its largest size and the oligo editor not at all, and
// tells the restore's moves before the state; openbox refuses to maximize the
// oligo editor).
void WindowsAtEveryScreenSize::restoreAfterItsTextsGrew(const char* menuItem, bool byManager)
{
    fw::runMenuCommand(menuItem);
    fw::Window* w = fw::frontWindow();
    ASSERT_TRUE(w && w != main);
    ASSERT_TRUE(x11test::waitPlaced(w));
    // A window the manager will not maximize keeps its place and size: only one of
    // a fixed size shows it at once (showMaximized waits for the window to change).
    const bool fixed = w->minimumSize() == w->maximumSize();
    if (!x11test::offersMaximize(w) && (byManager || !fixed))
        GTEST_SKIP() << x11test::managerName() << " offers no maximize of " << menuItem;
    if (x11test::managerName() == "Xfwm4" && !fixed)
        GTEST_SKIP() << "xfwm4 maximizes no window with a largest size";
    const QRect area = w->screen()->availableGeometry();
    const QRect before = x11test::frame(w);
    const QSize leastBefore = w->minimumSize();
    const auto maximize = [&](bool maximized) {
        if (!fixed)
            return byManager ? x11test::maximizeByManager(w, maximized)
                             : x11test::showMaximized(w, maximized);
        // A window of a fixed size may change nothing but its state, or not even
        // that (openbox refuses it), and icewm moves it without telling the program:
        // the program's state, and the manager's where it offers the maximize.
        if (byManager) x11test::requestMaximize(w, maximized);
        else if (maximized) w->showMaximized();
        else w->showNormal();
        const bool offered = x11test::offersMaximize(w);
        return ::testing::AssertionResult(fw::RunEventsUntil(
                   [&] {
                       return w->isMaximized() == maximized &&
                              (!offered || x11test::heldMaximized(w) == maximized);
                   },
                   x11test::kDeadlineMs))
               << (maximized ? "not maximized" : "not restored");
    };
    ASSERT_TRUE(maximize(true));
    setTextSizes(14);
    // The layout's least size for the texts in force, held while maximized.
    const QSize least = w->placement()->limits().minimum;
    ASSERT_GT(least.width(), leastBefore.width());
    ASSERT_TRUE(maximize(false));
    const auto back = [&] {
        const QRect frame = x11test::frame(w);
        const QPoint at(std::clamp(before.left(), area.left(), area.right() + 1 - frame.width()),
                        std::clamp(before.top(), area.top(), area.bottom() + 1 - frame.height()));
        return area.contains(frame) && frame.topLeft() == at && w->size() == least &&
               w->minimumSize() == least;
    };
    EXPECT_TRUE(x11test::waitPlaced(w, back))
        << text(x11test::frame(w)) << " at " << w->width() << "x" << w->height()
        << ", least " << w->minimumWidth() << "x" << w->minimumHeight() << " (the layout's "
        << least.width() << "x" << least.height() << "), before " << text(before) << ", on "
        << text(area);
    expectReachable(*w, std::string(menuItem) + " restored");
}

TEST_F(WindowsAtEveryScreenSize, TheListsWindowRestoredByTheManagerAfterItsTextsGrewComesBackWhereItWas)
{
    restoreAfterItsTextsGrew("Adjust_OrderedByList", true);
}

TEST_F(WindowsAtEveryScreenSize, TheListsWindowRestoredByTheProgramAfterItsTextsGrewComesBackWhereItWas)
{
    restoreAfterItsTextsGrew("Adjust_OrderedByList", false);
}

TEST_F(WindowsAtEveryScreenSize, TheOligoEditorRestoredByTheManagerAfterItsTextsGrewComesBackWhole)
{
    restoreAfterItsTextsGrew("Oligo_NewOligo", true);
}

TEST_F(WindowsAtEveryScreenSize, TheOligoEditorRestoredByTheProgramAfterItsTextsGrewComesBackWhole)
{
    restoreAfterItsTextsGrew("Oligo_NewOligo", false);
}

// A window built while the main window is maximized is measured with the frame
// the window manager draws round a window that is not (a maximized one is
// thinner): Preferences at size 14 fits the screen at every reopening.
TEST_F(WindowsAtEveryScreenSize, PreferencesReopenedWhileTheMainWindowIsMaximizedFitTheScreen)
{
    setTextSizes(14);
    ASSERT_TRUE(x11test::waitPlaced(main));
    ASSERT_TRUE(x11test::showMaximized(main, true));
    for (int round = 1; round <= 3; ++round) {
        fw::runMenuCommand("AppPreferences");
        fw::Window* w = fw::frontWindow();
        ASSERT_TRUE(w && w != Window_Strandwright::existing()) << "round " << round;
        expectReachable(*w, "Preferences, round " + std::to_string(round));
        closeAll({w});
    }
}

// A program too busy to look while the window manager restores its window: every
// step of the restore waits in the queue, told with the frame as Qt learns it then.
TEST_F(WindowsAtEveryScreenSize, AWindowRestoredWhileTheProgramWasBusyFitsTheScreen)
{
    const QRect area = main->screen()->availableGeometry();
    const int top = area.top() + 80;
    main->setBounds(main->bounds().translated(0, top - x11test::frame(main).top()));
    // (A manager that keeps every frame on the work area, metacity, stops it at the
    // bottom.)
    ASSERT_TRUE(x11test::waitPlaced(main, [&] {
        return x11test::frame(main).top() == top || x11test::frame(main).bottom() == area.bottom();
    }));
    ASSERT_TRUE(x11test::showMaximized(main, true));
    setTextSizes(14);
    ASSERT_TRUE(x11test::waitPlaced(main));
    const QSize filled = main->size();
    main->showNormal();
    // No event runs until the X server holds the restored size.
    QDeadlineTimer deadline(x11test::kDeadlineMs);
    while (x11test::serverClient(main).size() == filled && !deadline.hasExpired())
        QThread::msleep(5);
    ASSERT_NE(x11test::serverClient(main).size(), filled);
    EXPECT_TRUE(x11test::waitPlaced(main, [&] { return area.contains(x11test::frame(main)); }))
        << text(x11test::frame(main)) << " not inside " << text(area);
    expectReachable(*main, "restored");
}

// The texts made smaller and larger again while the window is maximized: the
// window manager may then give back the maximized size as the restored one
// (icewm), which goes onto the work area too.
TEST_F(WindowsAtEveryScreenSize, AWindowRestoredAfterItsTextsShrankAndGrewWhileMaximizedFitsTheScreen)
{
    const QRect area = main->screen()->availableGeometry();
    setTextSizes(14);
    ASSERT_TRUE(x11test::waitPlaced(main));
    ASSERT_TRUE(x11test::showMaximized(main, true));
    setTextSizes(10);
    setTextSizes(14);
    ASSERT_TRUE(x11test::waitPlaced(main));
    ASSERT_TRUE(x11test::showMaximized(main, false));
    EXPECT_TRUE(x11test::waitPlaced(main, [&] { return area.contains(x11test::frame(main)); }))
        << text(x11test::frame(main)) << " not inside " << text(area);
    expectReachable(*main, "restored");
}

}  // namespace
