#include "framework/bring_to_front.h"

#include <QWidget>

#include <algorithm>
#include <charconv>

#include "framework/x11_requests.h"

namespace fw {

namespace {

// Where a request comes from, as EWMH tells it to the manager.
constexpr uint32_t kFromApplication = 1;
constexpr uint32_t kFromUser = 2;  // a pager's, a task bar's
constexpr uint32_t kEveryDesktop = 0xFFFFFFFF;

// The X window of the shown top-level `window`, none where it has none yet.
std::optional<xcb_window_t> nativeWindow(const QWidget& window)
{
    if (!window.isWindow() || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    return static_cast<xcb_window_t>(window.winId());
}

}  // namespace

QByteArray startupDoneMessage(const QByteArray& startupId)
{
    const QByteArray prefix = "remove: ID=";
    if (!startupId.contains(' ') && !startupId.contains('"') && !startupId.contains('\\'))
        return prefix + startupId;
    // Quoted, with \ before " and \.
    QByteArray quoted = prefix + '"';
    for (const char c : startupId) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::optional<uint32_t> startupTime(const QByteArray& startupId)
{
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0) return std::nullopt;
    const char* first = startupId.constData() + at + 5;
    const char* last = startupId.constData() + startupId.size();
    uint32_t time = 0;
    const auto [end, error] = std::from_chars(first, last, time);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return time;
}

void moveToCurrentWorkspace(QWidget& window)
{
    const std::optional<x11::Display> d = x11::display();
    const std::optional<xcb_window_t> id = nativeWindow(window);
    if (!d || !id) return;
    const std::optional<uint32_t> current = x11::cardinal(*d, d->root, "_NET_CURRENT_DESKTOP");
    const std::optional<uint32_t> its = x11::cardinal(*d, *id, "_NET_WM_DESKTOP");
    if (!current || (its && (*its == *current || *its == kEveryDesktop))) return;
    x11::askManager(*d, *id, x11::atom(d->c, "_NET_WM_DESKTOP"), {*current, kFromUser, 0, 0, 0});
}

void activateForStart(QWidget& window, const QByteArray& startupId)
{
    const std::optional<x11::Display> d = x11::display();
    const std::optional<xcb_window_t> id = nativeWindow(window);
    if (!d || !id) {
        window.activateWindow();
        return;
    }
    // The id on the window lets a manager match the window to the launch it tracks.
    if (!startupId.isEmpty())
        xcb_change_property(d->c, XCB_PROP_MODE_REPLACE, *id,
                            x11::atom(d->c, "_NET_STARTUP_ID"), x11::atom(d->c, "UTF8_STRING"), 8,
                            static_cast<uint32_t>(startupId.size()), startupId.constData());
    const std::optional<uint32_t> time = startupTime(startupId);
    x11::askManager(*d, *id, x11::atom(d->c, "_NET_ACTIVE_WINDOW"),
                    {time ? kFromApplication : kFromUser, time.value_or(XCB_CURRENT_TIME), 0, 0, 0});
}

void endStartupFeedback(const QWidget& window, const QByteArray& startupId)
{
    const std::optional<x11::Display> d = x11::display();
    const std::optional<xcb_window_t> id = nativeWindow(window);
    if (startupId.isEmpty() || !d || !id) return;
    // The message goes to every client that watches the root, in pieces of 20 bytes,
    // the first of its own type, up to and with its terminating NUL.
    const QByteArray text = startupDoneMessage(startupId) + '\0';
    const xcb_atom_t begin = x11::atom(d->c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = x11::atom(d->c, "_NET_STARTUP_INFO");
    constexpr qsizetype kPiece = 20;
    for (qsizetype at = 0; at < text.size(); at += kPiece) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 8;
        message.window = *id;
        message.type = at == 0 ? begin : more;
        const QByteArray piece = text.mid(at, kPiece);
        std::copy(piece.cbegin(), piece.cend(), message.data.data8);
        xcb_send_event(d->c, 0, d->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(d->c);
}

}  // namespace fw
