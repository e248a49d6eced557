/*
 * Turns a computed double into the text a calculator shows. ResultText keeps kResultDigits
 * significant digits, in plain decimals from kPlainFrom up to kPlainBelow and in exponent form
 * outside that span. MaskedResultText hands the value to fw::Format's mask unless its size reaches
 * kLargestMasked.
 */
#include "calculators/result_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "framework/core/numbers.h"

namespace Calculators {

std::string ResultText(double value)
{
    if (!std::isfinite(value)) return "out of range";
    if (value == 0) return "0";
    char buffer[64];
    const double size = std::fabs(value);
    char* end = nullptr;
    if (size >= kPlainFrom && size < kPlainBelow) {
        // As many decimals as the significant digits leave after the whole part.
        const int wholeDigits = static_cast<int>(std::floor(std::log10(size))) + 1;
        // For 37.876: log10 gives 1.58, floor 1, so 2 whole digits and 2 decimals, giving "37.88";
        // 12345.6 gets 0 decimals and prints "12346".
        const int decimals = std::max(0, kResultDigits - wholeDigits);
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                            decimals).ptr;
        std::string text(buffer, end);
        // Only text with a point loses trailing zeros, so "0.5000" becomes "0.5" while a whole
        // "12340" keeps its zeros.
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
        }
        return text;
    }
    end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                        kResultDigits).ptr;
    return std::string(buffer, end);
}

std::string MaskedResultText(double value, const char* mask)
{
    // Written as a negated less-than so that NaN, which fails every comparison, also gives "out of
    // range".
    if (!(std::fabs(value) < kLargestMasked)) return "out of range";
    return fw::Format(value, mask);
}

}  // namespace Calculators
