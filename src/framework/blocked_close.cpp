/*
 * Catches the X11 window manager's WM_DELETE_WINDOW request for the window while the given modal
 * widget is the active modal one. It closes the window later through a queued call and consumes
 * the event. The filter is installed only when an X11 display is found, and the atoms it compares
 * against are looked up at that point.
 */
#include "framework/blocked_close.h"

#include <QApplication>

#include "framework/x11_requests.h"

namespace fw {

BlockedCloseBox::BlockedCloseBox(QWidget& window, const QWidget& modal)
    : window_(&window), modal_(&modal)
{
    const std::optional<x11::Display> d = x11::display();
    if (!d) return;  // another platform tells its close requests otherwise
    protocols_ = x11::atom(d->c, "WM_PROTOCOLS");
    deleteWindow_ = x11::atom(d->c, "WM_DELETE_WINDOW");
    qApp->installNativeEventFilter(this);
}

BlockedCloseBox::~BlockedCloseBox()
{
    // protocols_ is nonzero only when the filter was installed; qApp may already be gone at
    // teardown.
    if (protocols_ && qApp) qApp->removeNativeEventFilter(this);
}

bool BlockedCloseBox::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !window_ || !modal_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask drops the high bit, which X sets on events sent by another client.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    if (request->type != protocols_ || request->format != 32 ||
        request->data.data32[0] != deleteWindow_ || !window_->internalWinId() ||
        request->window != static_cast<xcb_window_t>(window_->internalWinId()))
        return false;
    if (QApplication::activeModalWidget() != modal_) return false;
    // Closed once the request's handling is over: the close may ask questions.
    QMetaObject::invokeMethod(
        window_.data(), [w = window_] { if (w) w->close(); }, Qt::QueuedConnection);
    // Consumed, so Qt does not also handle the request.
    return true;
}

}  // namespace fw
