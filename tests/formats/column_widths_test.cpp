// Column-width texts ("5*,0,12*", "30%", pixels) resolved to pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/column_widths.h"

namespace {

// One row of the table: the width text, how many columns to resolve it for, the pixels to share
// out, and the widths expected. The name becomes the test's name.
struct WidthCase {
    const char* name;
    const char* text;
    int columns;
    int total;
    std::vector<int> expected;
};

class ColumnWidthsTable : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidthsTable, ResolvesToPixels)
{
    const WidthCase& c = GetParam();
    // The whole vector is compared, so each case also checks that Resolve returns exactly
    // `columns` widths, including entries the text leaves out.
    EXPECT_EQ(ColumnWidths::Resolve(ColumnWidths::Parse(c.text), c.columns, c.total), c.expected);
}

// The 31 widths kOligoListWidths must give: 5*, 12* and 21* are 38 shares of 380 pixels, 10 pixels
// each, so 50, 120 and 210, with every other column hidden.
std::vector<int> oligoListWidths()
{
    std::vector<int> w(31, 0);
    w[0] = 50;
    w[2] = 120;
    w[3] = 210;
    return w;
}

const char* const kOligoListWidths =
    "5*,0,12*,21*,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

// Cases are named by their name field, so each must be unique and usable as an identifier. Pixel
// entries are taken first and shares split the rest: in PixelsHiddenAndRest the fixed columns use
// 268 of 380, leaving 112 for the lone 7*. In UnreadableEntryShares, "abc" counts as one share and
// gets the 40 left after 10.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColumnWidthsTable,
    ::testing::Values(
        WidthCase{"PixelsHiddenAndRest", "45,0, 0, 7*, 40, 43, 60, 40,40", 9, 380,
                  {45, 0, 0, 112, 40, 43, 60, 40, 40}},
        WidthCase{"SharesOnly", kOligoListWidths, 31, 380, oligoListWidths()},
        WidthCase{"Percentages", "0,30%,70%,0,0", 5, 200, {0, 60, 140, 0, 0}},
        // 30% of 182 is 54.6 twice: rounded each alone, they would overfill by a pixel.
        WidthCase{"PercentagesNeverOverfill", "30%,30%,40%", 3, 182, {55, 54, 73}},
        // 453 / 20 shares does not divide: the widths still add up to 453.
        WidthCase{"SharesRoundWithoutLoss", "3*,1*,2*,3*,2*,2*,2*,2*,3*", 9, 453,
                  {68, 23, 45, 68, 45, 45, 46, 45, 68}},
        WidthCase{"MissingEntriesShare", "50", 3, 250, {50, 100, 100}},
        WidthCase{"StarAndBlankAreOneShare", "*, ,2*", 3, 100, {25, 25, 50}},
        WidthCase{"PercentAndShares", "25%,*", 2, 200, {50, 150}},
        WidthCase{"PixelsOverflowLeaveSharesNothing", "300,200,*", 3, 400, {300, 200, 0}},
        WidthCase{"UnreadableEntryShares", "abc,10", 2, 50, {40, 10}},
        WidthCase{"EmptyTextSharesEqually", "", 2, 100, {50, 50}},
        WidthCase{"ZeroShareAndNegativeHide", "0*,-5,1*", 3, 100, {0, 0, 100}},
        WidthCase{"FractionalPixelsRound", "12.6,*", 2, 100, {13, 87}},
        WidthCase{"ZeroWidthList", "10*,5*", 2, 0, {0, 0}},
        // Absurd sizes are held to a million pixels, never wrapped to negative widths.
        WidthCase{"HugePixelsHeld", "4066666666,*", 2, 100, {1000000, 0}},
        WidthCase{"HugePercentHeld", "1e300%", 1, 100, {1000000}},
        WidthCase{"HugeSharesStillSplit", "1e300*,1e300*", 2, 100, {50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
