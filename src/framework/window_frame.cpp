#include "framework/window_frame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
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
    return w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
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

}  // namespace fw
