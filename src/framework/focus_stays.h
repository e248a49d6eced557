#pragma once
// The keyboard stays where the user was. Each window of the program remembers
// where the user works in it: the field typed in last or the list clicked last
// (a control that Tab only passed counts only while there is no such one), never
// a button, whose press acts, nor a tab bar. A control that loses the keyboard
// because it was disabled (most often a button that disables itself while its
// command runs, or until there is something to save again) hands it back there;
// where that control is disabled too, to the next field Tab reaches. Qt would
// pass it on along the Tab chain instead, to a neighbour whose next press (a
// double Space, a Return) acts again: another oligo appended, the clipboard
// replaced.
//
// A command disabled only while the work it started runs (a check, a count) is
// different: its next press is the user's to make again, and it stays where they
// aimed it. While it works the
// keyboard rests on its window itself, where no key but Escape does anything
// (no field is edited, no other button pressed), and when it is enabled again the keyboard is back on it, unless the user moved it meanwhile;
// a second Return then runs the command again rather than editing what it read.
#include <QPointer>

class QWidget;

namespace fw {

// Disables `command` while its work runs (as long as this lives) and gives it
// back the enabled state it had (a command disabled for good stays so).
class CommandAtWork {
public:
    explicit CommandAtWork(QWidget* command);
    ~CommandAtWork();
    CommandAtWork(const CommandAtWork&) = delete;
    CommandAtWork& operator=(const CommandAtWork&) = delete;

private:
    QPointer<QWidget> command_;
    bool wasEnabled_ = false;
};

// Keeps the rule for every window of the program (installKeyboardRules calls it).
// Done once; later calls do nothing.
void keepFocusWhereTheUserWas();

}  // namespace fw
