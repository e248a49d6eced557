#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "calculators/radioactive_decay.h"

namespace {

using namespace RadioactiveDecay;

// Each half-life in days against the text shown for it, read back independently:
// 1 day = 1440 min = 24 hours, 1 year = 365 days.
TEST(RadioactiveDecay, HalfLivesMatchTheirTexts)
{
    const auto& isotopes = Isotopes();
    ASSERT_EQ(isotopes.size(), 16u);
    EXPECT_EQ(isotopes[6].name, "32 P");
    for (const Isotope& isotope : isotopes) {
        SCOPED_TRACE(std::string(isotope.name));
        std::string text(isotope.halfLifeText);
        ASSERT_EQ(text.rfind("half-life: ", 0), 0u);
        text = text.substr(11);
        const std::size_t blank = text.rfind(' ');
        std::string number = text.substr(0, blank);
        const std::string unit = text.substr(blank + 1);
        number.erase(std::remove(number.begin(), number.end(), ' '), number.end());  // "213 000"
        const double value = std::stod(number);
        const double days = unit == "min"     ? value / 1440
                            : unit == "hours" ? value / 24
                            : unit == "days"  ? value
                                              : value * 365;
        // Minutes are rounded to seven decimals of a day, "3 H" to whole days.
        const double tolerance = unit == "min" ? 5e-8 : isotope.name == "3 H" ? 0.5 : 1e-9;
        EXPECT_NEAR(isotope.halfLife, days, tolerance);
        EXPECT_EQ(IsotopeNamed(isotope.name).halfLife, isotope.halfLife);
    }
}

TEST(RadioactiveDecay, UnknownIsotopeDecaysWithOneDay)
{
    for (const char* name : {"", "32P", "Uranium"}) {
        const Isotope isotope = IsotopeNamed(name);
        EXPECT_EQ(isotope.halfLife, 1);
        EXPECT_EQ(isotope.halfLifeText, "half-life: unknown");
        EXPECT_DOUBLE_EQ(DecayConstant(isotope.halfLife), std::log(2.0));
    }
    EXPECT_EQ(IsotopeNamed("45 ca").halfLife, 165);  // letter case ignored
}

TEST(RadioactiveDecay, IsotopesCarryTheirElementsSymbols)
{
    // Chlorine-36 and technetium-99 have these half-lives (sulfur-36 is stable);
    // texts holding the mislabelled names still find the same rows.
    const struct {
        const char* name;
        const char* shownAs;
        double halfLife;
    } rows[] = {
        {"36 Cl", "36 Cl", 112420000}, {"36 S", "36 Cl", 112420000},
        {"99 Tc", "99 Tc", 77745000},  {"99 Te", "99 Tc", 77745000},
        {"209 Pb", "209 Pb", 3.253 / 24}, {"209 PB", "209 Pb", 3.253 / 24},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsotopeNamed(row.name).name, row.shownAs);
        EXPECT_EQ(IsotopeNamed(row.name).halfLife, row.halfLife);
    }
}

TEST(RadioactiveDecay, ActivityHalvesEveryHalfLife)
{
    const double k = DecayConstant(14.282);
    EXPECT_EQ(ResidualActivityFactor(k, 0), 1);
    EXPECT_DOUBLE_EQ(ResidualActivityFactor(DecayConstant(165), 165), 0.5);
    EXPECT_DOUBLE_EQ(ResidualActivityFactor(DecayConstant(10), 30), 0.125);
    EXPECT_GT(ResidualActivityFactor(k, -1), 1);  // a reference date still ahead
}

}  // namespace
