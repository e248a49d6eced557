// SmartSplitter: set-up, the mouse and the window's events, limits, positions
// and proportion, warnings and the debug overlay hookup. Attaching and the
// displacement of the attached controls are in smart_splitter_attach.cpp, the
// drawing in smart_splitter_paint.cpp.
#include "controls/smart_splitter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "controls/smart_splitter_geometry.h"
#include "controls/splitter_debug_overlay.h"
#include "framework/core/dialogs.h"
#include "framework/core/exceptions.h"
#include "framework/window.h"
#include "settings/global_preferences.h"

using namespace splitter_geometry;

// A splitter made with a parent starts watching that parent's window at once; one made without a
// parent starts when event() sees ParentChange.
SmartSplitter::SmartSplitter(QWidget* parent) : Canvas(parent)
{
    fw::setControlKind(this, fw::ControlKind::Splitter);
    if (parent) watchWindow();
}

SmartSplitter::~SmartSplitter()
{
    // The window's own members may already be gone: only the splitter's part of
    // closing runs here, without raising Close.
    attachedControls.clear();
    // The QPointers are set to null so that nothing the destructor's callers still reach finds a
    // control or overlay through them.
    minAttachedControl = nullptr;
    maxAttachedControl = nullptr;
    debugCanvas = nullptr;
}

// ---------------------------------------------------------------------------
// Set-up

void SmartSplitter::initializeSmartSplitter()
{
    // Many calls below re-enter here, for example position() at the proportion step, setDebug and
    // whatever open_ calls. The initializing flag makes those calls return at once, so set-up runs
    // only one time.
    if (initializedSmartSplitter || initializingSmartSplitter) return;
    initializingSmartSplitter = true;
    const QRect bar = rectOf(this);
    // A bar narrower than it is tall is vertical, for example 6×300, so its position is its Left.
    // SwapOrientation flips this before anything that reads isVertical.
    isVertical = bar.width() < bar.height();
    // These flags record which values the window gave before set-up. They must be taken before
    // lines below write defaults into MinLimit and MaxLimit, or those defaults would count as
    // given, and assignLimits would stop deriving them.
    maxLimitPropSet = MaxLimit != 0;
    minLimitPropSet = MinLimit != 0;
    maxLimitOffsetPropSet = MaxLimitOffset != 0;
    minLimitOffsetPropSet = MinLimitOffset != 0;
    if (Debug) setDebug(true);
    if (SwapOrientation) isVertical = !isVertical;
    positionAtOpen = posOf(bar);
    windowSizeAtOpen = windowAxisSize();
    windowSizeLast = windowSizeAtOpen;
    setFocusPolicy(Qt::NoFocus);  // no focus ring
    showWarningsDialogs = false;
    // Negative snap zones become 0.
    MaxLimitOffset = std::max(0, MaxLimitOffset);
    MinLimitOffset = std::max(0, MinLimitOffset);
    atMaxLimit = false;
    atMinLimit = false;
    doNotAttachEmbeddedControls = false;
    // An unset MinLimit gets the 9999 mark, which assignLimits and moveDistance read as 0.
    if (!minLimitPropSet) MinLimit = kUnassignedLimit;
    backgroundDark = onDarkBackground();
    setColours();
    assignCursor();
    // The default far limit lets the whole bar stay in the window: a window 800 wide with a bar 6
    // wide gives 794.
    if (!maxLimitPropSet) MaxLimit = windowAxisSize() - sizeOf(bar);
    setHandleType(HandleType);
    fillDimpleTables();
    // The list is emptied before open_ runs. Nearby controls are attached only when the handler
    // attached none.
    unAttachAllControls();
    if (open_) open_();
    if (attachedControls.empty()) attachNearbyControls();
    // assignLimits must run before the proportion is taken, because it sets proportionMin and
    // proportionMax.
    assignLimits();
    // For example, a range of 100 to 500 with the bar at 200 gives 0.25.
    const int range = proportionMax - proportionMin;
    // An empty range has no proportion; 0 keeps every later use finite.
    proportionValue = range == 0 ? 0.0 : double(position() - proportionMin) / range;
    // resetPosition returns to this value when StayProportional is set.
    proportionAtOpen = proportionValue;
    initializedSmartSplitter = true;
    initializingSmartSplitter = false;
}

int SmartSplitter::windowAxisSize() const
{
    const QSize size = windowSize(this);
    // A vertical bar travels sideways, so its axis is the window's width.
    return isVertical ? size.width() : size.height();
}

bool SmartSplitter::onDarkBackground() const
{
    const fw::Window* win = windowOf(this);
    // The bar counts as on a dark background only in a window of the dark frame kind, and not when
    // its parent is a tab panel.
    if (!win || win->property("frameKind").toInt() != kDarkFrameKind) return false;
    return fw::controlKind(parentControl(this)) != fw::ControlKind::TabPanel;
}

void SmartSplitter::watchWindow()
{
    fw::Window* win = windowOf(this);
    // Returning here keeps one window from getting the filter twice.
    if (!win || win == watchedWindow_) return;
    watchedWindow_ = win;
    win->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// The framework's events

bool SmartSplitter::event(QEvent* e)
{
    // A new parent may bring a new window, which then gets watched.
    if (e->type() == QEvent::ParentChange) watchWindow();
    // The usable greys change. Only a window gets ActivationChange; every widget of
    // it gets WindowActivate and WindowDeactivate.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate ||
        e->type() == QEvent::EnabledChange)
        update();
    // openBound_ keeps the framework's Open from being bound more than once, however many
    // placement events come.
    if (!openBound_ && placementEvent(e))
        openBound_ = bindFrameworkOpen(this, [this] { Event_Open(); });
    return Canvas::event(e);
}

bool SmartSplitter::eventFilter(QObject* watched, QEvent* e)
{
    // A closed window is deleted later; its controls' Close comes just before.
    if (watched == watchedWindow_ && e->type() == QEvent::DeferredDelete) Event_Close();
    // The event still goes on to Canvas; it is not consumed here.
    return Canvas::eventFilter(watched, e);
}

void SmartSplitter::Event_Open() { initializeSmartSplitter(); }

void SmartSplitter::Event_Close()
{
    // closed_ keeps the closing steps and close_ to one run.
    if (closed_) return;
    closed_ = true;
    unAttachAllControls();
    debugCanvas = nullptr;
    if (close_) close_();
}

void SmartSplitter::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    drawHandle(g);
    // The handle is drawn first, then raisePaint gets the same painter.
    raisePaint(g);
}

void SmartSplitter::mousePressEvent(QMouseEvent* e)
{
    // Only the left button grabs the bar.
    if (e->button() != Qt::LeftButton) {
        Canvas::mousePressEvent(e);
        return;
    }
    const QPoint p = e->position().toPoint();
    // A concealed bar refuses the press. Ignoring the event lets Qt pass it on to the parent
    // widget.
    if (!Event_MouseDown(p.x(), p.y())) e->ignore();
}

void SmartSplitter::mouseMoveEvent(QMouseEvent* e)
{
    // Moves without an accepted press do nothing.
    if (!mouseDownTriggered) return;
    const QPoint p = e->position().toPoint();
    Event_MouseDrag(p.x(), p.y());
}

void SmartSplitter::mouseReleaseEvent(QMouseEvent* e)
{
    // Releasing another button leaves a left-button drag going.
    if (!mouseDownTriggered || e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

void SmartSplitter::enterEvent(QEnterEvent* e)
{
    Canvas::enterEvent(e);
    Event_MouseEnter();
}

bool SmartSplitter::Event_MouseDown(int x, int y)
{
    // A concealed bar cannot be grabbed.
    if (conceal) return false;
    // The limits are refreshed at each grab, so a window resize since the last grab counts.
    assignLimits();
    mouseDownTriggered = true;
    mouseDownX = x;
    mouseDownY = y;
    // Event_MouseUp needs this start to find the whole travel when live dragging is off.
    positionAtMouseDown = position();
    refreshDebugCanvas(true);
    if (down_) down_(x, y);
    return true;
}

void SmartSplitter::Event_MouseDrag(int x, int y)
{
    // x and y are relative to the bar, which has followed the earlier drag steps:
    // the difference is what keeps the grabbed point under the mouse.
    moveDistance(isVertical ? x - mouseDownX : y - mouseDownY, false);
    if (debugCanvas) debugCanvas->markSplitter(this, MinLimit, MaxLimit, isVertical);
    if (drag_) drag_(x, y);
}

void SmartSplitter::Event_MouseUp(int x, int y)
{
    // Without live dragging the controls stayed put during the drag, so they move here by the
    // whole travel at once. Pressed at 200 and released at 260 gives a delta of 60.
    if (DisableLiveDrag) {
        const int delta = position() - positionAtMouseDown;
        adjustAttachedControls(delta, false);
        raiseMoved(delta);
    }
    mouseDownTriggered = false;
    // Without live dragging the controls have just moved, so the whole window is redrawn, not just
    // the bar.
    if (DisableLiveDrag && window()) window()->update();
    else update();  // the outline of a drag goes
    refreshDebugCanvas(true);
    if (up_) up_(x, y);
}

void SmartSplitter::Event_MouseEnter()
{
    assignCursor();
    if (enter_) enter_();
}

void SmartSplitter::raiseMoved(int delta)
{
    // Every event handler is optional, and an unbound one is skipped.
    if (moved_) moved_(delta);
}

// ---------------------------------------------------------------------------
// Limits, position and proportion

void SmartSplitter::setMaxLimit(int limit)
{
    initializeSmartSplitter();
    MaxLimit = limit;
    // With the control dropped, assignLimits takes proportionMax from this limit, shifted by any
    // later change in the window's size.
    maxAttachedControl = nullptr;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimit(int limit)
{
    initializeSmartSplitter();
    MinLimit = limit;
    // assignLimits no longer recomputes proportionMin or MinLimit from a control; proportionMin
    // keeps its last value.
    minAttachedControl = nullptr;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(int offset)
{
    initializeSmartSplitter();
    MaxLimitOffset = std::max(offset, 0);
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(int offset)
{
    initializeSmartSplitter();
    MinLimitOffset = std::max(offset, 0);
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(QWidget* control)
{
    initializeSmartSplitter();
    assignLimits();
    if (!control) throw fw::NilObjectException("SmartSplitter.setMinLimitOffset");
    const QRect r = rectOf(control);
    // The zone reaches the control's far edge. A control at 100 with size 150 and MinLimit 40
    // gives 210, so the bar rests at 250 or beyond unless it snaps to MinLimit.
    MinLimitOffset = posOf(r) + sizeOf(r) - MinLimit;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(QWidget* control)
{
    initializeSmartSplitter();
    assignLimits();
    if (!control) throw fw::NilObjectException("SmartSplitter.setMaxLimitOffset");
    // With MaxLimit 794, a control at 600 and a bar of 6, the zone is 200. The resting limit is
    // then 594, so the bar ends where the control starts.
    MaxLimitOffset = MaxLimit - posOf(rectOf(control)) + sizeOf(rectOf(this));
    refreshDebugCanvas(true);
}

void SmartSplitter::assignLimits()
{
    // The 9999 mark becomes 0 the first time limits are assigned.
    if (MinLimit == kUnassignedLimit) MinLimit = 0;
    const int windowNow = windowAxisSize();
    if (minAttachedControl) {
        // The near end of the range is the bar placed just before the control: a control at 120
        // with a bar of 6 gives 114.
        proportionMin = posOf(rectOf(minAttachedControl)) - sizeOf(rectOf(this));
        if (!minLimitPropSet) MinLimit = proportionMin;
    }
    if (maxAttachedControl) {
        const QRect r = rectOf(maxAttachedControl);
        proportionMax = posOf(r) + sizeOf(r);
    } else {
        // The far limit follows the window's change of size since the last call.
        proportionMax = MaxLimit + windowNow - windowSizeLast;
    }
    // Only limits the window did not give follow the controls or the resize.
    if (!maxLimitPropSet) MaxLimit = proportionMax;
    // Each call counts only the change since the last one, so two calls without a resize give the
    // same limits.
    windowSizeLast = windowNow;
}

void SmartSplitter::behave()
{
    initializeSmartSplitter();
    assignLimits();
    // A distance of 0 with fromBehave set re-applies the limits and snap zones to where the bar is
    // now. It lays out the controls even when nothing moves, because the early return below skips
    // behave calls.
    moveDistance(0, true);
    refreshDebugCanvas(false);
}

void SmartSplitter::moveDistance(int distance, bool fromBehave)
{
    initializeSmartSplitter();
    if (MinLimit == kUnassignedLimit) MinLimit = 0;
    int d = distance;
    const int p = position();
    const int range = proportionMax - proportionMin;
    if (fromBehave && StayProportional)
        d = toPixels(proportionMin + double(range) * proportionValue - p);

    // A window resize keeps a snapped bar at its limit but never snaps one itself: a
    // pane the user left open stays open, at least as wide as its snap zone.
    const bool resizing = fromBehave && !StayProportional;
    // The bar snaps to MinLimit when it would land within half the zone. With MinLimit 0 and a
    // zone of 40, landing at 15 snaps to 0, while landing at 30 is pushed out to 40 in the else
    // branch.
    if (!StopAtMinOffset && (atMinLimit || !resizing) &&
        (p + d < MinLimit + MinLimitOffset / 2.0 || (atMinLimit && fromBehave))) {
        atMinLimit = true;
        d = MinLimit - p;
    } else {
        atMinLimit = false;
        if (p + d < MinLimit + MinLimitOffset) d = MinLimit + MinLimitOffset - p;
    }
    // This mirrors the snapping at the minimum for the far limit and its zone.
    if (!StopAtMaxOffset && (atMaxLimit || !resizing) &&
        (p + d > MaxLimit - MaxLimitOffset / 2.0 || (atMaxLimit && fromBehave))) {
        atMaxLimit = true;
        d = MaxLimit - p;
    } else {
        atMaxLimit = false;
        if (p + d > MaxLimit - MaxLimitOffset) d = MaxLimit - MaxLimitOffset - p;
    }
    // Hard limits; the maximum wins when they cross.
    if (p + d < MinLimit) d = MinLimit - p;
    if (p + d > MaxLimit) d = MaxLimit - p;
    // Whatever the limits say (a pane's far edge may lie under the window's edge),
    // the bar stays inside the window.
    if (const int room = windowAxisSize() - sizeOf(rectOf(this)); room >= 0)
        d = std::clamp(p + d, 0, room) - p;

    // An empty range has no proportion; 0 keeps the value finite.
    proportionValue =
        range == 0 ? 0.0 : std::clamp(double(p - proportionMin + d) / range, 0.0, 1.0);

    // A drag step that moves nothing stops here; behave goes on so the controls are laid out
    // again.
    if (d == 0 && !fromBehave) return;
    QRect bar = rectOf(this);
    if (isVertical) bar.moveLeft(bar.left() + d);
    else bar.moveTop(bar.top() + d);
    setRectOf(this, bar);
    if (mouseDownTriggered && Debug && debugCanvas) debugCanvas->clearP();
    if (DisableLiveDrag) {
        // Without live dragging, a drag moves only the bar; a behave call, such as a resize, still
        // moves the controls.
        if (fromBehave) adjustAttachedControls(d, true);
        update();  // the drag outline follows the bar
    } else {
        // With live dragging, the controls follow and moved_ is raised at each step, including
        // 0-pixel steps from behave.
        adjustAttachedControls(d, fromBehave);
        raiseMoved(d);
    }
}

void SmartSplitter::setPosition(int newPosition)
{
    initializeSmartSplitter();
    // The call is ignored when no control is attached.
    if (warningIfNonAttached("setPosition")) return;
    const int before = position();
    // The limits may stop the bar short of newPosition, so the controls follow by the distance it
    // actually travelled.
    moveDistance(newPosition - position(), false);
    // Without live dragging the move left the controls behind: they follow now.
    if (DisableLiveDrag) adjustAttachedControls(position() - before, true);
    refreshDebugCanvas(true);
}

void SmartSplitter::resetPosition()
{
    initializeSmartSplitter();
    // A proportional splitter returns to its opening proportion, not to its opening pixel
    // position.
    if (StayProportional) {
        setProportion(proportionAtOpen);
        return;
    }
    const fw::Window* win = windowOf(this);
    const fw::Locks locks = win ? win->controlLocks(this) : fw::LockNone;
    const bool lockedFar = (locks & (isVertical ? fw::LockRight : fw::LockBottom)) != 0;
    // A bar locked to the far edge shifts by the window's growth since opening: opened at 500 in
    // an 800 window, it returns to 700 once the window is 1000.
    setPosition(lockedFar ? positionAtOpen + windowAxisSize() - windowSizeAtOpen : positionAtOpen);
}

int SmartSplitter::position()
{
    initializeSmartSplitter();
    return posOf(rectOf(this));
}

double SmartSplitter::proportion()
{
    initializeSmartSplitter();
    return proportionValue;
}

void SmartSplitter::setProportion(const QVariant& value)
{
    initializeSmartSplitter();
    if (warningIfNonAttached("setProportion")) return;
    const auto type = value.typeId();
    const bool isDouble = type == QMetaType::Double || type == QMetaType::Float;
    // Integers 0 and 1 pass as proportions. Any other non-floating value shows the message and is
    // dropped, but only when warnings are on; otherwise it is converted as it is.
    if (showWarningsDialogs && !isDouble) {
        const int whole = value.toInt();
        if (whole != 0 && whole != 1) {
            const std::string& cr = GlobalPreferences::CR();
            fw::MsgBox("The value type passed to the SmartSplitter '" +
                       objectName().toStdString() +
                       "' method 'setProportion' is not a single or double." + cr + cr +
                       "Proportion must be referenced as a single or double - double is "
                       "preferred as that is how it is referenced internally.");
            return;
        }
    }
    proportionValue = value.toDouble();
    // The snap flags are cleared so behave does not hold the bar at a limit it sat at before.
    atMinLimit = false;
    atMaxLimit = false;
    const bool stay = StayProportional;
    // behave moves by the proportion only in proportional mode, so that mode is switched on for
    // this one call and then restored.
    StayProportional = true;
    behave();
    StayProportional = stay;
    refreshDebugCanvas(true);
}

// ---------------------------------------------------------------------------
// Warnings and the debug overlay

void SmartSplitter::warningForControlNotAttached(const QWidget* control,
                                                 const std::string& methodName)
{
    if (!showWarningsDialogs) return;
    const std::string& cr = GlobalPreferences::CR();
    const std::string splitter = objectName().toStdString();
    if (control)
        fw::MsgBox("The control '" + control->objectName().toStdString() +
                   "' passed to the SmartSplitter '" + splitter + "' method '" + methodName +
                   "' has not been attached." + cr + cr +
                   "Control must be attached BEFORE calling this method.");
    else
        fw::MsgBox("The control passed to the SmartSplitter '" + splitter + "' method '" +
                   methodName + "' is NIL." + cr + cr +
                   "Don't go calling this method with nonexistent controls!");
}

bool SmartSplitter::warningIfNonAttached(const std::string& methodName)
{
    // This returns true whenever nothing is attached, whether or not a dialog is shown; callers
    // then return.
    const bool none = attachedControls.empty();
    if (none && showWarningsDialogs) {
        const std::string& cr = GlobalPreferences::CR();
        fw::MsgBox("SmartSplitter '" + objectName().toStdString() + "' method '" + methodName +
                   "' WARNING:" + cr + cr +
                   "All controls should be attached BEFORE calling this method.   "
                   "Call will be ignored.");
    }
    return none;
}

void SmartSplitter::setDebug(bool on)
{
    initializeSmartSplitter();
    Debug = on;
    if (!on) {
        if (debugCanvas) {
            // The overlay is told and cleared before it is let go.
            debugCanvas->debug = false;
            refreshDebugCanvas(true);
        }
        debugCanvas = nullptr;
    } else {
        if (const fw::Window* win = windowOf(this)) {
            for (const auto& c : win->controls()) {
                // The first debugger overlay found among the window's controls is used.
                if (auto* overlay = qobject_cast<CanvasSmartSplitterDebugger*>(c.data())) {
                    debugCanvas = overlay;
                    overlay->debug = true;
                    break;
                }
            }
        }
        if (!debugCanvas) {
            // This message shows even with warnings off, and debug mode is turned back off.
            fw::MsgBox("SmartSplitter '" + objectName().toStdString() +
                       "' needs a CanvasSmartSplitterDebugger to be present in the window for "
                       "debug mode to work.");
            Debug = false;
        }
    }
    refreshDebugCanvas(true);
}

void SmartSplitter::refreshDebugCanvas(bool clear)
{
    // Without an overlay, refreshing does nothing.
    if (!debugCanvas) return;
    if (clear) debugCanvas->clearP();
    debugCanvas->markSplitter(this, MinLimit, MaxLimit, isVertical);
    debugCanvas->update();
}
