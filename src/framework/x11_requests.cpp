/*
 * Reaches the X11 window manager through Qt's own xcb connection: names become atoms, one 32-bit
 * window property is read, and client messages go to the root window. The other calls take the
 * connection and root that display() returns, so it must succeed first; each xcb reply sits in a
 * Reply, freed with std::free.
 */
#include "framework/x11_requests.h"

#include <QGuiApplication>

#include <cstring>

namespace fw::x11 {

std::optional<Display> display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return std::nullopt;
    return Display{c, screen->root};
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // With only_if_exists 0 the server makes the atom when it is missing.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    // No reply (an error) gives XCB_ATOM_NONE, which cardinal() treats as no value.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<uint32_t> cardinal(const Display& d, xcb_window_t window, const char* name)
{
    const xcb_atom_t property = atom(d.c, name);
    if (property == XCB_ATOM_NONE) return std::nullopt;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            d.c, xcb_get_property(d.c, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    // The value length is in bytes, so exactly 4 with format 32 means one 32-bit item.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

void askManager(const Display& d, xcb_window_t window, xcb_atom_t type,
                const std::array<uint32_t, 5>& data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t i = 0; i < data.size(); ++i) message.data.data32[i] = data[i];
    xcb_send_event(d.c, 0, d.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // Flushed at once so the message is not left waiting in xcb's output buffer.
    xcb_flush(d.c);
}

}  // namespace fw::x11
