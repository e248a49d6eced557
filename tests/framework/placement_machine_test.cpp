// The placement's rules fed the orders of events that openbox, metacity, xfwm4 and
// icewm sent under Xvfb (logged with QT_LOGGING_RULES=strandwright.placement.debug=true
// while the X-server placement and restore tests ran): each step is an event as the
// window told it, with the answer the placement must give.
#include <gtest/gtest.h>

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/placement_machine.h"
#include "support/qt_print.h"

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

using Kind = fw::PlacementMachine::Kind;
using State = fw::PlacementMachine::State;

// The frame the program takes before any of its windows is framed.
const QMargins kGuessedFrame(8, 32, 8, 8);
constexpr int kNone = (1 << 24) - 1;  // QWIDGETSIZE_MAX: no maximum

struct Step {
    Kind kind;
    QRect client;
    QMargins frame;
    const char* flags;  // M maximized, m minimized, w from the window manager, p placed
    QSize minimum;
    // What the placement answers: a place (moved or only resized), a window brought
    // back from minimized, or nothing.
    std::optional<QRect> place = std::nullopt;
    bool move = false;
    bool unminimize = false;
    std::optional<QPoint> firstPlace = std::nullopt;  // Shown; PlacedAt: where
};

struct Row {
    const char* name;
    QRect area;          // the work area
    QMargins otherFrame; // the frame the program's framed windows have (or a guess)
    std::vector<Step> steps;
    State last;
};

bool has(const char* flags, char flag) { return std::string(flags).find(flag) != std::string::npos; }

void run(const Row& row)
{
    SCOPED_TRACE(row.name);
    fw::PlacementMachine machine([&row](const QRect&) { return row.area; }, true);
    int index = 0;
    for (const Step& s : row.steps) {
        fw::PlacementMachine::Event e;
        e.kind = s.kind;
        e.window.client = s.client;
        e.window.frame = s.frame;
        e.window.otherFrame = row.otherFrame;
        e.window.minimum = s.minimum;
        e.window.maximum = QSize(kNone, kNone);
        e.window.maximized = has(s.flags, 'M');
        e.window.minimized = has(s.flags, 'm');
        e.window.placedByProgram = has(s.flags, 'p');
        e.fromWindowManager = has(s.flags, 'w');
        if (s.kind == Kind::PlacedAt && s.firstPlace) e.at = *s.firstPlace;
        else e.firstPlace = s.firstPlace;
        const fw::PlacementMachine::Answer expected{s.place, s.move, s.unminimize};
        const fw::PlacementMachine::Answer answer = machine.handle(e);
        EXPECT_EQ(answer.client, expected.client) << "step " << index;
        EXPECT_EQ(answer.move, expected.move) << "step " << index;
        EXPECT_EQ(answer.unminimize, expected.unminimize) << "step " << index;
        ++index;
    }
    EXPECT_EQ(fw::PlacementMachine::name(machine.state()), fw::PlacementMachine::name(row.last));
}

// The texts grew while the window was maximized (first shown, moved down, maximized,
// texts at 14, restored): the restored window is at least its grown minimum and
// whole on the work area. icewm gives back the size from before, smaller than the
// minimum now; the others give back the grown size.
TEST(PlacementMachine, ARestoreAfterTheTextsGrewWhileMaximizedIsPlacedWholeUnderEveryManager)
{
    const Row rows[] = {
        {"icewm", QRect(0, 0, 1366, 742), kGuessedFrame, {
         {Kind::Shown, QRect{0, 0, 785, 561}, QMargins{0, 0, 0, 0}, "", QSize{785, 561}, QRect{8, 32, 785, 561}, true, false, QPoint(0, 0)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{8, 32, 785, 561}, QMargins{0, 0, 0, 0}, "p", QSize{785, 561}},  // awaiting the frame -> awaiting the frame
         {Kind::Exposed, QRect{8, 32, 785, 561}, QMargins{5, 24, 5, 5}, "wp", QSize{785, 561}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{8, 32, 785, 561}, QMargins{5, 24, 5, 5}, "wp", QSize{785, 561}},  // placed -> placed
         {Kind::Moved, QRect{8, 104, 785, 561}, QMargins{5, 24, 5, 5}, "p", QSize{785, 561}},  // placed -> placed
         {Kind::StateChanged, QRect{8, 104, 785, 561}, QMargins{5, 24, 5, 5}, "Mp", QSize{785, 561}},  // placed -> maximized
         {Kind::Moved, QRect{8, 104, 1366, 723}, QMargins{5, 24, 5, 5}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::Moved, QRect{0, 19, 1366, 723}, QMargins{5, 24, 5, 5}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::Exposed, QRect{0, 19, 1366, 723}, QMargins{5, 24, 5, 5}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::KeepOnScreen, QRect{0, 19, 1366, 723}, QMargins{5, 24, 5, 5}, "Mp", QSize{785, 561}},  // maximized -> maximized
         {Kind::StateChanged, QRect{0, 19, 1366, 723}, QMargins{5, 24, 5, 5}, "p", QSize{785, 561}},  // maximized -> awaiting the restore
         {Kind::Moved, QRect{0, 19, 785, 561}, QMargins{5, 24, 5, 5}, "wp", QSize{1006, 713}, QRect{5, 24, 1006, 713}, true, false},  // awaiting the restore -> placed
         }, State::Placed},
        {"openbox", QRect(0, 0, 1366, 768), kGuessedFrame, {
         {Kind::Shown, QRect{0, 0, 785, 561}, QMargins{0, 0, 0, 0}, "", QSize{785, 561}, QRect{8, 32, 785, 561}, true, false, QPoint(0, 0)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{8, 32, 785, 561}, QMargins{0, 0, 0, 0}, "p", QSize{785, 561}},  // awaiting the frame -> awaiting the frame
         {Kind::Exposed, QRect{8, 32, 785, 561}, QMargins{1, 20, 1, 5}, "wp", QSize{785, 561}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{8, 32, 785, 561}, QMargins{1, 20, 1, 5}, "wp", QSize{785, 561}},  // placed -> placed
         {Kind::Moved, QRect{8, 100, 785, 561}, QMargins{1, 20, 1, 5}, "p", QSize{785, 561}},  // placed -> placed
         {Kind::StateChanged, QRect{8, 100, 785, 561}, QMargins{1, 20, 1, 5}, "Mp", QSize{785, 561}},  // placed -> maximized
         {Kind::Exposed, QRect{8, 100, 785, 561}, QMargins{0, 19, 0, 0}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::Moved, QRect{8, 100, 1366, 749}, QMargins{0, 19, 0, 0}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::Moved, QRect{0, 19, 1366, 749}, QMargins{0, 19, 0, 0}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::KeepOnScreen, QRect{0, 19, 1366, 749}, QMargins{0, 19, 0, 0}, "Mp", QSize{785, 561}},  // maximized -> maximized
         {Kind::StateChanged, QRect{0, 19, 1366, 749}, QMargins{0, 19, 0, 0}, "p", QSize{785, 561}},  // maximized -> awaiting the restore
         {Kind::Moved, QRect{0, 19, 785, 561}, QMargins{1, 20, 1, 5}, "wp", QSize{1050, 743}, QRect{1, 20, 1050, 743}, true, false},  // awaiting the restore -> placed
         }, State::Placed},
        {"xfwm4", QRect(0, 0, 1366, 768), kGuessedFrame, {
         {Kind::Shown, QRect{0, 0, 785, 561}, QMargins{0, 0, 0, 0}, "", QSize{785, 561}, QRect{8, 32, 785, 561}, true, false, QPoint(0, 0)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{8, 32, 785, 561}, QMargins{0, 0, 0, 0}, "p", QSize{785, 561}},  // awaiting the frame -> awaiting the frame
         {Kind::Exposed, QRect{8, 32, 785, 561}, QMargins{5, 29, 5, 5}, "wp", QSize{785, 561}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{8, 32, 785, 561}, QMargins{5, 29, 5, 5}, "wp", QSize{785, 561}},  // placed -> placed
         {Kind::Moved, QRect{8, 109, 785, 561}, QMargins{5, 29, 5, 5}, "p", QSize{785, 561}},  // placed -> placed
         {Kind::StateChanged, QRect{8, 109, 785, 561}, QMargins{5, 29, 5, 5}, "Mp", QSize{785, 561}},  // placed -> maximized
         {Kind::Exposed, QRect{8, 109, 785, 561}, QMargins{0, 24, 0, 0}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::Moved, QRect{8, 109, 1366, 744}, QMargins{0, 24, 0, 0}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::Moved, QRect{0, 24, 1366, 744}, QMargins{0, 24, 0, 0}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::KeepOnScreen, QRect{0, 24, 1366, 744}, QMargins{0, 24, 0, 0}, "Mp", QSize{785, 561}},  // maximized -> maximized
         {Kind::StateChanged, QRect{0, 24, 1366, 744}, QMargins{0, 24, 0, 0}, "p", QSize{785, 561}},  // maximized -> awaiting the restore
         {Kind::Moved, QRect{0, 24, 785, 561}, QMargins{5, 29, 5, 5}, "wp", QSize{1036, 734}, QRect{5, 29, 1036, 734}, true, false},  // awaiting the restore -> placed
         }, State::Placed},
        {"metacity", QRect(0, 0, 1366, 768), kGuessedFrame, {
         {Kind::Shown, QRect{0, 0, 785, 561}, QMargins{0, 0, 0, 0}, "", QSize{785, 561}, QRect{8, 32, 785, 561}, true, false, QPoint(0, 0)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{8, 32, 785, 561}, QMargins{0, 0, 0, 0}, "p", QSize{785, 561}},  // awaiting the frame -> awaiting the frame
         {Kind::Moved, QRect{8, 37, 785, 561}, QMargins{0, 37, 0, 0}, "wp", QSize{785, 561}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{8, 37, 785, 561}, QMargins{0, 37, 0, 0}, "wp", QSize{785, 561}},  // placed -> placed
         {Kind::Exposed, QRect{8, 37, 785, 561}, QMargins{0, 37, 0, 0}, "wp", QSize{785, 561}},  // placed -> placed
         {Kind::Moved, QRect{8, 117, 785, 561}, QMargins{0, 37, 0, 0}, "p", QSize{785, 561}},  // placed -> placed
         {Kind::StateChanged, QRect{8, 117, 785, 561}, QMargins{0, 37, 0, 0}, "Mp", QSize{785, 561}},  // placed -> maximized
         {Kind::Moved, QRect{8, 117, 1366, 731}, QMargins{0, 37, 0, 0}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::Moved, QRect{0, 37, 1366, 731}, QMargins{0, 37, 0, 0}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::Exposed, QRect{0, 37, 1366, 731}, QMargins{0, 37, 0, 0}, "Mwp", QSize{785, 561}},  // maximized -> maximized
         {Kind::KeepOnScreen, QRect{0, 37, 1366, 731}, QMargins{0, 37, 0, 0}, "Mp", QSize{785, 561}},  // maximized -> maximized
         {Kind::StateChanged, QRect{0, 37, 1366, 731}, QMargins{0, 37, 0, 0}, "p", QSize{785, 561}},  // maximized -> awaiting the restore
         {Kind::Moved, QRect{0, 37, 785, 561}, QMargins{0, 37, 0, 0}, "wp", QSize{1032, 731}, QRect{0, 37, 1032, 731}, false, false},  // awaiting the restore -> placed
         }, State::Placed},
    };
    for (const Row& row : rows) run(row);
}

// Minimized, then brought to the front by the program (its menu command): the
// placement has it come back from minimized, and places it no more.
TEST(PlacementMachine, AMinimizedWindowBroughtToTheFrontComesBackUnderEveryManager)
{
    const Row rows[] = {
        {"openbox", QRect(0, 0, 1600, 1000), QMargins(1, 20, 1, 5), {
         {Kind::Shown, QRect{0, 0, 1008, 511}, QMargins{0, 0, 0, 0}, "", QSize{1008, 511}, QRect{29, 93, 1008, 511}, true, false, QPoint(28, 73)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{29, 93, 1008, 511}, QMargins{0, 0, 0, 0}, "p", QSize{1008, 511}},  // awaiting the frame -> awaiting the frame
         {Kind::Exposed, QRect{29, 93, 1008, 511}, QMargins{1, 20, 1, 5}, "wp", QSize{1008, 511}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{29, 93, 1008, 511}, QMargins{1, 20, 1, 5}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::StateChanged, QRect{29, 93, 1008, 511}, QMargins{1, 20, 1, 5}, "mp", QSize{1008, 511}},  // placed -> minimized
         {Kind::BroughtToFront, QRect{29, 93, 1008, 511}, QMargins{1, 20, 1, 5}, "mp", QSize{1008, 511}, std::nullopt, false, true},  // minimized -> minimized
         {Kind::StateChanged, QRect{29, 93, 1008, 511}, QMargins{1, 20, 1, 5}, "p", QSize{1008, 511}},  // minimized -> placed
         {Kind::Exposed, QRect{29, 93, 1008, 511}, QMargins{1, 20, 1, 5}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::Exposed, QRect{29, 93, 1008, 511}, QMargins{1, 20, 1, 5}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::Hidden, QRect{29, 93, 1008, 511}, QMargins{0, 0, 0, 0}, "p", QSize{1008, 511}},  // placed -> hidden
         }, State::Hidden},
        {"icewm", QRect(0, 0, 1366, 742), QMargins(5, 24, 5, 5), {
         {Kind::Shown, QRect{0, 0, 1008, 511}, QMargins{0, 0, 0, 0}, "", QSize{1008, 511}, QRect{37, 101, 1008, 511}, true, false, QPoint(32, 77)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{37, 101, 1008, 511}, QMargins{0, 0, 0, 0}, "p", QSize{1008, 511}},  // awaiting the frame -> awaiting the frame
         {Kind::Exposed, QRect{37, 101, 1008, 511}, QMargins{5, 24, 5, 5}, "wp", QSize{1008, 511}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{37, 101, 1008, 511}, QMargins{5, 24, 5, 5}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::StateChanged, QRect{37, 101, 1008, 511}, QMargins{5, 24, 5, 5}, "mp", QSize{1008, 511}},  // placed -> minimized
         {Kind::BroughtToFront, QRect{37, 101, 1008, 511}, QMargins{5, 24, 5, 5}, "mp", QSize{1008, 511}, std::nullopt, false, true},  // minimized -> minimized
         {Kind::StateChanged, QRect{37, 101, 1008, 511}, QMargins{5, 24, 5, 5}, "p", QSize{1008, 511}},  // minimized -> placed
         {Kind::StateChanged, QRect{37, 101, 1008, 511}, QMargins{5, 24, 5, 5}, "mp", QSize{1008, 511}},  // placed -> minimized
         {Kind::StateChanged, QRect{37, 101, 1008, 511}, QMargins{5, 24, 5, 5}, "p", QSize{1008, 511}},  // minimized -> placed
         {Kind::Exposed, QRect{37, 101, 1008, 511}, QMargins{5, 24, 5, 5}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::Exposed, QRect{37, 101, 1008, 511}, QMargins{5, 24, 5, 5}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::Exposed, QRect{37, 101, 1008, 511}, QMargins{5, 24, 5, 5}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::Hidden, QRect{37, 101, 1008, 511}, QMargins{0, 0, 0, 0}, "p", QSize{1008, 511}},  // placed -> hidden
         }, State::Hidden},
        {"metacity", QRect(0, 0, 1366, 768), QMargins(0, 37, 0, 0), {
         {Kind::Shown, QRect{0, 0, 1008, 511}, QMargins{0, 0, 0, 0}, "", QSize{1008, 511}, QRect{45, 132, 1008, 511}, true, false, QPoint(45, 95)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{45, 132, 1008, 511}, QMargins{0, 0, 0, 0}, "p", QSize{1008, 511}},  // awaiting the frame -> awaiting the frame
         {Kind::Exposed, QRect{45, 132, 1008, 511}, QMargins{0, 37, 0, 0}, "wp", QSize{1008, 511}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{45, 132, 1008, 511}, QMargins{0, 37, 0, 0}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::StateChanged, QRect{45, 132, 1008, 511}, QMargins{0, 37, 0, 0}, "mp", QSize{1008, 511}},  // placed -> minimized
         {Kind::BroughtToFront, QRect{45, 132, 1008, 511}, QMargins{0, 37, 0, 0}, "mp", QSize{1008, 511}, std::nullopt, false, true},  // minimized -> minimized
         {Kind::StateChanged, QRect{45, 132, 1008, 511}, QMargins{0, 37, 0, 0}, "p", QSize{1008, 511}},  // minimized -> placed
         {Kind::Exposed, QRect{45, 132, 1008, 511}, QMargins{0, 37, 0, 0}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::Exposed, QRect{45, 132, 1008, 511}, QMargins{0, 37, 0, 0}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::Exposed, QRect{45, 132, 1008, 511}, QMargins{0, 37, 0, 0}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::Hidden, QRect{45, 132, 1008, 511}, QMargins{0, 0, 0, 0}, "p", QSize{1008, 511}},  // placed -> hidden
         }, State::Hidden},
        {"xfwm4", QRect(0, 0, 1366, 768), QMargins(5, 29, 5, 5), {
         {Kind::Shown, QRect{0, 0, 1008, 511}, QMargins{0, 0, 0, 0}, "", QSize{1008, 511}, QRect{42, 111, 1008, 511}, true, false, QPoint(37, 82)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{42, 111, 1008, 511}, QMargins{0, 0, 0, 0}, "p", QSize{1008, 511}},  // awaiting the frame -> awaiting the frame
         {Kind::Exposed, QRect{42, 111, 1008, 511}, QMargins{5, 29, 5, 5}, "wp", QSize{1008, 511}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{42, 111, 1008, 511}, QMargins{5, 29, 5, 5}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::StateChanged, QRect{42, 111, 1008, 511}, QMargins{5, 29, 5, 5}, "mp", QSize{1008, 511}},  // placed -> minimized
         {Kind::BroughtToFront, QRect{42, 111, 1008, 511}, QMargins{5, 29, 5, 5}, "mp", QSize{1008, 511}, std::nullopt, false, true},  // minimized -> minimized
         {Kind::StateChanged, QRect{42, 111, 1008, 511}, QMargins{5, 29, 5, 5}, "p", QSize{1008, 511}},  // minimized -> placed
         {Kind::Exposed, QRect{42, 111, 1008, 511}, QMargins{5, 29, 5, 5}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::Exposed, QRect{42, 111, 1008, 511}, QMargins{5, 29, 5, 5}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::Exposed, QRect{42, 111, 1008, 511}, QMargins{5, 29, 5, 5}, "wp", QSize{1008, 511}},  // placed -> placed
         {Kind::Hidden, QRect{42, 111, 1008, 511}, QMargins{0, 0, 0, 0}, "p", QSize{1008, 511}},  // placed -> hidden
         }, State::Hidden},
    };
    for (const Row& row : rows) run(row);
}

// A window opened for the first time goes beside the main window with the frame
// the main window has; the program then puts it partly off the screen, and,
// reopened, it shows at its stored place moved whole onto the screen before it
// shows, so the manager's frame needs no further place.
TEST(PlacementMachine, AWindowFirstShownBesideTheMainWindowAndReopenedAtItsStoredPlace)
{
    const Row rows[] = {
        {"openbox", QRect(0, 0, 1366, 768), QMargins(1, 20, 1, 5), {
         {Kind::Shown, QRect{0, 0, 340, 360}, QMargins{0, 0, 0, 0}, "", QSize{340, 360}, QRect{29, 93, 340, 360}, true, false, QPoint(28, 73)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{29, 93, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // awaiting the frame -> awaiting the frame
         {Kind::Exposed, QRect{29, 93, 340, 360}, QMargins{1, 20, 1, 1}, "wp", QSize{340, 360}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{29, 93, 340, 360}, QMargins{1, 20, 1, 1}, "wp", QSize{340, 360}},  // placed -> placed
         {Kind::Exposed, QRect{29, 93, 340, 360}, QMargins{1, 20, 1, 1}, "wp", QSize{340, 360}},  // placed -> placed
         {Kind::Moved, QRect{1084, 10, 340, 360}, QMargins{1, 20, 1, 1}, "p", QSize{340, 360}},  // placed -> placed
         {Kind::Hidden, QRect{1084, 10, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // placed -> hidden
         {Kind::Shown, QRect{1025, 20, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // hidden -> awaiting the frame
         }, State::AwaitingFrame},
        {"icewm", QRect(0, 0, 1366, 742), QMargins(5, 24, 5, 5), {
         {Kind::Shown, QRect{0, 0, 340, 360}, QMargins{0, 0, 0, 0}, "", QSize{340, 360}, QRect{37, 101, 340, 360}, true, false, QPoint(32, 77)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{37, 101, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // awaiting the frame -> awaiting the frame
         {Kind::Exposed, QRect{37, 101, 340, 360}, QMargins{5, 24, 5, 5}, "wp", QSize{340, 360}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{37, 101, 340, 360}, QMargins{5, 24, 5, 5}, "wp", QSize{340, 360}},  // placed -> placed
         {Kind::Moved, QRect{1080, 14, 340, 360}, QMargins{5, 24, 5, 5}, "p", QSize{340, 360}},  // placed -> placed
         {Kind::Moved, QRect{1026, 14, 340, 360}, QMargins{5, 24, 5, 5}, "wp", QSize{340, 360}},  // placed -> placed
         {Kind::Hidden, QRect{1026, 14, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // placed -> hidden
         {Kind::Shown, QRect{1021, 24, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // hidden -> awaiting the frame
         {Kind::Exposed, QRect{1021, 24, 340, 360}, QMargins{5, 24, 5, 5}, "wp", QSize{340, 360}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{1021, 24, 340, 360}, QMargins{5, 24, 5, 5}, "wp", QSize{340, 360}},  // placed -> placed
         }, State::Placed},
        {"metacity", QRect(0, 0, 1366, 768), QMargins(0, 37, 0, 0), {
         {Kind::Shown, QRect{0, 0, 340, 360}, QMargins{0, 0, 0, 0}, "", QSize{340, 360}, QRect{45, 132, 340, 360}, true, false, QPoint(45, 95)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{45, 132, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // awaiting the frame -> awaiting the frame
         {Kind::Exposed, QRect{45, 132, 340, 360}, QMargins{0, 37, 0, 0}, "wp", QSize{340, 360}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{45, 132, 340, 360}, QMargins{0, 37, 0, 0}, "wp", QSize{340, 360}},  // placed -> placed
         {Kind::Moved, QRect{1085, 27, 340, 360}, QMargins{0, 37, 0, 0}, "p", QSize{340, 360}},  // placed -> placed
         {Kind::Moved, QRect{1026, 37, 340, 360}, QMargins{0, 37, 0, 0}, "wp", QSize{340, 360}},  // placed -> placed
         {Kind::Hidden, QRect{1026, 37, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // placed -> hidden
         {Kind::Shown, QRect{1026, 37, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // hidden -> awaiting the frame
         {Kind::Exposed, QRect{1026, 37, 340, 360}, QMargins{0, 37, 0, 0}, "wp", QSize{340, 360}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{1026, 37, 340, 360}, QMargins{0, 37, 0, 0}, "wp", QSize{340, 360}},  // placed -> placed
         }, State::Placed},
        {"xfwm4", QRect(0, 0, 1366, 768), QMargins(5, 29, 5, 5), {
         {Kind::Shown, QRect{0, 0, 340, 360}, QMargins{0, 0, 0, 0}, "", QSize{340, 360}, QRect{42, 111, 340, 360}, true, false, QPoint(37, 82)},  // hidden -> awaiting the frame
         {Kind::Moved, QRect{42, 111, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // awaiting the frame -> awaiting the frame
         {Kind::Exposed, QRect{42, 111, 340, 360}, QMargins{5, 29, 5, 5}, "wp", QSize{340, 360}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{42, 111, 340, 360}, QMargins{5, 29, 5, 5}, "wp", QSize{340, 360}},  // placed -> placed
         {Kind::Moved, QRect{1080, 19, 340, 360}, QMargins{5, 29, 5, 5}, "p", QSize{340, 360}},  // placed -> placed
         {Kind::Moved, QRect{1080, 29, 340, 360}, QMargins{5, 29, 5, 5}, "wp", QSize{340, 360}},  // placed -> placed
         {Kind::Hidden, QRect{1080, 29, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // placed -> hidden
         {Kind::Shown, QRect{1021, 29, 340, 360}, QMargins{0, 0, 0, 0}, "p", QSize{340, 360}},  // hidden -> awaiting the frame
         {Kind::Exposed, QRect{1021, 29, 340, 360}, QMargins{5, 29, 5, 5}, "wp", QSize{340, 360}},  // awaiting the frame -> placed
         {Kind::Exposed, QRect{1021, 29, 340, 360}, QMargins{5, 29, 5, 5}, "wp", QSize{340, 360}},  // placed -> placed
         }, State::Placed},
    };
    for (const Row& row : rows) run(row);
}

}  // namespace
