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
    plistDict* entry = entryNode(node, key);
    if (!entry) return;
    const fw::WindowGeometry geometry = window.windowGeometry();
    // A window never shown has no place: storing where it was built would bring it
    // back at the screen's corner instead of beside the main window.
    if (window.hasBeenShown()) writeGeometry(*entry, geometry);
    else entry->SetString("windowName", geometry.title);
}

void GetWindow(plistDict& node, std::string_view key, fw::GeometryHolder& window)
{
    const bool entered = node.Exists(key);
    if (!entered) SetWindow(node, key, window);
    plistDict* entry = entryNode(node, key);
    if (!entry) return;
    const fw::WindowGeometry now = window.windowGeometry();
    fw::WindowGeometry stored;
    stored.title = entry->StringIfHeld("windowName").value_or(now.title);
    const auto give = [&](const QRect& bounds) {
        stored.left = bounds.left();
        stored.top = bounds.top();
        stored.width = bounds.width();
        stored.height = bounds.height();
        window.setWindowGeometry(stored);
    };
    // No place stored and the window never shown: it keeps its own place, and one
    // that nobody placed yet takes its first place beside the main window when it
    // shows (one already shown keeps where the window manager put it).
    if (!(entered && entry->Exists("WindowPos")) && !window.hasBeenShown()) {
        QRect own(now.left, now.top, now.width, now.height);
        std::optional<QPoint> first;
        auto* widget = dynamic_cast<fw::Window*>(&window);
        if (widget && !widget->testAttribute(Qt::WA_Moved)) {
            own.moveTopLeft(QPoint(0, 0));
            widget->setAwaitingFirstPlace(true);
            first = fw::firstFramePlace(*widget);
        }
        give(UsableBounds(own, own.size(), frameAround(window, now), first));
        return;
    }
    plistDict* pos = entryNode(*entry, "WindowPos");
    if (!pos) return;
    // A number beyond any screen, or a value that is no whole number (a damaged or
    // hand-edited file), is no geometry: the window keeps its own place or size for
    // it. A missing one is stored as 0.
    const auto number = [&](const char* name, int least, int own) {
        if (!pos->Exists(name)) pos->SetInteger(name, 0);
        const std::optional<std::int32_t> n = pos->IntegerIfHeld(name);
        return n && *n >= least && *n <= fw::kLargestStoredLength ? *n : own;
    };
    const QRect wanted(number("left", -fw::kLargestStoredLength, now.left),
                       number("top", -fw::kLargestStoredLength, now.top),
                       number("width", 1, now.width), number("height", 1, now.height));
    give(UsableBounds(wanted, QSize(now.width, now.height), frameAround(window, now)));
}

void AppendWindow(plistDict& node, const fw::GeometryHolder& window)
{
    if (!node.CheckArray()) return;
    node.AppendDict();
    if (plistDict* entry = node.index(node.indexOf()))
        writeGeometry(*entry, window.windowGeometry());
}

}  // namespace guistate
