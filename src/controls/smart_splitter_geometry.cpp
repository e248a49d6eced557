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
    for (QWidget* w = control->parentWidget(); w && w != win->contentArea(); w = w->parentWidget())
        if (isPlaced(win, w)) return w;
    return nullptr;
}

int tabPageIndex(const QTabWidget* tabs, const QWidget* control)
{
    for (const QWidget* w = control; w && w != tabs; w = w->parentWidget()) {
        const int index = tabs->indexOf(const_cast<QWidget*>(w));
        if (index >= 0) return index;
    }
    return -1;
}

void moveWithContents(QWidget* control, const QRect& rect)
{
    const QPoint shift = rect.topLeft() - rectOf(control).topLeft();
    setRectOf(control, rect);
    const fw::Window* win = windowOf(control);
    if (!win || shift.isNull()) return;
    const auto placed = win->controls();
    for (const auto& c : placed) {
        // Only the direct contents: each moves its own contents in turn.
        if (c && c.data() != control && parentControl(c.data()) == control)
            moveWithContents(c.data(), rectOf(c.data()).translated(shift));
    }
}

bool placementEvent(const QEvent* event)
{
    return event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent;
}

bool bindFrameworkOpen(QWidget* control, std::function<void()> open)
{
    fw::Window* win = windowOf(control);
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
    return static_cast<int>(value);
}

}  // namespace splitter_geometry
