#pragma once
// The small window the template checks show while they run through the oligo
// list: a bar, the row being analysed and how to cancel. It is passive; the check
// that shows it sets everything it shows. Escape or Ctrl+Period (the keys the
// hint names), or its close box, cancels the running check; the window then
// closes as the check ends.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "framework/blocked_window.h"
#include "framework/window.h"

class QKeyEvent;
class QWidget;

class Window_Progress : public fw::WindowClass<Window_Progress> {
public:
    QString className() const override { return QStringLiteral("Window_Progress"); }

    // The keys that cancel a running check (keyPressEvent): Escape and Ctrl+.
    static QString CancelHint();

    void ST_Window_Progress_HelpText_Open();

    // What Escape, Ctrl+. and the close box do while a check runs (empty: none
    // runs, and the window closes).
    void setCancel(std::function<void()> cancel) { cancel_ = std::move(cancel); }

protected:
    void Layout() override;
    void CreateControls() override;
    bool Event_CancelClose(bool appQuitting) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls0();
    void cancelCheck();

    std::function<void()> cancel_;
};

namespace checks {

// Drives the progress window through one check: shows it at once, its keys and
// its close box calling `cancel`, and closes it when the run ends, however it
// ends. It is a dialog of the window of `command` (the window whose check it
// shows), modal to that window: every window manager keeps it above that window,
// and Qt keeps the user's input out of that window, which the check reads, while
// every other window takes its input whole. That window still hears its close box
// and Quit (its own close cancels the check) and Escape or Ctrl+. typed to it
// (they call `cancel`); a click or a key on it brings the progress window to the
// user (onto their workspace, back from minimized, in front) with the system's beep.
class CheckProgress {
public:
    CheckProgress(QWidget* command, int lastIndex, std::function<void()> cancel);
    ~CheckProgress();
    CheckProgress(const CheckProgress&) = delete;
    CheckProgress& operator=(const CheckProgress&) = delete;

    // Bar value and "Oligo being analysed: i" (at most the last index).
    void setRow(int index);

private:
    int lastIndex_;
    std::unique_ptr<fw::BlockedWindow> blocked_;
    QPointer<QObject> blockedWindowInput_;  // a child of the progress window
};

}  // namespace checks
