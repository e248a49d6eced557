#include "guistate/window_entries.h"

#include <QWidget>

#include <algorithm>
#include <optional>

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

}  // namespace

QRect UsableBounds(const QRect& stored, const QSize& current, const QMargins& frame,
                   std::optional<QPoint> firstFrame)
{
    const QSize size(stored.width() >= 1 ? stored.width() : current.width(),
                     stored.height() >= 1 ? stored.height() : current.height());
    QRect outer = QRect(stored.topLeft(), size).marginsAdded(frame);
    if (stored.topLeft() == QPoint(0, 0) && firstFrame) outer.moveTopLeft(*firstFrame);
    return fw::movedOnto(outer, fw::availableAreaFor(outer), fw::screenBoundsWindows())
        .marginsRemoved(frame);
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
    // A window nobody has placed yet has no place of its own to keep: it takes its
    // first place when it shows (one already shown keeps where the window manager
    // put it).
    auto* widget = dynamic_cast<fw::Window*>(&window);
    std::optional<QPoint> first;
    if (!placedBefore && widget && !widget->testAttribute(Qt::WA_Moved) &&
        !widget->isVisible()) {
        wanted.moveTopLeft(QPoint(0, 0));
        widget->setAwaitingFirstPlace(true);
        first = fw::firstFramePlace(*widget);
    }
    const QRect usable = UsableBounds(wanted, QSize(now.width, now.height),
                                      frameAround(window, now), first);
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
