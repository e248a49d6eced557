#pragma once
// How the calculators show a computed figure.
#include <string>

namespace Calculators {

// Four significant digits, trailing zeros dropped, plain digits from 0.0001 up to
// ten million, where a whole number keeps all its digits ("37.88", "0.5",
// "12346", "0.0001235"), and the exponent form beyond ("1.235e+08", "3.2e-07");
// "out of range" for an infinite or undefined value, which is no figure to show.
// A person reads and pipettes no more digits than these, and the longest form
// fits a result box.
inline constexpr int kResultDigits = 4;
inline constexpr double kPlainFrom = 1e-4;
inline constexpr double kPlainBelow = 1e7;
std::string ResultText(double value);

// A figure by a number mask ("-###,###,##0.000"), whose whole digits all show:
// "out of range" from 1e15 on, where a double no longer holds every digit it would
// show and the text runs past its line, and for an infinite or undefined value.
inline constexpr double kLargestMasked = 1e15;
std::string MaskedResultText(double value, const char* mask);

}  // namespace Calculators
