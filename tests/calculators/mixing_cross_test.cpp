/*
 * Tests the mixing-cross calculator, which finds the proportions of two solutions, concentrations
 * c1 and c2, that give a final concentration cf, then scales those proportions to volumes.
 * IntermediateValue decides whether cf lies between the two concentrations. The two Mix functions
 * return no mix when the mix cannot be made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "calculators/mixing_cross.h"

namespace {

TEST(MixingCross, IntermediateValueIncludesBothBoundsEitherWayRound)
{
    struct Row {
        double a, b, c;
        bool between;
    };
    // Both bounds count as inside, in either order: cf equal to 10 or to 1 lies between 10 and 1.
    const Row rows[] = {
        {10, 1, 5, true}, {1, 10, 5, true}, {10, 1, 10, true}, {10, 1, 1, true},
        {10, 1, 20, false}, {1, 10, 0.5, false}, {5, 5, 5, true}, {0, 10, 0, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MixingCross::IntermediateValue(r.a, r.b, r.c), r.between)
            << r.a << " " << r.b << " " << r.c;
}

struct MixRow {
    const char* what;
    double c1, c2, cf, volume;
    bool mixes;
    double parts1, parts2, total;
    std::optional<std::pair<double, double>> volumes;
};

// Compares a mix with its row in order: presence, then parts and total, then volumes, which can be
// absent even when a mix exists.
void expectMix(const MixRow& r, const std::optional<MixingCross::Mix>& mix)
{
    SCOPED_TRACE(r.what);
    ASSERT_EQ(mix.has_value(), r.mixes);
    if (!mix) return;
    EXPECT_DOUBLE_EQ(mix->parts1, r.parts1);
    EXPECT_DOUBLE_EQ(mix->parts2, r.parts2);
    EXPECT_DOUBLE_EQ(mix->total, r.total);
    ASSERT_EQ(mix->volumes.has_value(), r.volumes.has_value());
    if (!mix->volumes) return;
    EXPECT_DOUBLE_EQ(mix->volumes->first, r.volumes->first);
    EXPECT_DOUBLE_EQ(mix->volumes->second, r.volumes->second);
}

TEST(MixingCross, FinalVolumeSplitIntoTheTwoSolutions)
{
    // Here each part is cf's distance from the other concentration. 10, 1 and 5 give 4 parts of
    // solution 1 (5 − 1) and 5 of solution 2 (10 − 5), 9 in all, so 90 splits into 40 and 50.
    // Three equal concentrations give zero parts and no volumes.
    const MixRow rows[] = {
        {"no volume yet", 10, 1, 5, 0, true, 4, 5, 9, std::pair{0.0, 0.0}},
        {"90 split", 10, 1, 5, 90, true, 4, 5, 9, std::pair{40.0, 50.0}},
        {"cf equal to c1", 10, 1, 10, 90, true, 9, 0, 9, std::pair{90.0, 0.0}},
        {"concentrations either way round", 1, 10, 5, 90, true, 5, 4, 9, std::pair{50.0, 40.0}},
        {"cf above the range", 10, 1, 20, 90, false, 0, 0, 0, std::nullopt},
        {"only c1 typed: cf 0 is not above 0", 10, 0, 0, 0, false, 0, 0, 0, std::nullopt},
        {"negative c1 inside the range", -3, 10, 5, 90, false, 0, 0, 0, std::nullopt},
        {"negative volume", 10, 1, 5, -90, false, 0, 0, 0, std::nullopt},
        {"three equal concentrations", 5, 5, 5, 90, true, 0, 0, 0, std::nullopt},
    };
    for (const MixRow& r : rows)
        expectMix(r, MixingCross::MixWhenFinalVolumeGiven(r.c1, r.c2, r.cf, r.volume));
}

TEST(MixingCross, VolumeOfSolution1GivesSolution2AndTheFinalVolume)
{
    const MixRow rows[] = {
        {"40 of solution 1", 10, 1, 5, 40, true, 4, 5, 9, std::pair{50.0, 90.0}},
        // No part of solution 1: no volume of it gives cf, so none follows.
        {"cf equal to c2: no part of solution 1", 10, 1, 1, 40, true, 0, 9, 9, std::nullopt},
        {"cf outside", 10, 1, 0.5, 40, false, 0, 0, 0, std::nullopt},
        {"three equal concentrations", 5, 5, 5, 40, true, 0, 0, 0, std::nullopt},
    };
    // With 40 of solution 1 as its 4 parts, one part is 10, so solution 2 is 50 and the total is
    // 90.
    for (const MixRow& r : rows)
        expectMix(r, MixingCross::MixWhenOneVolumeGiven(r.c1, r.c2, r.cf, r.volume));

    // When cf equals c2, solution 1 has no part, so no volume of it can be scaled. The mix then
    // carries a text for the user in place of volumes.
    const auto none = MixingCross::MixWhenOneVolumeGiven(10, 1, 1, 0);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->volumes);
    EXPECT_STREQ(none->noVolumes, "use solution 2 alone");
}

}  // namespace
