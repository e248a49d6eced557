#include "support/x11_input.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace x11test {
namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) throw std::runtime_error("no X connection");
    return x11->connection();
}

// XTEST's FakeInput request; the connection fills in the first four bytes.
struct FakeInput {
    std::uint8_t major = 0, minor = 0;
    std::uint16_t length = 0;
    std::uint8_t type = 0, detail = 0;
    std::uint8_t pad0[2] = {};
    std::uint32_t time = 0;  // at once
    std::uint32_t root = 0;  // the pointer's screen
    std::uint8_t pad1[8] = {};
    std::int16_t rootX = 0, rootY = 0;
    std::uint8_t pad2[7] = {};
    std::uint8_t deviceid = 0;
};
static_assert(sizeof(FakeInput) == 36);

void fake(std::uint8_t type, std::uint8_t detail, QPoint at = {})
{
    static xcb_extension_t xtest = {"XTEST", 0};
    static const xcb_protocol_request_t request = {2, &xtest, 2 /* FakeInput */, 1};
    FakeInput body;
    body.type = type;
    body.detail = detail;
    body.rootX = static_cast<std::int16_t>(at.x());
    body.rootY = static_cast<std::int16_t>(at.y());
    // The connection writes its own parts before the two given.
    iovec parts[4] = {};
    parts[2].iov_base = &body;
    parts[2].iov_len = sizeof body;
    xcb_connection_t* c = connection();
    xcb_send_request(c, 0, parts + 2, &request);
    xcb_flush(c);
}

enum : std::uint8_t { KeyPress = 2, KeyRelease = 3, ButtonPress = 4, ButtonRelease = 5, Motion = 6 };

std::uint8_t keycodeOf(unsigned keysym)
{
    xcb_connection_t* c = connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr),
        &std::free);
    if (!map) throw std::runtime_error("no keyboard mapping");
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int k = 0; k < count; ++k)
        if (syms[k * map->keysyms_per_keycode] == keysym)
            return static_cast<std::uint8_t>(setup->min_keycode + k);
    throw std::runtime_error("no key for keysym " + std::to_string(keysym));
}

}  // namespace

void pointerTo(QPoint at) { fake(Motion, 0, at); }

void pressAt(QPoint at)
{
    pointerTo(at);
    fake(ButtonPress, 1);
}

void releaseAt(QPoint at)
{
    pointerTo(at);
    fake(ButtonRelease, 1);
}

void clickAt(QPoint at)
{
    pressAt(at);
    releaseAt(at);
}

void doubleClickAt(QPoint at)
{
    clickAt(at);
    clickAt(at);
}

void typeKey(unsigned keysym)
{
    const std::uint8_t key = keycodeOf(keysym);
    fake(KeyPress, key);
    fake(KeyRelease, key);
}

void typeText(const QString& text)
{
    for (const QChar ch : text) typeKey(ch.unicode());
}

}  // namespace x11test
