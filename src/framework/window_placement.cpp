#include "framework/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/window.h"

namespace fw {

namespace {

QPointer<Window>& registeredMainWindow()
{
    static QPointer<Window> window;
    return window;
}

// The frame as the window knows it: QWidget::frameGeometry() may keep the borders
// it first learned (none) long after the window manager framed the window. While
// the window manager is putting the frame round the window, Qt may tell borders
// below zero, which are no frame yet.
QMargins marginsOf(const QWidget* w)
{
    const QMargins m = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    return m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0 ? QMargins() : m;
}

// Whether Qt tells a frame the window manager is still putting together: at the
// program's own move the window may still lie at the frame's top-left corner, all
// the borders on the right and bottom. The window manager's own events tell the
// whole frame.
bool halfFramed(const QWidget* w)
{
    const QMargins m = marginsOf(w);
    return m.left() == 0 && m.top() == 0;
}

bool withoutWindowManager()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The nearest start at which the length lies within the area; a length longer
// than the area starts with it.
int clampedStart(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

}  // namespace

Window* mainWindow() { return registeredMainWindow().data(); }

void setMainWindow(Window* window) { registeredMainWindow() = window; }

bool framed(const QWidget* w)
{
    return w->isVisible() && !marginsOf(w).isNull();
}


QMargins frameMargins(const QWidget* window)
{
    if (window && framed(window)) return marginsOf(window);
    if (withoutWindowManager()) return {};
    // The window manager gives every window of the program the same frame.
    for (const Window* w : openWindows())
        if (w != window && framed(w)) return marginsOf(w);
    const int border = 8;
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QMargins(border, border + std::max(title, 24), border, border);
}

bool screenBoundsWindows() { return !withoutWindowManager(); }

QRect availableAreaFor(const QRect& frame)
{
    QRect best;
    qint64 most = 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        const QRect shown = frame.intersected(screen->availableGeometry());
        const qint64 size = qint64(shown.width()) * shown.height();
        if (!shown.isEmpty() && size > most) {
            most = size;
            best = screen->availableGeometry();
        }
    }
    if (most > 0) return best;
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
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

std::optional<QPoint> firstFramePlace(const Window& window)
{
    const Window* main = mainWindow();
    if (!main || !main->isVisible() || main == &window) return std::nullopt;
    const int step = std::max(1, frameMargins(main).top());
    QPoint place = main->bounds().topLeft() + QPoint(step, step);
    const std::vector<Window*> open = openWindows();
    for (bool taken = true; taken;) {
        taken = false;
        for (const Window* other : open) {
            // Where its frame is, also while the window manager has yet to frame it.
            const QMargins m = frameMargins(other);
            if (other == &window || other->geometry().topLeft() - QPoint(m.left(), m.top()) != place)
                continue;
            place += QPoint(step, step);
            taken = true;
        }
    }
    return place;
}

QRect contentOnScreen(const QRect& content, const QMargins& around)
{
    const QRect outer = content.marginsAdded(around);
    return movedOnto(outer, availableAreaFor(outer), screenBoundsWindows()).marginsRemoved(around);
}

// ---------------------------------------------------------------------------
// One window's placement

namespace {

constexpr Qt::WindowStates kFilling = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

WindowPlacement::WindowPlacement(Window& window) : QObject(&window), window_(window)
{
    window.installEventFilter(this);
}

void WindowPlacement::keepOnScreen() { place(std::nullopt); }

void WindowPlacement::placedAt(QPoint topLeft)
{
    if (awaitingFrame_) placedAt_ = topLeft;
}

QRect WindowPlacement::onScreen(const QRect& bounds) const
{
    // What the frame, the title bar and the menu bar add around the content, also
    // before the window manager has framed the window.
    const QRect content = window_.bounds();
    const QRect client = window_.geometry();
    const QMargins inClient(std::max(0, content.left() - client.left()),
                            std::max(0, content.top() - client.top()),
                            std::max(0, client.right() - content.right()),
                            std::max(0, client.bottom() - content.bottom()));
    return contentOnScreen(bounds, inClient + frameMargins(&window_));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched == &window_ && !event->spontaneous()) shown();
        break;
    case QEvent::Hide:
        if (watched == &window_ && !event->spontaneous()) awaitingFrame_ = awaitingRestore_ = false;
        break;
    case QEvent::WindowStateChange:
        if (watched == &window_)
            stateChanged(static_cast<const QWindowStateChangeEvent*>(event)->oldState());
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == &window_) frameEvent(event->spontaneous());
        break;
    case QEvent::Expose:  // the window manager mapped the window, inside its frame
        if (watched == watchedHandle_) frameEvent(true);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::shown()
{
    if (!screenBoundsWindows()) return;
    // Placed as it shows, with the frame the window manager gives the program's
    // windows: a window built hidden at start-up was placed before any was framed.
    placedAt_.reset();
    awaitingRestore_ = false;
    keepOnScreen();
    if (window_.testAttribute(Qt::WA_Moved)) placedAt_ = window_.geometry().topLeft();
    awaitingFrame_ = true;
    // The window's exposure tells when the window manager has mapped it in its frame.
    if (QWindow* handle = window_.windowHandle(); handle && handle != watchedHandle_) {
        handle->installEventFilter(this);
        watchedHandle_ = handle;
    }
}

void WindowPlacement::stateChanged(Qt::WindowStates old)
{
    if (window_.windowState() & kFilling) {
        // Its geometry comes with the window manager's next move or resize (the
        // state may be told twice: by the program, then by the window manager).
        if (!(old & kFilling)) filled_ = QRect();
        awaitingRestore_ = false;
        return;
    }
    if (!(old & kFilling) || !window_.isVisible()) return;
    // Restored from maximized: the normal size and place the window manager gives
    // back are from before the layout grew; they go onto the screen too. Where the
    // window still has its maximized geometry, the window manager's move or resize
    // that brings the restored one comes later.
    awaitingRestore_ = !filled_.isNull() && !restored();
    if (!awaitingRestore_) placeRestored();
}

bool WindowPlacement::restored() const
{
    // The window manager restores in steps, each told by its own event: the frame
    // moves to the normal place first, at the maximized size and with the frame
    // still told as the maximized one, and the normal size comes last. The normal
    // size is the one before maximizing grown to the layout's minimum now, and may
    // be the maximized size itself.
    const QSize size = window_.size();
    if (size != filled_.size()) return true;
    const QSize normal =
        beforeFilling_.expandedTo(window_.minimumSize()).boundedTo(window_.maximumSize());
    return size == normal && window_.geometry().topLeft() != filled_.topLeft();
}

void WindowPlacement::placeRestored()
{
    // Right after a restore the window manager may still tell the maximized frame.
    place(std::nullopt, framed(&window_) && !normalFrame_.isNull() ? std::optional(normalFrame_)
                                                                   : std::nullopt);
}

void WindowPlacement::frameEvent(bool spontaneous)
{
    if (!window_.isVisible()) return;
    if (window_.windowState() & kFilling) {
        if (spontaneous) filled_ = window_.geometry();
        return;
    }
    if (awaitingFrame_ && framed(&window_) && (spontaneous || !halfFramed(&window_))) {
        awaitingFrame_ = false;
        place(std::exchange(placedAt_, std::nullopt));
        return;
    }
    if (awaitingRestore_) {
        if (spontaneous && restored()) {
            awaitingRestore_ = false;
            placeRestored();
        }
        return;
    }
    // The window manager's frame and size of the window when not maximized (not
    // while a restore is on its way: the frame told then may be the maximized one).
    if (spontaneous && framed(&window_)) {
        normalFrame_ = marginsOf(&window_);
        beforeFilling_ = window_.size();
    }
}

void WindowPlacement::place(std::optional<QPoint> at, std::optional<QMargins> knownFrame)
{
    Window& w = window_;
    if (!screenBoundsWindows() || w.isMaximized() || w.isFullScreen() || w.isMinimized()) return;
    const QMargins margins = knownFrame.value_or(frameMargins(&w));
    QRect frame = w.geometry().marginsAdded(margins);
    // Nobody placed a window that is not shown yet: the window manager places it,
    // unless it has a first place of its own.
    bool move = w.testAttribute(Qt::WA_Moved) || framed(&w) || at;
    // A window showing for the first time that nobody placed would be left to the
    // window manager, which puts it in the screen's corner.
    if (!w.hasBeenShown() && !w.testAttribute(Qt::WA_Moved)) {
        if (const std::optional<QPoint> first = firstFramePlace(w)) {
            frame.moveTopLeft(*first);
            move = true;
        }
    }
    QRect client = movedOnto(frame, availableAreaFor(frame), true).marginsRemoved(margins);
    if (client == w.geometry()) return;
    if (at) {
        // Fit the frame round the place the program gave the window instead.
        frame = QRect(*at, w.size()).marginsAdded(margins);
        client = movedOnto(frame, availableAreaFor(frame), true).marginsRemoved(margins);
    }
    const QSize extra = w.size() - w.contentArea()->size();
    if (move && client.topLeft() != w.geometry().topLeft()) {
        // The window's place is this now, also for a frame its move brings.
        if (placedAt_) placedAt_ = client.topLeft();
        w.setGeometry(client);
    } else {
        w.resize(client.size());
    }
    w.contentArea()->resize(w.size() - extra);
}

}  // namespace fw
