#pragma once
// The decay of a radioactive label: the isotopes the calculator knows with their
// half-lives, and the fraction of the activity left after a number of days.
#include <array>
#include <string_view>

namespace RadioactiveDecay {

struct Isotope {
    std::string_view name;          // as the isotope pop-up lists it
    double halfLife;                // days (1 day = 1440 min, 1 year = 365 days)
    std::string_view halfLifeText;  // what the window shows under the pop-up
};

// The sixteen isotopes in the order of the pop-up.
const std::array<Isotope, 16>& Isotopes();

// The isotope of that name (letter case ignored; "36 S" and "99 Te", names these
// rows once carried by mistake, still find them); for any other name, a nameless
// one with a half-life of 1 day, shown as "half-life: unknown".
Isotope IsotopeNamed(std::string_view name);

// The decay constant per day, ln 2 / half-life.
double DecayConstant(double halfLife);

// The fraction of the reference activity left after `days` days (above 1 for a
// reference date still ahead).
double ResidualActivityFactor(double decayConstant, int days);

}  // namespace RadioactiveDecay
