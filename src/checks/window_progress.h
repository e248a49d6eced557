#pragma once
// The small window the template checks show while they run through the oligo
// list: a bar, the row being analysed and how to cancel. It is passive; the check
// that shows it sets everything it shows. Escape or Ctrl+Period (the keys the
// hint names), or closing it, cancels the running check.
#include <QString>

#include <memory>

#include "framework/core/cancel_token.h"
#include "framework/window.h"

class QKeyEvent;

class Window_Progress : public fw::WindowClass<Window_Progress> {
public:
    QString className() const override { return QStringLiteral("Window_Progress"); }

    // The keys that cancel a running check (keyPressEvent): Escape and Ctrl+.
    static QString CancelHint();

    void ST_Window_Progress_HelpText_Open();

    // The token that Escape, Ctrl+. and closing the window cancel.
    void setCancelToken(std::weak_ptr<fw::CancelToken> token) { cancel_ = std::move(token); }

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Close() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls0();
    void cancelCheck();

    std::weak_ptr<fw::CancelToken> cancel_;
};

namespace checks {

// Drives the progress window through one check: shows it at once (input to the
// other windows blocked while it stands), its keys and its close cancelling
// `cancel`, and closes it when the run ends, however it ends.
class CheckProgress {
public:
    CheckProgress(int lastIndex, std::weak_ptr<fw::CancelToken> cancel);
    ~CheckProgress();
    CheckProgress(const CheckProgress&) = delete;
    CheckProgress& operator=(const CheckProgress&) = delete;

    // Bar value and "Oligo being analysed: i" (at most the last index).
    void setRow(int index);

private:
    int lastIndex_;
};

}  // namespace checks
