#pragma once
// SpeakableEditField: an edit field that lets the user check a typed sequence by
// ear. While the Edit item "Speak on Entry" is checked every typed key is spoken;
// "Read Back" reads the selection (or the whole text) aloud letter by letter,
// selecting each letter while it is spoken and pausing `delay` seconds between
// letters. The pause runs the event loop, so the window stays usable meanwhile.
#include <QEventLoop>
#include <QPointer>

#include "controls/edit_field.h"

class SpeakableEditField : public MW_EditField {
    Q_OBJECT

public:
    explicit SpeakableEditField(QWidget* parent = nullptr);  // multi-line
    explicit SpeakableEditField(Kind kind, QWidget* parent = nullptr);

    double delay = 0.5;  // pause after each letter of a read-back, in seconds

    // While set, a read-back ends at its next pause; setting it ends a running
    // pause at once. The read-back never clears it.
    bool cancel() const { return cancel_; }
    void setCancel(bool cancel);

    bool Edit_ReadBack_Action();
    bool Edit_SpeakOnEntry_Action();
    // The letter-by-letter read-back.
    void speakText();
    bool isReadingBack() const { return reading_; }

protected:
    bool Event_KeyDown(const QString& key) override;
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    void hideEvent(QHideEvent* event) override;

private:
    void registerCommands();
    // Waits `ms` with the event loop running; false when the read-back must end
    // (cancelled, the field hidden, or the field destroyed meanwhile).
    bool pause(int ms);

    bool cancel_ = false;
    bool reading_ = false;
    bool stopped_ = false;  // its window hid it: the running read-back ends
    QPointer<QEventLoop> pauseLoop_;
};
