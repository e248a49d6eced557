#pragma once
// Pieces the GUI test programs share.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/clipboard.h"
#include "framework/core/dialogs.h"
#include "framework/url_opener.h"
#include "framework/window.h"

namespace testsupport {

// Lets events run until a timer of `ms` started now has fired. Timers fire in the
// order they fall due, so every timer due within `ms` has had its turn by then,
// however busy the machine: a check that a timer did not fire (again) comes after
// this, never after a fixed sleep. Answers whether the marker fired in time.
inline bool letTimersFallDue(int ms)
{
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    QSignalSpy fired(&marker, &QTimer::timeout);
    marker.start(ms);
    return fired.wait(ms + 10000);
}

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

// How many save questions asking `message` were shown, each checked for the texts
// every such question has (Save / Don't save / Cancel, and what Don't save means).
inline int saveQuestions(const fw::ScriptedDialogs& dialogs, std::string_view message)
{
    int count = 0;
    for (const auto& shown : dialogs.shown) {
        if (shown.kind != "dialog" || shown.dialog.message != message) continue;
        EXPECT_EQ(shown.dialog.explanation, "If you don't save, your changes will be lost. ");
        EXPECT_EQ(shown.dialog.actionCaption, "Save");
        EXPECT_EQ(shown.dialog.alternateCaption, "Don't save");
        EXPECT_EQ(shown.dialog.cancelCaption, "Cancel");
        ++count;
    }
    return count;
}

// Shows the window, presses Escape in it and answers whether that closed it.
inline bool closesOnEscape(fw::Window& window)
{
    QPointer<fw::Window> shown = &window;
    shown->showWindow();
    QApplication::setActiveWindow(shown);
    QTest::keyClick(shown, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown.isNull();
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

// Another program's offer: it lists text, and hands what `given` holds when asked
// (an empty text is what the X clipboard hands when the owner gives nothing in
// time, or gives an empty text; no value at all, an invalid answer).
class OtherProgramsOffer : public QMimeData {
public:
    std::optional<QString> given;
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& type) const override { return type == "text/plain"; }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        return type == "text/plain" && given ? QVariant(*given) : QVariant();
    }
};

// A clipboard whose offer a test makes: another program's, or this one's.
struct OfferingClipboard : RecordingClipboard {
    OtherProgramsOffer offered;
    bool ours = false;  // the offer made by this program
    const QMimeData* offer(QClipboard::Mode mode) const override
    {
        return mode == QClipboard::Clipboard ? &offered : nullptr;
    }
    bool ownsOffer(QClipboard::Mode) const override { return ours; }
};

// The words a paste says when no text came from the program holding the clipboard.
inline const std::string kNoTextArrived =
    "No text arrived from the program holding the clipboard: it may have offered an empty "
    "text or stopped answering. Nothing was pasted.";

// An opener that records the addresses it is given instead of starting programs;
// with `opens` false it answers as if no program could be started.
class RecordingOpener : public fw::UrlOpener {
public:
    RecordingOpener() { fw::setUrlOpener(this); }
    ~RecordingOpener() override { fw::setUrlOpener(nullptr); }
    bool open(const std::string& url) override
    {
        urls.push_back(url);
        return opens;
    }
    std::vector<std::string> urls;
    bool opens = true;
};

}  // namespace testsupport
