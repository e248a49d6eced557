#pragma once
// A window that a modal window of its own blocks, as the user reaches it: what Qt
// drops for a blocked window, while `modal` is the modal window in front.
// - Its close box: the window manager's close request goes to the window's own
//   close() (which may ask and refuse, as its close box always does).
// - A click in it or a key typed to it runs `turnedTo`, so that the modal window
//   can come back to the user: Qt hands the keyboard on to the modal window only
//   while that one is shown, and a manager may let the user send it alone to
//   another workspace or minimize it.
// Other modal windows (a question, a file dialog) keep all of it out as Qt does.
// Elsewhere than on X11, Qt tells of the window taking the keyboard instead.
#include <QAbstractNativeEventFilter>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace fw {

class BlockedWindow : public QAbstractNativeEventFilter {
public:
    BlockedWindow(QWidget& window, const QWidget& modal, std::function<void()> turnedTo);
    ~BlockedWindow() override;
    BlockedWindow(const BlockedWindow&) = delete;
    BlockedWindow& operator=(const BlockedWindow&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Whether the X window `id` is the blocked window or one of its own, while the
    // modal window it waits for is in front.
    bool blockedNow(uint32_t id) const;
    void turnedToLater();

    QPointer<QWidget> window_;
    QPointer<const QWidget> modal_;
    std::function<void()> turnedTo_;
    uint32_t protocols_ = 0;  // WM_PROTOCOLS and its WM_DELETE_WINDOW (0: not on X11)
    uint32_t deleteWindow_ = 0;
    uint8_t input_ = 0;  // the X input extension's events (its major opcode)
    QMetaObject::Connection focus_;
};

}  // namespace fw
