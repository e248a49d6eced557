#include "calculators/pcr_fidelity.h"

#include <cmath>
#include <limits>

#include "framework/core/numbers.h"
#include "science/polymerase.h"

namespace PcrFidelity {

namespace {

constexpr double kUnknownRate = 1.0;
const char* const kPercentPrefix = "% clones with mutations after amplification: ";
const char* const kNotCalculated = "could not be calculated";

}  // namespace

const std::vector<std::string>& PolymeraseChoices()
{
    static const std::vector<std::string> names = {
        "",           "AccuPrime Taq",    "AmpliTaq", "DeepVent",     "HotStar HiFidelity",
        "KOD",        "Pfu",              "Pfu Turbo", "Pfu Ultra",   "Phusion",
        "Pierce Taq", "Platinum Pfx",     "Pwo",      "Stoffel fragment", "Taq",
        "Tfl",        "Tth",              "Tgo",      "UlTma",        "Velocity",
        "Vent (exo-)", "Vent / Tli",
    };
    return names;
}

int CycleCount(double value)
{
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Converting a double outside the int range is undefined: hold it at the end.
    if (value <= low) return std::numeric_limits<int>::min();
    if (value >= high) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

Texts PercentageOfMutationsTexts(double errorRate, double size, int cycles)
{
    const double fraction = PCR::CalculateFractionOfClonesWithMutation(errorRate, size, cycles);
    if (errorRate == kUnknownRate)
        return {"error rate per million bp:  unknown",
                std::string(kPercentPrefix) + kNotCalculated};
    Texts texts;
    texts.errorRate = "error rate per million bp:  " + fw::Format(errorRate * 1000000, "-#.#");
    // A negative size or cycle count gives a figure that means nothing: say why.
    const char* why = size < 0     ? "needs a size of 0 bp or more"
                      : cycles < 0 ? "needs 0 cycles or more"
                      : fraction == -1 ? kNotCalculated
                                       : nullptr;
    texts.percentOfClones = why ? std::string(kPercentPrefix) + why
                                : kPercentPrefix + fw::Format(fraction, "-#.000%");
    return texts;
}

}  // namespace PcrFidelity
