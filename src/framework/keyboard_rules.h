#pragma once
// The keyboard's rules for every window of the program, installed once where the
// application starts (and where a test program makes its application): keys held
// with Alt or Meta type nothing (typed_keys.h), a press lands where it was aimed
// (focus_stays.h), one button at a time is drawn as the default
// (default_button.h), and every paste, whatever widget holds the text, takes the
// clipboard through one service (paste.h).
namespace fw {

// Needs the application object; later calls do nothing.
void installKeyboardRules();

}  // namespace fw
