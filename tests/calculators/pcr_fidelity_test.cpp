/*
 * Tests the PCR fidelity calculator: the polymerase choices it offers, the two result lines built
 * from an error rate, a product size and a cycle count, and the conversion of a typed cycle figure
 * to an int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "calculators/pcr_fidelity.h"
#include "science/polymerase.h"

namespace {

TEST(PcrFidelity, EveryChoiceButTheEmptyRowIsAnEnzymeOfTheTable)
{
    const auto& choices = PcrFidelity::PolymeraseChoices();
    ASSERT_EQ(choices.size(), 22u);
    EXPECT_EQ(choices.front(), "");
    // A name that comes back unchanged from SetPolymeraseProperties is one its table holds. Index
    // 0, the empty row, is skipped.
    for (std::size_t i = 1; i < choices.size(); ++i) {
        Polymerase p;
        p.Name = choices[i];
        Bio_Module::SetPolymeraseProperties(p);
        EXPECT_EQ(p.Name, choices[i]) << "not in the table, became Taq";
    }
}

TEST(PcrFidelity, ErrorRateAndPercentageLines)
{
    struct Row {
        const char* what;
        double rate, size;
        int cycles;
        const char* errorRate;
        const char* percent;
    };
    const char* const unknown = "% clones with mutations after amplification: could not be calculated";
    // In these rows an error rate of exactly 1.0 reads as unknown, and the percentage cannot be
    // calculated, whatever the size and cycles. 2.28e-5 reads as 22.8 per million bp. A zero size
    // or zero cycles gives .000%, written without a leading zero.
    const Row rows[] = {
        {"Taq, 4000 bp, 20 cycles", 2.28e-5, 4000, 20, "error rate per million bp:  22.8",
         "% clones with mutations after amplification: 58.984%"},
        {"no cycles", 2.28e-5, 4000, 0, "error rate per million bp:  22.8",
         "% clones with mutations after amplification: .000%"},
        {"no size", 2.28e-5, 0, 20, "error rate per million bp:  22.8",
         "% clones with mutations after amplification: .000%"},
        {"rate not known", 1.0, 4000, 20, "error rate per million bp:  unknown", unknown},
        {"rate not known, no cycles", 1.0, 0, 0, "error rate per million bp:  unknown", unknown},
        // A negative size or cycle count gives no figure but says what it needs.
        {"negative cycles", 2.28e-5, 1e9, -1, "error rate per million bp:  22.8",
         "% clones with mutations after amplification: needs 0 cycles or more"},
        {"negative size", 2.28e-5, -4000, 20, "error rate per million bp:  22.8",
         "% clones with mutations after amplification: needs a size of 0 bp or more"},
        {"largest size", 2.28e-5, 1.7976931348623157e308, 1, "error rate per million bp:  22.8",
         "% clones with mutations after amplification: 50.000%"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto texts = PcrFidelity::PercentageOfMutationsTexts(r.rate, r.size, r.cycles);
        EXPECT_EQ(texts.errorRate, r.errorRate);
        EXPECT_EQ(texts.percentOfClones, r.percent);
    }
}

TEST(PcrFidelity, CycleCountDropsTheFractionAndStaysInRange)
{
    // CycleCount truncates toward zero (20.9 to 20, −1.5 to −1), clamps to the int range and turns
    // NaN into 0.
    EXPECT_EQ(PcrFidelity::CycleCount(20), 20);
    EXPECT_EQ(PcrFidelity::CycleCount(20.9), 20);
    EXPECT_EQ(PcrFidelity::CycleCount(-1.5), -1);
    EXPECT_EQ(PcrFidelity::CycleCount(1e20), INT_MAX);
    EXPECT_EQ(PcrFidelity::CycleCount(-1e20), INT_MIN);
    EXPECT_EQ(PcrFidelity::CycleCount(NAN), 0);
}

}  // namespace
