#include "calculators/radioactive_decay.h"

#include <cmath>

#include "framework/core/text.h"

namespace RadioactiveDecay {

const std::array<Isotope, 16>& Isotopes()
{
    // The minute rows are rounded to seven decimals of a day, "3 H" to whole days.
    static const std::array<Isotope, 16> table = {{
        {"206 Tl", 0.0029167, "half-life: 4.20 min"},
        {"60 mCo", 0.0072708, "half-life: 10.47 min"},
        {"69 Zn", 0.0386111, "half-life: 55.6 min"},
        {"209 Pb", 3.253 / 24, "half-life: 3.253 hours"},
        {"131 I", 8.06, "half-life: 8.06 days"},
        {"143 Pr", 13.58, "half-life: 13.58 days"},
        {"32 P", 14.282, "half-life: 14.282 days"},
        {"33 P", 25.34, "half-life: 25.34 days"},
        {"125 I", 59.6, "half-life: 59.6 days"},
        {"35 S", 87.4, "half-life: 87.4 days"},
        {"45 Ca", 165, "half-life: 165 days"},
        {"3 H", 4537, "half-life: 12.43 years"},
        {"90 Sr", 10402.5, "half-life: 28.5 years"},
        {"14 C", 2091450, "half-life: 5730 years"},
        {"99 Tc", 77745000, "half-life: 213 000 years"},
        {"36 Cl", 112420000, "half-life: 308 000 years"},
    }};
    return table;
}

Isotope IsotopeNamed(std::string_view name)
{
    // "36 S" and "99 Te", mislabelled forms of these two rows (sulfur-36 is stable,
    // Te is tellurium), may still stand in reports and settings: they mean these rows.
    if (fw::textEquals(name, "36 S")) name = "36 Cl";
    if (fw::textEquals(name, "99 Te")) name = "99 Tc";
    for (const Isotope& isotope : Isotopes())
        if (fw::textEquals(isotope.name, name)) return isotope;
    return {{}, 1, "half-life: unknown"};
}

double DecayConstant(double halfLife) { return std::log(0.5) / -halfLife; }

double ResidualActivityFactor(double decayConstant, int days)
{
    return std::exp(-decayConstant * days);
}

}  // namespace RadioactiveDecay
