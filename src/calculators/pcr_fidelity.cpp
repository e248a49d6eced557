#include "calculators/pcr_fidelity.h"

#include <cmath>
#include <limits>

#include "calculators/field_number.h"
#include "framework/core/numbers.h"
#include "science/polymerase.h"

namespace PcrFidelity {

namespace {

constexpr double kUnknownRate = 1.0;
const char* const kPercentPrefix = "% clones with mutations after amplification: ";
const char* const kNotCalculated = "could not be calculated";

// What the result line says a field needs when it gives no whole number of 0 or
// more up to `largest`.
struct Needs {
    const char* wholeNumber;  // "needs a whole number of bp"
    const char* oneNumber;    // for a text that reads as two numbers, as its hint says
    const char* negative;
    double largest;
};

// Why a field gives no whole number of 0 or more up to its largest, or nullptr.
const char* noWholeNumber(const fw::TypedNumber& number, const Needs& needs)
{
    if (number.kind == fw::TypedNumber::Kind::Ambiguous) return needs.oneNumber;
    if (const char* why = Calculators::MissingNumber(number, needs.wholeNumber)) return why;
    if (number.value < 0) return needs.negative;
    if (std::floor(number.value) != number.value) return needs.wholeNumber;
    return number.value > needs.largest ? "out of range" : nullptr;
}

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

Texts PercentageOfMutationsFromFields(double errorRate, std::string_view sizeText,
                                      std::string_view cyclesText)
{
    const fw::TypedNumber size = Calculators::ReadField(sizeText);
    const fw::TypedNumber cycles = Calculators::ReadField(cyclesText);
    const char* why = noWholeNumber(
        size, {"needs a whole number of bp", "needs one number of bp",
               "needs a size of 0 bp or more", std::numeric_limits<double>::max()});
    if (!why)
        why = noWholeNumber(cycles, {"needs a whole number of cycles",
                                     "needs one number of cycles",
                                     "needs 0 cycles or more", std::numeric_limits<int>::max()});
    if (!why || errorRate == kUnknownRate)
        return PercentageOfMutationsTexts(errorRate, size.value, CycleCount(cycles.value));
    Texts texts = PercentageOfMutationsTexts(errorRate, 0, 0);
    texts.percentOfClones = std::string(kPercentPrefix) + why;
    return texts;
}

}  // namespace PcrFidelity
