#pragma once
// The small window the template checks show while they run through the oligo
// list: a bar, the row being analysed and how to cancel. It is passive; the check
// that shows it sets everything it shows. Escape or Ctrl+Period (the keys the
// hint names), or closing it, asks the running check to stop.
#include <QString>

#include "framework/window.h"

class QKeyEvent;

class Window_Progress : public fw::WindowClass<Window_Progress> {
public:
    QString className() const override { return QStringLiteral("Window_Progress"); }

    // The keys that cancel a running check (keyPressEvent): Escape and Ctrl+.
    static QString CancelHint();

    void ST_Window_Progress_HelpText_Open();

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Close() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls0();
};

namespace checks {

// Drives the progress window through one check: shows it (input to the other
// windows blocked while it stands) and closes it when the run ends, however it ends.
class CheckProgress {
public:
    explicit CheckProgress(int lastIndex);
    ~CheckProgress();
    CheckProgress(const CheckProgress&) = delete;
    CheckProgress& operator=(const CheckProgress&) = delete;

    // Bar value and "Oligo being analysed: i".
    void setRow(int index);
    // Draws the window now: the loop runs on the event-loop thread.
    void redraw();
};

}  // namespace checks
