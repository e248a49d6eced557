#include "framework/placement_machine.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    static const char* const names[] = {"Hidden",    "AwaitingFrame",   "Placed",
                                        "Maximized", "AwaitingRestore", "Minimized"};
    return names[static_cast<int>(state)];
}

std::string PlacementMachine::name(Kind kind)
{
    static const char* const names[] = {"Shown",       "Hidden",        "StateChanged", "Moved",
                                        "Exposed",     "PlacedAt",      "StoredPlace",
                                        "LayoutResized", "KeepOnScreen", "BroughtToFront",
                                        "FrameKnown"};
    return names[static_cast<int>(kind)];
}

QMargins PlacementMachine::frameOf(const Window& w) const
{
    if (framed(w)) return wholeFrame(w.frame);
    // Shown again: the frame the window manager drew round it before.
    if (!normalFrame_.isNull()) return normalFrame_;
    if (w.otherFrame) return *w.otherFrame;
    return boundsWindows_ ? kGuessedFrame : QMargins();
}

std::optional<QMargins> PlacementMachine::normalFrame(const Window& w) const
{
    if (!normalFrame_.isNull()) return normalFrame_;
    if (framed(w) && !halfFramed(w) && !w.maximized) return wholeFrame(w.frame);
    return std::nullopt;
}

QMargins PlacementMachine::frameForRoom(const Window& w) const
{
    // Restored, a window may still tell the maximized frame until its normal size
    // comes.
    if (!w.maximized && state_ != State::AwaitingRestore) return frameOf(w);
    if (!normalFrame_.isNull()) return normalFrame_;
    return w.otherFrame.value_or(boundsWindows_ ? kGuessedFrame : QMargins());
}

PlacementMachine::Limits PlacementMachine::limits(const Window& w) const
{
    return held_.value_or(Limits{w.minimum, w.maximum});
}

std::optional<QSize> PlacementMachine::sizeWhenRestored(const Window& w) const
{
    if (!w.maximized && state_ != State::AwaitingRestore) return std::nullopt;
    if (heldSize_) return heldSize_;
    if (normalSize_.isValid()) return normalSize_;
    return std::nullopt;
}

PlacementMachine::Answer PlacementMachine::handle(const Event& e)
{
    // What the window manager's moves taught stays unconfirmed until another event
    // comes: the state they bring may come after them.
    const bool fromManager = e.kind == Kind::Exposed || (e.kind == Kind::Moved && e.fromWindowManager);
    if (!fromManager) {
        const Answer a = withHeldLimits(e);
        unconfirmed_.clear();
        return a;
    }
    return withHeldLimits(e);
}

PlacementMachine::Answer PlacementMachine::withHeldLimits(const Event& e)
{
    if (!held_ || e.window.maximized) return step(e);
    // The limits the layout asked for while the window was maximized hold from the
    // first event that tells it is not; the rules take the window as it is once they
    // are set. They are set with the restored window's place, once the window
    // manager has brought it: told new limits while it maximizes or restores, a
    // window manager takes the size they force as the one to restore (icewm, openbox).
    Event now = e;
    now.window.minimum = held_->minimum;
    now.window.maximum = held_->maximum;
    Answer a = step(now);
    if (state_ == State::Maximized || state_ == State::AwaitingRestore ||
        state_ == State::Minimized)
        return a;
    if (!a.limits) a.limits = held_;
    held_.reset();
    heldSize_.reset();
    return a;
}

PlacementMachine::Answer PlacementMachine::step(const Event& e)
{
    // What the program asks.
    switch (e.kind) {
    case Kind::BroughtToFront:
        // A window brought to the front comes back from minimized, wherever the
        // program asks for it (its menu command, a question about its typing), on
        // every platform.
        return Answer{std::nullopt, false, e.window.minimized, std::nullopt};
    case Kind::PlacedAt:
        return placedAt(e, false);
    case Kind::StoredPlace:
        return placedAt(e, true);
    case Kind::FrameKnown:
        return frameKnown(e);
    case Kind::LayoutResized:
        // Held while maximized: the window keeps the maximized size.
        if (e.window.maximized || state_ == State::AwaitingRestore) {
            held_ = e.limits;
            heldSize_ = e.to.size();
            return {};
        }
        // The size the layout asks for now is the one measured once the frame comes.
        if (placedSize_) placedSize_ = e.to.size();
        return Answer{e.to, false, false, e.limits};
    case Kind::KeepOnScreen:
        // (Without a window manager the window is never anything but hidden.)
        if (state_ == State::Hidden) return {};
        return place(e.window);
    case Kind::Shown:
    case Kind::Hidden:
    case Kind::StateChanged:
    case Kind::Moved:
    case Kind::Exposed:
        break;
    }
    // What happened to the window: without a window manager nothing comes of it.
    if (!boundsWindows_) return {};
    switch (e.kind) {
    case Kind::Shown:
        return shown(e);
    case Kind::Hidden:
        state_ = State::Hidden;
        placedAt_.reset();
        placedSize_.reset();
        frameAt_.reset();
        return {};
    case Kind::StateChanged:
        return stateChanged(e);
    default:  // a move or resize, or the window mapped
        break;
    }
    Event moves = e;
    // The window manager mapped the window inside its frame.
    if (e.kind == Kind::Exposed) moves.fromWindowManager = true;
    return moved(moves);
}

PlacementMachine::Answer PlacementMachine::placedAt(const Event& e, bool stored)
{
    const Window& w = e.window;
    QRect client = e.to;
    // A stored place comes onto the screen with the frame round it (the one the
    // window takes until the window manager tells its own), never smaller than the
    // window's minimum.
    if (stored)
        client = onArea(QRect(client.topLeft(), client.size().expandedTo(w.minimum).boundedTo(w.maximum)),
                        frameForRoom(w));
    const bool move = client.topLeft() != w.client.topLeft();
    if (stored && !framed(w)) {
        // Put on the screen with a frame the window manager has yet to tell: once it
        // does, the stored place goes on the screen with that one.
        placedAt_ = e.to.topLeft();
        placedSize_ = e.to.size();
        insistAt_ = true;
        frameAt_.reset();
    } else if (move && (state_ == State::AwaitingFrame || placedAt_)) {
        // A frame that has yet to come goes round this place, not the one before
        // (also a stored one given before the window showed: the newer place wins).
        placedAt_ = client.topLeft();
        placedSize_.reset();
        insistAt_ = false;
        frameAt_.reset();
    } else if (placedSize_) {
        // The program's size now is the one measured once the frame comes.
        placedSize_ = client.size();
    }
    if (state_ == State::AwaitingRestore) {
        // The program's place, not the normal one the window manager brings, is the
        // window's: the restore's move or resize still on its way is the manager's
        // last word only until it carries out this one.
        state_ = State::Placed;
    }
    return Answer{client, move, false, std::nullopt};
}

PlacementMachine::Answer PlacementMachine::frameKnown(const Event& e)
{
    const Window& w = e.window;
    if (state_ != State::Hidden || !boundsWindows_ || wholeFrame(e.frame).isNull()) return {};
    // The frame the window manager will draw, told before the window first maps: it
    // goes on the screen once, already where it stays.
    normalFrame_ = wholeFrame(e.frame);
    if (!placedAt_ || !placedSize_) return {};
    // The stored place, measured again with this frame instead of the guessed one.
    const QRect client =
        onArea(QRect(*placedAt_, placedSize_->expandedTo(w.minimum).boundedTo(w.maximum)), normalFrame_);
    if (client == w.client) return {};
    return Answer{client, client.topLeft() != w.client.topLeft(), false, std::nullopt};
}

std::optional<QPoint> PlacementMachine::firstPlace(const Event& e) const
{
    const Window& w = e.window;
    if (w.shownBefore || w.placedByProgram) return std::nullopt;
    // The main window starts at the top-left corner of the available area, whatever
    // the window manager would choose.
    if (w.mainWindow) return areaFor_(w.client.marginsAdded(frameOf(w))).topLeft();
    if (!e.beside) return std::nullopt;
    // Below and right of the main window's title and menu bars, so neither is
    // covered, and a step further for each open window already there, so none hides
    // another's title bar.
    const int step = std::max(1, e.beside->frame.top());
    const std::vector<QPoint>& taken = e.beside->taken;
    QPoint place = e.beside->content + QPoint(step, step);
    while (std::find(taken.begin(), taken.end(), place) != taken.end()) place += QPoint(step, step);
    return place;
}

PlacementMachine::Answer PlacementMachine::shown(const Event& e)
{
    const Window& w = e.window;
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
    if (const std::optional<QPoint> corner = firstPlace(e)) {
        // The frame's corner goes there, with the frame taken now and again with
        // the window manager's own once it tells one.
        frameAt_ = corner;
        const QMargins m = frameOf(w);
        return place(w, *corner + QPoint(m.left(), m.top()), true);
    }
    const Answer a = place(w);
    // A frame that has yet to come goes round the place the window has now, or the
    // one stored while it was hidden.
    if (placedAt_) return a;
    insistAt_ = false;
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
        // Told after the window manager's moves that brought it, the window has its
        // maximized geometry now; told first, it still stands where it stood.
        if (before != State::Maximized) {
            const bool toldAfter = forgetMaximizedGeometry(w);
            filled_ = toldAfter ? w.client : QRect();
            if (!toldAfter && (before == State::Placed || before == State::AwaitingFrame)) {
                normalAt_ = w.client.topLeft();
                normalSize_ = w.client.size();
            }
        }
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
    if (!restored(w)) {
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
        // The window manager may bring back the normal size before it tells the
        // state (xfwm4, icewm, metacity restoring from the title bar).
        if (e.fromWindowManager && !(filled_.isValid() && w.client.size() == normalSize_ &&
                                     filled_.size() != normalSize_))
            filled_ = w.client;
        return {};
    case State::AwaitingFrame:
        if (framed(w) && (e.fromWindowManager || !halfFramed(w))) {
            state_ = State::Placed;
            // Its normal frame and size, whoever made the move: a window shown
            // where it stays (its frame told before it mapped) may hear of no move
            // of the window manager.
            remember(w, false);
            const std::optional<QPoint> at = std::exchange(placedAt_, std::nullopt);
            const std::optional<QSize> size = std::exchange(placedSize_, std::nullopt);
            if (const std::optional<QPoint> corner = std::exchange(frameAt_, std::nullopt)) {
                const QMargins m = wholeFrame(w.frame);
                return place(w, *corner + QPoint(m.left(), m.top()), true);
            }
            return place(w, at, insistAt_, std::nullopt, size);
        }
        return {};
    case State::AwaitingRestore:
        if (e.fromWindowManager && restored(w)) return placeRestored(w);
        return {};
    case State::Placed:
        break;
    }
    // Placed: where the window manager puts it now the user put it, unless the
    // state it tells next is maximized; the program's own moves are where it stands.
    if (e.fromWindowManager) remember(w, true);
    else normalAt_ = w.client.topLeft();
    return {};
}

void PlacementMachine::remember(const Window& w, bool unconfirmed)
{
    // The window manager's frame and size of the window when not maximized.
    if (!framed(w)) return;
    const QMargins frame = wholeFrame(w.frame);
    if (frame == normalFrame_ && w.client.size() == normalSize_ && normalAt_ == w.client.topLeft())
        return;
    if (unconfirmed) unconfirmed_.push_back({normalFrame_, normalSize_, normalAt_});
    normalFrame_ = frame;
    normalSize_ = w.client.size();
    normalAt_ = w.client.topLeft();
}

bool PlacementMachine::forgetMaximizedGeometry(const Window& w)
{
    // The thinner frame a window manager draws round a maximized window may come
    // before the state, while the window still has its normal size (openbox): a
    // change of the frame alone is never the user's.
    const QMargins frameNow = wholeFrame(w.frame);
    while (!unconfirmed_.empty() && normalFrame_ == frameNow &&
           unconfirmed_.back().frame != normalFrame_ && unconfirmed_.back().size == normalSize_)
        forgetLast();
    // Maximized from its title bar, the window manager may tell the maximized size
    // and its thinner frame before the state (xfwm4, icewm): they were never the
    // window's normal ones. A size the user gave it is one that does not fill the
    // work area, nor reach the window's largest size where it has one. A window of a
    // fixed size keeps it: its maximized place is the work area's corner, where the
    // manager's last move put its frame (icewm).
    const QRect frame = w.client.marginsAdded(frameNow);
    const QRect area = areaFor_(frame);
    const bool fixed = w.minimum == w.maximum;
    const bool fills =
        fixed ? frame.left() <= area.left() && frame.top() <= area.top()
              : frame.width() >= area.width() || frame.height() >= area.height() ||
                    w.client.width() >= w.maximum.width() || w.client.height() >= w.maximum.height();
    if (!fills) return false;
    bool forgot = false;
    while (!unconfirmed_.empty() && normalSize_ == w.client.size() &&
           (!fixed || normalAt_ == w.client.topLeft())) {
        forgetLast();
        forgot = true;
    }
    return forgot;
}

void PlacementMachine::forgetLast()
{
    normalFrame_ = unconfirmed_.back().frame;
    normalSize_ = unconfirmed_.back().size;
    normalAt_ = unconfirmed_.back().at;
    unconfirmed_.pop_back();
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
    // Nothing more comes where the window is back at its normal geometry already
    // (the manager told the restore's moves before the state), or where the
    // maximize left it there (refused, or a window of a fixed size not moved).
    if (normalAt_) {
        const QRect normal(*normalAt_, normalSize_);
        if (w.client == normal || filled_ == normal) return true;
    }
    const QSize normal = normalSize_.expandedTo(w.minimum).boundedTo(w.maximum);
    return size == normal && w.client.topLeft() != filled_.topLeft();
}

PlacementMachine::Answer PlacementMachine::placeRestored(const Window& w)
{
    state_ = State::Placed;
    // Right after a restore the window manager may still tell the maximized frame,
    // or none yet: the normal one it drew before is the one that comes. The size is
    // the one the layout asked for while the window was maximized, if it did; the
    // place the one it had before it was maximized (the window manager may give
    // back another: openbox the one where it first mapped the window).
    return place(w, normalAt_, normalAt_.has_value(),
                 normalFrame_.isNull() ? std::nullopt : std::optional(normalFrame_),
                 std::exchange(heldSize_, std::nullopt));
}

QRect PlacementMachine::onArea(const QRect& client, const QMargins& margins) const
{
    const QRect frame = client.marginsAdded(margins);
    return movedOnto(frame, areaFor_(frame), boundsWindows_).marginsRemoved(margins);
}

PlacementMachine::Answer PlacementMachine::place(const Window& w, std::optional<QPoint> at,
                                                 bool insist, std::optional<QMargins> knownFrame,
                                                 std::optional<QSize> size)
{
    if (w.maximized || w.minimized) return {};
    const QMargins margins = knownFrame.value_or(frameOf(w));
    // Never smaller than its minimum: a window restored from maximized may come back
    // at its size from before its layout grew.
    const QRect sized(w.client.topLeft(),
                      size.value_or(w.client.size()).expandedTo(w.minimum).boundedTo(w.maximum));
    // Nobody placed a window that is not framed yet: the window manager places it.
    const bool placed = w.placedByProgram || framed(w) || at;
    QRect client = onArea(sized, margins);
    // The frame goes round the place the program gave the window where it is not
    // whole on the area where it is.
    if (at && (insist || client != w.client)) client = onArea(QRect(*at, sized.size()), margins);
    if (client == w.client) return {};
    const bool move = placed && client.topLeft() != w.client.topLeft();
    // The window's place is this now, also for a frame its move brings.
    if (move && placedAt_) placedAt_ = client.topLeft();
    if (move && frameAt_) frameAt_ = client.topLeft() - QPoint(margins.left(), margins.top());
    return Answer{client, move, false, std::nullopt};
}

}  // namespace fw
