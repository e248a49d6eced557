#include <gtest/gtest.h>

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
    fw::CancelToken stop;
    ASSERT_TRUE(MutationCount::CountText(text, kGATC, stop).has_value());

    stop.cancel();
    EXPECT_FALSE(MutationCount::CodingSequence(text, kGATC, stop).has_value());
    EXPECT_FALSE(MutationCount::Count("TGGTGG", stop).has_value());

    // Asked for after the first codon: the second is never counted.
    fw::CancelToken later;
    int codons = 0;
    const auto counted = MutationCount::Count("TGGTGGTGG", later, [&](const fw::CancelToken&) {
        if (++codons == 1) later.cancel();
    });
    EXPECT_FALSE(counted.has_value());
    EXPECT_EQ(codons, 1);
}

}  // namespace
