#pragma once
// How the splitter and its debug overlay see the controls of their window: every
// rectangle in window coordinates through the framework's placement (which keeps
// zero and negative sizes a splitter gives), visibility as the window asks for it,
// and the container ("Parent") a control sits in.
#include <QRect>
#include <QSize>

#include <functional>

class QEvent;

class QWidget;
class QTabWidget;
namespace fw {
class Window;
}

namespace splitter_geometry {

// The framework window holding `w`, or nullptr when it is on none.
fw::Window* windowOf(const QWidget* w);
// The size of the window's control area (what window coordinates span).
QSize windowSize(const QWidget* w);

QRect rectOf(const QWidget* control);
void setRectOf(QWidget* control, const QRect& rect);
bool visibleOf(const QWidget* control);
void setVisibleOf(QWidget* control, bool visible);

// The placed control that contains `control` (a tab panel, a group box), or
// nullptr for a control placed on the window itself.
QWidget* parentControl(const QWidget* control);
// The page of `tabs` that holds `control`, -1 when none does.
int tabPageIndex(const QTabWidget* tabs, const QWidget* control);

// Gives `control` the rectangle `rect` and takes the controls inside it along, as
// a window takes its controls when it changes size: each follows the container's
// edges it is locked to (both: it stretches; the far one only: it stays by that
// one; else by the near one), to any depth. Window coordinates do not follow a
// container by themselves; a container the bar shrinks from its near edge so keeps
// its contents inside, and gives back exactly what it took when it widens again.
void moveWithContents(QWidget* control, const QRect& rect);

// Registers `open` as the control's Open with the framework, which runs the
// controls' Opens in creation order before the window's own. Call it from the
// control's ShowToParent and HideToParent events: the window sends one of them
// while it places the control, once the control is its own. Answers whether it
// registered (false while the control is not placed on a window yet).
bool bindFrameworkOpen(QWidget* control, std::function<void()> open);
// Whether `event` is one on which bindFrameworkOpen may succeed.
bool placementEvent(const QEvent* event);

// The one conversion of a Double to whole pixels used throughout the splitter:
// the fraction is dropped (towards zero); NaN gives 0 and the infinities the
// extreme Integers.
int toPixels(double value);

}  // namespace splitter_geometry
