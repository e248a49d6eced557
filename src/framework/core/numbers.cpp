#include "framework/core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace fw {

namespace {

// The power of ten of the first significant digit of a decimal number text that
// the strict reader found out of range: above 0 it is too large for a double,
// below 0 too close to 0. The exponent is read saturated, far beyond any text's
// digit count, so it cannot overflow and still outweighs every digit.
constexpr long long kExponentCap = 1'000'000'000'000'000LL;

long long decimalMagnitude(std::string_view number)
{
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    long long whole = 0, leadingFractionZeros = 0;
    bool significant = false;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
        if (significant || number[i] != '0') significant = true, ++whole;
    if (i < number.size() && number[i] == '.')
        for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            if (significant) continue;
            if (number[i] != '0') significant = true;
            else ++leadingFractionZeros;
        }
    long long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), kExponentCap);
        if (negative) exponent = -exponent;
    }
    return (whole > 0 ? whole - 1 : -leadingFractionZeros - 1) + exponent;
}

}  // namespace

double Val(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    // An exponent counts only when digits follow it ("2e" reads 2).
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            i = j;
        }
    }
    const std::string_view number = text.substr(start, i - start);
    if (const auto value = ReadNumberStrict(number)) return *value;
    // The digits form a number a double cannot hold. One too large is not 0 (a
    // result computed from 0 would pass for a real figure): it reads as the
    // largest value of its sign; one too close to 0 reads as 0, its nearest value.
    const bool negative = number.front() == '-';
    if (decimalMagnitude(number) > 0)
        return negative ? -std::numeric_limits<double>::max()
                        : std::numeric_limits<double>::max();
    return negative ? -0.0 : 0.0;
}

double ValTyped(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos ||
        text.find('.') != std::string_view::npos)
        return Val(text);
    std::string withPoint(text);
    withPoint[comma] = '.';
    return Val(withPoint);
}

namespace {

struct Mask {
    std::string prefix, suffix;  // literal text around the digits
    int intRequired = 0;         // "0" places before the point
    int fracRequired = 0;        // "0" places after the point
    int fracOptional = 0;        // "#" places after the point
    bool hasPoint = false;
    bool grouping = false;
    bool percent = false;
    char sign = 0;               // '-', '+' or none
    bool signInPrefix = true;
};

Mask parseMask(std::string_view m)
{
    Mask mask;
    bool inDigits = false, afterDigits = false;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const char c = m[i];
        std::string literal;
        if (c == '\\') {
            if (i + 1 < m.size()) literal = std::string(1, m[++i]);
        } else if (c == '#' || c == '0' || (c == ',' && inDigits) || (c == '.' && !afterDigits)) {
            inDigits = true;
            if (c == ',') mask.grouping = true;
            else if (c == '.') mask.hasPoint = true;
            else if (mask.hasPoint) (c == '0' ? mask.fracRequired : mask.fracOptional)++;
            else if (c == '0') mask.intRequired++;
            continue;
        } else if (c == '-' || c == '+') {
            mask.sign = c;
            mask.signInPrefix = !inDigits;
            if (inDigits) afterDigits = true;
            continue;
        } else if (c == '%') {
            mask.percent = true;
            literal = "%";
        } else {
            literal = std::string(1, c);
        }
        if (inDigits) afterDigits = true;
        (afterDigits ? mask.suffix : mask.prefix) += literal;
    }
    return mask;
}

std::string groupThousands(const std::string& digits)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        const std::size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// Fixed-point text rounded half away from zero (5.25 to one place is 5.3), as a
// person rounds; printf would round the binary value half to even.
std::string fixedHalfAwayFromZero(double magnitude, int decimals)
{
    const double scaled = magnitude * std::pow(10.0, decimals);
    char buffer[400];  // to_chars, not printf: the text must not follow the C locale
    if (decimals > 15 || scaled >= 1e17) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                       std::chars_format::fixed, decimals).ptr;
        return std::string(buffer, end);
    }
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::round(scaled),
                                   std::chars_format::fixed, 0).ptr;
    std::string digits(buffer, end);
    if (decimals == 0) return digits;
    const auto places = static_cast<std::size_t>(decimals);
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, 1, '.');
    return digits;
}

}  // namespace

std::string Format(double value, std::string_view maskText)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    const Mask mask = parseMask(maskText);
    if (mask.percent) value *= 100.0;

    const int decimals = mask.fracRequired + mask.fracOptional;
    std::string text = fixedHalfAwayFromZero(std::fabs(value), decimals);
    std::string intPart = text, fracPart;
    if (const auto point = text.find('.'); point != std::string::npos) {
        intPart = text.substr(0, point);
        fracPart = text.substr(point + 1);
    }
    // Optional places drop their trailing zeros; required ones keep them.
    while (static_cast<int>(fracPart.size()) > mask.fracRequired && fracPart.back() == '0')
        fracPart.pop_back();
    bool zero = intPart.find_first_not_of('0') == std::string::npos &&
                fracPart.find_first_not_of('0') == std::string::npos;

    // Leading zeros go; the "0" places put back as many as they ask for.
    const auto firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? std::string() : intPart.substr(firstNonZero);
    if (static_cast<int>(intPart.size()) < mask.intRequired)
        intPart.insert(0, static_cast<std::size_t>(mask.intRequired) - intPart.size(), '0');
    if (intPart.empty() && fracPart.empty()) intPart.push_back('0');  // never an empty number
    if (mask.grouping) intPart = groupThousands(intPart);

    std::string number = intPart;
    if (!fracPart.empty()) number += "." + fracPart;

    const bool negative = value < 0 && !zero;
    std::string sign;
    if (negative) sign = "-";
    else if (mask.sign == '+') sign = "+";

    if (mask.signInPrefix) return mask.prefix + sign + number + mask.suffix;
    return mask.prefix + number + sign + mask.suffix;
}

std::string Str(double value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Fifteen significant digits: every decimal a person typed survives, and
    // binary noise such as 0.1 + 0.2 = 0.30000000000000004 does not show.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::general, 15).ptr;
    std::string text(buffer, end);
    return text == "-0" ? "0" : text;
}

std::optional<double> ReadNumberStrict(std::string_view text)
{
    // from_chars takes no leading "+" and ignores the C locale, unlike strtod,
    // which would stop at "." under a comma-decimal locale.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `digits` (digits and commas only) is a whole number grouped by thousands:
// a first group of one to three digits not beginning with 0, then groups of three.
bool groupedByThousands(std::string_view digits)
{
    const std::size_t first = digits.find(',');
    if (first == std::string_view::npos || first == 0 || first > 3 || digits[0] == '0')
        return false;
    for (std::size_t i = first; i < digits.size(); i += 4)
        if (digits[i] != ',' || i + 4 > digits.size() || !isDigit(digits[i + 1]) ||
            !isDigit(digits[i + 2]) || !isDigit(digits[i + 3]))
            return false;
    return true;
}

std::string withoutCommas(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != ',') out += c;
    return out;
}

}  // namespace

TypedNumber ReadTypedNumberStrict(std::string_view text)
{
    using Kind = TypedNumber::Kind;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return {};
    // sign, mantissa (digits, points, commas), exponent
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    const std::size_t mantissaStart = i;
    std::size_t digits = 0, points = 0, commas = 0;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) ++digits;
        else if (text[i] == '.') ++points;
        else if (text[i] == ',') ++commas;
        else break;
    }
    const std::size_t mantissaEnd = i;
    if (digits == 0 || points > 1) return {Kind::NotANumber};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (i >= text.size() || !isDigit(text[i])) return {Kind::NotANumber};
        while (i < text.size() && isDigit(text[i])) ++i;
    }
    if (i != text.size()) return {Kind::NotANumber};

    const std::string_view sign = text.substr(0, mantissaStart);
    const std::string_view mantissa = text.substr(mantissaStart, mantissaEnd - mantissaStart);
    const std::string_view exponent = text.substr(mantissaEnd);
    const auto read = [&](std::string_view number) -> std::optional<double> {
        // The text is a decimal number: only its size can keep a double from holding it.
        return ReadNumberStrict(std::string(sign).append(number).append(exponent));
    };
    const auto typed = [](std::optional<double> value) {
        return value ? TypedNumber{Kind::Number, *value} : TypedNumber{Kind::OutOfRange};
    };
    if (commas == 0) return typed(read(mantissa));
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const bool grouped = groupedByThousands(whole);
    if (points == 1 || commas > 1) {
        // Commas that can only separate thousands, and only before the point.
        if (!grouped || (point != std::string_view::npos &&
                         mantissa.find(',', point) != std::string_view::npos))
            return {Kind::NotANumber};
        return typed(read(withoutCommas(mantissa)));
    }
    std::string decimal(mantissa);
    decimal[decimal.find(',')] = '.';
    const auto asDecimal = read(decimal);
    if (!grouped) return typed(asDecimal);
    const auto asGrouped = read(withoutCommas(mantissa));
    if (!asDecimal || !asGrouped) return {Kind::OutOfRange};
    TypedNumber ambiguous{Kind::Ambiguous};
    ambiguous.asDecimal = *asDecimal;
    ambiguous.asThousands = *asGrouped;
    return ambiguous;
}

std::string TypedNumberProblem(const TypedNumber& number)
{
    switch (number.kind) {
    case TypedNumber::Kind::Empty:
    case TypedNumber::Kind::Number: return {};
    case TypedNumber::Kind::NotANumber: return "not a number";
    case TypedNumber::Kind::OutOfRange: return "out of range";
    case TypedNumber::Kind::Ambiguous:
        return "could be " + Str(number.asDecimal) + " or " + Str(number.asThousands);
    }
    return {};
}

}  // namespace fw
