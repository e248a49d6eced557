#include "framework/blocked_window.h"

#include <QApplication>
#include <QWindow>

#include <cstring>

#include "framework/x11_requests.h"

namespace fw {

namespace {

// The X input extension's device events (version 2), which Qt takes the pointer's
// presses from where the server has them: the event's type, and the window it
// happened in, as its protocol lays them out.
constexpr uint16_t kInputButtonPress = 4;
constexpr std::size_t kInputEventWindowAt = 24;

uint8_t inputExtension(xcb_connection_t* c)
{
    const char name[] = "XInputExtension";
    x11::Reply<xcb_query_extension_reply_t> reply(
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr),
        &std::free);
    return reply && reply->present ? reply->major_opcode : 0;
}

}  // namespace

BlockedWindow::BlockedWindow(QWidget& window, const QWidget& modal,
                             std::function<void()> turnedTo)
    : window_(&window), modal_(&modal), turnedTo_(std::move(turnedTo))
{
    const std::optional<x11::Display> d = x11::display();
    if (!d) {
        // Where Qt hands the keyboard to a blocked window, it tells so.
        focus_ = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &window,
                                  [this](QWindow* focus) {
                                      if (window_ && focus == window_->windowHandle() &&
                                          QApplication::activeModalWidget() == modal_)
                                          turnedTo_();
                                  });
        return;
    }
    protocols_ = x11::atom(d->c, "WM_PROTOCOLS");
    deleteWindow_ = x11::atom(d->c, "WM_DELETE_WINDOW");
    input_ = inputExtension(d->c);
    qApp->installNativeEventFilter(this);
}

BlockedWindow::~BlockedWindow()
{
    QObject::disconnect(focus_);
    if (protocols_ && qApp) qApp->removeNativeEventFilter(this);
}

bool BlockedWindow::blockedNow(uint32_t id) const
{
    const QWidget* w = QWidget::find(static_cast<WId>(id));
    return w && window_ && modal_ && w->window() == window_ &&
           QApplication::activeModalWidget() == modal_;
}

void BlockedWindow::turnedToLater()
{
    // Once the event's handling is over (the modal window asks the manager), and
    // only while it still blocks the window.
    QMetaObject::invokeMethod(
        window_.data(),
        [w = window_, m = modal_, call = turnedTo_] {
            if (w && m && QApplication::activeModalWidget() == m) call();
        },
        Qt::QueuedConnection);
}

bool BlockedWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !window_ || !modal_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        if (request->type != protocols_ || request->format != 32 ||
            request->data.data32[0] != deleteWindow_ || !window_->internalWinId() ||
            request->window != static_cast<xcb_window_t>(window_->internalWinId()) ||
            QApplication::activeModalWidget() != modal_)
            return false;
        // Closed once the request's handling is over: the close may ask questions.
        QMetaObject::invokeMethod(
            window_.data(), [w = window_] { if (w) w->close(); }, Qt::QueuedConnection);
        return true;
    }
    case XCB_BUTTON_PRESS:
        if (blockedNow(static_cast<const xcb_button_press_event_t*>(message)->event))
            turnedToLater();
        return false;
    case XCB_GE_GENERIC: {
        const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
        if (!input_ || generic->extension != input_ || generic->event_type != kInputButtonPress)
            return false;
        uint32_t id = 0;
        std::memcpy(&id, static_cast<const char*>(message) + kInputEventWindowAt, sizeof id);
        if (blockedNow(id)) turnedToLater();
        return false;
    }
    case XCB_KEY_PRESS:
        if (blockedNow(static_cast<const xcb_key_press_event_t*>(message)->event))
            turnedToLater();
        return false;
    default:
        return false;
    }
}

}  // namespace fw
