// The random template the genome-scale tests cut their oligos from: a position
// they check must be the only place its bases stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/random_bases.h"

namespace {

// Every 32-base stretch of 4 Mb (past the 2^18 bases after which a 32-bit
// generator's low bits come round) stands at one position only.
TEST(RandomTemplate, NoStretchOfItOccursTwice)
{
    constexpr std::size_t kLength = 4'000'000;
    constexpr std::size_t kStretch = 32;  // 2 bits a base: one 64-bit word
    const std::string t = testsupport::randomTemplate(kLength);
    ASSERT_EQ(t.size(), kLength);
    ASSERT_EQ(t.find_first_not_of("ACGT"), std::string::npos);
    // Each stretch as its word and the position after it.
    std::vector<std::pair<std::uint64_t, std::size_t>> stretches;
    stretches.reserve(kLength);
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < kLength; ++i) {
        word = word << 2 | static_cast<std::uint64_t>(std::string_view("ACGT").find(t[i]));
        if (i + 1 >= kStretch) stretches.emplace_back(word, i + 1);
    }
    std::sort(stretches.begin(), stretches.end());
    const auto twice = std::adjacent_find(stretches.begin(), stretches.end(),
                                          [](const auto& a, const auto& b) {
                                              return a.first == b.first;
                                          });
    ASSERT_TRUE(twice == stretches.end())
        << t.substr(twice->second - kStretch, kStretch) << " ends at " << twice->second
        << " and at " << std::next(twice)->second;
}

}  // namespace
