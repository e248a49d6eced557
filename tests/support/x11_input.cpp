#include "support/x11_input.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "support/run_events.h"
#include "support/x11_windows.h"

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

// Whether a button's release came from the X server (to any window of the program,
// whether Qt passes it on or not: a window behind a question gets none).
struct ReleaseCame : QAbstractNativeEventFilter {
    bool yes = false;
    const std::uint8_t input = inputOpcode();
    ReleaseCame() { qApp->installNativeEventFilter(this); }
    ~ReleaseCame() override { qApp->removeNativeEventFilter(this); }
    ReleaseCame(const ReleaseCame&) = delete;
    ReleaseCame& operator=(const ReleaseCame&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = e->response_type & 0x7f;
        if (kind == XCB_BUTTON_RELEASE) yes = true;
        if (kind == XCB_GE_GENERIC) {
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
            if (ge->extension == input && ge->event_type == kInputButtonRelease) yes = true;
        }
        return false;
    }

    static constexpr std::uint16_t kInputButtonRelease = 5;  // XI_ButtonRelease
    // The major opcode of the X Input extension, through which Qt takes the mouse.
    static std::uint8_t inputOpcode()
    {
        static const std::uint8_t opcode = [] {
            static const char name[] = "XInputExtension";
            xcb_connection_t* c = connection();
            std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
                xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr),
                &std::free);
            return reply && reply->present ? reply->major_opcode : std::uint8_t{0};
        }();
        return opcode;
    }
};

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
    // The window manager passes each press through its own grab (openbox): input
    // sent before the click's release came through can be lost on a loaded machine.
    // What follows waits until the X server has sent the release to the program, as
    // a hand's next move comes later; the program handles it whenever events run.
    ReleaseCame came;
    pressAt(at);
    releaseAt(at);
    fw::RunEventsUntil([&] { return came.yes; }, kDeadlineMs);
}

void doubleClickAt(QPoint at)
{
    // The waits may take longer than a hand between the two clicks on a loaded
    // machine: the double-click interval gives them room while they last.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(std::max(interval, 5000));
    clickAt(at);
    // A click on a window the manager brings to the front: the second waits until it
    // took the keyboard, as a hand's comes later.
    fw::RunEventsUntil(
        [at] {
            const QWindow* clicked = QGuiApplication::topLevelAt(at);
            return clicked && QGuiApplication::focusWindow() == clicked;
        },
        kDeadlineMs);
    clickAt(at);
    hints->setMouseDoubleClickInterval(interval);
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
