#include "framework/placement_machine.h"

#include <algorithm>
#include <utility>

namespace fw {

namespace {

// The nearest start at which the length lies within the area; a length longer
// than the area starts with it.
int clampedStart(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

bool framed(const PlacementMachine::Window& w) { return !wholeFrame(w.frame).isNull(); }

// Whether Qt tells a frame the window manager is still putting together: at the
// program's own move the window may still lie at the frame's top-left corner, all
// the borders on the right and bottom. The window manager's own events tell the
// whole frame.
bool halfFramed(const PlacementMachine::Window& w)
{
    const QMargins m = wholeFrame(w.frame);
    return m.left() == 0 && m.top() == 0;
}

}  // namespace

QMargins wholeFrame(const QMargins& m)
{
    return m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0 ? QMargins() : m;
}

QRect movedOnto(const QRect& frame, const QRect& area, bool shrink)
{
    if (area.isEmpty()) return frame;
    QRect r = frame;
    if (shrink) r.setSize(r.size().boundedTo(area.size()));
    r.moveTo(clampedStart(r.left(), r.width(), area.left(), area.width()),
             clampedStart(r.top(), r.height(), area.top(), area.height()));
    return r;
}

PlacementMachine::PlacementMachine(std::function<QRect(const QRect&)> areaFor, bool boundsWindows)
    : areaFor_(std::move(areaFor)), boundsWindows_(boundsWindows)
{
}

std::string PlacementMachine::name(State state)
{
    switch (state) {
    case State::Hidden: return "hidden";
    case State::AwaitingFrame: return "awaiting the frame";
    case State::Placed: return "placed";
    case State::Maximized: return "maximized";
    case State::AwaitingRestore: return "awaiting the restore";
    case State::Minimized: return "minimized";
    }
    return {};
}

QMargins PlacementMachine::frameForRoom(const Window& w) const
{
    if (w.maximized && !normalFrame_.isNull()) return normalFrame_;
    return framed(w) ? wholeFrame(w.frame) : w.otherFrame;
}

PlacementMachine::Answer PlacementMachine::handle(const Event& e)
{
    // A window brought to the front comes back from minimized, wherever the program
    // asks for it (its menu command, a question about its typing), on every platform.
    if (e.kind == Kind::BroughtToFront) return Answer{std::nullopt, false, e.window.minimized};
    if (!boundsWindows_) return {};
    switch (e.kind) {
    case Kind::Shown:
        return shown(e);
    case Kind::Hidden:
        state_ = State::Hidden;
        placedAt_.reset();
        return {};
    case Kind::StateChanged:
        return stateChanged(e);
    case Kind::Moved:
        return moved(e);
    case Kind::Exposed: {
        // The window manager mapped the window inside its frame.
        Event fromManager = e;
        fromManager.fromWindowManager = true;
        return moved(fromManager);
    }
    case Kind::PlacedAt:
        if (state_ == State::AwaitingFrame) placedAt_ = e.at;
        return {};
    case Kind::KeepOnScreen:
        if (state_ == State::Hidden) return {};
        return place(e.window, std::nullopt);
    case Kind::BroughtToFront:
        break;
    }
    return {};
}

PlacementMachine::Answer PlacementMachine::shown(const Event& e)
{
    const Window& w = e.window;
    placedAt_.reset();
    if (w.minimized) {
        beforeMinimized_ = State::AwaitingFrame;
        state_ = State::Minimized;
        return {};
    }
    if (w.maximized) {
        filled_ = QRect();
        state_ = State::Maximized;
        return {};
    }
    // Placed as it shows, with the frame the window manager gives the program's
    // windows: a window built hidden at start-up was placed before any was framed.
    state_ = State::AwaitingFrame;
    const Answer a = place(w, std::nullopt, std::nullopt,
                           w.placedByProgram ? std::nullopt : e.firstPlace);
    // A frame that has yet to come goes round the place the window has now.
    if (a.client && a.move) placedAt_ = a.client->topLeft();
    else if (w.placedByProgram) placedAt_ = w.client.topLeft();
    return a;
}

PlacementMachine::Answer PlacementMachine::stateChanged(const Event& e)
{
    const Window& w = e.window;
    if (state_ == State::Hidden) return {};
    if (w.minimized) {
        if (state_ != State::Minimized) beforeMinimized_ = state_;
        state_ = State::Minimized;
        return {};
    }
    const State before = state_ == State::Minimized ? beforeMinimized_ : state_;
    if (w.maximized) {
        // Its geometry comes with the window manager's next move or resize (the
        // state may be told twice: by the program, then by the window manager).
        if (before != State::Maximized) filled_ = QRect();
        state_ = State::Maximized;
        return {};
    }
    if (before != State::Maximized) {
        // Back from minimized, as it was.
        state_ = before;
        return {};
    }
    // Restored from maximized: the normal size and place the window manager gives
    // back are from before the layout grew; they go onto the screen too. Where the
    // window still has its maximized geometry, the window manager's move or resize
    // that brings the restored one comes later.
    if (!filled_.isNull() && !restored(w)) {
        state_ = State::AwaitingRestore;
        return {};
    }
    return placeRestored(w);
}

PlacementMachine::Answer PlacementMachine::moved(const Event& e)
{
    const Window& w = e.window;
    switch (state_) {
    case State::Hidden:
    case State::Minimized:
        return {};
    case State::Maximized:
        if (e.fromWindowManager) filled_ = w.client;
        return {};
    case State::AwaitingFrame:
        if (framed(w) && (e.fromWindowManager || !halfFramed(w))) {
            state_ = State::Placed;
            return place(w, std::exchange(placedAt_, std::nullopt));
        }
        return {};
    case State::AwaitingRestore:
        if (e.fromWindowManager && restored(w)) return placeRestored(w);
        return {};
    case State::Placed:
        if (e.fromWindowManager) remember(w);
        return {};
    }
    return {};
}

void PlacementMachine::remember(const Window& w)
{
    // The window manager's frame and size of the window when not maximized.
    if (!framed(w)) return;
    normalFrame_ = wholeFrame(w.frame);
    normalSize_ = w.client.size();
}

bool PlacementMachine::restored(const Window& w) const
{
    // The window manager restores in steps, each told by its own event: the frame
    // moves to the normal place first, at the maximized size and with the frame
    // still told as the maximized one, and the normal size comes last. The normal
    // size is the one before maximizing grown to the layout's minimum now, and may
    // be the maximized size itself.
    const QSize size = w.client.size();
    if (size != filled_.size()) return true;
    const QSize normal = normalSize_.expandedTo(w.minimum).boundedTo(w.maximum);
    return size == normal && w.client.topLeft() != filled_.topLeft();
}

PlacementMachine::Answer PlacementMachine::placeRestored(const Window& w)
{
    state_ = State::Placed;
    // Right after a restore the window manager may still tell the maximized frame.
    return place(w, std::nullopt,
                 framed(w) && !normalFrame_.isNull() ? std::optional(normalFrame_) : std::nullopt);
}

PlacementMachine::Answer PlacementMachine::place(const Window& w, std::optional<QPoint> at,
                                                 std::optional<QMargins> knownFrame,
                                                 std::optional<QPoint> firstPlace)
{
    if (w.maximized || w.minimized) return {};
    const QMargins margins = knownFrame.value_or(framed(w) ? wholeFrame(w.frame) : w.otherFrame);
    // Never smaller than its minimum: a window restored from maximized may come back
    // at its size from before its layout grew.
    const QRect sized(w.client.topLeft(), w.client.size().expandedTo(w.minimum).boundedTo(w.maximum));
    QRect frame = sized.marginsAdded(margins);
    // Nobody placed a window that is not framed yet: the window manager places it,
    // unless it has a first place of its own.
    bool move = w.placedByProgram || framed(w) || at;
    if (firstPlace) {
        frame.moveTopLeft(*firstPlace);
        move = true;
    }
    QRect client = movedOnto(frame, areaFor_(frame), true).marginsRemoved(margins);
    if (client == w.client) return {};
    if (at) {
        // Fit the frame round the place the program gave the window instead.
        frame = QRect(*at, sized.size()).marginsAdded(margins);
        client = movedOnto(frame, areaFor_(frame), true).marginsRemoved(margins);
    }
    move = move && client.topLeft() != w.client.topLeft();
    // The window's place is this now, also for a frame its move brings.
    if (move && placedAt_) placedAt_ = client.topLeft();
    return Answer{client, move, false};
}

}  // namespace fw
