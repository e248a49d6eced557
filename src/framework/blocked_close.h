#pragma once
// The close box of a window that a modal window of its own blocks. Qt drops the
// window manager's close request for a window a modal window blocks; while a
// BlockedCloseBox stands, that request for `window`, made while `modal` is the
// modal window in front, goes to the window's own close() (which may ask and
// refuse, as its close box always does). Other modal windows (a question, a file
// dialog) keep the close box out as Qt does.
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace fw {

class BlockedCloseBox : public QAbstractNativeEventFilter {
public:
    BlockedCloseBox(QWidget& window, const QWidget& modal);
    ~BlockedCloseBox() override;
    BlockedCloseBox(const BlockedCloseBox&) = delete;
    BlockedCloseBox& operator=(const BlockedCloseBox&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    QPointer<const QWidget> modal_;
    uint32_t protocols_ = 0;  // WM_PROTOCOLS and its WM_DELETE_WINDOW (0: not on X11)
    uint32_t deleteWindow_ = 0;
};

}  // namespace fw
