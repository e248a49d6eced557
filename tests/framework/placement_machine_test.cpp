// The placement's rules as rows: each step is an event as the window told it, the
// state the machine must be in after it and the answer it must give. The orders of
// events that openbox, metacity, xfwm4 and icewm send were logged under Xvfb with
// QT_LOGGING_RULES=strandwright.placement.debug=true while the X-server placement
// and restore tests ran; the log writes each event as a step of these rows.
#include "placement_rows.h"

namespace {
// The main window starts with its frame at the work area's top-left corner; a
// window shown for the first time that nobody placed goes below and right of the
// main window's title and menu bars, past the windows already there. Each takes
// the frame it will have (another window's, else a guess) and, once the window
// manager tells its own, goes in it at the same corner.
TEST(PlacementMachine, AWindowShownForTheFirstTimeGoesToItsFirstPlace)
{
    runAll({
        {"the main window, no frame known yet", kArea, std::nullopt, {
         {Kind::Shown, {0, 0, 400, 300}, {0, 0, 0, 0}, "A", {400, 300}, State::AwaitingFrame, {QRect{8, 32, 400, 300}, true}},
         {Kind::Moved, {8, 32, 400, 300}, {0, 0, 0, 0}, "pA", {400, 300}, State::AwaitingFrame},
         {Kind::Exposed, {8, 32, 400, 300}, {1, 20, 1, 5}, "pA", {400, 300}, State::Placed, {QRect{1, 20, 400, 300}, true}},
         {Kind::Moved, {1, 20, 400, 300}, {1, 20, 1, 5}, "pA", {400, 300}, State::Placed},
        }},
        {"the main window on a work area below a panel", QRect(0, 30, 1000, 770), kFrame, {
         {Kind::Shown, {0, 0, 400, 300}, {0, 0, 0, 0}, "A", {400, 300}, State::AwaitingFrame, {QRect{2, 50, 400, 300}, true}},
         {Kind::Exposed, {2, 50, 400, 300}, {2, 20, 2, 2}, "pA", {400, 300}, State::Placed},
        }},
        // Qt put it astride two screens: the one that holds most of its frame takes it.
        {"the main window astride two screens", kArea, std::nullopt, {
         {Kind::Shown, {100, 712, 300, 180}, {0, 0, 0, 0}, "A", {300, 180}, State::AwaitingFrame, {QRect{8, 32, 300, 180}, true}},
         {Kind::Exposed, {8, 32, 300, 180}, {1, 20, 1, 5}, "pA", {300, 180}, State::Placed, {QRect{1, 20, 300, 180}, true}},
        }, true, {QRect(0, 800, 1000, 800)}},
        {"beside the main window, past two windows there", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{162, 230, 300, 200}, true},
          {.beside = Beside{{100, 150}, {2, 20, 2, 2}, {{120, 170}, {500, 500}, {140, 190}}}}},
         {Kind::Moved, {162, 230, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         // The window manager draws this window's frame wider.
         {Kind::Exposed, {162, 230, 300, 200}, {4, 24, 4, 4}, "p", {300, 200}, State::Placed, {QRect{164, 234, 300, 200}, true}},
        }},
        {"beside a main window drawn without a title bar", kArea, std::nullopt, {
         {Kind::Shown, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{19, 43, 300, 200}, true},
          {.beside = Beside{{10, 10}, {0, 0, 0, 0}, {}}}},
        }},
        {"beside the main window near the screen's corner", kArea, kFrame, {
         {Kind::Shown, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{698, 598, 300, 200}, true},
          {.beside = Beside{{900, 700}, {2, 20, 2, 2}, {}}}},
         {Kind::Exposed, {698, 598, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
        }},
        // The program placed it: no first place, but the frame goes round the place
        // where the window manager maps it off the area.
        {"placed by the program", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame, {},
          {.beside = Beside{{100, 150}, {2, 20, 2, 2}, {}}}},
         {Kind::Exposed, {900, 80, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed, {QRect{50, 60, 300, 200}, true}},
        }},
        {"placed by the program off the screen, no frame known yet", kArea, std::nullopt, {
         {Kind::Shown, {900, 100, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame, {QRect{692, 100, 300, 200}, true}},
         {Kind::Exposed, {900, 100, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed, {QRect{692, 100, 300, 200}, true}},
        }},
        {"placed by the program, put elsewhere on the area by the window manager", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {60, 70, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
        }},
        {"shown before: the window manager's place, moved onto the area", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "s", {300, 200}, State::AwaitingFrame, {},
          {.beside = Beside{{100, 150}, {2, 20, 2, 2}, {}}}},
         {Kind::Exposed, {900, 80, 300, 200}, {2, 20, 2, 2}, "s", {300, 200}, State::Placed, {QRect{698, 80, 300, 200}, true}},
        }},
        // With no main window shown the window manager places it; only its size is
        // held to the area.
        {"no main window shown", kArea, std::nullopt, {
         {Kind::Shown, {0, 0, 300, 900}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{8, 32, 300, 760}, false}},
         {Kind::Exposed, {200, 60, 300, 760}, {2, 20, 2, 2}, "", {300, 200}, State::Placed, {QRect{200, 38, 300, 760}, true}},
        }},
    });
}

// Until the window manager tells the frame, a place the program gives is where the
// frame goes round once it comes; Qt's events of the program's own moves may tell
// a frame still put together (borders only right and bottom), or none (below zero).
TEST(PlacementMachine, AFrameStillToComeGoesRoundThePlaceTheProgramGave)
{
    runAll({
        {"placed again while the frame comes", kArea, kFrame, {
         {Kind::Shown, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{122, 190, 300, 200}, true},
          {.beside = Beside{{100, 150}, {2, 20, 2, 2}, {}}}},
         {Kind::PlacedAt, {122, 190, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame, {QRect{600, 700, 300, 200}, true},
          {.to = {600, 700, 300, 200}}},
         {Kind::Moved, {600, 700, 300, 200}, {-1, -1, -1, -1}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {700, 750, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed, {QRect{600, 598, 300, 200}, true}},
        }},
        {"placed while the frame comes, put elsewhere on the area by the window manager", kArea, kFrame, {
         {Kind::Shown, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{2, 20, 300, 200}, false}},
         {Kind::PlacedAt, {2, 20, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{300, 300, 300, 200}, true},
          {.to = {300, 300, 300, 200}}},
         {Kind::Exposed, {310, 310, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
        }},
        {"a frame half told, then whole", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Moved, {900, 60, 300, 200}, {0, 0, 4, 22}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Moved, {900, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed, {QRect{50, 60, 300, 200}, true}},
         {Kind::Moved, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
        }},
        {"grown while the frame comes", kArea, kFrame, {
         {Kind::Shown, {900, 500, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame, {QRect{698, 500, 300, 200}, true}},
         {Kind::KeepOnScreen, {698, 500, 300, 400}, {0, 0, 0, 0}, "p", {300, 400}, State::AwaitingFrame, {QRect{698, 398, 300, 400}, true}},
         {Kind::Exposed, {698, 500, 300, 400}, {2, 20, 2, 2}, "p", {300, 400}, State::Placed, {QRect{698, 398, 300, 400}, true}},
        }},
        {"the first place grown while the frame comes", kArea, kFrame, {
         {Kind::Shown, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{602, 420, 300, 200}, true},
          {.beside = Beside{{580, 380}, {2, 20, 2, 2}, {}}}},
         {Kind::KeepOnScreen, {602, 420, 396, 400}, {0, 0, 0, 0}, "p", {396, 400}, State::AwaitingFrame, {QRect{602, 398, 396, 400}, true}},
         {Kind::Exposed, {602, 398, 396, 400}, {1, 20, 1, 2}, "p", {396, 400}, State::Placed, {QRect{601, 398, 396, 400}, true}},
        }},
        {"grown while a frame thinner than the guess comes", kArea, std::nullopt, {
         {Kind::Shown, {600, 100, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::KeepOnScreen, {600, 100, 400, 200}, {0, 0, 0, 0}, "p", {400, 200}, State::AwaitingFrame, {QRect{592, 100, 400, 200}, true}},
         {Kind::Exposed, {600, 100, 400, 200}, {2, 20, 2, 2}, "p", {400, 200}, State::Placed, {QRect{592, 100, 400, 200}, true}},
        }},
        {"the first place grown while a frame thinner than the guess comes", kArea, std::nullopt, {
         {Kind::Shown, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{692, 152, 300, 200}, true},
          {.beside = Beside{{680, 100}, {1, 20, 1, 1}, {}}}},
         {Kind::KeepOnScreen, {692, 152, 400, 200}, {0, 0, 0, 0}, "p", {400, 200}, State::AwaitingFrame, {QRect{592, 152, 400, 200}, true}},
         {Kind::Exposed, {592, 152, 400, 200}, {2, 20, 2, 2}, "p", {400, 200}, State::Placed, {QRect{586, 140, 400, 200}, true}},
        }},
        {"hidden before the frame came", kArea, kFrame, {
         {Kind::Shown, {900, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame, {QRect{698, 60, 300, 200}, true}},
         {Kind::Hidden, {698, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::Hidden},
         {Kind::Moved, {698, 60, 300, 200}, {2, 20, 2, 2}, "wp", {300, 200}, State::Hidden},
         {Kind::KeepOnScreen, {900, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::Hidden},
         {Kind::StateChanged, {698, 60, 300, 200}, {0, 0, 0, 0}, "mp", {300, 200}, State::Hidden},
         {Kind::Shown, {100, 60, 300, 200}, {0, 0, 0, 0}, "ps", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {900, 600, 300, 200}, {2, 20, 2, 2}, "ps", {300, 200}, State::Placed, {QRect{100, 60, 300, 200}, true}},
        }},
        // No other window framed: shown again, it takes the frame the manager drew
        // round it before (a guessed one would move it off the corner it stood in).
        {"the main window shown again in the screen's corner", kArea, std::nullopt, {
         {Kind::Shown, {0, 0, 400, 300}, {0, 0, 0, 0}, "A", {400, 300}, State::AwaitingFrame, {QRect{8, 32, 400, 300}, true}},
         {Kind::Exposed, {8, 32, 400, 300}, {1, 20, 1, 5}, "pA", {400, 300}, State::Placed, {QRect{1, 20, 400, 300}, true}},
         {Kind::Moved, {599, 495, 400, 300}, {1, 20, 1, 5}, "wpsA", {400, 300}, State::Placed},
         {Kind::Hidden, {599, 495, 400, 300}, {0, 0, 0, 0}, "psA", {400, 300}, State::Hidden},
         {Kind::Shown, {599, 495, 400, 300}, {0, 0, 0, 0}, "psA", {400, 300}, State::AwaitingFrame},
         {Kind::Exposed, {599, 495, 400, 300}, {1, 20, 1, 5}, "psA", {400, 300}, State::Placed},
        }},
        // Shown again, it is not a first show: the manager's place holds.
        {"first shown beside the main window, hidden before the frame came", kArea, kFrame, {
         {Kind::Shown, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{122, 190, 300, 200}, true},
          {.beside = Beside{{100, 150}, {2, 20, 2, 2}, {}}}},
         {Kind::Hidden, {122, 190, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::Hidden},
         {Kind::Shown, {122, 190, 300, 200}, {0, 0, 0, 0}, "ps", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {300, 300, 300, 200}, {4, 24, 4, 4}, "ps", {300, 200}, State::Placed},
        }},
        // Only resized: the first place's corner still goes in the manager's frame.
        {"the first place resized by the program while the frame comes", kArea, kFrame, {
         {Kind::Shown, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{122, 190, 300, 200}, true},
          {.beside = Beside{{100, 150}, {2, 20, 2, 2}, {}}}},
         {Kind::PlacedAt, {122, 190, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame, {QRect{122, 190, 320, 220}, false},
          {.to = {122, 190, 320, 220}}},
         {Kind::Exposed, {122, 190, 320, 220}, {4, 24, 4, 4}, "p", {300, 200}, State::Placed, {QRect{124, 194, 320, 220}, true}},
        }},
        // The window manager's own events tell the whole frame, whatever its borders.
        {"a frame drawn with no left or top border", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Moved, {50, 60, 300, 200}, {0, 0, 0, 4}, "wp", {300, 200}, State::Placed},
        }},
    });
}

// Qt tells a border below zero where the program moved or grew the window past
// the frame it has: no frame is told yet.
TEST(PlacementMachine, AFrameWithABorderBelowZeroIsNoneYet)
{
    const auto told = [](const char* name, QMargins frame, const char* flags = "p") {
        return Row{name, kArea, kFrame, {
            {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
            {Kind::Moved, {50, 60, 300, 200}, frame, flags, {300, 200}, State::AwaitingFrame},
            {Kind::Moved, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
        }};
    };
    runAll({
        told("moved right of its frame", {-40, 20, 44, 2}),
        told("moved below its frame", {2, -30, 2, 52}),
        told("grown wider than its frame", {2, 20, -98, 2}),
        told("grown taller than its frame", {2, 20, 2, -58}),
        told("moved by the window manager before the frame is told", {-1, -1, -1, -1}, "wp"),
    });
}

// Once placed, the window manager's moves are where the user put the window: the
// machine only learns its frame and size from them; the program's own place is
// taken as given.
TEST(PlacementMachine, APlacedWindowStaysWhereItIsPut)
{
    runAll({
        // A window of fixed size whose layout widens (the oligo editor unfolded at
        // the screen's right edge): the size and the limits come together, and the
        // rule asked again puts the wider frame on the area.
        {"a window of fixed size widened where it stands", kArea, kFrame, {
         {Kind::Shown, {600, 60, 300, 200}, {0, 0, 0, 0}, "pf", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {600, 60, 300, 200}, {2, 20, 2, 2}, "pf", {300, 200}, State::Placed},
         {Kind::LayoutResized, {600, 60, 300, 200}, {2, 20, 2, 2}, "pf", {300, 200}, State::Placed,
          {QRect{600, 60, 500, 200}, false, false, Limits{{500, 200}, {500, 200}}},
          {.to = {600, 60, 500, 200}, .limits = Limits{{500, 200}, {500, 200}}}},
         {Kind::Moved, {600, 60, 500, 200}, {2, 20, 2, 2}, "pf", {500, 200}, State::Placed},
         {Kind::KeepOnScreen, {600, 60, 500, 200}, {2, 20, 2, 2}, "pf", {500, 200}, State::Placed, {QRect{498, 60, 500, 200}, true}},
        }},
        {"moved by the user and by the program", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::Moved, {900, 700, 300, 200}, {2, 20, 2, 2}, "wp", {300, 200}, State::Placed},
         {Kind::PlacedAt, {900, 700, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed, {QRect{-100, 10, 300, 200}, true},
          {.to = {-100, 10, 300, 200}}},
         {Kind::PlacedAt, {-100, 10, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed, {QRect{-100, 10, 320, 200}, false},
          {.to = {-100, 10, 320, 200}}},
         {Kind::BroughtToFront, {-100, 10, 320, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::KeepOnScreen, {-100, 10, 320, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed, {QRect{2, 20, 320, 200}, true}},
        }},
    });
}

// A stored place comes onto the screen with the frame round it, by the least move,
// never smaller than the window's minimum; without a window manager it only keeps
// its top-left corner on the screen.
TEST(PlacementMachine, AStoredPlaceComesOntoTheScreenWithItsFrame)
{
    const auto stored = [](const char* name, QRect to, QSize minimum, QRect expected,
                           bool boundsWindows = true) {
        return Row{name, kArea, boundsWindows ? std::optional(kFrame) : std::nullopt, {
            {Kind::StoredPlace, {0, 0, 200, 100}, {0, 0, 0, 0}, "", minimum, State::Hidden,
             {expected, expected.topLeft() != QPoint(0, 0)}, {.to = to}},
        }, boundsWindows};
    };
    runAll({
        stored("on the screen", {10, 30, 200, 100}, {200, 100}, {10, 30, 200, 100}),
        stored("where it is", {0, 0, 200, 100}, {200, 100}, {2, 20, 200, 100}),
        stored("past the right edge", {900, 30, 200, 100}, {200, 100}, {798, 30, 200, 100}),
        stored("title bar above the screen", {10, 5, 200, 100}, {200, 100}, {10, 20, 200, 100}),
        stored("far off", {-900, -900, 200, 100}, {200, 100}, {2, 20, 200, 100}),
        stored("bottom border below the screen", {40, 750, 200, 100}, {200, 100}, {40, 698, 200, 100}),
        stored("larger than the screen", {-5, 288, 2240, 1365}, {200, 100}, {2, 20, 996, 778}),
        stored("smaller than its minimum now", {900, 700, 100, 50}, {300, 200}, {698, 598, 300, 200}),
        stored("no window manager: over the right edge", {900, 10, 200, 100}, {200, 100},
               {800, 10, 200, 100}, false),
        stored("no window manager: wider than the screen keeps its left edge on it",
               {50, 50, 1100, 100}, {200, 100}, {0, 50, 1100, 100}, false),
        {"no screen", QRect(), kFrame, {
         {Kind::StoredPlace, {0, 0, 200, 100}, {0, 0, 0, 0}, "", {200, 100}, State::Hidden, {QRect{-900, 10, 200, 100}, true},
          {.to = {-900, 10, 200, 100}}},
        }},
        // Put on the screen with a guessed frame first, then with the manager's own.
        {"stored at the screen's corner, the frame thinner than the guess", kArea, std::nullopt, {
         {Kind::StoredPlace, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden, {QRect{8, 32, 300, 200}, true},
          {.to = {1, 20, 300, 200}}},
         {Kind::Shown, {8, 32, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {8, 32, 300, 200}, {1, 20, 1, 5}, "p", {300, 200}, State::Placed, {QRect{1, 20, 300, 200}, true}},
        }},
        // Stored as large as the screen takes with the manager's frame: shrunk to fit
        // the guess at first, it comes back at its stored size once the frame comes.
        {"stored as large as the screen, the frame thinner than the guess", kArea, std::nullopt, {
         {Kind::StoredPlace, {0, 0, 300, 200}, {0, 0, 0, 0}, "A", {300, 200}, State::Hidden, {QRect{8, 32, 984, 760}, true},
          {.to = {1, 20, 998, 775}}},
         {Kind::Shown, {8, 32, 984, 760}, {0, 0, 0, 0}, "pA", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {8, 32, 984, 760}, {1, 20, 1, 5}, "pA", {300, 200}, State::Placed, {QRect{1, 20, 998, 775}, true}},
        }},
        // ... but the size the layout or the program asks for after it wins.
        {"stored as large as the screen, then the layout's size", kArea, std::nullopt, {
         {Kind::StoredPlace, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden, {QRect{8, 32, 984, 760}, true},
          {.to = {1, 20, 998, 775}}},
         {Kind::LayoutResized, {8, 32, 984, 760}, {0, 0, 0, 0}, "p", {300, 200}, State::Hidden, {QRect{8, 32, 600, 400}, false, false, Limits{{600, 400}, {kNone, kNone}}},
          {.to = {8, 32, 600, 400}, .limits = Limits{{600, 400}, {kNone, kNone}}}},
         {Kind::Shown, {8, 32, 600, 400}, {0, 0, 0, 0}, "p", {600, 400}, State::AwaitingFrame},
         {Kind::Exposed, {8, 32, 600, 400}, {1, 20, 1, 5}, "p", {600, 400}, State::Placed, {QRect{1, 20, 600, 400}, true}},
        }},
        {"stored as large as the screen, then placed at another size", kArea, std::nullopt, {
         {Kind::StoredPlace, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden, {QRect{8, 32, 984, 760}, true},
          {.to = {1, 20, 998, 775}}},
         {Kind::PlacedAt, {8, 32, 984, 760}, {0, 0, 0, 0}, "p", {300, 200}, State::Hidden, {QRect{8, 32, 500, 300}, false},
          {.to = {8, 32, 500, 300}}},
         {Kind::Shown, {8, 32, 500, 300}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {8, 32, 500, 300}, {1, 20, 1, 5}, "p", {300, 200}, State::Placed, {QRect{1, 20, 500, 300}, true}},
        }},
        {"stored while the frame comes", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame},
         {Kind::StoredPlace, {50, 60, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{698, 300, 300, 200}, true},
          {.to = {900, 300, 300, 200}}},
         {Kind::Exposed, {200, 100, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed, {QRect{698, 300, 300, 200}, true}},
         {Kind::Hidden, {200, 100, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::Hidden},
         {Kind::Shown, {200, 100, 300, 200}, {0, 0, 0, 0}, "ps", {300, 200}, State::AwaitingFrame},
         {Kind::StoredPlace, {200, 100, 300, 200}, {0, 0, 0, 0}, "ps", {300, 200}, State::AwaitingFrame, {QRect{698, 300, 300, 200}, true},
          {.to = {900, 300, 300, 200}}},
         {Kind::Exposed, {200, 900, 300, 200}, {2, 20, 2, 2}, "ps", {300, 200}, State::Placed, {QRect{698, 300, 300, 200}, true}},
        }},
        // Its size now is its fixed one (stored when its texts were larger).
        {"a window of fixed size, stored larger than it is now", kArea, kFrame, {
         {Kind::StoredPlace, {0, 0, 200, 100}, {0, 0, 0, 0}, "f", {200, 100}, State::Hidden, {QRect{798, 30, 200, 100}, true},
          {.to = {900, 30, 300, 150}}},
        }},
        {"stored astride two screens", kArea, kFrame, {
         {Kind::StoredPlace, {0, 0, 300, 180}, {0, 0, 0, 0}, "", {300, 180}, State::Hidden, {QRect{100, 618, 300, 180}, true},
          {.to = {100, 712, 300, 180}}},
        }, true, {QRect(0, 800, 1000, 800)}},
        // The stored place, not the first one, goes in the manager's frame.
        {"stored while the frame of its first place comes", kArea, kFrame, {
         {Kind::Shown, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::AwaitingFrame, {QRect{122, 190, 300, 200}, true},
          {.beside = Beside{{100, 150}, {2, 20, 2, 2}, {}}}},
         {Kind::StoredPlace, {122, 190, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame, {QRect{698, 300, 300, 200}, true},
          {.to = {900, 300, 300, 200}}},
         {Kind::Exposed, {200, 100, 300, 200}, {4, 24, 4, 4}, "p", {300, 200}, State::Placed, {QRect{696, 300, 300, 200}, true}},
        }},
        // The program's place given after the stored one, before the window shows,
        // is where the frame goes once it comes: the newer place wins.
        {"stored, then placed elsewhere before it showed", kArea, kFrame, {
         {Kind::StoredPlace, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden, {QRect{100, 100, 300, 200}, true},
          {.to = {100, 100, 300, 200}}},
         {Kind::PlacedAt, {100, 100, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::Hidden, {QRect{400, 300, 300, 200}, true},
          {.to = {400, 300, 300, 200}}},
         {Kind::Shown, {400, 300, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {400, 300, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
        }},
        {"stored, then placed off the screen before it showed", kArea, kFrame, {
         {Kind::StoredPlace, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden, {QRect{100, 100, 300, 200}, true},
          {.to = {100, 100, 300, 200}}},
         {Kind::PlacedAt, {100, 100, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::Hidden, {QRect{900, 300, 300, 200}, true},
          {.to = {900, 300, 300, 200}}},
         {Kind::Shown, {900, 300, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame, {QRect{698, 300, 300, 200}, true}},
         {Kind::Exposed, {698, 300, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
        }},
        // Reopened without a stored place given again, the manager's place on the
        // area holds.
        {"stored before it showed, reopened", kArea, QMargins(1, 20, 1, 5), {
         {Kind::StoredPlace, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden, {QRect{300, 300, 300, 200}, true},
          {.to = {300, 300, 300, 200}}},
         {Kind::Shown, {300, 300, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {300, 300, 300, 200}, {1, 20, 1, 5}, "p", {300, 200}, State::Placed},
         {Kind::Hidden, {300, 300, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::Hidden},
         {Kind::Shown, {300, 300, 300, 200}, {0, 0, 0, 0}, "ps", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {310, 310, 300, 200}, {1, 20, 1, 5}, "ps", {300, 200}, State::Placed},
        }},
        // Measured with the frame it has when restored, not the thinner maximized one.
        {"stored while maximized", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "Mp", {300, 200}, State::Maximized},
         {Kind::StoredPlace, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized, {QRect{698, 20, 300, 200}, true},
          {.to = {900, 10, 300, 200}}},
        }},
        // Given right after a restore whose normal size is still on its way (openbox,
        // the program busy): measured with the normal frame, not the maximized one
        // still told, and the restore's resize that comes next leaves it be.
        {"stored while the restored size comes", QRect(0, 0, 1600, 1000), std::nullopt, {
         {Kind::Shown, {0, 0, 785, 561}, {0, 0, 0, 0}, "A", {785, 561}, State::AwaitingFrame, {QRect{8, 32, 785, 561}, true}},
         {Kind::Moved, {8, 32, 785, 561}, {0, 0, 0, 0}, "pA", {785, 561}, State::AwaitingFrame},
         {Kind::Exposed, {8, 32, 785, 561}, {1, 20, 1, 5}, "pA", {785, 561}, State::Placed, {QRect{1, 20, 785, 561}, true}},
         {Kind::Moved, {1, 20, 785, 561}, {1, 20, 1, 5}, "pA", {785, 561}, State::Placed},
         {Kind::StateChanged, {1, 20, 785, 561}, {1, 20, 1, 5}, "MpA", {785, 561}, State::Maximized},
         {Kind::Moved, {1, 20, 1600, 981}, {0, 19, 0, 0}, "MwpA", {785, 561}, State::Maximized},
         {Kind::Moved, {0, 19, 1600, 981}, {0, 19, 0, 0}, "MwpA", {785, 561}, State::Maximized},
         {Kind::StateChanged, {0, 19, 1600, 981}, {0, 19, 0, 0}, "pA", {785, 561}, State::AwaitingRestore},
         {Kind::Moved, {1, 20, 1600, 981}, {0, 19, 0, 0}, "wpA", {785, 561}, State::AwaitingRestore},
         {Kind::StoredPlace, {1, 20, 1600, 981}, {0, 19, 0, 0}, "pA", {785, 561}, State::Placed, {QRect{1, 20, 1598, 975}, false},
          {.to = {0, 19, 1600, 981}}},
         {Kind::Moved, {1, 20, 1598, 975}, {0, 19, 0, 0}, "pA", {785, 561}, State::Placed},
         {Kind::Moved, {1, 20, 785, 561}, {1, 20, 1, 5}, "wpA", {785, 561}, State::Placed},
         {Kind::Moved, {1, 20, 1598, 975}, {1, 20, 1, 5}, "wpA", {785, 561}, State::Placed},
        }},
    });
}

// Maximized, the window keeps the size the window manager gives it: the size
// limits its layout asks for then are held and set with the event that first
// tells it restored, and the rules measure it with them from that event on. The
// restored window goes onto the area once the window manager has brought its
// normal size, told in steps: the place first, the size last, or both at once.
TEST(PlacementMachine, ARestoredWindowIsPlacedOnceItsNormalSizeCame)
{
    runAll({
        {"limits held while maximized", kArea, kFrame, {
         {Kind::LayoutResized, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden, {QRect{0, 0, 300, 200}, false, false, Limits{{300, 200}, {kNone, kNone}}},
          {.to = {0, 0, 300, 200}, .limits = Limits{{300, 200}, {kNone, kNone}}}},
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "Mp", {300, 200}, State::Maximized},
         {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mwp", {300, 200}, State::Maximized},
         {Kind::Moved, {50, 60, 300, 200}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized},
         {Kind::LayoutResized, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized, {},
          {.to = {0, 20, 400, 260}, .limits = Limits{{400, 260}, {kNone, kNone}}}},
         {Kind::KeepOnScreen, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized},
         {Kind::StateChanged, {0, 20, 1000, 780}, {0, 20, 0, 0}, "p", {300, 200}, State::AwaitingRestore},
         {Kind::Moved, {0, 20, 1000, 700}, {0, 20, 0, 0}, "p", {300, 200}, State::AwaitingRestore},
         {Kind::Moved, {50, 60, 1000, 780}, {0, 20, 0, 0}, "p", {300, 200}, State::AwaitingRestore},
         {Kind::Moved, {50, 60, 1000, 780}, {0, 20, 0, 0}, "wp", {300, 200}, State::AwaitingRestore},
         // Placed with its size and limits at once, once its restored place came.
         {Kind::Moved, {50, 60, 300, 200}, {0, 20, 0, 0}, "wp", {300, 200}, State::Placed,
          {QRect{50, 60, 400, 260}, false, false, Limits{{400, 260}, {kNone, kNone}}}},
         {Kind::Moved, {50, 60, 400, 260}, {2, 20, 2, 2}, "wp", {400, 260}, State::Placed},
        }},
        // The window manager may give back the maximized size as the restored one
        // (icewm): the window is restored once it moved from the maximized place.
        {"given back the maximized size", QRect(0, 0, 1100, 900), kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "Mp", {300, 200}, State::Maximized},
         {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mwp", {300, 200}, State::Maximized},
         // Told twice: by the program, then by the window manager.
         {Kind::StateChanged, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized},
         {Kind::StateChanged, {0, 20, 1000, 780}, {0, 20, 0, 0}, "p", {1000, 780}, State::AwaitingRestore},
         {Kind::Moved, {150, 160, 1000, 780}, {2, 20, 2, 2}, "wp", {1000, 780}, State::Placed, {QRect{50, 60, 1000, 780}, true}},
        }},
        {"made as large as maximized by the user, given back that size", QRect(0, 0, 1100, 900), kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::Moved, {50, 60, 1000, 780}, {2, 20, 2, 2}, "wp", {300, 200}, State::Placed},
         {Kind::StateChanged, {50, 60, 1000, 780}, {2, 20, 2, 2}, "Mp", {300, 200}, State::Maximized},
         {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mwp", {300, 200}, State::Maximized},
         {Kind::StateChanged, {0, 20, 1000, 780}, {0, 20, 0, 0}, "p", {300, 200}, State::AwaitingRestore},
         {Kind::Moved, {50, 60, 1000, 780}, {2, 20, 2, 2}, "wp", {300, 200}, State::Placed},
        }},
        {"restored in one step with the limits held", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "Mp", {300, 200}, State::Maximized},
         {Kind::LayoutResized, {50, 60, 300, 200}, {2, 20, 2, 2}, "Mp", {300, 200}, State::Maximized, {},
          {.to = {50, 60, 400, 260}, .limits = Limits{{400, 260}, {kNone, kNone}}}},
         {Kind::StateChanged, {800, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed,
          {QRect{50, 60, 400, 260}, true, false, Limits{{400, 260}, {kNone, kNone}}}},
        }},
        // Its texts shrank while maximized: the held fixed size holds at the restore.
        {"a window of fixed size restored in one step with the limits held", kArea, kFrame, {
         {Kind::Shown, {50, 60, 400, 260}, {0, 0, 0, 0}, "pf", {400, 260}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 400, 260}, {2, 20, 2, 2}, "pf", {400, 260}, State::Placed},
         {Kind::StateChanged, {50, 60, 400, 260}, {2, 20, 2, 2}, "Mpf", {400, 260}, State::Maximized},
         {Kind::LayoutResized, {50, 60, 400, 260}, {2, 20, 2, 2}, "Mpf", {400, 260}, State::Maximized, {},
          {.to = {50, 60, 300, 200}, .limits = Limits{{300, 200}, {300, 200}}}},
         {Kind::StateChanged, {800, 60, 400, 260}, {2, 20, 2, 2}, "pf", {400, 260}, State::Placed,
          {QRect{50, 60, 300, 200}, true, false, Limits{{300, 200}, {300, 200}}}},
        }},
        {"full screen", kArea, kFrame, {
         {Kind::Shown, {0, 0, 1000, 800}, {0, 0, 0, 0}, "Mp", {300, 200}, State::Maximized},
         {Kind::Exposed, {0, 0, 1000, 800}, {0, 0, 0, 0}, "Mp", {300, 200}, State::Maximized},
         {Kind::KeepOnScreen, {0, 0, 1000, 800}, {0, 0, 0, 0}, "Mp", {300, 200}, State::Maximized},
        }},
        // The program's place ends the wait (the restore's resize still on its way
        // leaves it be).
        {"placed by the program while the restored size comes", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "Mp", {300, 200}, State::Maximized},
         {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mwp", {300, 200}, State::Maximized},
         {Kind::StateChanged, {0, 20, 1000, 780}, {0, 20, 0, 0}, "p", {300, 200}, State::AwaitingRestore},
         {Kind::PlacedAt, {0, 20, 1000, 780}, {0, 20, 0, 0}, "p", {300, 200}, State::Placed, {QRect{200, 100, 300, 200}, true},
          {.to = {200, 100, 300, 200}}},
         {Kind::Moved, {50, 60, 300, 200}, {2, 20, 2, 2}, "wp", {300, 200}, State::Placed},
        }},
        {"restored in one step", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "Mp", {300, 200}, State::Maximized},
         {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mwp", {300, 200}, State::Maximized},
         {Kind::StateChanged, {800, 60, 300, 200}, {0, 20, 0, 0}, "p", {300, 200}, State::Placed, {QRect{50, 60, 300, 200}, true}},
        }},
        {"restored before the window manager maximized it", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "Mp", {300, 200}, State::Maximized},
         {Kind::StateChanged, {800, 60, 300, 200}, {-1, -1, -1, -1}, "p", {300, 200}, State::Placed, {QRect{50, 60, 300, 200}, true}},
        }},
        // With no other window framed, its own frame, not a guess, measures it: whole
        // at the work area's corner, it stays.
        {"the main window restored before the window manager maximized it", kArea, std::nullopt, {
         {Kind::Shown, {0, 0, 400, 300}, {0, 0, 0, 0}, "A", {400, 300}, State::AwaitingFrame, {QRect{8, 32, 400, 300}, true}},
         {Kind::Exposed, {8, 32, 400, 300}, {1, 20, 1, 5}, "pA", {400, 300}, State::Placed, {QRect{1, 20, 400, 300}, true}},
         {Kind::StateChanged, {1, 20, 400, 300}, {1, 20, 1, 5}, "MpA", {400, 300}, State::Maximized},
         {Kind::StateChanged, {1, 20, 400, 300}, {-1, -1, -1, -1}, "pA", {400, 300}, State::Placed},
        }},
        {"shown maximized, restored", kArea, kFrame, {
         {Kind::Shown, {0, 20, 1000, 780}, {0, 0, 0, 0}, "Mp", {300, 200}, State::Maximized},
         {Kind::Exposed, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized},
         {Kind::StateChanged, {0, 20, 1000, 780}, {0, 20, 0, 0}, "p", {300, 200}, State::AwaitingRestore},
         {Kind::Exposed, {10, 5, 500, 400}, {0, 20, 0, 0}, "p", {300, 200}, State::Placed, {QRect{10, 20, 500, 400}, true}},
        }},
    });
}

// Minimized, the window waits as it is; it comes back to the state it left, also
// when minimized twice. Brought to the front by the program, a minimized window
// is asked to come back (on every platform), another is left as it is.
TEST(PlacementMachine, AMinimizedWindowComesBackToTheStateItLeft)
{
    runAll({
        {"shown minimized", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "mp", {300, 200}, State::Minimized},
         {Kind::Moved, {50, 60, 300, 200}, {2, 20, 2, 2}, "mwp", {300, 200}, State::Minimized},
         {Kind::KeepOnScreen, {900, 60, 300, 200}, {2, 20, 2, 2}, "mp", {300, 200}, State::Minimized},
         {Kind::BroughtToFront, {50, 60, 300, 200}, {0, 0, 0, 0}, "mp", {300, 200}, State::Minimized, {std::nullopt, false, true}},
         {Kind::StateChanged, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {900, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed, {QRect{698, 60, 300, 200}, true}},
         {Kind::BroughtToFront, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
        }},
        {"minimized twice while placed", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "mp", {300, 200}, State::Minimized},
         {Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "mp", {300, 200}, State::Minimized},
         {Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::Moved, {900, 60, 300, 200}, {2, 20, 2, 2}, "wp", {300, 200}, State::Placed},
        }},
        {"minimized while maximized", kArea, kFrame, {
         {Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         {Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed},
         {Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "Mp", {300, 200}, State::Maximized},
         {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mwp", {300, 200}, State::Maximized},
         {Kind::StateChanged, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mmp", {300, 200}, State::Minimized},
         {Kind::Moved, {50, 60, 300, 200}, {0, 20, 0, 0}, "Mmwp", {300, 200}, State::Minimized},
         {Kind::StateChanged, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized},
         {Kind::StateChanged, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mmp", {300, 200}, State::Minimized},
         // Restored straight from minimized: at the maximized geometry still.
         {Kind::StateChanged, {0, 20, 1000, 780}, {0, 20, 0, 0}, "p", {300, 200}, State::AwaitingRestore},
        }},
    });
}

// Without a window manager (offscreen) the machine places nothing itself: the
// program's places are taken as given, a stored one kept on the screen, the
// limits held while maximized.
TEST(PlacementMachine, WithoutAWindowManagerOnlyTheProgramPlaces)
{
    runAll({
        {"offscreen", kArea, std::nullopt, {
         {Kind::Shown, {900, 60, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden, {},
          {.beside = Beside{{100, 150}, {2, 20, 2, 2}, {}}}},
         {Kind::KeepOnScreen, {900, 60, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden},
         {Kind::PlacedAt, {900, 60, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden, {QRect{900, 70, 300, 200}, true},
          {.to = {900, 70, 300, 200}}},
         {Kind::StoredPlace, {900, 70, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::Hidden, {QRect{700, 70, 300, 200}, true},
          {.to = {900, 70, 300, 200}}},
         {Kind::LayoutResized, {700, 70, 300, 200}, {0, 0, 0, 0}, "Mp", {300, 200}, State::Hidden, {},
          {.to = {700, 70, 400, 300}, .limits = Limits{{400, 300}, {kNone, kNone}}}},
         {Kind::BroughtToFront, {700, 70, 300, 200}, {0, 0, 0, 0}, "Mmp", {300, 200}, State::Hidden, {std::nullopt, false, true}},
         {Kind::StateChanged, {700, 70, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::Hidden, {std::nullopt, false, false, Limits{{400, 300}, {kNone, kNone}}}},
         {Kind::LayoutResized, {700, 70, 400, 300}, {0, 0, 0, 0}, "p", {400, 300}, State::Hidden, {QRect{700, 70, 500, 300}, false, false, Limits{{500, 300}, {500, 300}}},
          {.to = {700, 70, 500, 300}, .limits = Limits{{500, 300}, {500, 300}}}},
         {Kind::LayoutResized, {700, 70, 500, 300}, {0, 0, 0, 0}, "Mpf", {500, 300}, State::Hidden, {},
          {.to = {700, 70, 600, 300}, .limits = Limits{{600, 300}, {kNone, kNone}}}},
         {Kind::LayoutResized, {700, 70, 500, 300}, {0, 0, 0, 0}, "pf", {500, 300}, State::Hidden, {QRect{700, 70, 500, 300}, false, false, Limits{{500, 300}, {500, 300}}},
          {.to = {700, 70, 500, 300}, .limits = Limits{{500, 300}, {500, 300}}}},
         {Kind::StoredPlace, {700, 70, 500, 300}, {0, 0, 0, 0}, "pf", {500, 300}, State::Hidden, {QRect{500, 0, 500, 300}, true},
          {.to = {900, -50, 100, 100}}},
        }, false},
    });
}

// What the window's room on the screen is measured with: its normal frame, also
// while it is maximized (the window manager draws a maximized one thinner); and
// the size limits it has or holds.
TEST(PlacementMachine, TheRoomIsMeasuredWithTheNormalFrame)
{
    const Step shown{Kind::Shown, {50, 60, 300, 200}, {0, 0, 0, 0}, "p", {300, 200}, State::AwaitingFrame};
    const Step framed{Kind::Exposed, {50, 60, 300, 200}, {2, 20, 2, 2}, "p", {300, 200}, State::Placed};
    const Step maximized{Kind::StateChanged, {50, 60, 300, 200}, {2, 20, 2, 2}, "Mp", {300, 200}, State::Maximized};
    const Step held{Kind::LayoutResized, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized, {},
                    {.to = {0, 20, 400, 260}, .limits = Limits{{400, 260}, {kNone, kNone}}}};
    const Step shownMaximized{Kind::Shown, {0, 20, 1000, 780}, {0, 0, 0, 0}, "Mp", {300, 200}, State::Maximized};
    const struct {
        Row row;
        Step now;  // the window as it is asked
        QMargins room;
        std::optional<QMargins> normal;
        Limits limits;
    } cases[] = {
        {{"not shown, another window framed", kArea, kFrame, {}},
         {Kind::Moved, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden},
         kFrame, std::nullopt, Limits{{300, 200}, {kNone, kNone}}},
        {{"not shown, none framed", kArea, std::nullopt, {}},
         {Kind::Moved, {0, 0, 300, 200}, {0, 0, 0, 0}, "f", {300, 200}, State::Hidden},
         Machine::kGuessedFrame, std::nullopt, Limits{{300, 200}, {300, 200}}},
        {{"not shown, no window manager", kArea, std::nullopt, {}, false},
         {Kind::Moved, {0, 0, 300, 200}, {0, 0, 0, 0}, "", {300, 200}, State::Hidden},
         QMargins(), std::nullopt, Limits{{300, 200}, {kNone, kNone}}},
        {{"its frame half told", kArea, kFrame, {shown}},
         {Kind::Moved, {50, 60, 300, 200}, {0, 0, 4, 22}, "p", {300, 200}, State::AwaitingFrame},
         QMargins(0, 0, 4, 22), std::nullopt, Limits{{300, 200}, {kNone, kNone}}},
        {{"its frame told", kArea, std::nullopt, {shown}},
         {Kind::Moved, {50, 60, 300, 200}, {3, 21, 3, 3}, "p", {300, 200}, State::AwaitingFrame},
         QMargins(3, 21, 3, 3), QMargins(3, 21, 3, 3), Limits{{300, 200}, {kNone, kNone}}},
        {{"its frame told without side borders (metacity)", kArea, std::nullopt, {shown}},
         {Kind::Moved, {50, 60, 300, 200}, {0, 37, 0, 0}, "p", {300, 200}, State::AwaitingFrame},
         QMargins(0, 37, 0, 0), QMargins(0, 37, 0, 0), Limits{{300, 200}, {kNone, kNone}}},
        {{"maximized", kArea, std::nullopt, {shown, framed, maximized, held}},
         {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized},
         kFrame, kFrame, Limits{{400, 260}, {kNone, kNone}}},
        {{"moved while its frame was not told, then maximized", kArea, std::nullopt,
          {shown, framed, {Kind::Moved, {50, 60, 320, 200}, {-1, -1, -1, -1}, "wp", {300, 200}, State::Placed}, maximized}},
         {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized},
         kFrame, kFrame, Limits{{300, 200}, {kNone, kNone}}},
        // The maximized geometry told before the state (xfwm4, from the title bar)
        // is not the normal one, nor is a frame told with it.
        {{"maximized from its title bar", kArea, std::nullopt,
          {shown, framed,
           {Kind::Moved, {50, 60, 1000, 780}, {0, 20, 0, 0}, "wp", {300, 200}, State::Placed},
           {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "wp", {300, 200}, State::Placed},
           {Kind::Exposed, {0, 20, 1000, 780}, {0, 20, 0, 0}, "p", {300, 200}, State::Placed},
           {Kind::StateChanged, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized}}},
         {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized},
         kFrame, kFrame, Limits{{300, 200}, {kNone, kNone}}},
        {{"shown maximized, another window framed", kArea, QMargins(1, 21, 1, 1), {shownMaximized}},
         {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized},
         QMargins(1, 21, 1, 1), std::nullopt, Limits{{300, 200}, {kNone, kNone}}},
        {{"shown maximized, none framed", kArea, std::nullopt, {shownMaximized}},
         {Kind::Moved, {0, 20, 1000, 780}, {0, 20, 0, 0}, "Mp", {300, 200}, State::Maximized},
         Machine::kGuessedFrame, std::nullopt, Limits{{300, 200}, {kNone, kNone}}},
        {{"shown maximized, no window manager", kArea, std::nullopt,
          {{Kind::Shown, {0, 0, 1000, 800}, {0, 0, 0, 0}, "Mp", {300, 200}, State::Hidden}}, false},
         {Kind::Moved, {0, 0, 1000, 800}, {0, 0, 0, 0}, "Mp", {300, 200}, State::Hidden},
         QMargins(), std::nullopt, Limits{{300, 200}, {kNone, kNone}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.name);
        const Machine machine = run(c.row);
        const Machine::Window w = windowOf(c.row, c.now);
        EXPECT_EQ(machine.frameForRoom(w), c.room);
        EXPECT_EQ(machine.normalFrame(w), c.normal);
        EXPECT_EQ(machine.limits(w), c.limits);
    }
}

// The log writes each event and state by these names, so that a logged order
// pastes into a row.
TEST(PlacementMachine, TheLogNamesEachEventAndStateAsTheRowsSpellThem)
{
    const std::pair<State, const char*> states[] = {
        {State::Hidden, "Hidden"},       {State::AwaitingFrame, "AwaitingFrame"},
        {State::Placed, "Placed"},       {State::Maximized, "Maximized"},
        {State::AwaitingRestore, "AwaitingRestore"}, {State::Minimized, "Minimized"}};
    for (const auto& [state, name] : states) EXPECT_EQ(Machine::name(state), name);
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::Shown, "Shown"},           {Kind::Hidden, "Hidden"},
        {Kind::StateChanged, "StateChanged"}, {Kind::Moved, "Moved"},
        {Kind::Exposed, "Exposed"},       {Kind::PlacedAt, "PlacedAt"},
        {Kind::StoredPlace, "StoredPlace"}, {Kind::LayoutResized, "LayoutResized"},
        {Kind::KeepOnScreen, "KeepOnScreen"}, {Kind::BroughtToFront, "BroughtToFront"},
        {Kind::FrameKnown, "FrameKnown"}};
    for (const auto& [kind, name] : kinds) EXPECT_EQ(Machine::name(kind), name);
}

}  // namespace
