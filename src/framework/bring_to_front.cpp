#include "framework/bring_to_front.h"

#include <QWidget>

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

}  // namespace fw
