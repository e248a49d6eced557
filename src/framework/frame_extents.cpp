#include "framework/frame_extents.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <utility>

#include "framework/x11_requests.h"

namespace fw {

namespace {

using x11::atom;
using x11::Reply;

// Whether the window manager lists the request in the root's _NET_SUPPORTED, read
// once: a manager started later (or none) is not looked for again.
bool managerAnswers(xcb_connection_t* c, xcb_window_t root)
{
    static const bool answers = [&] {
        const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
        const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
        if (supported == XCB_ATOM_NONE || request == XCB_ATOM_NONE) return false;
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr),
            &std::free);
        if (!reply || reply->format != 32) return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < count; ++i)
            if (atoms[i] == request) return true;
        return false;
    }();
    return answers;
}

bool& answersUnheard()
{
    static bool unheard = false;
    return unheard;
}

// Waits for _NET_FRAME_EXTENTS to be set on one window, at most kFrameAnswerWaitMs,
// then tells it (or that none came) and goes.
class ExtentsWatch : public QObject, public QAbstractNativeEventFilter {
public:
    ExtentsWatch(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents,
                 std::function<void(std::optional<QMargins>)> told)
        : c_(c), window_(window), extents_(extents), told_(std::move(told))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        bound_.setSingleShot(true);
        connect(&bound_, &QTimer::timeout, this, [this] { finish(std::nullopt); });
        bound_.start(kFrameAnswerWaitMs);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || done_) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int kind = event->response_type & ~0x80;
        // Openbox answers by framing the window for a moment, unmapped, and tells it a
        // synthetic configure at that frame's place (the screen's corner), which Qt
        // would take as the window's place; the X server keeps the window where it is.
        if (kind == XCB_CONFIGURE_NOTIFY && (event->response_type & 0x80))
            return static_cast<const xcb_configure_notify_event_t*>(message)->window == window_;
        if (kind != XCB_PROPERTY_NOTIFY || answersUnheard()) return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window != window_ || notify->atom != extents_ ||
            notify->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(
                c_, xcb_get_property(c_, 0, window_, extents_, XCB_ATOM_CARDINAL, 0, 4), nullptr),
            &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
            return false;
        // left, right, top, bottom
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        const QMargins frame(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                             static_cast<int>(v[3]));
        // Told after Qt has handled this event.
        done_ = true;
        bound_.stop();
        QTimer::singleShot(0, this, [this, frame] { finish(frame); });
        return false;
    }

private:
    void finish(std::optional<QMargins> frame)
    {
        done_ = true;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        deleteLater();
        const std::function<void(std::optional<QMargins>)> told = std::move(told_);
        if (told) told(frame);
    }

    xcb_connection_t* c_;
    xcb_window_t window_;
    xcb_atom_t extents_;
    std::function<void(std::optional<QMargins>)> told_;
    QTimer bound_;
    bool done_ = false;
};

}  // namespace

void setFrameAnswersUnheard(bool unheard) { answersUnheard() = unheard; }

bool requestFrameExtents(QWidget& window, std::function<void(std::optional<QMargins>)> told)
{
    const std::optional<x11::Display> d = x11::display();
    if (!d || !managerAnswers(d->c, d->root)) return false;
    xcb_connection_t* c = d->c;
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE) return false;
    const auto id = static_cast<xcb_window_t>(window.winId());  // made now, not mapped
    // The window must hear of its property's changes (Qt asks for them too).
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    if (!attributes) return false;
    if (!(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    }
    new ExtentsWatch(c, id, extents, std::move(told));  // deletes itself once done
    x11::askManager(*d, id, request, {});
    return true;
}

}  // namespace fw
