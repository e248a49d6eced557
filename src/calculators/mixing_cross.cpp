/*
 * The parts follow the cross rule: each solution's share is the other solution's distance from cf.
 * Both volume functions start from those parts once Problem has passed the input.
 */
#include "calculators/mixing_cross.h"

#include <cmath>

namespace MixingCross {

namespace {

std::optional<Mix> parts(double c1, double c2, double cf, double volume)
{
    if (Problem(c1, c2, cf, volume)) return std::nullopt;
    Mix mix;
    // With c1 = 10, c2 = 2 and cf = 4 there are 2 parts of solution 1 and 6 of solution 2, 8 in
    // all. A final volume of 100 then splits into 25 and 75.
    mix.parts1 = std::fabs(c2 - cf);
    mix.parts2 = std::fabs(c1 - cf);
    mix.total = mix.parts1 + mix.parts2;
    // The total is 0 only when c1 = c2 = cf, so the divisions below never see it.
    if (mix.total == 0) mix.noVolumes = "any ratio will do";
    return mix;
}

}  // namespace

const char* Problem(double c1, double c2, double cf, double volume)
{
    if (c1 < 0 || c2 < 0) return "needs concentrations of 0 or more";
    if (!(cf > 0)) return "needs a final concentration above 0";
    if (!IntermediateValue(c1, c2, cf)) return "needs a final conc. between the two";
    if (volume < 0) return "needs a volume of 0 or more";
    return nullptr;
}

bool IntermediateValue(double a, double b, double c)
{
    return (a >= c && c >= b) || (c >= a && b >= c);
}

std::optional<Mix> MixWhenFinalVolumeGiven(double c1, double c2, double cf, double finalVolume)
{
    auto mix = parts(c1, c2, cf, finalVolume);
    if (mix && mix->total > 0)
        mix->volumes = {mix->parts1 * finalVolume / mix->total,
                        mix->parts2 * finalVolume / mix->total};
    return mix;
}

std::optional<Mix> MixWhenOneVolumeGiven(double c1, double c2, double cf, double volume1)
{
    auto mix = parts(c1, c2, cf, volume1);
    // With 5 of solution 1 in the example above, 6 × 5 / 2 = 15 of solution 2 are added and the
    // final volume is 8 × 5 / 2 = 20. parts1 is 0 when cf equals c2, which is why that case gets
    // its own message.
    if (mix && mix->total > 0 && mix->parts1 == 0) mix->noVolumes = "use solution 2 alone";
    else if (mix && mix->total > 0)
        mix->volumes = {mix->parts2 * volume1 / mix->parts1,
                        mix->total * volume1 / mix->parts1};
    return mix;
}

}  // namespace MixingCross
