/*
 * Reads and writes a control's rectangle and visibility through the framework window holding it,
 * and falls back on the plain Qt widget when it is on no window. parentControl and tabPageIndex
 * walk up the widget parents to find the placed container and tab page a control belongs to.
 * moveWithContents builds on rectOf and setRectOf and recurses through containers, using each
 * child's edge locks. toPixels is the single clamped double-to-int rounding.
 */
#include "controls/smart_splitter_geometry.h"

#include <QEvent>
#include <QTabWidget>

#include <cmath>
#include <limits>

#include "framework/window.h"

namespace splitter_geometry {

fw::Window* windowOf(const QWidget* w)
{
    return w ? qobject_cast<fw::Window*>(w->window()) : nullptr;
}

QSize windowSize(const QWidget* w)
{
    if (const fw::Window* win = windowOf(w)) return win->contentArea()->size();
    // Without a framework window, the widget parent's size stands in; with no parent the size is
    // empty.
    return w && w->parentWidget() ? w->parentWidget()->size() : QSize();
}

QRect rectOf(const QWidget* control)
{
    if (const fw::Window* win = windowOf(control)) return win->controlRect(control);
    return control ? control->geometry() : QRect();
}

void setRectOf(QWidget* control, const QRect& rect)
{
    if (fw::Window* win = windowOf(control)) win->setControlRect(control, rect);
    else if (rect.width() > 0 && rect.height() > 0) control->setGeometry(rect);
}

bool visibleOf(const QWidget* control)
{
    if (const fw::Window* win = windowOf(control)) return win->controlVisible(control);
    // isHidden rather than isVisible, so an unshown window does not make its controls count as
    // invisible.
    return control && !control->isHidden();
}

void setVisibleOf(QWidget* control, bool visible)
{
    if (fw::Window* win = windowOf(control)) win->setControlVisible(control, visible);
    else control->setVisible(visible);
}

namespace {

bool isPlaced(const fw::Window* win, const QWidget* w)
{
    for (const auto& c : win->controls())
        if (c.data() == w) return true;
    return false;
}

}  // namespace

QWidget* parentControl(const QWidget* control)
{
    const fw::Window* win = windowOf(control);
    if (!win) return nullptr;
    // The walk goes up Qt parents, skipping intermediate widgets that are not in the window's
    // control list, and stops at the content area. Reaching it means the control sits on the
    // window itself.
    for (QWidget* w = control->parentWidget(); w && w != win->contentArea(); w = w->parentWidget())
        if (isPlaced(win, w)) return w;
    return nullptr;
}

int tabPageIndex(const QTabWidget* tabs, const QWidget* control)
{
    for (const QWidget* w = control; w && w != tabs; w = w->parentWidget()) {
        // indexOf finds only a page widget itself, so the walk climbs from the control until some
        // ancestor is a page.
        const int index = tabs->indexOf(const_cast<QWidget*>(w));
        if (index >= 0) return index;
    }
    return -1;
}

namespace {

// One edge pair of a control inside a container whose edges moved by `nearShift`
// and `farShift`: locked to both edges it stretches, to the far edge only it
// follows that one, otherwise the near one.
void followEdges(int& start, int& length, bool nearLock, bool farLock, int nearShift,
                 int farShift)
{
    // Example: a container's near edge moves +10 and its far edge 0. A control locked to both
    // starts 10 later and is 10 shorter; one locked to the far edge only stays put; one with
    // neither moves +10.
    if (nearLock && farLock) {
        start += nearShift;
        length += farShift - nearShift;
    } else {
        start += farLock ? farShift : nearShift;
    }
}

}  // namespace

void moveWithContents(QWidget* control, const QRect& rect)
{
    const QRect before = rectOf(control);
    // The rectangle is written first, even with no window; only the walk over contents depends on
    // a window and a real change.
    setRectOf(control, rect);
    const fw::Window* win = windowOf(control);
    if (!win || rect == before) return;
    // Edges as the framework keeps them (Right = Left + Width), so that zero and
    // negative sizes shift their far edge exactly.
    const int dl = rect.left() - before.left();
    const int dr = rect.left() + rect.width() - before.left() - before.width();
    const int dt = rect.top() - before.top();
    const int db = rect.top() + rect.height() - before.top() - before.height();
    // A copy of the list, walked while children are moved.
    const auto placed = win->controls();
    for (const auto& c : placed) {
        // Only the direct contents: each takes its own contents along in turn.
        if (!c || c.data() == control || parentControl(c.data()) != control) continue;
        const fw::Locks locks = win->controlLocks(c.data());
        const QRect r = rectOf(c.data());
        int left = r.left(), width = r.width(), top = r.top(), height = r.height();
        followEdges(left, width, locks & fw::LockLeft, locks & fw::LockRight, dl, dr);
        followEdges(top, height, locks & fw::LockTop, locks & fw::LockBottom, dt, db);
        // Recursion carries grandchildren along using each child's own shifts.
        moveWithContents(c.data(), QRect(left, top, width, height));
    }
}

bool placementEvent(const QEvent* event)
{
    // Only the two events named in the header's contract for bindFrameworkOpen.
    return event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent;
}

bool bindFrameworkOpen(QWidget* control, std::function<void()> open)
{
    fw::Window* win = windowOf(control);
    // Fails until the control is in the window's control list, so callers retry on later placement
    // events.
    if (!win || !isPlaced(win, control)) return false;
    win->onOpen(control, std::move(open));
    return true;
}

int toPixels(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // The cast truncates toward zero, so -2.7 gives -2 and 2.7 gives 2.
    return static_cast<int>(value);
}

}  // namespace splitter_geometry
