#pragma once
// The number fields of the calculators, read strictly: a result comes only from
// a number the user typed, and a field whose text gives none says why.
#include <string>
#include <string_view>

#include "framework/core/numbers.h"

namespace Calculators {

// A field's text as a number (fw::ReadTypedNumberStrict: "10,5" is 10.5, "1,000.00"
// is 1000, "1,000" could be either, "12abc" and "inf" are no numbers, "1e309" is
// out of range).
fw::TypedNumber ReadField(std::string_view text);

// What the line beside a field says about its text, or nothing: "not a number",
// "out of range" (beyond a double), "could be 1 or 1000" (a text that reads as two
// numbers), "below 0" (no quantity of the calculators is negative) or, where only
// whole numbers fit, "not a whole number". An empty field says nothing: it is not
// given yet.
std::string FieldProblem(const fw::TypedNumber& number, bool whole = false);

// Why a result has no figure for want of this field's number, or nullptr when it
// holds one: `needs` ("needs an OD") when it is empty or holds no number (or two:
// its hint names them), "out of
// range" when its number is beyond a double.
const char* MissingNumber(const fw::TypedNumber& number, const char* needs);

}  // namespace Calculators
