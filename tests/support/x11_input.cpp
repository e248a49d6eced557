#include "support/x11_input.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/run_events.h"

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

// The major opcode of the X Input extension, through which Qt takes the mouse.
std::uint8_t inputOpcode()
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

// A press or release of the pointer Qt makes its mouse events from, as the X server
// sent it (its time on the server's clock), or null. The server sends each button
// twice: first as the XTEST device's own, which no window manager's grab holds back,
// then as the master pointer's, which a click-to-focus grab holds until the manager
// lets it through; Qt takes the master's alone.
const xcb_input_button_press_event_t* masterButton(const QByteArray& type, void* message)
{
    if (type != "xcb_generic_event_t") return nullptr;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    if ((e->response_type & 0x7f) != XCB_GE_GENERIC) return nullptr;
    const auto* ge = static_cast<const xcb_ge_generic_event_t*>(message);
    if (ge->extension != inputOpcode() ||
        (ge->event_type != XCB_INPUT_BUTTON_PRESS && ge->event_type != XCB_INPUT_BUTTON_RELEASE))
        return nullptr;
    const auto* b = static_cast<const xcb_input_button_press_event_t*>(message);
    // A slave device's own event names itself as its source.
    return b->deviceid != b->sourceid ? b : nullptr;
}

// How many button releases of the pointer Qt takes the mouse from came from the X
// server (to any window of the program, whether Qt passes them on or not: a window
// behind a question gets none), and the server's time of the last press.
struct ButtonsCame : QAbstractNativeEventFilter {
    int releases = 0;
    std::uint32_t pressTime = 0;
    bool pressed = false;
    ButtonsCame() { qApp->installNativeEventFilter(this); }
    ~ButtonsCame() override { qApp->removeNativeEventFilter(this); }
    ButtonsCame(const ButtonsCame&) = delete;
    ButtonsCame& operator=(const ButtonsCame&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (const auto* b = masterButton(type, message)) {
            came(b->event_type == XCB_INPUT_BUTTON_PRESS, b->time);
        } else if (type == "xcb_generic_event_t") {
            // Without the X Input extension Qt takes the core events.
            const auto* e = static_cast<const xcb_button_press_event_t*>(message);
            const std::uint8_t kind = e->response_type & 0x7f;
            if (kind == XCB_BUTTON_PRESS || kind == XCB_BUTTON_RELEASE)
                came(kind == XCB_BUTTON_PRESS, e->time);
        }
        return false;
    }
    void came(bool press, std::uint32_t time)
    {
        if (!press) {
            ++releases;
            return;
        }
        pressed = true;
        pressTime = time;
    }
};

// Whether Qt has sent a window of the program the last press that came (it decides
// whether a press makes a double-click as it sends it on).
struct QtPressed : QObject {
    const ButtonsCame& came;
    bool seen = false;
    explicit QtPressed(const ButtonsCame& c) : came(c) { qApp->installEventFilter(this); }
    ~QtPressed() override { qApp->removeEventFilter(this); }
    QtPressed(const QtPressed&) = delete;
    QtPressed& operator=(const QtPressed&) = delete;

    bool eventFilter(QObject* to, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && e->spontaneous() && to->isWindowType() &&
            came.pressed && static_cast<QMouseEvent*>(e)->timestamp() == came.pressTime)
            seen = true;
        return false;
    }
};

// The window the X server sends the keys to now: none (0), the one under the
// pointer (1) or a window's id; 0 when the server does not answer.
xcb_window_t serverFocus()
{
    xcb_connection_t* c = connection();
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return focus ? focus->focus : XCB_NONE;
}

// One click at `at`, then events run until its release came to the program (and,
// `untilQtPressed`, until Qt sent its press to a window).
::testing::AssertionResult oneClickAt(QPoint at, int ms, const char* which,
                                      bool untilQtPressed = false)
{
    ButtonsCame came;
    std::optional<QtPressed> qt;
    if (untilQtPressed) qt.emplace(came);
    pressAt(at);
    releaseAt(at);
    if (fw::RunEventsUntil([&] { return came.releases >= 1 && (!qt || qt->seen); }, ms))
        return ::testing::AssertionSuccess();
    if (came.releases >= 1)
        return ::testing::AssertionFailure()
               << "the press of " << which << " at " << at.x() << "," << at.y()
               << " never reached a window of the program within " << ms << " ms";
    return ::testing::AssertionFailure() << "the release of " << which << " at " << at.x() << ","
                                         << at.y() << " never came to the program within " << ms
                                         << " ms";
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

::testing::AssertionResult clickAt(QPoint at, int ms) { return oneClickAt(at, ms, "the click"); }

::testing::AssertionResult doubleClickAt(QPoint at, int ms)
{
    // Under openbox on a busy machine, a second press sent while the manager still
    // handled the first (its click-to-focus grab, the window it brings forward) left
    // the program without its double-click or the window it opened without the
    // keyboard in about one run in six beside stress-ng. So the second click comes as
    // a hand's does, once the first reached the program and the window clicked took
    // the keyboard; the double-click interval is widened while these waits last, and
    // given back only once Qt has taken the second press: Qt reads the interval when
    // it sends the press on, which may come after the release's X event was read.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(std::max(interval, 5000));
    struct Restore {
        QStyleHints* hints;
        int interval;
        ~Restore() { hints->setMouseDoubleClickInterval(interval); }
    } restore{hints, interval};
    if (auto first = oneClickAt(at, ms, "the double-click's first click"); !first) return first;
    const bool focused = fw::RunEventsUntil(
        [at] {
            const QWindow* clicked = QGuiApplication::topLevelAt(at);
            return clicked && QGuiApplication::focusWindow() == clicked;
        },
        ms);
    if (!focused)
        return ::testing::AssertionFailure()
               << "the window clicked at " << at.x() << "," << at.y()
               << " never took the keyboard after the double-click's first click within " << ms
               << " ms";
    return oneClickAt(at, ms, "the double-click's second click", true);
}

void typeKey(unsigned keysym, unsigned heldKeysym)
{
    const std::uint8_t held = heldKeysym != 0 ? keycodeOf(heldKeysym) : 0;
    const std::uint8_t key = keycodeOf(keysym);
    if (held != 0) fake(XCB_KEY_PRESS, held);
    fake(XCB_KEY_PRESS, key);
    fake(XCB_KEY_RELEASE, key);
    if (held != 0) fake(XCB_KEY_RELEASE, held);
}

bool holdsTheKeyboard(const QWidget* w)
{
    return w->internalWinId() && serverFocus() == static_cast<xcb_window_t>(w->internalWinId()) &&
           QGuiApplication::focusWindow() == w->windowHandle();
}

::testing::AssertionResult typeKeyTo(const QWidget* w, unsigned keysym, unsigned heldKeysym,
                                     int ms)
{
    if (!fw::RunEventsUntil([w] { return holdsTheKeyboard(w); }, ms)) {
        const QWindow* qtFocus = QGuiApplication::focusWindow();
        return ::testing::AssertionFailure()
               << w->windowTitle().toStdString() << " never took the keyboard within " << ms
               << " ms: the server's focus is on window " << serverFocus() << " (its window: "
               << w->internalWinId() << "), Qt's on "
               << (qtFocus ? qtFocus->title().toStdString() : std::string("none"));
    }
    typeKey(keysym, heldKeysym);
    return ::testing::AssertionSuccess();
}

void typeText(const QString& text)
{
    for (const QChar ch : text) typeKey(ch.unicode());
}

}  // namespace x11test
