#pragma once
// The keyboard's rules for every window of the program, installed once where the
// application starts (and where a test program makes its application): keys held
// with Alt or Meta type nothing (typed_keys.h), a press lands where it was aimed
// (focus_stays.h), and one button at a time is drawn as the default
// (default_button.h).
namespace fw {

// Needs the application object; later calls do nothing.
void installKeyboardRules();

}  // namespace fw
