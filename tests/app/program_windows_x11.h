#pragma once
// The built program's windows as the window manager knows them, in the X-server
// tests that start the program itself: found by their process, and closed,
// minimized and asked about as a user's tools and pagers do.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "program_process.h"
#include "support/run_events.h"

namespace programtest {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

inline xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

inline xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

inline xcb_atom_t atom(const char* name)
{
    xcb_connection_t* c = connection();
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

inline Reply<xcb_get_property_reply_t> property(xcb_window_t window, const char* name,
                                                xcb_atom_t type)
{
    xcb_connection_t* c = connection();
    return {xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, atom(name), type, 0, 4096), nullptr),
            &std::free};
}

struct Client {
    xcb_window_t window;
    std::string title;
};

// The windows of the process `pid` that the window manager manages (shown ones).
inline std::vector<Client> clientsOf(qint64 pid)
{
    std::vector<Client> clients;
    const auto list = property(rootWindow(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
    if (!list || list->format != 32) return clients;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / 4;
    for (int i = 0; i < count; ++i) {
        const auto owner = property(windows[i], "_NET_WM_PID", XCB_ATOM_CARDINAL);
        if (!owner || xcb_get_property_value_length(owner.get()) != 4 ||
            *static_cast<const uint32_t*>(xcb_get_property_value(owner.get())) != pid)
            continue;
        const auto name = property(windows[i], "_NET_WM_NAME", atom("UTF8_STRING"));
        std::string title;
        if (name)
            title.assign(static_cast<const char*>(xcb_get_property_value(name.get())),
                         xcb_get_property_value_length(name.get()));
        clients.push_back({windows[i], title});
    }
    return clients;
}

// A request to the window manager about `window`, as a pager or taskbar sends it.
inline void askTheManager(xcb_window_t window, const char* type, uint32_t first,
                          uint32_t second)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    event.data.data32[0] = first;
    event.data.data32[1] = second;
    xcb_send_event(connection(), 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection());
}

// The window manager's close button: the manager asks the window to close (2: asked
// for by the user's tools).
inline void closeAsTheUserDoes(xcb_window_t window)
{
    askTheManager(window, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2);
}

// The window's state as the window manager keeps it (ICCCM's WM_STATE).
inline constexpr uint32_t kNormalState = 1;
inline constexpr uint32_t kIconicState = 3;  // minimized

// The frame's minimize button: the ICCCM request to make the window iconic.
inline void minimizeAsTheUserDoes(xcb_window_t window)
{
    askTheManager(window, "WM_CHANGE_STATE", kIconicState, 0);
}

inline uint32_t wmState(xcb_window_t window)
{
    const auto state = property(window, "WM_STATE", atom("WM_STATE"));
    if (!state || xcb_get_property_value_length(state.get()) < 4) return 0;
    return *static_cast<const uint32_t*>(xcb_get_property_value(state.get()));
}

// The window the manager has given the focus (xfwm4 tells a second value after it).
inline xcb_window_t activeWindow()
{
    const auto active = property(rootWindow(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (!active || xcb_get_property_value_length(active.get()) < 4) return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(active.get()));
}

// The one window the process shows, once it shows exactly one, titled `title`, and
// that one is not `gone` (a window on its way out).
inline bool waitOnlyWindow(Program& program, const std::string& title, Client& found,
                           xcb_window_t gone = XCB_WINDOW_NONE)
{
    return fw::RunEventsUntil(
        [&] {
            const std::vector<Client> clients = clientsOf(program.pid());
            if (clients.size() != 1 || clients.front().title != title ||
                clients.front().window == gone)
                return false;
            found = clients.front();
            return true;
        },
        kDeadlineMs);
}

// A window of `program` other than `main` and `gone`, once it shows one.
inline bool waitWindowBeside(Program& program, xcb_window_t main, Client& found,
                             xcb_window_t gone = XCB_WINDOW_NONE)
{
    found = {XCB_WINDOW_NONE, {}};
    return fw::RunEventsUntil(
        [&] {
            for (const Client& client : clientsOf(program.pid()))
                if (client.window != main && client.window != gone) found = client;
            return found.window != XCB_WINDOW_NONE;
        },
        kDeadlineMs);
}

}  // namespace programtest
