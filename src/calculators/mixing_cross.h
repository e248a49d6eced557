#pragma once
// The mixing cross: how many parts of two solutions of one substance give a
// wanted concentration, and which volumes follow from a given volume. Bare
// numbers: the units are the user's, the same for all three concentrations.
#include <optional>
#include <utility>

namespace MixingCross {

// Whether c lies between a and b, both bounds included, whichever is larger.
bool IntermediateValue(double a, double b, double c);

struct Mix {
    double parts1 = 0;  // parts of solution 1: |c2 - cf|
    double parts2 = 0;  // parts of solution 2: |c1 - cf|
    double total = 0;   // parts1 + parts2
    // The tab's two volumes; none when the total is 0 (three equal concentrations
    // mix to cf in any ratio, so no volume follows).
    std::optional<std::pair<double, double>> volumes;
};

// No mix (nullopt) when cf lies outside c1..c2, when cf is not above 0, or when a
// concentration or the volume is negative.

// A wanted final volume split into the volumes of solution 1 and solution 2.
std::optional<Mix> MixWhenFinalVolumeGiven(double c1, double c2, double cf, double finalVolume);
// A given volume of solution 1: the volume of solution 2 to add and the final
// volume. Only cf equal to c2 (no part of solution 1) divides by 0: the volumes are
// then infinite (or not a number for a volume of 0), as IEEE arithmetic gives.
std::optional<Mix> MixWhenOneVolumeGiven(double c1, double c2, double cf, double volume1);

}  // namespace MixingCross
