/*
 * Drives the window framework through one test window, Window_Test, with three controls placed in
 * a 400 by 300 design, and a menu bar that MenuFixture builds fresh for every test. Window_Test is
 * a single instance: instance() makes it, existing() returns it or null, and TearDown closes
 * whatever a test left so the next test starts with a new one. Window_Test's events vector records
 * Open, Close and handler calls, and the tests compare it to check order. Menu commands are looked
 * for on the focused control, then the window, then the application, and the menu's enabled states
 * come from the same search.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "framework/ask_in_front.h"
#include "framework/core/dialogs.h"
#include "framework/fonts.h"
#include "framework/menus.h"
#include "framework/qt_dialogs.h"
#include "framework/window.h"

namespace {

// events collects what happened to the window, in order. cancelClose is what Event_CancelClose
// answers, so a test can make a close be refused.
class Window_Test : public fw::WindowClass<Window_Test> {
public:
    QString className() const override { return QStringLiteral("Window_Test"); }
    std::vector<std::string> events;
    bool cancelClose = false;

protected:
    // The design size is what control rectangles and the text-size scaling are measured against:
    // at scale 1 the content area is 400 by 300.
    void Layout() override { setDesignSize({400, 300}); }
    // The locks decide how each control follows a resize: EF_Name, locked left, top and right,
    // stretches with the width; ST_Help, locked left and bottom, moves down with the height;
    // ST_Corner, locked right and bottom, moves both ways. ST_Corner gets no Open handler, so it
    // never appears in events.
    void CreateControls() override
    {
        auto* field = addControl(new QLineEdit, "EF_Name", {10, 10, 380, 22},
                                 fw::LockLeft | fw::LockTop | fw::LockRight,
                                 fw::ControlKind::EditField);
        auto* status = addControl(new QLabel("idle"), "ST_Help", {10, 270, 200, 20},
                                  fw::LockLeft | fw::LockBottom, fw::ControlKind::StaticText);
        addControl(new QLabel("corner"), "ST_Corner", {300, 270, 90, 20},
                   fw::LockRight | fw::LockBottom, fw::ControlKind::StaticText);
        // Records whether existing() already returns this window while a control opens; the first
        // test expects 1, so the instance is registered before its controls open.
        onOpen(field, [this] { events.push_back("EF_Name.Open, instance registered=" +
                                                std::to_string(existing() == this)); });
        onOpen(status, [this] { events.push_back("ST_Help.Open"); });
        // Entering and leaving the field switch the status label's text; the help-line test sends
        // Enter and Leave events to see it.
        fw::onMouseEnter(field, [status] { status->setText("Type a name"); });
        fw::onMouseExit(field, [status] { status->setText("idle"); });
    }
    void AddMenuHandlers() override
    {
        // The window-level handler for Test_Window; the commands test expects it to run, not the
        // application's handler of the same name.
        addMenuHandler("Test_Window", [this] {
            events.push_back("window handler");
            return true;
        });
    }
    void Event_Open() override { events.push_back("Window.Open"); }
    // The argument is not used; the answer is cancelClose alone.
    bool Event_CancelClose(bool) override { return cancelClose; }
    void Event_Close() override { events.push_back("Window.Close"); }
};

// Installs a fresh menu bar as the framework's one before each test and unsets it after. Items are
// given as menu, identifier, caption and an optional shortcut; "Cmd+K" later reads back as Ctrl+K.
struct MenuFixture : ::testing::Test {
    fw::MenuBar bar;
    void SetUp() override
    {
        fw::setMenuBar(&bar);
        bar.addMenu("TestMenu", "&Test");
        bar.addItem("TestMenu", "Test_Control", "Control level", "Cmd+K");
        bar.addItem("TestMenu", "Test_Window", "Window level");
        bar.addItem("TestMenu", "Sep", "-");
        bar.addItem("TestMenu", "Test_App", "App level", "Cmd+Shift+J");
        // The false here is what the commands test calls AutoEnable off: the item stays disabled
        // unless enabling code turns it on. Test_None never gets a handler, so it stays disabled
        // too.
        bar.addItem("TestMenu", "Test_Manual", "Manual", "", false);
        bar.addItem("TestMenu", "Test_None", "Nobody");
    }
    void TearDown() override
    {
        // cancelClose is cleared first so a test that set it cannot keep the window alive into the
        // next test. processEvents then handles what the close posted before the menu bar is
        // unset.
        if (auto* w = Window_Test::existing()) {
            w->cancelClose = false;
            w->close();
        }
        QApplication::processEvents();
        fw::setMenuBar(nullptr);
    }
};

// Expected order: the controls' Open handlers in creation order, then the window's Open. Lookup
// ignores case; a missing name throws NilObjectException, and asking for the wrong widget type
// throws IllegalCastException.
TEST_F(MenuFixture, ControlsOpenInCreationOrderThenTheWindow)
{
    Window_Test& w = Window_Test::instance();
    EXPECT_EQ(&w, &Window_Test::instance());
    EXPECT_EQ(w.events, (std::vector<std::string>{"EF_Name.Open, instance registered=1",
                                                  "ST_Help.Open", "Window.Open"}));
    EXPECT_EQ(w.control("ef_name")->objectName(), "EF_Name");  // names ignore case
    EXPECT_THROW(w.control("EF_Missing"), fw::NilObjectException);
    EXPECT_THROW(w.control<QLabel>("EF_Name"), fw::IllegalCastException);
    EXPECT_EQ(fw::controlKind(w.control("ST_Help")), fw::ControlKind::StaticText);
    EXPECT_TRUE(fw::isOfKindName(w.control("EF_Name"), "EditField"));
}

TEST_F(MenuFixture, LocksFollowAResizeAndASqueezedControlHides)
{
    Window_Test& w = Window_Test::instance();
    w.showWindow();
    // extra is the window's size beyond its content area (frame and any menu bar), so the resize
    // below makes the content area exactly 500 by 400.
    const QSize extra = w.size() - w.contentArea()->size();
    w.resize(QSize(500, 400) + extra);
    QApplication::processEvents();
    // The content grew by 100 each way from 400 by 300: EF_Name's width 380 becomes 480, ST_Help's
    // top 270 becomes 370, and ST_Corner moves from 300,270 to 400,370.
    EXPECT_EQ(w.controlRect(w.control("EF_Name")), QRect(10, 10, 480, 22));  // stretched
    EXPECT_EQ(w.controlRect(w.control("ST_Help")), QRect(10, 370, 200, 20));  // moved down
    EXPECT_EQ(w.controlRect(w.control("ST_Corner")), QRect(400, 370, 90, 20));
    EXPECT_EQ(w.control("ST_Corner")->geometry(), QRect(400, 370, 90, 20));

    QWidget* corner = w.control("ST_Corner");
    // A width of zero or less hides the control, but the rectangle is stored as given, negative
    // width included; a positive width shows it again.
    w.setControlRect(corner, QRect(400, 370, 0, 20));
    EXPECT_FALSE(corner->isVisible());
    EXPECT_EQ(w.controlRect(corner).width(), 0);  // kept as given
    w.setControlRect(corner, QRect(400, 370, -5, 20));
    EXPECT_EQ(w.controlRect(corner).width(), -5);
    w.setControlRect(corner, QRect(400, 370, 50, 20));
    EXPECT_TRUE(corner->isVisible());
}

TEST_F(MenuFixture, TheLayoutGrowsWithItsLargestTextAndBackExactly)
{
    Window_Test& w = Window_Test::instance();
    w.showWindow();
    QApplication::processEvents();
    // All three texts at 10 against a drawn size of 10 give a scale of 1, so the first layout is
    // the design itself.
    for (const char* name : {"EF_Name", "ST_Help", "ST_Corner"}) fw::setTextSize(w.control(name), 10);
    const auto drawnFor10 = [](const QWidget*) { return 10; };
    const auto layout = [&w] {
        std::vector<QRect> rects = {QRect(QPoint(), w.contentArea()->size())};
        for (const char* name : {"EF_Name", "ST_Help", "ST_Corner"})
            rects.push_back(w.control(name)->geometry());
        return rects;
    };
    w.fitLayoutToTextSizes(drawnFor10);
    const std::vector<QRect> drawn = layout();
    EXPECT_EQ(drawn[0], QRect(0, 0, 400, 300));

    // One text at 14: boxes, gaps and the window grow by 1.4, locks still hold.
    fw::setTextSize(w.control("ST_Help"), 14);
    w.fitLayoutToTextSizes(drawnFor10);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(w.layoutScale(), 1.4);
    EXPECT_EQ(layout(), (std::vector<QRect>{QRect(0, 0, 560, 420), QRect(14, 14, 532, 31),
                                            QRect(14, 378, 280, 28), QRect(420, 378, 126, 28)}));
    const QSize extra = w.size() - w.contentArea()->size();
    // Widening by 40 moves the right-locked ST_Corner from 420 to 460, while its size stays
    // scaled.
    w.resize(QSize(600, 420) + extra);
    QApplication::processEvents();
    EXPECT_EQ(w.control("ST_Corner")->geometry(), QRect(460, 378, 126, 28));
    // A rectangle set while scaled (a splitter's) is the one answered.
    w.setControlRect(w.control("ST_Corner"), QRect(451, 377, 33, 21));
    EXPECT_EQ(w.controlRect(w.control("ST_Corner")), QRect(451, 377, 33, 21));
    w.setControlRect(w.control("ST_Corner"), QRect(460, 378, 126, 28));
    w.resize(QSize(560, 420) + extra);
    QApplication::processEvents();

    // Back to the drawn size: the layout as drawn, pixel for pixel.
    fw::setTextSize(w.control("ST_Help"), 10);
    w.fitLayoutToTextSizes(drawnFor10);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(w.layoutScale(), 1.0);
    EXPECT_EQ(layout(), drawn);
}

// A window the user made larger than its layout keeps that size while the grown
// layout still fits it; a length at the layout's size grows and shrinks with it.
TEST_F(MenuFixture, AWindowMadeLargerKeepsItsSizeWhenTheTextsGrowAndShrink)
{
    Window_Test& w = Window_Test::instance();
    w.showWindow();
    QApplication::processEvents();
    for (const char* name : {"EF_Name", "ST_Help", "ST_Corner"}) fw::setTextSize(w.control(name), 10);
    const auto drawnFor10 = [](const QWidget*) { return 10; };
    // The minimum size is the design size, and the content is made 700 wide (wider than the
    // layout) but exactly as high.
    const QSize extra = w.size() - w.contentArea()->size();
    w.setMinimumSize(QSize(400, 300) + extra);
    w.resize(QSize(700, 300) + extra);  // wider than drawn, as high
    QApplication::processEvents();
    const auto sizeAt = [&](int text) {
        fw::setTextSize(w.control("ST_Help"), text);
        w.fitLayoutToTextSizes(drawnFor10);
        QApplication::processEvents();
        return w.contentArea()->size();
    };
    // At 14 the layout needs 560 by 420: the width of 700 still fits and is kept, the height that
    // matched the layout grows with it, and the minimum follows the layout. At 20 the layout needs
    // 800 by 600, more than 700, so the width grows too. Back at 10 both lengths were at the
    // layout's size, so both shrink to 400 by 300.
    EXPECT_EQ(sizeAt(14), QSize(700, 420));
    EXPECT_EQ(w.minimumSize(), QSize(560, 420) + extra);
    EXPECT_EQ(sizeAt(20), QSize(800, 600));  // the layout now needs more
    EXPECT_EQ(sizeAt(10), QSize(400, 300));
    EXPECT_EQ(w.minimumSize(), QSize(400, 300) + extra);
}

TEST_F(MenuFixture, ControlsOnATabPageUseWindowCoordinates)
{
    Window_Test& w = Window_Test::instance();
    auto* tabs = w.addControl(new QTabWidget, "TabPanel_T", {50, 50, 300, 200},
                              fw::LockLeft | fw::LockTop, fw::ControlKind::TabPanel);
    auto* page = new QWidget;
    tabs->addTab(page, "One");
    w.showWindow();
    QApplication::processEvents();
    // The label is added after the window is shown, with a tab page as its parent, yet its
    // rectangle is given and checked in content-area coordinates.
    auto* label = w.addControl(new QLabel("on page"), "ST_OnPage", {100, 120, 80, 20},
                               fw::LockLeft | fw::LockTop, fw::ControlKind::StaticText, page);
    QApplication::processEvents();
    EXPECT_EQ(QRect(label->mapTo(w.contentArea(), QPoint(0, 0)), label->size()),
              QRect(100, 120, 80, 20));
}

TEST_F(MenuFixture, CommandsGoToFocusedControlThenWindowThenApplication)
{
    std::vector<std::string> ran;
    Window_Test& w = Window_Test::instance();
    w.showWindow();
    QWidget* field = w.control("EF_Name");
    // Test_Window gets an application handler too; the window's handler is found first, so "app
    // should not run" must never be recorded.
    fw::addControlMenuHandler(field, "Test_Control", [&] {
        ran.push_back("control");
        return true;
    });
    fw::addApplicationMenuHandler("Test_App", [&] {
        ran.push_back("app");
        return true;
    });
    fw::addApplicationMenuHandler("Test_Window", [&] {
        ran.push_back("app should not run");
        return true;
    });
    // The control handler is reached only while its control has the focus.
    field->setFocus();
    QApplication::processEvents();

    EXPECT_TRUE(fw::runMenuCommand("Test_Control"));
    EXPECT_TRUE(fw::runMenuCommand("Test_Window"));
    EXPECT_TRUE(fw::runMenuCommand("Test_App"));
    // A command with no handler anywhere returns false and runs nothing.
    EXPECT_FALSE(fw::runMenuCommand("Test_None"));
    EXPECT_EQ(ran, (std::vector<std::string>{"control", "app"}));
    EXPECT_EQ(w.events.back(), "window handler");

    // update recomputes the enabled states from the same search that runs commands.
    bar.update();
    EXPECT_TRUE(fw::menuItem("Test_Control")->isEnabled());
    EXPECT_TRUE(fw::menuItem("Test_App")->isEnabled());
    EXPECT_FALSE(fw::menuItem("Test_None")->isEnabled());  // no handler in reach
    EXPECT_FALSE(fw::menuItem("Test_Manual")->isEnabled());  // AutoEnable off

    // Without the focus on the field, its command is out of reach.
    w.control("ST_Help")->setFocusPolicy(Qt::StrongFocus);
    w.control("ST_Help")->setFocus();
    bar.update();
    EXPECT_FALSE(fw::menuItem("Test_Control")->isEnabled());
}

TEST_F(MenuFixture, AShortcutRunsTheEnablingFirst)
{
    int ran = 0;
    bool enable = false;
    Window_Test& w = Window_Test::instance();
    bar.installOn(&w);
    w.showWindow();
    w.activateWindow();
    QApplication::processEvents();
    fw::addApplicationMenuHandler("Test_Manual", [&] {
        ++ran;
        return true;
    });
    // The enabling code reads enable by reference, so changing it between key presses decides the
    // next pass. It is application-wide, so it is removed at the end.
    fw::setApplicationEnableMenuItems([&] { fw::menuItem("Test_Manual")->setEnabled(enable); });
    fw::menuItem("Test_Manual")->setShortcut(QKeySequence("Ctrl+M"));

    // Enabled by hand beforehand, yet the first Ctrl+M runs nothing: the enabling pass runs before
    // the shortcut and disables the item.
    fw::menuItem("Test_Manual")->setEnabled(true);  // stale state from an earlier pass
    QTest::keyClick(w.control("EF_Name"), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(ran, 0);
    enable = true;
    QTest::keyClick(w.control("EF_Name"), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(ran, 1);
    fw::setApplicationEnableMenuItems(nullptr);
}

TEST_F(MenuFixture, EveryWindowMenuBarShowsTheSameActions)
{
    Window_Test& w = Window_Test::instance();
    bar.installOn(&w);
    auto* menu = w.menuBar()->findChild<QMenu*>("TestMenu");
    ASSERT_NE(menu, nullptr);
    // Six actions: five items and the separator made by the "-" caption.
    EXPECT_EQ(menu->actions().size(), 6);
    EXPECT_EQ(menu->actions().first(), fw::menuItem("Test_Control"));
    EXPECT_EQ(fw::menuItem("Test_Control")->shortcut(), QKeySequence("Ctrl+K"));
    EXPECT_TRUE(fw::menuItem("Sep")->isSeparator());
    auto* seq = new QAction("pBR322", &bar);
    // setItems replaces the menu's contents, and the menu is looked up again by name before it is
    // checked.
    bar.setItems("TestMenu", {seq});
    menu = w.menuBar()->findChild<QMenu*>("TestMenu");
    EXPECT_EQ(menu->actions(), QList<QAction*>{seq});
}

TEST_F(MenuFixture, CheckableItemIsSetByItsHandlerOnly)
{
    QAction* item = fw::menuItem("Test_App");
    item->setCheckable(true);
    // Only the handler flips the check mark, so two triggers must leave it checked and then
    // unchecked; a trigger that also toggled it would cancel the handler out.
    fw::addApplicationMenuHandler("Test_App", [item] {
        item->setChecked(!item->isChecked());
        return true;
    });
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
}

TEST_F(MenuFixture, HelpLineFollowsTheMouseAndTagsSwitch)
{
    Window_Test& w = Window_Test::instance();
    w.showWindow();
    auto* help = w.control<QLabel>("ST_Help");
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(w.control("EF_Name"), &enter);
    EXPECT_EQ(help->text(), "Type a name");
    QApplication::sendEvent(w.control("EF_Name"), &leave);
    EXPECT_EQ(help->text(), "idle");

    // Turning help tags off clears the tooltip, and turning them on again restores the text set
    // earlier.
    w.setHelpTag(help, "The help line");
    EXPECT_EQ(help->toolTip(), "The help line");
    w.setHelpTagsActive(false);
    EXPECT_TRUE(help->toolTip().isEmpty());
    w.setHelpTagsActive(true);
    EXPECT_EQ(help->toolTip(), "The help line");
}

// Deleting a control under the mouse sends it a last Leave; a window going away
// must not run its exit handlers then, since its own part is already gone.
TEST_F(MenuFixture, AWindowGoingAwayRunsNoMouseHandlers)
{
    // Static so the capture-free exit handler can reach it; reset because a static keeps its value
    // across runs.
    static bool ranWhileGone = false;
    ranWhileGone = false;
    Window_Test* w = &Window_Test::instance();
    w->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 10000));
    QWidget* field = w->control("EF_Name");
    fw::onMouseExit(field, [] { ranWhileGone |= Window_Test::existing() == nullptr; });
    // The mouse is put over the field so that deleting the window sends the field a last Leave.
    QTest::mouseMove(field, field->rect().center());
    QApplication::processEvents();
    delete w;
    EXPECT_FALSE(ranWhileGone);
}

// Closing is told only once nothing keeps the window (a quit that is cancelled
// never says it is going), before the window's Close runs.
TEST_F(MenuFixture, CloseCanBeCancelledAndAClosedWindowIsMadeAnew)
{
    // The closing signal is recorded in events to check that it comes before the window's Close,
    // and only once the close is not refused.
    Window_Test* first = &Window_Test::instance();
    first->showWindow();
    QObject::connect(first, &fw::Window::closing,
                     [first] { first->events.push_back("closing"); });
    first->events.clear();
    first->cancelClose = true;
    // A refused close returns false, leaves the instance registered and records nothing, not even
    // closing.
    EXPECT_FALSE(first->close());
    EXPECT_EQ(Window_Test::existing(), first);
    EXPECT_EQ(first->events, std::vector<std::string>{});
    first->cancelClose = false;
    EXPECT_TRUE(first->close());
    EXPECT_EQ(first->events, (std::vector<std::string>{"closing", "Window.Close"}));
    EXPECT_EQ(Window_Test::existing(), nullptr);
    QApplication::processEvents();
}

}  // namespace

namespace {

TEST_F(MenuFixture, AWindowCanBeMadeWithItsOpenHeldBack)
{
    // instanceHoldingOpen makes the window without running its Open events; instance() then
    // returns the same window, still unopened.
    Window_Test& w = Window_Test::instanceHoldingOpen();
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(&Window_Test::instance(), &w);  // asking again does not open it either
    EXPECT_TRUE(w.events.empty());
    // raiseOpen runs the three Open events once; a second call adds nothing.
    w.raiseOpen();
    EXPECT_EQ(w.events.size(), 3u);
    w.raiseOpen();
    EXPECT_EQ(w.events.size(), 3u);
}

}  // namespace

namespace {

TEST_F(MenuFixture, AnErrorEscapingAMenuHandlerIsShownNotThrownIntoTheEventLoop)
{
    // The scripted dialog provider records messages, read back with messages(). The throwing
    // handler must not reach trigger's caller; the error is shown as "Unhandled error in
    // <command>: <message>".
    fw::ScriptedDialogs script;
    fw::addApplicationMenuHandler("Test_App", []() -> bool { throw fw::NilObjectException("x"); });
    fw::menuItem("Test_App")->trigger();
    EXPECT_EQ(script.messages(), std::vector<std::string>{"Unhandled error in Test_App: x"});
}

}  // namespace

namespace {

TEST_F(MenuFixture, BoundsOfAWindowNotShownYetPlaceItsContentArea)
{
    Window_Test& w = Window_Test::instance();
    // With a menu bar installed, the test expects setBounds before the first show to size the
    // content area: it is 400 by 300 once shown.
    bar.installOn(&w);  // a menu bar above the content, not laid out while hidden
    w.setBounds(QRect(100, 120, 400, 300));
    w.showWindow();
    QApplication::processEvents();
    EXPECT_EQ(w.bounds().size(), QSize(400, 300));
}

// A window not placed yet (its content area below a menu bar, so not at 0,0) that
// only changes its size stays free for its first placement beside the main window.
TEST_F(MenuFixture, ResizingAWindowNotPlacedYetDoesNotPlaceIt)
{
    Window_Test& w = Window_Test::instance();
    bar.installOn(&w);
    const QRect before = w.bounds();
    // Same top-left, new size only: WA_Moved stays false. Moving the top-left by 30,40 sets it,
    // and the window shows at exactly that place.
    w.setBounds(QRect(before.topLeft(), QSize(500, 350)));
    EXPECT_FALSE(w.testAttribute(Qt::WA_Moved));
    const QRect placed(before.topLeft() + QPoint(30, 40), QSize(500, 350));
    w.setBounds(placed);
    EXPECT_TRUE(w.testAttribute(Qt::WA_Moved));
    w.showWindow();
    QApplication::processEvents();
    EXPECT_EQ(w.bounds(), placed);
}

// A question about a window's work is asked with that window shown in front (also
// when it was minimized), and the question box stands over it (transient for it, not
// for the window the command came from), so the window manager keeps the window right
// under its question.
TEST_F(MenuFixture, AQuestionAboutAWindowsWorkIsAskedWithThatWindowInFront)
{
    // Run once with the window hidden and once minimized; each pass ends with the window shown, so
    // hide() resets it first.
    for (const bool minimized : {false, true}) {
        SCOPED_TRACE(minimized ? "minimized" : "hidden");
        Window_Test& asking = Window_Test::instance();
        asking.hide();
        if (minimized) asking.showMinimized();
        QWidget other;  // the window the user clicked in
        other.show();
        other.activateWindow();
        fw::DialogProvider& before = fw::dialogs();
        fw::QtDialogs boxes;
        // The real dialog provider is put in for this question and the earlier one restored after
        // it, also for later tests.
        fw::setDialogProvider(&boxes);
        const QWindow* over = nullptr;  // the window the question is transient for
        const fw::Window* front = nullptr;
        bool minimizedWhileAsking = true;
        // The zero-delay timer fires inside the question box's own event loop, so it sees the box
        // while it is open. It records which window the box is transient for, which window is in
        // front and whether the asking window is still minimized, then rejects the box.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            over = box->windowHandle()->transientParent();
            front = fw::frontWindow();
            minimizedWhileAsking = asking.isMinimized();
            box->reject();
        });
        fw::MessageDialog question;
        question.message = "Save the changes?";
        question.actionCaption = "Save";
        question.cancelCaption = "Cancel";
        question.alternateCaption = "Don't save";
        bool saved = false;
        // Rejecting counts as cancel: kept is true and the save function never runs.
        const bool kept =
            fw::KeepUnsavedWorkInFront(asking, question, [&] { return saved = true; });
        fw::setDialogProvider(&before);
        EXPECT_TRUE(kept);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(asking.isVisible());
        EXPECT_FALSE(minimizedWhileAsking);
        EXPECT_EQ(front, &asking);
        EXPECT_EQ(over, asking.windowHandle());
        EXPECT_EQ(fw::askingWindow(), nullptr);  // later dialogs belong to whoever is active
    }
}

}  // namespace
