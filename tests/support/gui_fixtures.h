#pragma once
// Pieces the GUI test programs share.
#include <QApplication>
#include <QPointer>

#include <string>
#include <string_view>
#include <vector>

#include "framework/clipboard.h"
#include "framework/window.h"

namespace testsupport {

// Every window of the program gone, so the next request makes a new one. Closed
// windows are deleted later; this deletes them, and every other one, now.
inline void destroyAllWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleting a window takes its own popups with it: hold the windows weakly.
    std::vector<QPointer<fw::Window>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<fw::Window*>(w)) windows.emplace_back(window);
    for (const QPointer<fw::Window>& window : windows) delete window.data();
}

// A clipboard that keeps its text in the test, whatever the platform offers.
class RecordingClipboard : public fw::ClipboardService {
public:
    RecordingClipboard() { fw::setClipboardService(this); }
    ~RecordingClipboard() override { fw::setClipboardService(nullptr); }
    bool hasText() const override { return !text_.empty(); }
    std::string text() const override { return text_; }
    void setText(std::string_view text) override { text_ = std::string(text); }

private:
    std::string text_;
};

}  // namespace testsupport
