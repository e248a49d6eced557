#pragma once
// The rules that place one window, as a state machine that knows nothing of
// widgets: it is told what happened to the window (shown, a move or resize with
// the frame Qt tells then, a change of state, the program placing it or bringing
// it to the front) and answers what to do (a place, or nothing). WindowPlacement
// feeds it the window's events and carries out its answers; the table test feeds
// it the orders of events the window managers send.
//
//   Hidden ──Shown──▶ AwaitingFrame ──frame whole──▶ Placed
//   Placed ◀──▶ Maximized ──restored──▶ AwaitingRestore ──restored size──▶ Placed
//   any shown state ──minimized──▶ Minimized ──back──▶ the state before
//
// No timer and no time limit: on a busy machine the events come late, and the
// placement with them.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <string>

namespace fw {

class PlacementMachine {
public:
    enum class State { Hidden, AwaitingFrame, Placed, Maximized, AwaitingRestore, Minimized };

    // What the window is like when an event comes.
    struct Window {
        QRect client;             // the client area (menu bar included), root coordinates
        QMargins frame;           // the frame Qt tells now (borders below zero: none yet)
        QMargins otherFrame;      // the frame to take while it has none of its own
        QSize minimum, maximum;   // its size limits
        bool maximized = false;   // maximized or full screen
        bool minimized = false;
        bool placedByProgram = false;  // the program gave it a place (setGeometry, move)
    };

    enum class Kind {
        Shown,          // the program showed it
        Hidden,         // the program hid it
        StateChanged,   // maximized, restored or minimized (Window tells the new state)
        Moved,          // a move or resize
        Exposed,        // mapped by the window manager inside its frame
        PlacedAt,       // the program is putting the client area at `at`
        KeepOnScreen,   // the program asks for the rule again (its layout grew)
        BroughtToFront, // the program shows it or brings it to the front
    };

    struct Event {
        Kind kind = Kind::Moved;
        Window window;
        bool fromWindowManager = false;  // a move or resize the window manager made
        QPoint at;                       // PlacedAt
        // Shown: where a window never shown before and not placed by the program
        // puts its frame's top-left corner (beside the main window), if anywhere.
        std::optional<QPoint> firstPlace;
    };

    // What to do: put the client area at `client` (moving it when `move`, else
    // only resizing it), and/or bring the window back from minimized.
    struct Answer {
        std::optional<QRect> client;
        bool move = false;
        bool unminimize = false;
        bool operator==(const Answer&) const = default;
    };

    // `areaFor` gives the available area for a frame (the screen that holds most of
    // it); where `boundsWindows` is false (no window manager) nothing is placed.
    PlacementMachine(std::function<QRect(const QRect& frame)> areaFor, bool boundsWindows);

    Answer handle(const Event& event);

    State state() const { return state_; }
    // The frame a window's room is measured with: its normal frame while it is
    // maximized (the window manager draws a maximized one thinner, and the window
    // grows for the day it is restored), else the frame it has.
    QMargins frameForRoom(const Window& window) const;

    static std::string name(State state);

private:
    Answer shown(const Event& e);
    Answer stateChanged(const Event& e);
    Answer moved(const Event& e);
    // The rule every window follows: the whole frame on the available area, moved
    // by the least amount and never larger than it; a frame yet to come goes round
    // `at` where the program put the client area; `knownFrame` is the frame to take.
    Answer place(const Window& w, std::optional<QPoint> at,
                 std::optional<QMargins> knownFrame = std::nullopt,
                 std::optional<QPoint> firstPlace = std::nullopt);
    // Whether the window manager has brought the restored size.
    bool restored(const Window& w) const;
    Answer placeRestored(const Window& w);
    void remember(const Window& w);

    std::function<QRect(const QRect&)> areaFor_;
    bool boundsWindows_;
    State state_ = State::Hidden;
    State beforeMinimized_ = State::Placed;
    std::optional<QPoint> placedAt_;  // AwaitingFrame: where the program put it
    QRect filled_;                    // the geometry when last maximized
    QSize normalSize_;                // the size before, told by the window manager
    QMargins normalFrame_;            // the window manager's frame when not maximized
};

// The frame Qt tells, read as a frame: borders below zero are none yet.
QMargins wholeFrame(const QMargins& told);
// `frame` moved by the least amount so that it lies on `area`. A frame larger than
// the area first shrinks to it when `shrink` holds; otherwise it keeps its top-left
// corner on the area (so its title bar stays reachable).
QRect movedOnto(const QRect& frame, const QRect& area, bool shrink);

}  // namespace fw
