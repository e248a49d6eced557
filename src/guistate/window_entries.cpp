#include "guistate/window_entries.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

bool showsEnough(const QRect& window, const QRect& screenArea)
{
    const QRect shown = window.intersected(screenArea);
    return shown.width() >= std::min(kMinimumOnScreen, std::max(1, window.width()))
        && shown.height() >= std::min(kMinimumOnScreen, std::max(1, window.height()));
}

// The nearest position at which the window's top-left part lies within the area.
int clampedStart(int start, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

// What the window's frame adds around its content rectangle; nothing for a holder
// that is no widget, or a window the platform has not framed yet.
QMargins frameAround(const fw::GeometryHolder& window, const fw::WindowGeometry& now)
{
    const auto* widget = dynamic_cast<const QWidget*>(&window);
    if (!widget) return {};
    const QRect frame = widget->frameGeometry();
    const QRect content(now.left, now.top, now.width, now.height);
    return QMargins(std::max(0, content.left() - frame.left()),
                    std::max(0, content.top() - frame.top()),
                    std::max(0, frame.right() - content.right()),
                    std::max(0, frame.bottom() - content.bottom()));
}

}  // namespace

QRect UsableBounds(const QRect& stored, const QSize& current, const QMargins& frame)
{
    const QSize size(stored.width() >= 1 ? stored.width() : current.width(),
                     stored.height() >= 1 ? stored.height() : current.height());
    QRect bounds(stored.topLeft(), size);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        if (showsEnough(bounds, screen->availableGeometry())) return bounds;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return bounds;
    const QRect area = primary->availableGeometry().marginsRemoved(frame);
    bounds.moveTo(clampedStart(bounds.left(), bounds.width(), area.left(), area.width()),
                  clampedStart(bounds.top(), bounds.height(), area.top(), area.height()));
    return bounds;
}

void SetWindow(plistDict& node, std::string_view key, const fw::GeometryHolder& window)
{
    if (plistDict* entry = entryNode(node, key)) writeGeometry(*entry, window.windowGeometry());
}

void GetWindow(plistDict& node, std::string_view key, fw::GeometryHolder& window)
{
    if (!node.Exists(key)) SetWindow(node, key, window);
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
    const QRect wanted(number("left", -fw::kLargestStoredLength, now.left),
                       number("top", -fw::kLargestStoredLength, now.top),
                       number("width", 1, now.width), number("height", 1, now.height));
    const QRect usable =
        UsableBounds(wanted, QSize(now.width, now.height), frameAround(window, now));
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
