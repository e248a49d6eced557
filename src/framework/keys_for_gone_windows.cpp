#include "framework/keys_for_gone_windows.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <deque>

#include "framework/x11_requests.h"

namespace fw {

namespace {

bool shown(xcb_window_t id)
{
    const QList<QWindow*> all = QGuiApplication::allWindows();
    return std::any_of(all.begin(), all.end(), [id](const QWindow* w) {
        return w->handle() && w->winId() == id && w->isVisible();
    });
}

// Any window of ours on the screen, to carry a key that then goes to no field.
QWindow* aShownWindow()
{
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->isVisible() && (w->type() == Qt::Window || w->type() == Qt::Dialog)) return w;
    return nullptr;
}

class GoneWindowKeys : public QObject, public QAbstractNativeEventFilter {
public:
    explicit GoneWindowKeys(std::function<void(const QKeyEvent&)> shortcut)
        : QObject(qApp), shortcut_(std::move(shortcut))
    {
        qApp->installEventFilter(this);
        if (x11::display()) qApp->installNativeEventFilter(this);
    }

    // On X11 Qt drops a key whose window it no longer has, or no longer shows: it
    // goes to the window holding the keyboard, or, while none does, is carried by a
    // window on the screen to the shortcut below. Qt reads a batch of events before
    // it hands them on, so the keys carried wait in order.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
        // Only windows of this program ask the server for keys.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (shown(key->event)) return false;
        QWindow* to = QGuiApplication::focusWindow();
        if (!to) {
            // A release alone asks nothing.
            if (type != XCB_KEY_PRESS || QGuiApplication::modalWindow()) return false;
            to = aShownWindow();
            if (!to) return false;
            carried_.push_back({key->time, key->detail});
            if (carried_.size() > kCarriedAtMost) carried_.pop_front();
        }
        key->event = static_cast<xcb_window_t>(to->winId());
        key->child = XCB_NONE;
        return false;
    }

protected:
    // A key Qt hands to a window hidden since (both keys were read while it was in
    // front), or one carried above.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !event->spontaneous()) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!window || (window->isVisible() && !wasCarried(*key))) return false;
        if (QWindow* focus = QGuiApplication::focusWindow()) {
            if (focus == window) return false;
            QCoreApplication::sendEvent(focus, event);
        } else if (!QGuiApplication::modalWindow()) {
            shortcut_(*key);
        }
        return true;
    }

private:
    struct Carried {
        xcb_timestamp_t time;
        xcb_keycode_t code;
    };
    static constexpr std::size_t kCarriedAtMost = 16;

    bool wasCarried(const QKeyEvent& key)
    {
        const auto it = std::find_if(carried_.begin(), carried_.end(), [&key](const Carried& c) {
            return c.time == key.timestamp() && c.code == key.nativeScanCode();
        });
        if (it == carried_.end()) return false;
        carried_.erase(it);
        return true;
    }

    std::function<void(const QKeyEvent&)> shortcut_;
    std::deque<Carried> carried_;
};

}  // namespace

void keepKeysForGoneWindows(std::function<void(const QKeyEvent&)> shortcut)
{
    static GoneWindowKeys* keys = nullptr;
    if (!keys && qApp) keys = new GoneWindowKeys(std::move(shortcut));
}

}  // namespace fw
