/*
 * Tests ResultText: four significant digits with trailing zeros dropped, up to seven whole digits
 * kept, exponent form beyond that or for very small values, and out of range for infinities.
 * 99.996 rounds up to 100.
 */
#include <gtest/gtest.h>

#include "calculators/result_text.h"

namespace {

using Calculators::ResultText;

TEST(CalculatorResults, ShowFourSignificantDigits)
{
    const struct {
        double value;
        const char* text;
    } rows[] = {
        {0, "0"},
        {100, "100"},
        {50, "50"},
        {0.5, "0.5"},
        {37.8833522895312, "37.88"},
        {-0.2, "-0.2"},
        {99.996, "100"},
        {12345.678, "12346"},  // whole digits all stay
        {9999999, "9999999"},
        {12345678, "1.235e+07"},
        {0.00012344, "0.0001234"},
        {0.0000321, "3.21e-05"},
        {1.0 / 0.0, "out of range"},  // no infinite figure is a result to show
        {-1.0 / 0.0, "out of range"},
    };
    for (const auto& row : rows) EXPECT_EQ(ResultText(row.value), row.text) << row.value;
}

}  // namespace
