#include "support/x11_input.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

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

void fake(std::uint8_t type, std::uint8_t detail, QPoint at = {})
{
    xcb_connection_t* c = connection();
    // At once, on the pointer's screen.
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, XCB_NONE, static_cast<std::int16_t>(at.x()),
                        static_cast<std::int16_t>(at.y()), 0);
    xcb_flush(c);
}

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

void pointerTo(QPoint at) { fake(XCB_MOTION_NOTIFY, 0, at); }

void pressAt(QPoint at)
{
    pointerTo(at);
    fake(XCB_BUTTON_PRESS, 1);
}

void releaseAt(QPoint at)
{
    pointerTo(at);
    fake(XCB_BUTTON_RELEASE, 1);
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
    fake(XCB_KEY_PRESS, key);
    fake(XCB_KEY_RELEASE, key);
}

void typeText(const QString& text)
{
    for (const QChar ch : text) typeKey(ch.unicode());
}

}  // namespace x11test
