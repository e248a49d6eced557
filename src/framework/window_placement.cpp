#include "framework/window_placement.h"

#include <QApplication>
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

#include "framework/window.h"

namespace fw {

namespace {

QPointer<Window>& registeredMainWindow()
{
    static QPointer<Window> window;
    return window;
}

// The frame as the window knows it: QWidget::frameGeometry() may keep the borders
// it first learned (none) long after the window manager framed the window.
QMargins marginsOf(const QWidget* w)
{
    return wholeFrame(w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins());
}

bool withoutWindowManager()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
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

std::optional<QPoint> firstFramePlace(const Window& window)
{
    const Window* main = mainWindow();
    // The main window itself starts at the top-left corner of the available area,
    // whatever the window manager would choose.
    if (main == &window) return availableAreaFor(window.geometry()).topLeft();
    if (!main || !main->isVisible()) return std::nullopt;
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
Q_LOGGING_CATEGORY(placementLog, "strandwright.placement", QtInfoMsg)
}  // namespace

WindowPlacement::WindowPlacement(Window& window)
    : QObject(&window), window_(window), machine_(availableAreaFor, screenBoundsWindows())
{
    window.installEventFilter(this);
}

void WindowPlacement::keepOnScreen() { feed(PlacementMachine::Kind::KeepOnScreen); }

void WindowPlacement::broughtToFront() { feed(PlacementMachine::Kind::BroughtToFront); }

void WindowPlacement::placedAt(QPoint topLeft)
{
    PlacementMachine::Event e;
    e.kind = PlacementMachine::Kind::PlacedAt;
    e.window = told();
    e.at = topLeft;
    carryOut(machine_.handle(e));
}

QMargins WindowPlacement::frameForRoom() const { return machine_.frameForRoom(told()); }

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

PlacementMachine::Window WindowPlacement::told() const
{
    const Window& w = window_;
    PlacementMachine::Window t;
    t.client = w.geometry();
    t.frame = w.windowHandle() && w.isVisible() ? w.windowHandle()->frameMargins() : QMargins();
    t.otherFrame = frameMargins(&w);
    t.minimum = w.minimumSize();
    t.maximum = w.maximumSize();
    t.maximized = w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    t.minimized = w.windowState() & Qt::WindowMinimized;
    t.placedByProgram = w.testAttribute(Qt::WA_Moved);
    return t;
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    using Kind = PlacementMachine::Kind;
    switch (event->type()) {
    case QEvent::Show:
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
    case QEvent::Resize:
        // Qt's spontaneous events are those the window manager's changes brought.
        if (watched == &window_ && window_.isVisible())
            feed(Kind::Moved, event->spontaneous());
        break;
    case QEvent::Expose:
        if (watched == watchedHandle_ && window_.isVisible()) feed(Kind::Exposed, true);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::feed(PlacementMachine::Kind kind, bool fromWindowManager)
{
    PlacementMachine::Event e;
    e.kind = kind;
    e.window = told();
    e.fromWindowManager = fromWindowManager;
    // Only a window never shown that nobody placed has a first place.
    if (kind == PlacementMachine::Kind::Shown && !window_.hasBeenShown() &&
        !e.window.placedByProgram)
        e.firstPlace = firstFramePlace(window_);
    const PlacementMachine::State before = machine_.state();
    const PlacementMachine::Answer answer = machine_.handle(e);
    // QT_LOGGING_RULES="strandwright.placement.debug=true" logs the order of events
    // a window manager sends and what each brought, one line each.
    if (placementLog().isDebugEnabled()) log(e, before, answer);
    carryOut(answer);
}

void WindowPlacement::log(const PlacementMachine::Event& e, PlacementMachine::State before,
                          const PlacementMachine::Answer& answer) const
{
    const auto rect = [](const QRect& r) {
        return QStringLiteral("{%1, %2, %3, %4}").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const auto margins = [](const QMargins& m) {
        return QStringLiteral("{%1, %2, %3, %4}").arg(m.left()).arg(m.top()).arg(m.right()).arg(
            m.bottom());
    };
    const PlacementMachine::Window& w = e.window;
    QString flags;
    if (w.maximized) flags += QLatin1Char('M');
    if (w.minimized) flags += QLatin1Char('m');
    if (e.fromWindowManager) flags += QLatin1Char('w');
    if (w.placedByProgram) flags += QLatin1Char('p');
    qCDebug(placementLog).noquote()
        << window_.className() << int(e.kind) << rect(w.client) << margins(w.frame)
        << margins(w.otherFrame) << QStringLiteral("{%1, %2}").arg(w.minimum.width()).arg(
               w.minimum.height())
        << flags << (e.kind == PlacementMachine::Kind::PlacedAt
                         ? QStringLiteral("at %1,%2").arg(e.at.x()).arg(e.at.y())
                         : QString())
        << (e.firstPlace ? QStringLiteral("first %1,%2").arg(e.firstPlace->x()).arg(
                               e.firstPlace->y())
                         : QString())
        << "|" << QString::fromStdString(PlacementMachine::name(before)) << "->"
        << QString::fromStdString(PlacementMachine::name(machine_.state())) << "|"
        << (answer.client ? rect(*answer.client) : QString()) << (answer.move ? "move" : "")
        << (answer.unminimize ? "unminimize" : "");
}

void WindowPlacement::carryOut(const PlacementMachine::Answer& answer)
{
    if (answer.unminimize)
        window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    if (answer.client) window_.setClient(*answer.client, answer.move);
}

}  // namespace fw
