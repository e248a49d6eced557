/*
 * Keeps one window on the screen by the rules of a PlacementMachine. The placement is a child
 * QObject of its window and watches the window's show, hide, state, move and resize events, and
 * its native handle's exposure, through an event filter. It also takes calls from the window such
 * as keepOnScreen, placedAt, storedPlace and layoutResized. Each of these becomes a machine event,
 * stamped by told() with a fresh snapshot of the window and of a frame other windows already know.
 * The machine's answer is then carried out through the window's size limits and setClient. The
 * main window's first show can wait until its frame extents are known.
 */
#include "framework/window_placement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <QLoggingCategory>

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/frame_extents.h"
#include "framework/window.h"

namespace fw {

namespace {

// A function-local static made on first use; the QPointer reads nullptr once the registered window
// is destroyed.
QPointer<Window>& registeredMainWindow()
{
    static QPointer<Window> window;
    return window;
}

// Offscreen and minimal platforms have no window manager; screenBoundsWindows answers the
// opposite.
bool withoutWindowManager()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

Window* mainWindow() { return registeredMainWindow().data(); }

void setMainWindow(Window* window) { registeredMainWindow() = window; }

// Not framed until shown with a native handle whose frame, as wholeFrame gives it from Qt's
// margins, is not all zero.
bool framed(const QWidget* w)
{
    return w->isVisible() && w->windowHandle() && !wholeFrame(w->windowHandle()->frameMargins()).isNull();
}

bool screenBoundsWindows() { return !withoutWindowManager(); }

// Picks the screen whose available geometry overlaps the frame by the largest area; with `>`, a
// tie keeps the screen listed first. Example: a 100x100 frame at x 1900 over two 1920-wide screens
// overlaps 20x100 on the first and 80x100 on the second, so the second wins.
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

// ---------------------------------------------------------------------------
// One window's placement

namespace {
// The default level is info, so the debug lines of log() are off unless logging rules enable them.
Q_LOGGING_CATEGORY(placementLog, "strandwright.placement", QtInfoMsg)
}  // namespace

// The machine gets availableAreaFor to find a screen's area, and whether the screen bounds windows
// at all.
WindowPlacement::WindowPlacement(Window& window)
    : QObject(&window), window_(window), machine_(availableAreaFor, screenBoundsWindows())
{
    // Qt drops a window system's move or resize of a window when a later one of
    // the same window already waits (a busy program): the window manager's answer
    // to the program's own move then never comes, and when the next one brings the
    // window back to the place Qt last heard of, Qt tells the window no move and
    // the window believes itself where the program asked. The placement follows
    // every step the window manager takes.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    // Only the window is filtered here; its native handle may not exist yet and is watched from
    // its first Show on.
    window.installEventFilter(this);
}

void WindowPlacement::keepOnScreen() { feed(PlacementMachine::Kind::KeepOnScreen); }

void WindowPlacement::broughtToFront() { feed(PlacementMachine::Kind::BroughtToFront); }

void WindowPlacement::placedAt(const QRect& client)
{
    PlacementMachine::Event e;
    e.kind = PlacementMachine::Kind::PlacedAt;
    e.to = client;
    feed(std::move(e));
}

void WindowPlacement::storedPlace(const QRect& client)
{
    PlacementMachine::Event e;
    e.kind = PlacementMachine::Kind::StoredPlace;
    e.to = client;
    feed(std::move(e));
}

void WindowPlacement::layoutResized(const QRect& client, const PlacementMachine::Limits& limits)
{
    PlacementMachine::Event e;
    e.kind = PlacementMachine::Kind::LayoutResized;
    e.to = client;
    e.limits = limits;
    feed(std::move(e));
}

// Returns true when `show` is deferred, so the caller must not show the window itself. The frame
// is asked for at most once per placement, and only for the hidden main window's first showing
// while no other window's frame is known. Otherwise, or when the request is not pending, false
// tells the caller to show now.
bool WindowPlacement::showOnceFrameKnown(std::function<void()> show)
{
    if (showPending_) return true;
    if (frameAsked_ || !screenBoundsWindows()) return false;
    const PlacementMachine::Window t = told();
    if (!t.mainWindow || t.shownBefore || t.otherFrame || window_.isVisible()) return false;
    frameAsked_ = true;
    // The callback may come after the placement is gone; it then does nothing, not even `show`.
    QPointer<WindowPlacement> self(this);
    showPending_ = requestFrameExtents(window_, [self, show](std::optional<QMargins> frame) {
        if (!self) return;
        self->showPending_ = false;
        if (frame) {
            PlacementMachine::Event e;
            e.kind = PlacementMachine::Kind::FrameKnown;
            e.frame = *frame;
            self->feed(std::move(e));
        }
        show();  // without the frame when none came: never kept hidden
    });
    return showPending_;
}

QMargins WindowPlacement::frameForRoom() const { return machine_.frameForRoom(told()); }

PlacementMachine::Limits WindowPlacement::limits() const { return machine_.limits(told()); }

std::optional<QSize> WindowPlacement::sizeWhenRestored() const
{
    return machine_.sizeWhenRestored(told());
}

// A snapshot from this window alone: the frame only while it is visible with a handle, else zero
// margins; full screen counts as maximized.
PlacementMachine::Window WindowPlacement::own() const
{
    const Window& w = window_;
    PlacementMachine::Window t;
    t.client = w.geometry();
    t.frame = w.windowHandle() && w.isVisible() ? w.windowHandle()->frameMargins() : QMargins();
    t.minimum = w.minimumSize();
    t.maximum = w.maximumSize();
    t.maximized = w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    t.minimized = w.windowState() & Qt::WindowMinimized;
    t.placedByProgram = w.testAttribute(Qt::WA_Moved);
    t.shownBefore = w.hasBeenShown();
    t.mainWindow = mainWindow() == &w;
    return t;
}

// Adds the normal frame reported by the first other open window whose machine has one; windows
// without a placement are skipped.
PlacementMachine::Window WindowPlacement::told() const
{
    PlacementMachine::Window t = own();
    // The window manager gives every window of the program the same frame.
    for (const Window* other : openWindows()) {
        if (other == &window_ || !other->placement()) continue;
        const WindowPlacement& p = *other->placement();
        if (const std::optional<QMargins> frame = p.machine_.normalFrame(p.own())) {
            t.otherFrame = frame;
            break;
        }
    }
    return t;
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    using Kind = PlacementMachine::Kind;
    switch (event->type()) {
    case QEvent::Show:
        // Only the program's own Show and Hide count; spontaneous ones come from the window
        // system.
        if (watched == &window_ && !event->spontaneous()) {
            feed(Kind::Shown);
            // The window's exposure tells when the window manager has mapped it in
            // its frame.
            if (QWindow* handle = window_.windowHandle(); handle && handle != watchedHandle_) {
                handle->installEventFilter(this);
                watchedHandle_ = handle;
            }
        }
        break;
    case QEvent::Hide:
        if (watched == &window_ && !event->spontaneous()) feed(Kind::Hidden);
        break;
    case QEvent::WindowStateChange:
        if (watched == &window_) feed(Kind::StateChanged);
        break;
    case QEvent::Move:
    // Move and Resize both become Moved, and both are ignored while the window is hidden.
    case QEvent::Resize:
        // Qt's spontaneous events are those the window manager's changes brought.
        if (watched == &window_ && window_.isVisible())
            feed(Kind::Moved, event->spontaneous());
        break;
    case QEvent::Expose:
        if (watched == watchedHandle_ && window_.isVisible()) feed(Kind::Exposed);
        break;
    default:
        break;
    }
    // Events are never consumed here; the window still receives every one.
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::feed(PlacementMachine::Kind kind, bool fromWindowManager)
{
    PlacementMachine::Event e;
    e.kind = kind;
    e.fromWindowManager = fromWindowManager;
    // Where the main window is, beside which a window shown for the first time goes.
    const Window* main = mainWindow();
    // A Shown window other than the visible main window is told where the main window's content
    // is, what its frame is, and the frame top-left of every other open window. Example: another
    // window at geometry (100, 130) with frame left 8, top 32 is taken as (92, 98).
    if (kind == PlacementMachine::Kind::Shown && main && main != &window_ && main->isVisible() &&
        main->placement()) {
        const PlacementMachine& mainMachine = main->placement()->machine_;
        PlacementMachine::Beside beside{main->bounds().topLeft(),
                                        mainMachine.frameOf(main->placement()->told()), {}};
        for (const Window* other : openWindows()) {
            if (other == &window_ || !other->placement()) continue;
            const WindowPlacement& p = *other->placement();
            const QMargins m = p.machine_.frameOf(p.told());
            beside.taken.push_back(other->geometry().topLeft() - QPoint(m.left(), m.top()));
        }
        e.beside = std::move(beside);
    }
    feed(std::move(e));
}

void WindowPlacement::feed(PlacementMachine::Event e)
{
    // The snapshot is taken just before the machine handles the event, so the answer is based on
    // the window as it is now.
    e.window = told();
    const PlacementMachine::Answer answer = machine_.handle(e);
    // QT_LOGGING_RULES="strandwright.placement.debug=true" logs the order of events
    // a window manager sends and what each brought, one line each, written as a
    // step of the placement's table test.
    if (placementLog().isDebugEnabled()) log(e, answer);
    carryOut(answer);
}

// Writes the event and answer as one row of the placement's table test. The flag letters are M
// maximized, m minimized, w from the window manager, p placed by the program, s shown before, A
// main window and f fixed size. An empty answer is written as {}.
void WindowPlacement::log(const PlacementMachine::Event& e, const PlacementMachine::Answer& answer) const
{
    const auto rect = [](const QRect& r) {
        return QStringLiteral("{%1, %2, %3, %4}").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const auto margins = [](const QMargins& m) {
        return QStringLiteral("{%1, %2, %3, %4}").arg(m.left()).arg(m.top()).arg(m.right()).arg(
            m.bottom());
    };
    const auto size = [](const QSize& s) {
        return QStringLiteral("{%1, %2}").arg(s.width()).arg(s.height());
    };
    const auto limits = [&](const PlacementMachine::Limits& l) {
        return QStringLiteral("Limits{%1, %2}").arg(size(l.minimum), size(l.maximum));
    };
    const PlacementMachine::Window& w = e.window;
    QString flags;
    if (w.maximized) flags += QLatin1Char('M');
    if (w.minimized) flags += QLatin1Char('m');
    if (e.fromWindowManager) flags += QLatin1Char('w');
    if (w.placedByProgram) flags += QLatin1Char('p');
    if (w.shownBefore) flags += QLatin1Char('s');
    if (w.mainWindow) flags += QLatin1Char('A');
    if (w.maximum == w.minimum) flags += QLatin1Char('f');
    QString a = QStringLiteral("{}");
    if (answer != PlacementMachine::Answer{}) {
        a = QStringLiteral("{%1, %2, %3%4}")
                .arg(answer.client ? QStringLiteral("QRect") + rect(*answer.client)
                                   : QStringLiteral("std::nullopt"),
                     answer.move ? QStringLiteral("true") : QStringLiteral("false"),
                     answer.unminimize ? QStringLiteral("true") : QStringLiteral("false"),
                     answer.limits ? QStringLiteral(", ") + limits(*answer.limits) : QString());
    }
    // Only the fields each kind carries are written: the target rectangle, the limits, the frame,
    // or the main window and taken corners.
    QStringList told;
    if (e.kind == PlacementMachine::Kind::PlacedAt || e.kind == PlacementMachine::Kind::StoredPlace ||
        e.kind == PlacementMachine::Kind::LayoutResized)
        told << QStringLiteral(".to = QRect") + rect(e.to);
    if (e.kind == PlacementMachine::Kind::LayoutResized)
        told << QStringLiteral(".limits = ") + limits(e.limits);
    if (e.kind == PlacementMachine::Kind::FrameKnown)
        told << QStringLiteral(".frame = QMargins") + margins(e.frame);
    if (e.beside) {
        QStringList taken;
        for (const QPoint& p : e.beside->taken) taken << QStringLiteral("{%1, %2}").arg(p.x()).arg(p.y());
        told << QStringLiteral(".beside = Beside{{%1, %2}, %3, {%4}}")
                    .arg(e.beside->content.x())
                    .arg(e.beside->content.y())
                    .arg(margins(e.beside->frame), taken.join(QStringLiteral(", ")));
    }
    qCDebug(placementLog).noquote().nospace()
        << "{Kind::" << QString::fromStdString(PlacementMachine::name(e.kind)) << ", " << rect(w.client)
        << ", " << margins(w.frame) << ", \"" << flags << "\", " << size(w.minimum) << ", State::"
        << QString::fromStdString(PlacementMachine::name(machine_.state())) << ", " << a
        << (told.isEmpty() ? QString() : QStringLiteral(", {") + told.join(QStringLiteral(", ")) + QLatin1Char('}'))
        << "},  // " << window_.className() << ", other frame "
        << (w.otherFrame ? margins(*w.otherFrame) : QStringLiteral("none"))
        << (w.maximum == w.minimum || w.maximum == QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)
                ? QString()
                : QStringLiteral(", maximum ") + size(w.maximum));
}

void WindowPlacement::carryOut(const PlacementMachine::Answer& answer)
{
    // Unminimizing comes first, so that the size and place that follow apply to a shown window.
    if (answer.unminimize)
        window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    // A window of a fixed size gets its new one at once: its limits lifted for a
    // moment, a window manager may take it as resizable and keep the frame it draws
    // round such a window (openbox, a handle at the bottom).
    const bool fixed = answer.limits && answer.limits->minimum == answer.limits->maximum &&
                       (!answer.client || answer.client->size() == answer.limits->minimum);
    // With no new client, a fixed window only takes its size.
    if (fixed && !answer.client) {
        window_.setFixedSize(answer.limits->minimum);
    } else if (answer.limits && !fixed) {
        // Old limits are lifted before setClient so that they cannot clamp the new client size;
        // the new ones are set only after it.
        window_.setMinimumSize(0, 0);
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (answer.client) window_.setClient(*answer.client, answer.move, fixed);
    if (answer.limits && !fixed) {
        window_.setMinimumSize(answer.limits->minimum);
        window_.setMaximumSize(answer.limits->maximum);
    }
}

}  // namespace fw
