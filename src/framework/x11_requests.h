#pragma once
// Requests to the X11 window manager through Qt's own X connection (EWMH client
// messages, properties), for what Qt does not ask itself.
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace fw::x11 {

// An xcb reply, freed as xcb asks.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

struct Display {
    xcb_connection_t* c;
    xcb_window_t root;
};

// Qt's connection to the X server and its first screen's root; none when the
// program does not run on X11.
std::optional<Display> display();

xcb_atom_t atom(xcb_connection_t* c, const char* name);

// The first 32-bit value of the property `name` of `window`, none when it has no
// such value.
std::optional<uint32_t> cardinal(const Display& d, xcb_window_t window, const char* name);

// A request about `window` to the window manager: the client message `type`,
// sent to the root as EWMH asks.
void askManager(const Display& d, xcb_window_t window, xcb_atom_t type,
                const std::array<uint32_t, 5>& data);

}  // namespace fw::x11
