// The X server's view of a window, read through Qt's own connection: requests on
// one connection are answered in order, so a reply reflects every change the
// window manager made before it, and the events telling Qt of those changes are
// already on their way.
#include "support/x11_windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QMessageBox>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/run_events.h"

namespace x11test {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

struct ServerView {
    bool viewable = false;
    bool reparented = false;  // inside a frame of the window manager
    QRect client;             // in root coordinates
    QRect frame;              // the outermost window below the root, border included
};

// The outermost window below the root that holds `window` (its frame once framed).
xcb_window_t outermost(xcb_connection_t* c, xcb_window_t window, xcb_window_t& root)
{
    xcb_window_t top = window;
    for (;;) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr), &std::free);
        if (!tree) return XCB_NONE;
        root = tree->root;
        if (tree->parent == root || tree->parent == XCB_NONE) return top;
        top = tree->parent;
    }
}

// The frame's borders the manager tells in _NET_FRAME_EXTENTS (left, right, top,
// bottom), none when it tells none.
std::optional<QMargins> frameExtents(xcb_connection_t* c, xcb_window_t window)
{
    static const char name[] = "_NET_FRAME_EXTENTS";
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_NONE) return std::nullopt;
    Reply<xcb_get_property_reply_t> value(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    if (!value || value->format != 32 || xcb_get_property_value_length(value.get()) != 16)
        return std::nullopt;
    const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(value.get()));
    return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
}

std::optional<ServerView> serverView(xcb_window_t window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
        &std::free);
    if (!attributes) return std::nullopt;
    ServerView view;
    view.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    xcb_window_t root = XCB_NONE;
    const xcb_window_t top = outermost(c, window, root);
    if (top == XCB_NONE) return std::nullopt;
    view.reparented = top != window;
    Reply<xcb_get_geometry_reply_t> size(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0),
                                        nullptr),
        &std::free);
    Reply<xcb_get_geometry_reply_t> frame(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr), &std::free);
    if (!size || !at || !frame) return std::nullopt;
    view.client = QRect(at->dst_x, at->dst_y, size->width, size->height);
    const int border = frame->border_width;
    view.frame = QRect(frame->x, frame->y, frame->width + 2 * border, frame->height + 2 * border);
    // A manager whose frame window holds invisible borders for resizing (metacity)
    // tells the frame seen in _NET_FRAME_EXTENTS, as Qt reads it.
    if (const std::optional<QMargins> extents = frameExtents(c, window))
        view.frame = view.client.marginsAdded(*extents);
    return view;
}

}  // namespace

const QWidget* topmost(const std::vector<const QWidget*>& windows)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return nullptr;
    xcb_connection_t* c = x11->connection();
    std::vector<std::pair<xcb_window_t, const QWidget*>> frames;
    xcb_window_t root = XCB_NONE;
    for (const QWidget* w : windows) {
        if (!w || !w->isVisible() || !w->windowHandle() || !w->windowHandle()->handle()) continue;
        const xcb_window_t top = outermost(c, static_cast<xcb_window_t>(w->winId()), root);
        if (top != XCB_NONE) frames.emplace_back(top, w);
    }
    if (root == XCB_NONE) return nullptr;
    // The root's children come bottom to top.
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr),
                                       &std::free);
    if (!tree) return nullptr;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i)
        for (const auto& [frame, w] : frames)
            if (frame == children[i]) return w;
    return nullptr;
}

std::string text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

QRect serverClient(const QWidget* w)
{
    const std::optional<ServerView> view = serverView(static_cast<xcb_window_t>(w->winId()));
    return view ? view->client : QRect();
}

QRect shownClient(const QWidget* w)
{
    if (!w->windowHandle() || !w->windowHandle()->handle()) return {};
    const std::optional<ServerView> view = serverView(static_cast<xcb_window_t>(w->winId()));
    return view && view->viewable && view->reparented ? view->client : QRect();
}

std::string notPlaced(const QWidget* w)
{
    if (!w) return "no window";
    const std::string name = w->objectName().toStdString() + " " + w->windowTitle().toStdString();
    if (!w->isVisible() || !w->windowHandle() || !w->windowHandle()->handle())
        return name + ": not shown";
    const std::optional<ServerView> view = serverView(static_cast<xcb_window_t>(w->winId()));
    if (!view) return name + ": unknown to the X server";
    if (!view->viewable) return name + ": not mapped";
    if (!view->reparented) return name + ": not framed";
    if (view->client != w->geometry())
        return name + ": at " + text(view->client) + ", Qt says " + text(w->geometry());
    const QRect frame = w->windowHandle()->frameGeometry();
    if (view->frame != frame)
        return name + ": frame " + text(view->frame) + ", Qt says " + text(frame);
    // Mapped, but the program has yet to draw it: a user acts only on what is drawn,
    // and the program's own first look at its frame comes with this exposure.
    if (!w->windowHandle()->isExposed()) return name + ": not yet exposed";
    return "";
}

::testing::AssertionResult waitPlaced(const std::vector<const QWidget*>& windows,
                                      const std::function<bool()>& also, int ms)
{
    // What the program has posted (a deferred resize) goes out before the first look.
    QCoreApplication::processEvents();
    std::string missing;
    const bool done = fw::RunEventsUntil(
        [&] {
            for (const QWidget* w : windows) {
                missing = notPlaced(w);
                if (!missing.empty()) return false;
            }
            missing = "placed, but the condition did not hold";
            return !also || also();
        },
        ms);
    if (done) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "after " << ms << " ms: " << missing;
}

QRect frame(const QWidget* w) { return w->windowHandle()->frameGeometry(); }

StateChange::StateChange(const QWidget* w, bool maximized)
    : w_(w),
      maximized_(maximized),
      frame_(w->windowHandle()->frameGeometry()),
      content_(w->geometry()),
      stays_(w->isMaximized() == maximized || w->minimumSize() == w->maximumSize())
{
    if (maximized) {
        // It grows where its frame does not yet reach across the work area and it
        // is not at its largest size.
        const QRect area = w->screen()->availableGeometry();
        resizes_ = (frame_.width() < area.width() && content_.width() < w->maximumWidth()) ||
                   (frame_.height() < area.height() && content_.height() < w->maximumHeight());
    } else {
        // Qt keeps the size it had before it was maximized.
        resizes_ = w->normalGeometry().size() != content_.size();
    }
}

bool StateChange::done() const
{
    if (w_->isMaximized() != maximized_) return false;
    if (stays_) return true;
    if (resizes_) return w_->size() != content_.size();
    // A window as large as the work area keeps its frame and changes its borders.
    return w_->windowHandle()->frameGeometry() != frame_ || w_->geometry() != content_;
}

std::string StateChange::told() const
{
    return std::string(w_->isMaximized() ? "maximized" : "not maximized") + " at " +
           text(w_->geometry()) + ", frame " + text(w_->windowHandle()->frameGeometry()) +
           "; before " + text(content_) + ", frame " + text(frame_);
}

::testing::AssertionResult showMaximized(QWidget* w, bool maximized, int ms)
{
    const StateChange change(w, maximized);
    if (maximized) w->showMaximized();
    else w->showNormal();
    return waitPlaced(w, [&] { return change.done(); }, ms)
           << " (" << w->windowTitle().toStdString() << (maximized ? " maximized" : " restored")
           << ": " << change.told() << ")";
}

void whileAsking(const std::function<void()>& ask,
                 const std::function<bool(QWidget& box, std::int64_t ms)>& seen)
{
    QElapsedTimer waited;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (!waited.isValid()) waited.start();
        if (seen(*box, waited.elapsed())) poll.stop();
    });
    poll.start();
    ask();
    poll.stop();
}

}  // namespace x11test
