#pragma once
// Number reading and formatting as the program's texts expect them.
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// Lenient reader: the decimal number at the start of the text (after blanks),
// 0 when there is none. ".40" reads 0.4, "-.40" reads -0.4, "12abc" reads 12.
// A number too large for a double ("1e309", 500 digits) reads as the largest
// double of its sign, never as 0; one too close to 0 ("1e-400") reads as 0.
double Val(std::string_view text);

// Reader of a number the user typed into a field: as Val, but a lone comma (one
// comma and no point in the text) is the decimal mark, so "10,5" reads 10.5 as it
// was meant, never 10. Files are read with Val, where a comma is no decimal mark.
double ValTyped(std::string_view text);

// Strict reader: the whole text must be one decimal number ("7.5", "-2", "1e3");
// nothing otherwise. Neither reader depends on the C locale.
std::optional<double> ReadNumberStrict(std::string_view text);

// What a number field's text holds, read strictly (ReadTypedNumberStrict).
struct TypedNumber {
    // Ambiguous: the text reads as two different numbers ("1,000": 1 or 1000).
    enum class Kind { Empty, Number, NotANumber, OutOfRange, Ambiguous };
    Kind kind = Kind::Empty;
    double value = 0;  // the number, when kind is Number; 0 otherwise
    // When Ambiguous: the comma read as the decimal mark, and as a thousands separator.
    double asDecimal = 0, asThousands = 0;
    bool isNumber() const { return kind == Kind::Number; }
};

// Strict reader of a number the user typed into a field: the whole text, blanks
// around it aside, is one decimal number: a sign, digits with a decimal mark and an
// exponent ("1e9"). The mark is a point; a comma is one as well ("10,5" is 10.5,
// "0,500" is 0.5) unless it can only separate thousands: commas with a point after
// them ("1,000.00", "1,234,567.5") or more than one comma ("1,234,567") are read as
// thousands separators, in groups of three digits after a first group of one to
// three digits that does not begin with 0, as the program writes its results. A
// single comma with no point, after such a first group and before exactly three
// digits ("1,000", "2,500", "198,700"), can be either and is Ambiguous, never read as
// one of them. Any other text, "inf" and "nan" among them, is no number, never the
// number at its start; a number a double cannot hold ("1e309", "1e-400") is out of
// range, never another number. Blanks alone are Empty.
TypedNumber ReadTypedNumberStrict(std::string_view text);

// What the line under a number field says about its text: "not a number", "out of
// range", "could be 1 or 1000" (Ambiguous); empty for a number or an empty field.
std::string TypedNumberProblem(const TypedNumber& number);

// Formats by a number mask: "#" optional digit, "0" required digit, "," thousands
// grouping, "." decimal point, "-" a sign only when negative, "+" a sign always,
// "%" multiplies by 100 and shows "%", "\" makes the next character literal, and
// any other character stands as it is. A leading "#" shows no digit for a value
// below 1 ("#.00" of 0.4 is ".40"). Infinities and NaN give "inf", "-inf", "nan".
std::string Format(double value, std::string_view mask);

// The default number-to-text conversion: up to fifteen significant digits, no
// trailing zeros ("0.5", "1234", "0.3" for 0.1 + 0.2, "1e+20"); "inf", "-inf",
// "nan" for the specials.
std::string Str(double value);

}  // namespace fw
