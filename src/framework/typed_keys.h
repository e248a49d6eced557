#pragma once
// Which key presses type text. A key held with Alt, Ctrl or Meta is a command or
// a menu's mnemonic and types nothing; a character the keyboard layout composes
// (with AltGr, which Qt reports as the group switch or, on some systems, as
// Ctrl+Alt) still types.
class QKeyEvent;

namespace fw {

// Whether `event` types its text into a field.
bool typesText(const QKeyEvent& event);
// Keeps the rule for Qt's own text widgets (line edits, text edits, spin boxes)
// in the whole application: they would insert the text of a key held with Alt or
// Meta. Done once; later calls do nothing.
void keepCommandKeysFromTyping();

}  // namespace fw
