#include <gtest/gtest.h>

#include <stop_token>
#include <string>

#include "calculators/mutation_count.h"

namespace {

using Bio_Module::alphabet::kGATC;

// A stop asked for ends the count in either part: while a long text is read (a
// genome pasted whole) and while its codons are counted.
TEST(MutationCount, AStopEndsTheReadingAndTheCount)
{
    std::string text = ">a long record\n";
    for (int i = 0; i < 100000; ++i) text += "        1 tggtggtgga cgt\n";
    std::stop_source stop;
    ASSERT_TRUE(MutationCount::CountText(text, kGATC, stop.get_token()).has_value());

    stop.request_stop();
    EXPECT_FALSE(MutationCount::CodingSequence(text, kGATC, stop.get_token()).has_value());
    EXPECT_FALSE(MutationCount::Count("TGGTGG", stop.get_token()).has_value());

    // Asked for after the first codon: the second is never counted.
    std::stop_source later;
    int codons = 0;
    const auto counted = MutationCount::Count("TGGTGGTGG", later.get_token(),
                                              [&](const std::stop_token&) {
                                                  if (++codons == 1) later.request_stop();
                                              });
    EXPECT_FALSE(counted.has_value());
    EXPECT_EQ(codons, 1);
}

}  // namespace
