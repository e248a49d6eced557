// Quit, the main window's close box and Escape reach a running check under a
// window manager, as the user gives them: the close box as the manager sends it,
// Ctrl+Q and Escape typed through the X server once the window they are typed to
// holds the keyboard. A quit or a close cancels the check and goes on as without
// one, its questions about unsaved work included;
// after the progress window was minimized, Escape typed to the window the manager
// gives the keyboard when the main window is activated ends the check.
#include <QGuiApplication>
#include <QLabel>

#include <functional>
#include <vector>

#include "held_check_x11.h"

namespace {

using apptest::askTheManager;

constexpr unsigned kControl = 0xffe3, kEscape = 0xff1b, kQ = 'q';

using CheckAtQuitX11 = apptest::HeldCheckX11;

// The keyboard in the window manager's hands, as in the moment after a window that
// had it went and before the manager gives it to the main window (which it is asked
// to do, as a pager asks): a key typed meanwhile reaches no window of the program.
void keyboardWithTheManager(const QWidget& main)
{
    xcb_connection_t* c = apptest::connection();
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
    askTheManager(main, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME);
}

TEST_F(CheckAtQuitX11, TheCloseBoxAndQuitCancelTheCheckAskAboutTheListAndEnd)
{
    // Each way given to the window in front: the progress window, then the main
    // window. Ctrl+Q is typed once that window holds the keyboard, as a user types to
    // the window they see in front; the close box needs no keyboard.
    const struct {
        const char* way;
        std::function<void(Window_Strandwright&, const QWidget&)> close;
    } ways[] = {
        {"the main window's close box",
         [](Window_Strandwright& w, const QWidget&) {
             askTheManager(w, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2);
         }},
        {"Ctrl+Q",
         [](Window_Strandwright&, const QWidget& inFront) {
             ASSERT_TRUE(x11test::typeKeyTo(&inFront, kQ, kControl));
         }},
    };
    bool first = true;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        if (!first) startAgain();
        first = false;
        reached = false;
        ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
        main->OligoList().setChanged(true);
        dialogs.answers = {fw::DialogAnswer::Cancel};  // the question keeps the program
        dialogs.shown.clear();
        ASSERT_NO_FATAL_FAILURE(way.close(*main, *Window_Progress::existing()));
        ASSERT_TRUE(apptest::waitFor([this] { return !dialogs.shown.empty(); }));
        EXPECT_FALSE(main->templateCheck().running());  // cancelled before the question
        EXPECT_EQ(Window_Progress::existing(), nullptr);
        EXPECT_EQ(main->control<QLabel>("ST_Oligos_suitable_for_PCR")->text(),
                  "Oligos suitable for PCR:");
        EXPECT_TRUE(main->isVisible());

        dialogs.answers = {fw::DialogAnswer::Alternate};  // Don't save
        keyboardWithTheManager(*main);
        ASSERT_NO_FATAL_FAILURE(way.close(*main, *main));
        EXPECT_TRUE(apptest::waitFor([] { return Window_Strandwright::existing() == nullptr; }));
    }
}

TEST_F(CheckAtQuitX11, CtrlQTypedTwiceQuicklyAsksTwiceAndEnds)
{
    // Both keys go to the progress window in front; the first closes it, so the
    // second reaches the program for a window already gone. The user asked twice:
    // the first question is answered Cancel, the second ends the program.
    ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
    main->OligoList().setChanged(true);
    dialogs.answers = {fw::DialogAnswer::Cancel, fw::DialogAnswer::Alternate};
    dialogs.shown.clear();
    ASSERT_TRUE(x11test::typeKeyTo(Window_Progress::existing(), kQ, kControl));
    x11test::typeKey(kQ, kControl);
    EXPECT_TRUE(apptest::waitFor([] { return Window_Strandwright::existing() == nullptr; }));
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(CheckAtQuitX11, EscapeReachesTheCheckAfterItsProgressWindowWasMinimized)
{
    ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
    Window_Progress* progress = Window_Progress::existing();
    askTheManager(*progress, "WM_CHANGE_STATE", 3, 0);  // iconic
    ASSERT_TRUE(apptest::waitFor([progress] { return progress->isMinimized(); }));
    // The main window activated, as after a click on its frame: the keyboard goes to
    // it, or (a manager's choice) to the modal progress window brought back.
    askTheManager(*main, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME);
    const std::vector<const QWidget*> both{main, progress};
    ASSERT_TRUE(apptest::waitFor([&both] {
        for (const QWidget* w : both)
            if (x11test::holdsTheKeyboard(w) && !w->isMinimized() && x11test::notPlaced(w).empty())
                return true;
        return false;
    }));
    x11test::typeKey(kEscape);
    ASSERT_TRUE(apptest::waitFor([this] { return !main->templateCheck().running(); }));
    EXPECT_TRUE(main->control<QLabel>("ST_Oligos_suitable_for_PCR")
                    ->text()
                    .contains("(stopped after 1 of 4 oligos)"))
        << main->control<QLabel>("ST_Oligos_suitable_for_PCR")->text().toStdString();
    EXPECT_EQ(Window_Progress::existing(), nullptr);
}

}  // namespace
