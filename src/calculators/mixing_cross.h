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
    // The tab's two volumes; none when no volume follows, and then why.
    std::optional<std::pair<double, double>> volumes;
    const char* noVolumes = nullptr;
};

// Why no mix follows, in a few words, or nullptr when one does: a negative
// concentration or volume, cf not above 0, or cf outside c1..c2.
const char* Problem(double c1, double c2, double cf, double volume);
// No mix (nullopt) where Problem names one.

// A wanted final volume split into the volumes of solution 1 and solution 2.
std::optional<Mix> MixWhenFinalVolumeGiven(double c1, double c2, double cf, double finalVolume);
// Three equal concentrations mix to cf in any ratio: no volumes follow.
// A given volume of solution 1: the volume of solution 2 to add and the final
// volume. With cf equal to c2 and not to c1 no part of solution 1 belongs in the
// mix, so no volume of it gives cf: no volumes follow.
std::optional<Mix> MixWhenOneVolumeGiven(double c1, double c2, double cf, double volume1);

}  // namespace MixingCross
