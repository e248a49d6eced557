#include "guistate/window_entries.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/window.h"
#include "framework/window_frame.h"

#include "guistate/entry_lookup.h"
#include "plist/plist_dict.h"

namespace guistate {

namespace {

void writeGeometry(plistDict& entry, const fw::WindowGeometry& geometry)
{
    entry.SetString("windowName", geometry.title);
    plistDict* pos = entryNode(entry, "WindowPos");
    if (!pos) return;
    pos->SetInteger("left", geometry.left);
    pos->SetInteger("top", geometry.top);
    pos->SetInteger("width", geometry.width);
    pos->SetInteger("height", geometry.height);
}

// The nearest start at which the length lies within the area; a length longer
// than the area starts with it (a title bar stays reachable).
int clampedStart(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

// The available area of the screen that holds most of `frame`, else the primary's.
QRect areaFor(const QRect& frame)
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
    return primary ? primary->availableGeometry() : frame;
}

// What the window's frame (title bar, borders) and its menu bar add around its
// content rectangle, also before the window manager has framed it.
QMargins frameAround(const fw::GeometryHolder& window, const fw::WindowGeometry& now)
{
    const auto* widget = dynamic_cast<const QWidget*>(&window);
    if (!widget) return {};
    const QRect client = widget->geometry();
    const QRect content(now.left, now.top, now.width, now.height);
    const QMargins inClient(std::max(0, content.left() - client.left()),
                            std::max(0, content.top() - client.top()),
                            std::max(0, client.right() - content.right()),
                            std::max(0, client.bottom() - content.bottom()));
    return inClient + fw::frameMargins(widget);
}

// Where a window opening for the first time puts its frame: below and right of
// the main window's title and menu bars, so neither is covered, and a step further
// for each open window already there, so none hides another's title bar.
std::optional<QPoint> firstPlace(const fw::GeometryHolder& window)
{
    const fw::Window* main = fw::mainWindow();
    if (!main || !main->isVisible() || static_cast<const fw::GeometryHolder*>(main) == &window)
        return std::nullopt;
    const int step = std::max(1, fw::frameMargins(main).top());
    QPoint place = main->bounds().topLeft() + QPoint(step, step);
    const std::vector<fw::Window*> open = fw::openWindows();
    for (bool taken = true; taken;) {
        taken = false;
        for (const fw::Window* other : open) {
            if (static_cast<const fw::GeometryHolder*>(other) == &window ||
                other->frameGeometry().topLeft() != place)
                continue;
            place += QPoint(step, step);
            taken = true;
        }
    }
    return place;
}

}  // namespace

QRect UsableBounds(const QRect& stored, const QSize& current, const QMargins& frame,
                   std::optional<QPoint> firstFrame)
{
    const QSize size(stored.width() >= 1 ? stored.width() : current.width(),
                     stored.height() >= 1 ? stored.height() : current.height());
    QRect outer = QRect(stored.topLeft(), size).marginsAdded(frame);
    if (stored.topLeft() == QPoint(0, 0) && firstFrame) outer.moveTopLeft(*firstFrame);
    const QRect area = areaFor(outer);
    outer.moveTo(clampedStart(outer.left(), outer.width(), area.left(), area.width()),
                 clampedStart(outer.top(), outer.height(), area.top(), area.height()));
    return outer.marginsRemoved(frame);
}

void SetWindow(plistDict& node, std::string_view key, const fw::GeometryHolder& window)
{
    if (plistDict* entry = entryNode(node, key)) writeGeometry(*entry, window.windowGeometry());
}

void GetWindow(plistDict& node, std::string_view key, fw::GeometryHolder& window)
{
    const bool placedBefore = node.Exists(key);
    if (!placedBefore) SetWindow(node, key, window);
    plistDict* entry = entryNode(node, key);
    if (!entry) return;
    fw::WindowGeometry stored;
    stored.title = entry->GetString("windowName");
    plistDict* pos = entryNode(*entry, "WindowPos");
    if (!pos) return;
    const fw::WindowGeometry now = window.windowGeometry();
    // A number beyond any screen (a damaged or hand-edited file) is no geometry:
    // the window keeps its own place or size for it.
    const auto number = [&](const char* name, int least, int own) {
        const int n = pos->GetInteger(name);
        return n >= least && n <= fw::kLargestStoredLength ? n : own;
    };
    QRect wanted(number("left", -fw::kLargestStoredLength, now.left),
                 number("top", -fw::kLargestStoredLength, now.top),
                 number("width", 1, now.width), number("height", 1, now.height));
    // A window nobody has placed yet has no place of its own to keep.
    const auto* widget = dynamic_cast<const QWidget*>(&window);
    if (!placedBefore && widget && !widget->testAttribute(Qt::WA_Moved))
        wanted.moveTopLeft(QPoint(0, 0));
    const QRect usable = UsableBounds(wanted, QSize(now.width, now.height),
                                      frameAround(window, now), firstPlace(window));
    stored.left = usable.left();
    stored.top = usable.top();
    stored.width = usable.width();
    stored.height = usable.height();
    window.setWindowGeometry(stored);
}

void AppendWindow(plistDict& node, const fw::GeometryHolder& window)
{
    if (!node.CheckArray()) return;
    node.AppendDict();
    if (plistDict* entry = node.index(node.indexOf()))
        writeGeometry(*entry, window.windowGeometry());
}

}  // namespace guistate
