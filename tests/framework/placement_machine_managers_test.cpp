// The orders of events that openbox, metacity, xfwm4 and icewm send, as the log
// wrote them (QT_LOGGING_RULES=strandwright.placement.debug=true) while the
// X-server placement and restore tests ran, each a row of the placement's table.
#include "placement_rows.h"

namespace {

// The main window first shown with nothing stored goes in the manager's frame at
// the work area's corner once the frame comes; the texts then grew while it was
// maximized (moved down, maximized, texts at 14, restored): the restored window is at least its grown minimum and
// whole on the work area. icewm gives back the size from before, smaller than the
// minimum now; the others give back the grown size.
TEST(PlacementMachine, ARestoreAfterTheTextsGrewWhileMaximizedIsPlacedWholeUnderEveryManager)
{
    // Each row is one window manager: its name, the work area, an optional frame, and the steps in
    // the order logged. Each step gives the event kind, the geometry and frame told with it, a
    // flag string, the layout's size and the state it should leave. Some steps also carry the
    // placement expected. The frame-first placements all sit at the work area's corner plus the
    // frame's left and top, e.g. icewm {5,24,5,5} gives 5,24. Every restore is whole on its work
    // area, e.g. icewm 24+713+5 = 742 and openbox 20+743+5 = 768, and each keeps the left of 8 it
    // had before.
    runAll({
        {"icewm", QRect(0, 0, 1366, 742), std::nullopt, {
         {Kind::Shown, {0, 0, 785, 561}, {0, 0, 0, 0}, "A", {785, 561}, State::AwaitingFrame, {QRect{8, 32, 785, 561}, true}},
         {Kind::Moved, {8, 32, 785, 561}, {0, 0, 0, 0}, "p", {785, 561}, State::AwaitingFrame},
         {Kind::Exposed, {8, 32, 785, 561}, {5, 24, 5, 5}, "p", {785, 561}, State::Placed, {QRect{5, 24, 785, 561}, true}},
         {Kind::Exposed, {8, 32, 785, 561}, {5, 24, 5, 5}, "p", {785, 561}, State::Placed},
         {Kind::Moved, {8, 104, 785, 561}, {5, 24, 5, 5}, "p", {785, 561}, State::Placed},
         {Kind::StateChanged, {8, 104, 785, 561}, {5, 24, 5, 5}, "Mp", {785, 561}, State::Maximized},
         {Kind::Moved, {8, 104, 1366, 723}, {5, 24, 5, 5}, "Mwp", {785, 561}, State::Maximized},
         {Kind::Moved, {0, 19, 1366, 723}, {5, 24, 5, 5}, "Mwp", {785, 561}, State::Maximized},
         {Kind::Exposed, {0, 19, 1366, 723}, {5, 24, 5, 5}, "Mp", {785, 561}, State::Maximized},
         {Kind::KeepOnScreen, {0, 19, 1366, 723}, {5, 24, 5, 5}, "Mp", {785, 561}, State::Maximized},
         {Kind::StateChanged, {0, 19, 1366, 723}, {5, 24, 5, 5}, "p", {785, 561}, State::AwaitingRestore},
         {Kind::Moved, {0, 19, 785, 561}, {5, 24, 5, 5}, "wp", {1006, 713}, State::Placed, {QRect{8, 24, 1006, 713}, true}},
        }},
        {"openbox", QRect(0, 0, 1366, 768), std::nullopt, {
         {Kind::Shown, {0, 0, 785, 561}, {0, 0, 0, 0}, "A", {785, 561}, State::AwaitingFrame, {QRect{8, 32, 785, 561}, true}},
         {Kind::Moved, {8, 32, 785, 561}, {0, 0, 0, 0}, "p", {785, 561}, State::AwaitingFrame},
         {Kind::Exposed, {8, 32, 785, 561}, {1, 20, 1, 5}, "p", {785, 561}, State::Placed, {QRect{1, 20, 785, 561}, true}},
         {Kind::Exposed, {8, 32, 785, 561}, {1, 20, 1, 5}, "p", {785, 561}, State::Placed},
         {Kind::Moved, {8, 100, 785, 561}, {1, 20, 1, 5}, "p", {785, 561}, State::Placed},
         {Kind::StateChanged, {8, 100, 785, 561}, {1, 20, 1, 5}, "Mp", {785, 561}, State::Maximized},
         {Kind::Exposed, {8, 100, 785, 561}, {0, 19, 0, 0}, "Mp", {785, 561}, State::Maximized},
         {Kind::Moved, {8, 100, 1366, 749}, {0, 19, 0, 0}, "Mwp", {785, 561}, State::Maximized},
         {Kind::Moved, {0, 19, 1366, 749}, {0, 19, 0, 0}, "Mwp", {785, 561}, State::Maximized},
         {Kind::KeepOnScreen, {0, 19, 1366, 749}, {0, 19, 0, 0}, "Mp", {785, 561}, State::Maximized},
         {Kind::StateChanged, {0, 19, 1366, 749}, {0, 19, 0, 0}, "p", {785, 561}, State::AwaitingRestore},
         {Kind::Moved, {0, 19, 785, 561}, {1, 20, 1, 5}, "wp", {1050, 743}, State::Placed, {QRect{8, 20, 1050, 743}, true}},
        }},
        {"xfwm4", QRect(0, 0, 1366, 768), std::nullopt, {
         {Kind::Shown, {0, 0, 785, 561}, {0, 0, 0, 0}, "A", {785, 561}, State::AwaitingFrame, {QRect{8, 32, 785, 561}, true}},
         {Kind::Moved, {8, 32, 785, 561}, {0, 0, 0, 0}, "p", {785, 561}, State::AwaitingFrame},
         {Kind::Exposed, {8, 32, 785, 561}, {5, 29, 5, 5}, "p", {785, 561}, State::Placed, {QRect{5, 29, 785, 561}, true}},
         {Kind::Exposed, {8, 32, 785, 561}, {5, 29, 5, 5}, "p", {785, 561}, State::Placed},
         {Kind::Moved, {8, 109, 785, 561}, {5, 29, 5, 5}, "p", {785, 561}, State::Placed},
         {Kind::StateChanged, {8, 109, 785, 561}, {5, 29, 5, 5}, "Mp", {785, 561}, State::Maximized},
         {Kind::Exposed, {8, 109, 785, 561}, {0, 24, 0, 0}, "Mp", {785, 561}, State::Maximized},
         {Kind::Moved, {8, 109, 1366, 744}, {0, 24, 0, 0}, "Mwp", {785, 561}, State::Maximized},
         {Kind::Moved, {0, 24, 1366, 744}, {0, 24, 0, 0}, "Mwp", {785, 561}, State::Maximized},
         {Kind::KeepOnScreen, {0, 24, 1366, 744}, {0, 24, 0, 0}, "Mp", {785, 561}, State::Maximized},
         {Kind::StateChanged, {0, 24, 1366, 744}, {0, 24, 0, 0}, "p", {785, 561}, State::AwaitingRestore},
         {Kind::Moved, {0, 24, 785, 561}, {5, 29, 5, 5}, "wp", {1036, 734}, State::Placed, {QRect{8, 29, 1036, 734}, true}},
        }},
        {"metacity", QRect(0, 0, 1366, 768), std::nullopt, {
         {Kind::Shown, {0, 0, 785, 561}, {0, 0, 0, 0}, "A", {785, 561}, State::AwaitingFrame, {QRect{8, 32, 785, 561}, true}},
         {Kind::Moved, {8, 32, 785, 561}, {0, 0, 0, 0}, "p", {785, 561}, State::AwaitingFrame},
         {Kind::Moved, {8, 37, 785, 561}, {0, 37, 0, 0}, "wp", {785, 561}, State::Placed, {QRect{0, 37, 785, 561}, true}},
         {Kind::Exposed, {8, 37, 785, 561}, {0, 37, 0, 0}, "p", {785, 561}, State::Placed},
         {Kind::Exposed, {8, 37, 785, 561}, {0, 37, 0, 0}, "p", {785, 561}, State::Placed},
         {Kind::Moved, {8, 117, 785, 561}, {0, 37, 0, 0}, "p", {785, 561}, State::Placed},
         {Kind::StateChanged, {8, 117, 785, 561}, {0, 37, 0, 0}, "Mp", {785, 561}, State::Maximized},
         {Kind::Moved, {8, 117, 1366, 731}, {0, 37, 0, 0}, "Mwp", {785, 561}, State::Maximized},
         {Kind::Moved, {0, 37, 1366, 731}, {0, 37, 0, 0}, "Mwp", {785, 561}, State::Maximized},
         {Kind::Exposed, {0, 37, 1366, 731}, {0, 37, 0, 0}, "Mp", {785, 561}, State::Maximized},
         {Kind::KeepOnScreen, {0, 37, 1366, 731}, {0, 37, 0, 0}, "Mp", {785, 561}, State::Maximized},
         {Kind::StateChanged, {0, 37, 1366, 731}, {0, 37, 0, 0}, "p", {785, 561}, State::AwaitingRestore},
         {Kind::Moved, {0, 37, 785, 561}, {0, 37, 0, 0}, "wp", {1032, 731}, State::Placed, {QRect{8, 37, 1032, 731}, true}},
        }},
    });
}

// Maximized and restored from the title bar, the program told of each only by the
// window manager: xfwm4 and icewm tell the maximized geometry (xfwm4 with its
// thinner frame) before the state, and the restored one before the state too. The
// texts grew while maximized; restored, the window is at least its grown minimum,
// whole on the work area, where it was.
TEST(PlacementMachine, AWindowMaximizedAndRestoredFromItsTitleBarAfterItsTextsGrewComesBackWhole)
{
    // Here the maximized geometry comes as plain moves while the state is still Placed, and the
    // restored geometry comes as moves while it is still Maximized. So the placement is expected
    // on the StateChanged step that drops the state, not on a later move. It keeps the unmaximized
    // place and takes the layout's new size with its limits: xfwm4 5,29 with 29+734+5 = 768, and
    // icewm 5,24 with 24+713+5 = 742. The moves after it are expected to change the state no more.
    runAll({
        {"xfwm4", QRect(0, 0, 1366, 768), std::nullopt, {
         {Kind::Shown, {0, 0, 785, 561}, {0, 0, 0, 0}, "A", {785, 561}, State::AwaitingFrame, {QRect{8, 32, 785, 561}, true}},
         {Kind::Moved, {8, 32, 785, 561}, {0, 0, 0, 0}, "pA", {785, 561}, State::AwaitingFrame},
         {Kind::Exposed, {8, 32, 785, 561}, {5, 29, 5, 5}, "psA", {785, 561}, State::Placed, {QRect{5, 29, 785, 561}, true}},
         {Kind::Moved, {5, 29, 785, 561}, {5, 29, 5, 5}, "psA", {785, 561}, State::Placed},
         {Kind::Exposed, {5, 29, 785, 561}, {5, 29, 5, 5}, "psA", {785, 561}, State::Placed},
         {Kind::Moved, {5, 29, 1366, 744}, {0, 24, 0, 0}, "wpsA", {785, 561}, State::Placed},
         {Kind::Moved, {0, 24, 1366, 744}, {0, 24, 0, 0}, "wpsA", {785, 561}, State::Placed},
         {Kind::Exposed, {0, 24, 1366, 744}, {0, 24, 0, 0}, "psA", {785, 561}, State::Placed},
         {Kind::StateChanged, {0, 24, 1366, 744}, {0, 24, 0, 0}, "MpsA", {785, 561}, State::Maximized},
         {Kind::LayoutResized, {0, 24, 1366, 744}, {0, 24, 0, 0}, "MpsA", {785, 561}, State::Maximized, {},
          {.to = {0, 24, 1036, 734}, .limits = Limits{{1036, 734}, {42252, 42245}}}},
         {Kind::KeepOnScreen, {0, 24, 1366, 744}, {0, 24, 0, 0}, "MpsA", {785, 561}, State::Maximized},
         {Kind::Moved, {0, 24, 785, 561}, {5, 29, 5, 5}, "MwpsA", {785, 561}, State::Maximized},
         {Kind::Moved, {5, 29, 785, 561}, {5, 29, 5, 5}, "MwpsA", {785, 561}, State::Maximized},
         {Kind::Exposed, {5, 29, 785, 561}, {5, 29, 5, 5}, "MpsA", {785, 561}, State::Maximized},
         {Kind::StateChanged, {5, 29, 785, 561}, {5, 29, 5, 5}, "psA", {785, 561}, State::Placed,
          {QRect{5, 29, 1036, 734}, false, false, Limits{{1036, 734}, {42252, 42245}}}},
         {Kind::Moved, {5, 29, 1036, 734}, {5, 29, 5, 5}, "psA", {1036, 734}, State::Placed},
         {Kind::Exposed, {5, 29, 1036, 734}, {5, 29, 5, 5}, "psA", {1036, 734}, State::Placed},
        }},
        {"icewm", QRect(0, 0, 1366, 742), std::nullopt, {
         {Kind::Shown, {0, 0, 785, 561}, {0, 0, 0, 0}, "A", {785, 561}, State::AwaitingFrame, {QRect{8, 32, 785, 561}, true}},
         {Kind::Moved, {8, 32, 785, 561}, {0, 0, 0, 0}, "pA", {785, 561}, State::AwaitingFrame},
         {Kind::Exposed, {8, 32, 785, 561}, {5, 24, 5, 5}, "psA", {785, 561}, State::Placed, {QRect{5, 24, 785, 561}, true}},
         {Kind::Moved, {5, 24, 785, 561}, {5, 24, 5, 5}, "psA", {785, 561}, State::Placed},
         {Kind::Exposed, {5, 24, 785, 561}, {5, 24, 5, 5}, "psA", {785, 561}, State::Placed},
         {Kind::Moved, {5, 24, 1366, 723}, {5, 24, 5, 5}, "wpsA", {785, 561}, State::Placed},
         {Kind::Moved, {0, 19, 1366, 723}, {5, 24, 5, 5}, "wpsA", {785, 561}, State::Placed},
         {Kind::Exposed, {0, 19, 1366, 723}, {5, 24, 5, 5}, "psA", {785, 561}, State::Placed},
         {Kind::StateChanged, {0, 19, 1366, 723}, {5, 24, 5, 5}, "MpsA", {785, 561}, State::Maximized},
         {Kind::LayoutResized, {0, 19, 1366, 723}, {5, 24, 5, 5}, "MpsA", {785, 561}, State::Maximized, {},
          {.to = {0, 19, 1006, 713}, .limits = Limits{{1006, 713}, {41007, 41001}}}},
         {Kind::KeepOnScreen, {0, 19, 1366, 723}, {5, 24, 5, 5}, "MpsA", {785, 561}, State::Maximized},
         {Kind::Moved, {0, 19, 785, 561}, {5, 24, 5, 5}, "MwpsA", {785, 561}, State::Maximized},
         {Kind::Moved, {5, 24, 785, 561}, {5, 24, 5, 5}, "MwpsA", {785, 561}, State::Maximized},
         {Kind::Exposed, {5, 24, 785, 561}, {5, 24, 5, 5}, "MpsA", {785, 561}, State::Maximized},
         {Kind::StateChanged, {5, 24, 785, 561}, {5, 24, 5, 5}, "psA", {785, 561}, State::Placed,
          {QRect{5, 24, 1006, 713}, false, false, Limits{{1006, 713}, {41007, 41001}}}},
         {Kind::Moved, {5, 24, 1006, 713}, {5, 24, 5, 5}, "psA", {1006, 713}, State::Placed},
         {Kind::Exposed, {5, 24, 1006, 713}, {5, 24, 5, 5}, "psA", {1006, 713}, State::Placed},
        }},
    });
}

// The lists window (a window with a largest size) maximized from its title bar or
// by the program under openbox, its texts grown meanwhile, restored: its layout's
// size and limits are set once the manager has brought the restored place (told
// them at once, openbox kept the maximized height or the maximized place), and it
// comes back where it was before it was maximized.
TEST(PlacementMachine, TheListsWindowRestoredAfterItsTextsGrewComesBackWhereItWasUnderOpenbox)
{
    // Both rows start with the same Beside frame and differ in where the window first goes. Each
    // first place is offset from Beside's point by the frame: 8+1+20 = 29 and 53+20+20 = 93 in the
    // first row, and 1+21 = 22 and 41+40 = 81 in the second. After the restore, openbox's moves
    // keep the state at AwaitingRestore until the size drops back to 720x371. Only then is the
    // placement expected, at the first place with the grown layout size 1008x511.
    runAll({
        {"maximized from its title bar", QRect(0, 0, 1366, 768), QMargins(1, 20, 1, 5), {
         {Kind::Shown, {0, 0, 720, 371}, {0, 0, 0, 0}, "", {720, 371}, State::AwaitingFrame, {QRect{29, 93, 720, 371}, true}, {.beside = Beside{{8, 53}, {1, 20, 1, 5}, {{7, 12}}}}},
         {Kind::Moved, {29, 93, 720, 371}, {0, 0, 0, 0}, "p", {720, 371}, State::AwaitingFrame},
         {Kind::Exposed, {29, 93, 720, 371}, {1, 20, 1, 5}, "ps", {720, 371}, State::Placed},
         {Kind::Exposed, {29, 93, 720, 371}, {1, 20, 1, 5}, "ps", {720, 371}, State::Placed},
         {Kind::Exposed, {29, 93, 720, 371}, {1, 20, 1, 5}, "ps", {720, 371}, State::Placed},
         {Kind::StateChanged, {29, 93, 720, 371}, {1, 20, 1, 5}, "Mps", {720, 371}, State::Maximized},
         {Kind::Moved, {29, 93, 800, 621}, {1, 20, 1, 5}, "Mwps", {720, 371}, State::Maximized},
         {Kind::Moved, {0, 19, 800, 621}, {1, 20, 1, 5}, "Mwps", {720, 371}, State::Maximized},
         {Kind::Exposed, {0, 19, 800, 621}, {1, 20, 1, 5}, "Mps", {720, 371}, State::Maximized},
         {Kind::LayoutResized, {0, 19, 800, 621}, {0, 19, 0, 0}, "Mps", {720, 371}, State::Maximized, {},
          {.to = {0, 19, 1008, 511}, .limits = Limits{{1008, 511}, {1120, 861}}}},
         {Kind::KeepOnScreen, {0, 19, 800, 621}, {0, 19, 0, 0}, "Mps", {720, 371}, State::Maximized},
         {Kind::StateChanged, {0, 19, 800, 621}, {1, 20, 1, 5}, "ps", {720, 371}, State::AwaitingRestore},
         {Kind::Moved, {29, 93, 800, 621}, {1, 20, 1, 5}, "wps", {720, 371}, State::AwaitingRestore},
         {Kind::Moved, {29, 93, 720, 371}, {1, 20, 1, 5}, "wps", {720, 371}, State::Placed, {QRect{29, 93, 1008, 511}, false, false, Limits{{1008, 511}, {1120, 861}}}},
         {Kind::Moved, {29, 93, 1008, 511}, {1, 20, 1, 5}, "ps", {0, 21}, State::Placed},
         {Kind::Exposed, {29, 93, 1008, 511}, {1, 20, 1, 5}, "ps", {1008, 511}, State::Placed},
         {Kind::Exposed, {29, 93, 1008, 511}, {1, 20, 1, 5}, "ps", {1008, 511}, State::Placed},
        }},
        {"maximized by the program", QRect(0, 0, 1366, 768), QMargins(1, 20, 1, 5), {
         {Kind::Shown, {0, 0, 720, 371}, {0, 0, 0, 0}, "", {720, 371}, State::AwaitingFrame, {QRect{22, 81, 720, 371}, true}, {.beside = Beside{{1, 41}, {1, 20, 1, 5}, {{0, 0}}}}},
         {Kind::Moved, {22, 81, 720, 371}, {0, 0, 0, 0}, "p", {720, 371}, State::AwaitingFrame},
         {Kind::Exposed, {22, 81, 720, 371}, {1, 20, 1, 5}, "ps", {720, 371}, State::Placed},
         {Kind::Exposed, {22, 81, 720, 371}, {1, 20, 1, 5}, "ps", {720, 371}, State::Placed},
         {Kind::StateChanged, {22, 81, 720, 371}, {1, 20, 1, 5}, "Mps", {720, 371}, State::Maximized},
         {Kind::Moved, {22, 81, 800, 621}, {0, 19, 0, 0}, "Mwps", {720, 371}, State::Maximized},
         {Kind::Moved, {0, 19, 800, 621}, {0, 19, 0, 0}, "Mwps", {720, 371}, State::Maximized},
         {Kind::Exposed, {0, 19, 800, 621}, {0, 19, 0, 0}, "Mps", {720, 371}, State::Maximized},
         {Kind::LayoutResized, {0, 19, 800, 621}, {0, 19, 0, 0}, "Mps", {720, 371}, State::Maximized, {},
          {.to = {0, 19, 1008, 511}, .limits = Limits{{1008, 511}, {1120, 861}}}},
         {Kind::KeepOnScreen, {0, 19, 800, 621}, {0, 19, 0, 0}, "Mps", {720, 371}, State::Maximized},
         {Kind::StateChanged, {0, 19, 800, 621}, {0, 19, 0, 0}, "ps", {720, 371}, State::AwaitingRestore},
         {Kind::Moved, {22, 81, 800, 621}, {1, 20, 1, 5}, "wps", {720, 371}, State::AwaitingRestore},
         {Kind::Moved, {22, 81, 720, 371}, {1, 20, 1, 5}, "wps", {720, 371}, State::Placed, {QRect{22, 81, 1008, 511}, false, false, Limits{{1008, 511}, {1120, 861}}}},
         {Kind::Moved, {22, 81, 1008, 511}, {1, 20, 1, 5}, "ps", {0, 21}, State::Placed},
         {Kind::Exposed, {22, 81, 1008, 511}, {1, 20, 1, 5}, "ps", {1008, 511}, State::Placed},
         {Kind::Exposed, {22, 81, 1008, 511}, {1, 20, 1, 5}, "ps", {1008, 511}, State::Placed},
        }},
    });
}

// Minimized, then brought to the front by the program (its menu command): the
// placement has it come back from minimized, and places it no more.
TEST(PlacementMachine, AMinimizedWindowBroughtToTheFrontComesBackUnderEveryManager)
{
    // The BroughtToFront step is the only one that expects a result while the window is minimized,
    // and it carries no rect. Every later step, including icewm's extra minimize and unminimize,
    // expects no new placement. The place stays fixed from the first show to the hide, e.g.
    // openbox 29,93 and metacity 45,132. The first place follows the same Beside rule: metacity
    // 8+0+37 = 45 and 58+37+37 = 132.
    runAll({
        {"openbox", QRect(0, 0, 1600, 1000), QMargins(1, 20, 1, 5), {
         {Kind::Shown, {0, 0, 1008, 511}, {0, 0, 0, 0}, "", {1008, 511}, State::AwaitingFrame, {QRect{29, 93, 1008, 511}, true},
          {.beside = Beside{{8, 53}, {1, 20, 1, 5}, {}}}},
         {Kind::Moved, {29, 93, 1008, 511}, {0, 0, 0, 0}, "p", {1008, 511}, State::AwaitingFrame},
         {Kind::Exposed, {29, 93, 1008, 511}, {1, 20, 1, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {29, 93, 1008, 511}, {1, 20, 1, 5}, "p", {1008, 511}, State::Placed},
         {Kind::StateChanged, {29, 93, 1008, 511}, {1, 20, 1, 5}, "mp", {1008, 511}, State::Minimized},
         {Kind::BroughtToFront, {29, 93, 1008, 511}, {1, 20, 1, 5}, "mp", {1008, 511}, State::Minimized, {std::nullopt, false, true}},
         {Kind::StateChanged, {29, 93, 1008, 511}, {1, 20, 1, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {29, 93, 1008, 511}, {1, 20, 1, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {29, 93, 1008, 511}, {1, 20, 1, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Hidden, {29, 93, 1008, 511}, {0, 0, 0, 0}, "p", {1008, 511}, State::Hidden},
        }},
        {"icewm", QRect(0, 0, 1366, 742), QMargins(5, 24, 5, 5), {
         {Kind::Shown, {0, 0, 1008, 511}, {0, 0, 0, 0}, "", {1008, 511}, State::AwaitingFrame, {QRect{37, 101, 1008, 511}, true},
          {.beside = Beside{{8, 53}, {5, 24, 5, 5}, {}}}},
         {Kind::Moved, {37, 101, 1008, 511}, {0, 0, 0, 0}, "p", {1008, 511}, State::AwaitingFrame},
         {Kind::Exposed, {37, 101, 1008, 511}, {5, 24, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {37, 101, 1008, 511}, {5, 24, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::StateChanged, {37, 101, 1008, 511}, {5, 24, 5, 5}, "mp", {1008, 511}, State::Minimized},
         {Kind::BroughtToFront, {37, 101, 1008, 511}, {5, 24, 5, 5}, "mp", {1008, 511}, State::Minimized, {std::nullopt, false, true}},
         {Kind::StateChanged, {37, 101, 1008, 511}, {5, 24, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::StateChanged, {37, 101, 1008, 511}, {5, 24, 5, 5}, "mp", {1008, 511}, State::Minimized},
         {Kind::StateChanged, {37, 101, 1008, 511}, {5, 24, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {37, 101, 1008, 511}, {5, 24, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {37, 101, 1008, 511}, {5, 24, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {37, 101, 1008, 511}, {5, 24, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Hidden, {37, 101, 1008, 511}, {0, 0, 0, 0}, "p", {1008, 511}, State::Hidden},
        }},
        {"metacity", QRect(0, 0, 1366, 768), QMargins(0, 37, 0, 0), {
         {Kind::Shown, {0, 0, 1008, 511}, {0, 0, 0, 0}, "", {1008, 511}, State::AwaitingFrame, {QRect{45, 132, 1008, 511}, true},
          {.beside = Beside{{8, 58}, {0, 37, 0, 0}, {}}}},
         {Kind::Moved, {45, 132, 1008, 511}, {0, 0, 0, 0}, "p", {1008, 511}, State::AwaitingFrame},
         {Kind::Exposed, {45, 132, 1008, 511}, {0, 37, 0, 0}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {45, 132, 1008, 511}, {0, 37, 0, 0}, "p", {1008, 511}, State::Placed},
         {Kind::StateChanged, {45, 132, 1008, 511}, {0, 37, 0, 0}, "mp", {1008, 511}, State::Minimized},
         {Kind::BroughtToFront, {45, 132, 1008, 511}, {0, 37, 0, 0}, "mp", {1008, 511}, State::Minimized, {std::nullopt, false, true}},
         {Kind::StateChanged, {45, 132, 1008, 511}, {0, 37, 0, 0}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {45, 132, 1008, 511}, {0, 37, 0, 0}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {45, 132, 1008, 511}, {0, 37, 0, 0}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {45, 132, 1008, 511}, {0, 37, 0, 0}, "p", {1008, 511}, State::Placed},
         {Kind::Hidden, {45, 132, 1008, 511}, {0, 0, 0, 0}, "p", {1008, 511}, State::Hidden},
        }},
        {"xfwm4", QRect(0, 0, 1366, 768), QMargins(5, 29, 5, 5), {
         {Kind::Shown, {0, 0, 1008, 511}, {0, 0, 0, 0}, "", {1008, 511}, State::AwaitingFrame, {QRect{42, 111, 1008, 511}, true},
          {.beside = Beside{{8, 53}, {5, 29, 5, 5}, {}}}},
         {Kind::Moved, {42, 111, 1008, 511}, {0, 0, 0, 0}, "p", {1008, 511}, State::AwaitingFrame},
         {Kind::Exposed, {42, 111, 1008, 511}, {5, 29, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {42, 111, 1008, 511}, {5, 29, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::StateChanged, {42, 111, 1008, 511}, {5, 29, 5, 5}, "mp", {1008, 511}, State::Minimized},
         {Kind::BroughtToFront, {42, 111, 1008, 511}, {5, 29, 5, 5}, "mp", {1008, 511}, State::Minimized, {std::nullopt, false, true}},
         {Kind::StateChanged, {42, 111, 1008, 511}, {5, 29, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {42, 111, 1008, 511}, {5, 29, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {42, 111, 1008, 511}, {5, 29, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Exposed, {42, 111, 1008, 511}, {5, 29, 5, 5}, "p", {1008, 511}, State::Placed},
         {Kind::Hidden, {42, 111, 1008, 511}, {0, 0, 0, 0}, "p", {1008, 511}, State::Hidden},
        }},
    });
}

// A window opened for the first time goes beside the main window with the frame
// the main window has; the program then puts it partly off the screen, and,
// reopened, it shows at its stored place moved whole onto the screen before it
// shows, so the manager's frame needs no further place.
TEST(PlacementMachine, AWindowFirstShownBesideTheMainWindowAndReopenedAtItsStoredPlace)
{
    // The second Shown step needs no placement because its geometry already has the stored place
    // pulled onto the screen with the frame. For openbox, the stored 1084,10 becomes 1366−340−1 =
    // 1025 and the frame's top 20. For icewm it becomes 1366−340−5 = 1021 and 24, for metacity
    // 1366−340−0 = 1026 and 37, and for xfwm4 1021 and 29. Metacity's stored 1026,37 already fits,
    // so it is shown unchanged.
    runAll({
        {"openbox", QRect(0, 0, 1366, 768), QMargins(1, 20, 1, 5), {
         {Kind::Shown, {0, 0, 340, 360}, {0, 0, 0, 0}, "", {340, 360}, State::AwaitingFrame, {QRect{29, 93, 340, 360}, true},
          {.beside = Beside{{8, 53}, {1, 20, 1, 5}, {}}}},
         {Kind::Moved, {29, 93, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::AwaitingFrame},
         {Kind::Exposed, {29, 93, 340, 360}, {1, 20, 1, 1}, "p", {340, 360}, State::Placed},
         {Kind::Exposed, {29, 93, 340, 360}, {1, 20, 1, 1}, "p", {340, 360}, State::Placed},
         {Kind::Exposed, {29, 93, 340, 360}, {1, 20, 1, 1}, "p", {340, 360}, State::Placed},
         {Kind::Moved, {1084, 10, 340, 360}, {1, 20, 1, 1}, "p", {340, 360}, State::Placed},
         {Kind::Hidden, {1084, 10, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::Hidden},
         {Kind::Shown, {1025, 20, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::AwaitingFrame},
        }},
        {"icewm", QRect(0, 0, 1366, 742), QMargins(5, 24, 5, 5), {
         {Kind::Shown, {0, 0, 340, 360}, {0, 0, 0, 0}, "", {340, 360}, State::AwaitingFrame, {QRect{37, 101, 340, 360}, true},
          {.beside = Beside{{8, 53}, {5, 24, 5, 5}, {}}}},
         {Kind::Moved, {37, 101, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::AwaitingFrame},
         {Kind::Exposed, {37, 101, 340, 360}, {5, 24, 5, 5}, "p", {340, 360}, State::Placed},
         {Kind::Exposed, {37, 101, 340, 360}, {5, 24, 5, 5}, "p", {340, 360}, State::Placed},
         {Kind::Moved, {1080, 14, 340, 360}, {5, 24, 5, 5}, "p", {340, 360}, State::Placed},
         {Kind::Moved, {1026, 14, 340, 360}, {5, 24, 5, 5}, "wp", {340, 360}, State::Placed},
         {Kind::Hidden, {1026, 14, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::Hidden},
         {Kind::Shown, {1021, 24, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::AwaitingFrame},
         {Kind::Exposed, {1021, 24, 340, 360}, {5, 24, 5, 5}, "p", {340, 360}, State::Placed},
         {Kind::Exposed, {1021, 24, 340, 360}, {5, 24, 5, 5}, "p", {340, 360}, State::Placed},
        }},
        {"metacity", QRect(0, 0, 1366, 768), QMargins(0, 37, 0, 0), {
         {Kind::Shown, {0, 0, 340, 360}, {0, 0, 0, 0}, "", {340, 360}, State::AwaitingFrame, {QRect{45, 132, 340, 360}, true},
          {.beside = Beside{{8, 58}, {0, 37, 0, 0}, {}}}},
         {Kind::Moved, {45, 132, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::AwaitingFrame},
         {Kind::Exposed, {45, 132, 340, 360}, {0, 37, 0, 0}, "p", {340, 360}, State::Placed},
         {Kind::Exposed, {45, 132, 340, 360}, {0, 37, 0, 0}, "p", {340, 360}, State::Placed},
         {Kind::Moved, {1085, 27, 340, 360}, {0, 37, 0, 0}, "p", {340, 360}, State::Placed},
         {Kind::Moved, {1026, 37, 340, 360}, {0, 37, 0, 0}, "wp", {340, 360}, State::Placed},
         {Kind::Hidden, {1026, 37, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::Hidden},
         {Kind::Shown, {1026, 37, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::AwaitingFrame},
         {Kind::Exposed, {1026, 37, 340, 360}, {0, 37, 0, 0}, "p", {340, 360}, State::Placed},
         {Kind::Exposed, {1026, 37, 340, 360}, {0, 37, 0, 0}, "p", {340, 360}, State::Placed},
        }},
        {"xfwm4", QRect(0, 0, 1366, 768), QMargins(5, 29, 5, 5), {
         {Kind::Shown, {0, 0, 340, 360}, {0, 0, 0, 0}, "", {340, 360}, State::AwaitingFrame, {QRect{42, 111, 340, 360}, true},
          {.beside = Beside{{8, 53}, {5, 29, 5, 5}, {}}}},
         {Kind::Moved, {42, 111, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::AwaitingFrame},
         {Kind::Exposed, {42, 111, 340, 360}, {5, 29, 5, 5}, "p", {340, 360}, State::Placed},
         {Kind::Exposed, {42, 111, 340, 360}, {5, 29, 5, 5}, "p", {340, 360}, State::Placed},
         {Kind::Moved, {1080, 19, 340, 360}, {5, 29, 5, 5}, "p", {340, 360}, State::Placed},
         {Kind::Moved, {1080, 29, 340, 360}, {5, 29, 5, 5}, "wp", {340, 360}, State::Placed},
         {Kind::Hidden, {1080, 29, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::Hidden},
         {Kind::Shown, {1021, 29, 340, 360}, {0, 0, 0, 0}, "p", {340, 360}, State::AwaitingFrame},
         {Kind::Exposed, {1021, 29, 340, 360}, {5, 29, 5, 5}, "p", {340, 360}, State::Placed},
         {Kind::Exposed, {1021, 29, 340, 360}, {5, 29, 5, 5}, "p", {340, 360}, State::Placed},
        }},
    });
}

// The frame the window manager will draw, told before the main window first maps
// (metacity, as logged on 1366x768): the window goes on the screen once, at the
// corner of the work area or at its stored place measured with that frame (600,158
// 1032x710 stored, partly below the screen), and the manager's map moves it no more.
TEST(PlacementMachine, TheMainWindowWhoseFrameIsKnownBeforeItsFirstShowIsPlacedOnce)
{
    // The stored-place row shows the placement worked out twice. StoredPlace first expects 326,32
    // at 1032x728. Once FrameKnown brings {0,37,0,0}, it expects 334,37 at 1032x731, because
    // 1366−1032 = 334 and 37+731 = 768 puts the framed window exactly on the screen's right and
    // bottom edges. After that, the Shown and Exposed steps expect no placement. The last row does
    // the same with kArea and kFrame: the top of 32 is moved to 20 once the frame is told.
    runAll({
        {"at the work area's corner", QRect(0, 0, 1366, 768), std::nullopt, {
         {Kind::FrameKnown, {0, 0, 785, 561}, {0, 0, 0, 0}, "A", {785, 561}, State::Hidden, {}, {.frame = QMargins{0, 37, 0, 0}}},
         {Kind::BroughtToFront, {0, 0, 785, 561}, {0, 0, 0, 0}, "A", {785, 561}, State::Hidden},
         {Kind::Shown, {0, 0, 785, 561}, {0, 37, 0, 0}, "A", {785, 561}, State::AwaitingFrame, {QRect{0, 37, 785, 561}, true}},
         {Kind::Moved, {0, 37, 785, 561}, {0, 37, 0, 0}, "pA", {785, 561}, State::Placed},
         {Kind::Exposed, {0, 37, 785, 561}, {0, 37, 0, 0}, "pA", {785, 561}, State::Placed},
        }},
        {"at its stored place partly below the screen", QRect(0, 0, 1366, 768), std::nullopt, {
         {Kind::StoredPlace, {0, 0, 785, 561}, {0, 0, 0, 0}, "A", {785, 561}, State::Hidden, {QRect{326, 32, 1032, 728}, true}, {.to = QRect{600, 137, 1032, 731}}},
         {Kind::FrameKnown, {326, 32, 1032, 728}, {0, 0, 0, 0}, "pA", {785, 561}, State::Hidden, {QRect{334, 37, 1032, 731}, true}, {.frame = QMargins{0, 37, 0, 0}}},
         {Kind::BroughtToFront, {334, 37, 1032, 731}, {0, 0, 0, 0}, "pA", {785, 561}, State::Hidden},
         {Kind::Shown, {334, 37, 1032, 731}, {0, 37, 0, 0}, "pA", {785, 561}, State::AwaitingFrame},
         {Kind::Exposed, {334, 37, 1032, 731}, {0, 37, 0, 0}, "pA", {785, 561}, State::Placed},
        }},
        {"stored at the top, told a frame unlike the guessed one", kArea, std::nullopt, {
         {Kind::StoredPlace, {0, 0, 300, 200}, {0, 0, 0, 0}, "A", {300, 200}, State::Hidden, {QRect{100, 32, 300, 200}, true}, {.to = QRect{100, 10, 300, 200}}},
         {Kind::FrameKnown, {100, 32, 300, 200}, {0, 0, 0, 0}, "pA", {300, 200}, State::Hidden, {QRect{100, 20, 300, 200}, true}, {.frame = kFrame}},
         {Kind::Shown, {100, 20, 300, 200}, {0, 0, 0, 0}, "pA", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {100, 20, 300, 200}, kFrame, "pA", {300, 200}, State::Placed},
        }},
    });
}

// Shown at once where it stays, the window hears of no move of the window manager
// before it is placed: the place and size it was placed at are its normal ones
// all the same, and it comes back at that size when restored, even where its frame
// is as high as the work area and maximizing keeps that height (metacity, as
// logged on 1366x768).
TEST(PlacementMachine, AWindowShownWhereItStaysIsRestoredToTheSizeItWasPlacedAt)
{
    // No Moved or Exposed step comes between the placement on Shown and the maximize except those
    // at the placed geometry. So the 1032x731 that Shown placed must be remembered as the normal
    // size. The frame's top plus that height, 37+731, is the full 768 of the work area, which the
    // maximized Moved step keeps.
    const Row row{"placed with the frame told, then maximized", QRect(0, 0, 1366, 768), std::nullopt, {
        {Kind::FrameKnown, {0, 0, 1032, 731}, {0, 0, 0, 0}, "A", {785, 561}, State::Hidden, {}, {.frame = QMargins{0, 37, 0, 0}}},
        {Kind::Shown, {0, 0, 1032, 731}, {0, 37, 0, 0}, "A", {785, 561}, State::AwaitingFrame, {QRect{0, 37, 1032, 731}, true}},
        {Kind::Moved, {0, 37, 1032, 731}, {0, 37, 0, 0}, "pA", {785, 561}, State::Placed},
        {Kind::Exposed, {0, 37, 1032, 731}, {0, 37, 0, 0}, "psA", {785, 561}, State::Placed},
        {Kind::StateChanged, {0, 37, 1032, 731}, {0, 37, 0, 0}, "MpsA", {785, 561}, State::Maximized},
        {Kind::Moved, {0, 37, 1366, 731}, {0, 37, 0, 0}, "MwpsA", {785, 561}, State::Maximized},
    }};
    // This call runs the row's steps, with the checks those steps carry, and hands back the
    // machine for the queries below.
    const Machine machine = run(row);
    // The window is built from the row and its last step, so the queries see the maximized
    // geometry 1366x731 at 0,37.
    const Machine::Window w = windowOf(row, row.steps.back());
    // The answer is the 1032x731 that was placed, not the 785x561 layout size the steps carry, and
    // not the maximized 1366x731.
    EXPECT_EQ(machine.sizeWhenRestored(w), std::optional<QSize>(QSize(1032, 731)));
    // The frame remembered as normal is the one FrameKnown told before the show, which metacity
    // keeps while maximized too.
    EXPECT_EQ(machine.normalFrame(w), std::optional<QMargins>(QMargins(0, 37, 0, 0)));
}

// The texts grew while the window was maximized, and the window manager told the
// restore's moves before it dropped the state, or moved and resized nothing: the
// restore is placed as the state drops, at the layout's size with its limits, where
// the window was; no state waits for a move that never comes. icewm maximizes the
// lists window (largest size 800x621) by moving it to the corner at that size
// before the state and brings it back before the state too; a window of a fixed size
// (the oligo editor) it moves to the corner and back; openbox refuses to maximize
// one, telling at most its place again. (The oligo editor's moves heard, and its
// place told again, are orders logged on a desktop; under Xvfb the program heard
// neither.)
TEST(PlacementMachine, ARestoreWhoseMovesCameBeforeTheStateOrNeverIsPlacedAtTheLayoutsSize)
{
    // This is the lists window's largest size. It goes as the last field of every step in the
    // first row until the layout grows. The last step there instead passes 1120x861, which is the
    // maximum of the new Limits.
    const QSize lists(800, 621);
    // In each row, the StateChanged step that drops the maximized state is the one expected to
    // place the window, since no later move is awaited. The lists window returns to 34,93 at
    // 1008x511. The oligo editor's limits are fixed at one size, and its y is pulled up so it fits
    // whole: icewm 24+713+5 = 742 from 93, and openbox 20+747+1 = 768 from 81, with openbox's
    // bottom frame of 1. The x stays 34 or 22.
    runAll({
        {"icewm, the lists window maximized and restored from its title bar", QRect(0, 0, 1366, 742), QMargins(5, 24, 5, 5), {
         {Kind::Shown, {0, 0, 720, 371}, {0, 0, 0, 0}, "", {720, 371}, State::AwaitingFrame, {QRect{34, 93, 720, 371}, true}, {.beside = Beside{{5, 45}, {5, 24, 5, 5}, {{0, 0}}}}, lists},
         {Kind::Moved, {34, 93, 720, 371}, {0, 0, 0, 0}, "p", {720, 371}, State::AwaitingFrame, {}, {}, lists},
         {Kind::Exposed, {34, 93, 720, 371}, {5, 24, 5, 5}, "ps", {720, 371}, State::Placed, {}, {}, lists},
         {Kind::Moved, {34, 93, 800, 621}, {5, 24, 5, 5}, "wps", {720, 371}, State::Placed, {}, {}, lists},
         {Kind::Moved, {0, 19, 800, 621}, {5, 24, 5, 5}, "wps", {720, 371}, State::Placed, {}, {}, lists},
         {Kind::Exposed, {0, 19, 800, 621}, {5, 24, 5, 5}, "ps", {720, 371}, State::Placed, {}, {}, lists},
         {Kind::StateChanged, {0, 19, 800, 621}, {5, 24, 5, 5}, "Mps", {720, 371}, State::Maximized, {}, {}, lists},
         {Kind::LayoutResized, {0, 19, 800, 621}, {5, 24, 5, 5}, "Mps", {720, 371}, State::Maximized, {}, {.to = QRect{0, 19, 1008, 511}, .limits = Limits{{1008, 511}, {1120, 861}}}, lists},
         {Kind::KeepOnScreen, {0, 19, 800, 621}, {5, 24, 5, 5}, "Mps", {720, 371}, State::Maximized, {}, {}, lists},
         {Kind::Moved, {0, 19, 720, 371}, {5, 24, 5, 5}, "Mwps", {720, 371}, State::Maximized, {}, {}, lists},
         {Kind::Moved, {34, 93, 720, 371}, {5, 24, 5, 5}, "Mwps", {720, 371}, State::Maximized, {}, {}, lists},
         {Kind::Exposed, {34, 93, 720, 371}, {5, 24, 5, 5}, "Mps", {720, 371}, State::Maximized, {}, {}, lists},
         {Kind::StateChanged, {34, 93, 720, 371}, {5, 24, 5, 5}, "ps", {720, 371}, State::Placed, {QRect{34, 93, 1008, 511}, false, false, Limits{{1008, 511}, {1120, 861}}}, {}, lists},
         {Kind::Moved, {34, 93, 1008, 511}, {5, 24, 5, 5}, "ps", {1008, 511}, State::Placed, {}, {}, QSize(1120, 861)},
        }},
        {"icewm, the oligo editor moved to the corner and back before the state", QRect(0, 0, 1366, 742), QMargins(5, 24, 5, 5), {
         {Kind::Shown, {0, 0, 800, 571}, {0, 0, 0, 0}, "f", {800, 571}, State::AwaitingFrame, {QRect{34, 93, 800, 571}, true}, {.beside = Beside{{5, 45}, {5, 24, 5, 5}, {{0, 0}}}}},
         {Kind::Moved, {34, 93, 800, 571}, {0, 0, 0, 0}, "pf", {800, 571}, State::AwaitingFrame},
         {Kind::Exposed, {34, 93, 800, 571}, {5, 24, 5, 5}, "psf", {800, 571}, State::Placed},
         {Kind::Moved, {0, 19, 800, 571}, {5, 24, 5, 5}, "wpsf", {800, 571}, State::Placed},
         {Kind::StateChanged, {0, 19, 800, 571}, {5, 24, 5, 5}, "Mpsf", {800, 571}, State::Maximized},
         {Kind::LayoutResized, {0, 19, 800, 571}, {5, 24, 5, 5}, "Mpsf", {800, 571}, State::Maximized, {}, {.to = QRect{0, 19, 1007, 713}, .limits = Limits{{1007, 713}, {1007, 713}}}},
         {Kind::Moved, {34, 93, 800, 571}, {5, 24, 5, 5}, "Mwpsf", {800, 571}, State::Maximized},
         {Kind::StateChanged, {34, 93, 800, 571}, {5, 24, 5, 5}, "psf", {800, 571}, State::Placed, {QRect{34, 24, 1007, 713}, true, false, Limits{{1007, 713}, {1007, 713}}}},
        }},
        {"icewm, the oligo editor maximized by the program, its moves unheard", QRect(0, 0, 1366, 742), QMargins(5, 24, 5, 5), {
         {Kind::Shown, {0, 0, 800, 571}, {0, 0, 0, 0}, "f", {800, 571}, State::AwaitingFrame, {QRect{34, 93, 800, 571}, true}, {.beside = Beside{{5, 45}, {5, 24, 5, 5}, {{0, 0}}}}},
         {Kind::Moved, {34, 93, 800, 571}, {0, 0, 0, 0}, "pf", {800, 571}, State::AwaitingFrame},
         {Kind::Exposed, {34, 93, 800, 571}, {5, 24, 5, 5}, "psf", {800, 571}, State::Placed},
         {Kind::StateChanged, {34, 93, 800, 571}, {5, 24, 5, 5}, "Mpsf", {800, 571}, State::Maximized},
         {Kind::LayoutResized, {34, 93, 800, 571}, {5, 24, 5, 5}, "Mpsf", {800, 571}, State::Maximized, {}, {.to = QRect{34, 93, 1007, 713}, .limits = Limits{{1007, 713}, {1007, 713}}}},
         {Kind::KeepOnScreen, {34, 93, 800, 571}, {5, 24, 5, 5}, "Mpsf", {800, 571}, State::Maximized},
         {Kind::StateChanged, {34, 93, 800, 571}, {5, 24, 5, 5}, "psf", {800, 571}, State::Placed, {QRect{34, 24, 1007, 713}, true, false, Limits{{1007, 713}, {1007, 713}}}},
        }},
        {"openbox, the oligo editor's maximize refused, nothing told", QRect(0, 0, 1366, 768), QMargins(1, 20, 1, 5), {
         {Kind::Shown, {0, 0, 800, 571}, {0, 0, 0, 0}, "f", {800, 571}, State::AwaitingFrame, {QRect{22, 81, 800, 571}, true}, {.beside = Beside{{1, 41}, {1, 20, 1, 5}, {{0, 0}}}}},
         {Kind::Moved, {22, 81, 800, 571}, {0, 0, 0, 0}, "pf", {800, 571}, State::AwaitingFrame},
         {Kind::Exposed, {22, 81, 800, 571}, {1, 20, 1, 1}, "psf", {800, 571}, State::Placed},
         {Kind::StateChanged, {22, 81, 800, 571}, {1, 20, 1, 1}, "Mpsf", {800, 571}, State::Maximized},
         {Kind::LayoutResized, {22, 81, 800, 571}, {1, 20, 1, 1}, "Mpsf", {800, 571}, State::Maximized, {}, {.to = QRect{22, 81, 1056, 747}, .limits = Limits{{1056, 747}, {1056, 747}}}},
         {Kind::KeepOnScreen, {22, 81, 800, 571}, {1, 20, 1, 1}, "Mpsf", {800, 571}, State::Maximized},
         {Kind::StateChanged, {22, 81, 800, 571}, {1, 20, 1, 1}, "psf", {800, 571}, State::Placed, {QRect{22, 20, 1056, 747}, true, false, Limits{{1056, 747}, {1056, 747}}}},
         {Kind::Moved, {22, 20, 1056, 747}, {1, 20, 1, 1}, "psf", {1056, 747}, State::Placed},
        }},
        {"openbox, the oligo editor's maximize refused, its place told again", QRect(0, 0, 1366, 768), QMargins(1, 20, 1, 5), {
         {Kind::Shown, {0, 0, 800, 571}, {0, 0, 0, 0}, "f", {800, 571}, State::AwaitingFrame, {QRect{22, 81, 800, 571}, true}, {.beside = Beside{{1, 41}, {1, 20, 1, 5}, {{0, 0}}}}},
         {Kind::Moved, {22, 81, 800, 571}, {0, 0, 0, 0}, "pf", {800, 571}, State::AwaitingFrame},
         {Kind::Exposed, {22, 81, 800, 571}, {1, 20, 1, 1}, "psf", {800, 571}, State::Placed},
         {Kind::StateChanged, {22, 81, 800, 571}, {1, 20, 1, 1}, "Mpsf", {800, 571}, State::Maximized},
         {Kind::Moved, {22, 81, 800, 571}, {1, 20, 1, 1}, "Mwpsf", {800, 571}, State::Maximized},
         {Kind::LayoutResized, {22, 81, 800, 571}, {1, 20, 1, 1}, "Mpsf", {800, 571}, State::Maximized, {}, {.to = QRect{22, 81, 1056, 747}, .limits = Limits{{1056, 747}, {1056, 747}}}},
         {Kind::KeepOnScreen, {22, 81, 800, 571}, {1, 20, 1, 1}, "Mpsf", {800, 571}, State::Maximized},
         {Kind::StateChanged, {22, 81, 800, 571}, {1, 20, 1, 1}, "psf", {800, 571}, State::Placed, {QRect{22, 20, 1056, 747}, true, false, Limits{{1056, 747}, {1056, 747}}}},
         {Kind::Moved, {22, 20, 1056, 747}, {1, 20, 1, 1}, "psf", {1056, 747}, State::Placed},
        }},
    });
}

// Maximized from its title bar under openbox, the main window may hear of the
// thinner maximized frame (0,19,0,0) while it still has its normal size, before
// the state: its layout's room while maximized, and its place once restored, are
// measured with the normal frame (1,20,1,5), so that a frame grown to the screen's
// height keeps its bottom border on it (an order logged on a desktop, in most of
// its maximizes; under Xvfb the state came first).
TEST(PlacementMachine, TheMaximizedFrameToldBeforeTheStateIsNotTheNormalOne)
{
    // Exposed brings the thin {0,19,0,0} while the window still has its 785x561 normal size and
    // before the state changes. The machine must still treat {1,20,1,5}, told by FrameKnown, as
    // the normal frame. The first place is the work area's corner plus that frame, 1,20.
    const Row row{"openbox, the thin frame before the state", QRect(0, 0, 1366, 768), std::nullopt, {
        {Kind::FrameKnown, {0, 0, 785, 561}, {0, 0, 0, 0}, "A", {785, 561}, State::Hidden, {}, {.frame = QMargins{1, 20, 1, 5}}},
        {Kind::Shown, {0, 0, 785, 561}, {1, 20, 1, 5}, "A", {785, 561}, State::AwaitingFrame, {QRect{1, 20, 785, 561}, true}},
        {Kind::Moved, {1, 20, 785, 561}, {1, 20, 1, 5}, "pA", {785, 561}, State::Placed},
        {Kind::Exposed, {1, 20, 785, 561}, {1, 20, 1, 5}, "psA", {785, 561}, State::Placed},
        {Kind::Exposed, {1, 20, 785, 561}, {0, 19, 0, 0}, "psA", {785, 561}, State::Placed},
        {Kind::StateChanged, {1, 20, 785, 561}, {0, 19, 0, 0}, "MpsA", {785, 561}, State::Maximized},
        {Kind::Moved, {1, 20, 1366, 749}, {0, 19, 0, 0}, "MwpsA", {785, 561}, State::Maximized},
        {Kind::Moved, {0, 19, 1366, 749}, {0, 19, 0, 0}, "MwpsA", {785, 561}, State::Maximized},
    }};
    // The steps are run with their own checks, and the machine is kept for the queries below.
    const Machine machine = run(row);
    // The window is taken at the last step, maximized at 0,19 and 1366x749 with the thin frame.
    const Machine::Window w = windowOf(row, row.steps.back());
    // The room while maximized is measured with the normal frame, even though the thin one was the
    // latest told.
    EXPECT_EQ(machine.frameForRoom(w), QMargins(1, 20, 1, 5));
    // The restore size is still the 785x561 placed at the start, not the maximized size.
    EXPECT_EQ(machine.sizeWhenRestored(w), std::optional<QSize>(QSize(785, 561)));

    // The copy keeps every step above, so the same maximize is replayed with its checks before the
    // restore steps added below.
    Row restored = row;
    // The new name tells this run apart from the first in the output, since both share the same
    // steps up to the maximize.
    restored.name = "openbox, restored after the texts grew";
    // The steps added here grow the layout to 1050x743 while maximized, then drop the state. It
    // waits in AwaitingRestore until openbox moves the window back to 785x561 at 1,20. The
    // placement there keeps that place with the normal frame: 20+743+5 = 768 leaves the bottom
    // border on the screen.
    restored.steps.insert(restored.steps.end(), {
        {Kind::LayoutResized, {0, 19, 1366, 749}, {0, 19, 0, 0}, "MpsA", {785, 561}, State::Maximized, {}, {.to = QRect{0, 19, 1050, 743}, .limits = Limits{{1050, 743}, {42785, 42778}}}},
        {Kind::KeepOnScreen, {0, 19, 1366, 749}, {0, 19, 0, 0}, "MpsA", {785, 561}, State::Maximized},
        {Kind::StateChanged, {0, 19, 1366, 749}, {0, 19, 0, 0}, "psA", {785, 561}, State::AwaitingRestore},
        {Kind::Moved, {1, 20, 1366, 749}, {1, 20, 1, 5}, "wpsA", {785, 561}, State::AwaitingRestore},
        {Kind::Moved, {1, 20, 785, 561}, {1, 20, 1, 5}, "wpsA", {785, 561}, State::Placed, {QRect{1, 20, 1050, 743}, false, false, Limits{{1050, 743}, {42785, 42778}}}},
    });
    // Only the checks that run makes of each step's expectations apply here. The returned machine
    // is not looked at.
    run(restored);
}

}  // namespace
