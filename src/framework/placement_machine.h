#pragma once
// The rules that place one window, as a state machine that knows nothing of
// widgets: it is told what happened to the window (shown, a move or resize with
// the frame Qt tells then, a change of state, the program placing it, giving it
// its stored place, growing its layout or bringing it to the front) and answers
// what to do (a place, size limits, coming back from minimized, or nothing).
// WindowPlacement feeds it the window's events and carries out its answers; the
// table test feeds it the orders of events the window managers send.
//
//   Hidden ──FrameKnown──▶ Hidden (the stored place measured with the frame told)
//   Hidden ──Shown──▶ AwaitingFrame ──frame whole──▶ Placed
//   Hidden ──Shown maximized──▶ Maximized
//   Hidden ──Shown minimized──▶ Minimized
//   AwaitingFrame, Placed, AwaitingRestore ──maximized──▶ Maximized
//   Maximized ──restored at its normal size, or where the maximize left it──▶ Placed
//   Maximized ──restored──▶ AwaitingRestore ──restored size, or the program's place──▶ Placed
//   any shown state ──minimized──▶ Minimized ──back──▶ the state before (Maximized
//                                  restored at once: as Maximized restored)
//   any state ──Hidden──▶ Hidden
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
#include <vector>

namespace fw {

class PlacementMachine {
public:
    enum class State { Hidden, AwaitingFrame, Placed, Maximized, AwaitingRestore, Minimized };

    struct Limits {
        QSize minimum, maximum;
        bool operator==(const Limits&) const = default;
    };

    // What the window is like when an event comes.
    struct Window {
        QRect client;             // the client area (menu bar included), root coordinates
        QMargins frame;           // the frame Qt tells now (borders below zero: none yet)
        // The normal frame of another framed window of the program, if one has it.
        std::optional<QMargins> otherFrame;
        QSize minimum, maximum;   // its size limits
        bool maximized = false;   // maximized or full screen
        bool minimized = false;
        bool placedByProgram = false;  // the program gave it a place (setGeometry, move)
        bool shownBefore = false;      // it has been on the screen before
        bool mainWindow = false;       // the program's main window
    };

    enum class Kind {
        Shown,          // the program showed it
        Hidden,         // the program hid it
        StateChanged,   // maximized, restored or minimized (Window tells the new state)
        Moved,          // a move or resize
        Exposed,        // mapped by the window manager inside its frame
        PlacedAt,       // the program puts the client area at `to`
        StoredPlace,    // the program gives it the client area `to` it stored
        LayoutResized,  // its layout asks for the client size of `to` and the size limits `limits`
        KeepOnScreen,   // the program asks for the rule again (its layout grew)
        BroughtToFront, // the program shows it or brings it to the front
        FrameKnown,     // the window manager told `frame`, the one it will draw, before the first show
    };

    // Where the main window is as another window shows.
    struct Beside {
        QPoint content;             // the main window's content area's top-left corner
        QMargins frame;             // the main window's frame
        std::vector<QPoint> taken;  // the frames' top-left corners of the other open windows
    };

    struct Event {
        Kind kind = Kind::Moved;
        Window window;
        bool fromWindowManager = false;  // a move or resize the window manager made
        QRect to;                        // PlacedAt, StoredPlace, LayoutResized
        Limits limits;                   // LayoutResized
        std::optional<Beside> beside;    // Shown: none while no main window is shown
        QMargins frame;                  // FrameKnown
    };

    // What to do: set the size limits `limits` (lifted first, so that `client` may
    // lie outside the old ones), put the client area at `client` (moving it when
    // `move`, else only resizing it), and/or bring the window back from minimized.
    struct Answer {
        std::optional<QRect> client = std::nullopt;
        bool move = false;
        bool unminimize = false;
        std::optional<Limits> limits = std::nullopt;
        bool operator==(const Answer&) const = default;
    };

    // The frame a window takes before the window manager tells its own, where no
    // window of the program has one yet: generous, with room for a title bar.
    static constexpr QMargins kGuessedFrame{8, 32, 8, 8};

    // `areaFor` gives the available area for a frame (the screen that holds most of
    // it); where `boundsWindows` is false (no window manager) nothing is placed but
    // what the program places, and no window is shrunk to the screen.
    PlacementMachine(std::function<QRect(const QRect& frame)> areaFor, bool boundsWindows);

    Answer handle(const Event& event);

    State state() const { return state_; }
    // The frame the window has, or takes while it has none: the window manager
    // gives every window of the program the same frame.
    QMargins frameOf(const Window& window) const;
    // The frame the window manager draws round the window when it is not
    // maximized, if known.
    std::optional<QMargins> normalFrame(const Window& window) const;
    // The frame a window's room is measured with: its normal frame while it is
    // maximized or awaits its restored size (the window manager draws a maximized
    // one thinner, and the window grows for the day it is restored), else the frame
    // it has.
    QMargins frameForRoom(const Window& window) const;
    // The size limits the window has, or holds until it is restored.
    Limits limits(const Window& window) const;
    // The client size the window comes back at once restored, while it is
    // maximized or awaits its restored size (the layout grows from it): the one its
    // layout asked for meanwhile, else its normal size, if known.
    std::optional<QSize> sizeWhenRestored(const Window& window) const;

    static std::string name(State state);
    static std::string name(Kind kind);

private:
    Answer withHeldLimits(const Event& e);
    Answer step(const Event& e);
    Answer shown(const Event& e);
    Answer stateChanged(const Event& e);
    Answer moved(const Event& e);
    Answer placedAt(const Event& e, bool onScreen);
    Answer frameKnown(const Event& e);
    // Where a window shown for the first time that nobody placed puts its frame's
    // top-left corner, if anywhere.
    std::optional<QPoint> firstPlace(const Event& e) const;
    // The rule every window follows: the whole frame on the available area, moved
    // by the least amount and never larger than it. Where the program wants the
    // client area at `at`, the frame goes round it where the window is not whole on
    // the area (or always, `insist`); `knownFrame` is the frame to take, `size` the
    // client size the program asked for (else the one it has).
    Answer place(const Window& w, std::optional<QPoint> at = std::nullopt, bool insist = false,
                 std::optional<QMargins> knownFrame = std::nullopt,
                 std::optional<QSize> size = std::nullopt);
    // `client` with `margins` round it, moved onto the area (shrunk to it where the
    // screen bounds windows).
    QRect onArea(const QRect& client, const QMargins& margins) const;
    // Whether the window manager has brought the restored size.
    bool restored(const Window& w) const;
    Answer placeRestored(const Window& w);
    // (`unconfirmed`: what it was before stays at hand until the program's next event.)
    void remember(const Window& w, bool unconfirmed);
    // Takes back what the window manager's moves taught that were its maximized
    // geometry told before the state.
    // Whether it did.
    bool forgetMaximizedGeometry(const Window& w);
    // Takes back the last of them.
    void forgetLast();

    std::function<QRect(const QRect&)> areaFor_;
    bool boundsWindows_;
    State state_ = State::Hidden;
    State beforeMinimized_ = State::Placed;
    // AwaitingFrame: where the program put the client area, or where the frame's
    // top-left corner goes once the window manager tells the frame.
    std::optional<QPoint> placedAt_;
    bool insistAt_ = false;  // placedAt_ holds even where the window is whole elsewhere
    // The stored size that goes with placedAt_: shrunk to the screen with a guessed
    // frame, it is measured again with the window manager's own.
    std::optional<QSize> placedSize_;
    std::optional<QPoint> frameAt_;
    QRect filled_;                    // the geometry when last maximized
    QSize normalSize_;                // the size before, told by the window manager
    QMargins normalFrame_;            // the window manager's frame when not maximized
    std::optional<QPoint> normalAt_;  // where its client area stood when not maximized
    std::optional<Limits> held_;      // the limits the layout asked for while maximized
    std::optional<QSize> heldSize_;   // the size it asked for then
    // The normal frame and size before each change that the window manager's moves
    // since the program's last event brought.
    struct Normal {
        QMargins frame;
        QSize size;
        std::optional<QPoint> at;
    };
    std::vector<Normal> unconfirmed_;
};

// The frame Qt tells, read as a frame: borders below zero are none yet.
QMargins wholeFrame(const QMargins& told);
// `frame` moved by the least amount so that it lies on `area`. A frame larger than
// the area first shrinks to it when `shrink` holds; otherwise it keeps its top-left
// corner on the area (so its title bar stays reachable).
QRect movedOnto(const QRect& frame, const QRect& area, bool shrink);

}  // namespace fw
