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
namespace fw {

// Keeps the rule for every window of the program; the window base calls it. Done
// once; later calls do nothing.
void keepFocusWhereTheUserWas();

}  // namespace fw
