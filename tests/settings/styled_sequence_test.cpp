/*
 * Checks that InvertStyledText turns a styled sequence into its reverse complement: the runs come
 * out in reverse order, each one reversed and complemented and keeping its style, lower case stays
 * lower, and the source is left unchanged.
 */
#include <gtest/gtest.h>

#include "settings/styled_sequence.h"

namespace {

fw::TextStyle colour(std::uint32_t rgb, bool bold = false)
{
    fw::TextStyle style;
    style.color = rgb;
    style.bold = bold;
    return style;
}

TEST(StyledSequence, RunsAreReversedAndComplementedKeepingTheirStyles)
{
    // Traced: GGT reversed is TGG, which complements to ACC and comes first, still black; AAC
    // becomes CAA, then GTT, still red and bold.
    const fw::TextStyle red = colour(0xFF0000, true);
    const fw::TextStyle black = colour(0x000000);
    fw::StyledText product;
    product.append("AAC", red);
    product.append("GGT", black);
    const fw::StyledText before = product;

    fw::StyledText expected;
    expected.append("ACC", black);
    expected.append("GTT", red);
    EXPECT_EQ(Global_Methods::InvertStyledText(product), expected);
    EXPECT_EQ(product, before);  // the caller still shows the source
}

// The inverted product is the other strand: a U of an RNA template or primer
// stands opposite an A.
TEST(StyledSequence, AUsPartnerIsA)
{
    fw::StyledText product;
    product.append("ACUG", colour(0x0000FF));
    // The lower u becomes a lower a at the end: uAAT reversed is TAAu, which complements to ATTa.
    product.append("uAAT", colour(0x000000));
    fw::StyledText expected;
    expected.append("ATTa", colour(0x000000));
    expected.append("CAGT", colour(0x0000FF));
    EXPECT_EQ(Global_Methods::InvertStyledText(product), expected);
}

TEST(StyledSequence, InvertingTwiceGivesTheSourceBack)
{
    fw::StyledText source;
    source.append("gaTTc", colour(0x0000FF));
    source.append("", colour(0x00FF00));
    source.append("NRYkmBDHV", colour(0x123456, true));
    source.append("A", colour(0x000000));
    const fw::StyledText inverted = Global_Methods::InvertStyledText(source);
    // Every run is kept, the empty one too, so the counts match, and the last run, A, comes first
    // as T.
    EXPECT_EQ(inverted.runs.size(), source.runs.size());
    EXPECT_EQ(inverted.runs.front().text, "T");
    EXPECT_EQ(Global_Methods::InvertStyledText(inverted), source);
    EXPECT_EQ(Global_Methods::InvertStyledText(fw::StyledText{}), fw::StyledText{});
}

}  // namespace
