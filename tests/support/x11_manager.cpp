/*
 * Asks the window manager, over Qt's own X connection, to maximize or restore a window as a title
 * bar's button does, and reads the manager's answers back from window properties. requestMaximize
 * sends an _NET_WM_STATE client message to the root window. maximizeByManager builds a
 * StateChange, sends that request and waits with waitPlaced until the change is done; on failure
 * it adds what the manager holds and what the program was told. holdsBoth interns atoms and
 * searches a window's atom list for heldMaximized and offersMaximize. Each public function gives a
 * neutral answer (nothing, false, "" or a failure) when Qt has no X connection.
 */
#include "support/x11_manager.h"

#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/x11_windows.h"

namespace x11test {
namespace {

// Interning with only_if_exists 0 makes the server create the atom when it is missing; XCB_NONE
// comes back only when no reply arrives.
xcb_atom_t atom(xcb_connection_t* c, const std::string& name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, name.size(), name.c_str()), nullptr),
        &std::free);
    return reply ? reply->atom : XCB_NONE;
}

// Whether the atom list `property` of `window` holds both `first` and `second`.
bool holdsBoth(xcb_connection_t* c, xcb_window_t window, const char* property, const char* first,
               const char* second)
{
    // Asks for at most 64 32-bit values, so a longer list is cut; no reply at all counts as
    // holding neither atom.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> list(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, atom(c, property), XCB_ATOM_ATOM, 0, 64), nullptr),
        &std::free);
    if (!list) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
    // The value length is in bytes: a list of three atoms gives 12, so count 3.
    const int count = xcb_get_property_value_length(list.get()) / int(sizeof(xcb_atom_t));
    const xcb_atom_t a = atom(c, first);
    const xcb_atom_t b = atom(c, second);
    return std::find(atoms, atoms + count, a) != atoms + count &&
           std::find(atoms, atoms + count, b) != atoms + count;
}

// Whether the window manager holds `window` maximized both ways (its _NET_WM_STATE).
bool heldMaximized(xcb_connection_t* c, xcb_window_t window)
{
    return holdsBoth(c, window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
                     "_NET_WM_STATE_MAXIMIZED_HORZ");
}

}  // namespace

// winId() gives the native window, so the widget has an X window id to name in the message.
void requestMaximize(QWidget* w, bool maximized)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;
    xcb_connection_t* c = x11->connection();
    // The message goes to the first screen's root window, where the manager listens for its
    // clients' requests.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The request a pager or a title bar's button sends (the extended window
    // manager hints' _NET_WM_STATE message, source 2: the user).
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(w->winId());
    message.type = atom(c, "_NET_WM_STATE");
    message.data.data32[0] = maximized ? 1 : 0;  // add or remove
    message.data.data32[1] = atom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[2] = atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[3] = 2;
    // Propagate 0 with both substructure masks delivers the message to whichever client selected
    // them on the root, which is the window manager.
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Flushed so the request leaves at once; nothing here waits for the manager to act.
    xcb_flush(c);
}

bool heldMaximized(const QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && heldMaximized(x11->connection(), static_cast<xcb_window_t>(w->winId()));
}

::testing::AssertionResult maximizeByManager(QWidget* w, bool maximized)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return ::testing::AssertionFailure() << "no X server";
    xcb_connection_t* c = x11->connection();
    const xcb_window_t window = static_cast<xcb_window_t>(w->winId());
    // The StateChange is built before the request goes out.
    const StateChange change(w, maximized);
    requestMaximize(w, maximized);
    // The manager's property is read only after the wait ends, so the failure tells its state at
    // that moment.
    return waitPlaced(w, [&] { return change.done(); })
           << " (" << w->windowTitle().toStdString() << (maximized ? " maximized" : " restored")
           << " by the window manager; the manager holds it "
           << (heldMaximized(c, window) ? "maximized" : "not maximized") << ", the program "
           << change.told() << ")";
}

bool offersMaximize(const QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return false;
    return holdsBoth(x11->connection(), static_cast<xcb_window_t>(w->winId()),
                     "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MAXIMIZE_VERT",
                     "_NET_WM_ACTION_MAXIMIZE_HORZ");
}

std::string managerName()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return {};
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;
    Reply check(xcb_get_property_reply(c,
                                       xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTING_WM_CHECK"),
                                                        XCB_ATOM_WINDOW, 0, 1),
                                       nullptr),
                &std::free);
    // The supporting-check property must hold exactly one window id (4 bytes); anything else means
    // no manager names itself.
    if (!check || xcb_get_property_value_length(check.get()) != 4) return {};
    const xcb_window_t window = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    // Reads the name as UTF8_STRING, at most 64 32-bit units (256 bytes); a longer name is cut.
    Reply name(xcb_get_property_reply(c,
                                      xcb_get_property(c, 0, window, atom(c, "_NET_WM_NAME"),
                                                       atom(c, "UTF8_STRING"), 0, 64),
                                      nullptr),
               &std::free);
    if (!name) return {};
    // The value is not NUL-terminated, so the string takes its byte length explicitly.
    return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                       xcb_get_property_value_length(name.get()));
}

}  // namespace x11test
