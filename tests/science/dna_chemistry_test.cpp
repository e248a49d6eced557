/*
 * Tests the ssDNA chemistry helpers: extinction coefficient by nearest neighbours and its lookup
 * table, molecular weight, GC fraction and concentration from absorbance. The GC test assigns the
 * global AllowedDNAcharacters setting before each case, because the fraction is taken over what
 * that setting's filter keeps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "alphabet_setting.h"
#include "science/dna_chemistry.h"
#include "science/dna_text.h"

namespace {

class DnaChemistry : public RestoresAlphabetSetting {};

struct ValueCase {
    const char* input;
    double expected;
};

TEST_F(DnaChemistry, ExtinctionCoefficientByNearestNeighbours)
{
    // Input is filtered first: blanks, hyphens, the digit 4 and non-ASCII bytes fall out, so "A-C"
    // and "A4C" score like "AC". "NN" gives 19800, twice the NN table value of 9900, so a two-base
    // text counts its one pair twice. Pairs holding R look up to 0, which pulls "ACRG" below
    // "ACG".
    const ValueCase cases[] = {
        {"", 0},       {"A", 15400},  {"a", 15400},  {"B", 0},      {"AC", 21200},
        {"ACG", 31800}, {"ACGT", 40300}, {"A-C", 21200}, {"ACRG", 13800}, {"NN", 19800},
        {"A4C", 21200}, {"5", 0},     {"acgt", 40300}, {"A C\nG\xC3\xA9T", 40300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bio_Module::MolarExtinctionCoefficientOf_ssDNA(c.input), c.expected) << c.input;
}

TEST_F(DnaChemistry, NeighbourTableLookup)
{
    // Keys are one or two letters. A three-letter key, an unknown letter, R, or a pair holding R
    // give 0.
    const ValueCase cases[] = {
        {"A", 15400}, {"N", 10700}, {"NG", 9400}, {"NN", 9900}, {"GA", 12600},
        {"AG", 12500}, {"TC", 8100}, {"R", 0},    {"AR", 0},    {"", 0},
        {"ACG", 0},    {"X", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bio_Module::MolarExtinctionCoefficient(c.input), c.expected) << c.input;
}

TEST_F(DnaChemistry, MolecularWeight)
{
    // Exact doubles: the masses are summed in the order A C G T M R W S Y K B D H V N.
    EXPECT_EQ(Bio_Module::MolecularWeightOfssDNA(""), 0.0);
    // 61.964 is taken off once per strand, not once per base.
    EXPECT_EQ(Bio_Module::MolecularWeightOfssDNA("A"), 313.209 - 61.964);
    EXPECT_EQ(Bio_Module::MolecularWeightOfssDNA("ACGT"),
              313.209 + 289.184 + 329.208 + 304.196 - 61.964);
    EXPECT_EQ(Bio_Module::MolecularWeightOfssDNA("acgt"),
              Bio_Module::MolecularWeightOfssDNA("ACGT"));
    EXPECT_EQ(Bio_Module::MolecularWeightOfssDNA("A-C"), 313.209 + 289.184 - 61.964);
    // N weighs the mean of the four bases: (313.209 + 289.184 + 329.208 + 304.196) / 4 =
    // 308.94925.
    EXPECT_EQ(Bio_Module::MolecularWeightOfssDNA("NAA"), 2 * 313.209 + 308.94925 - 61.964);
    EXPECT_NEAR(Bio_Module::MolecularWeightOfssDNA("A"), 251.245, 1e-9);
    EXPECT_NEAR(Bio_Module::MolecularWeightOfssDNA("ACGT"), 1173.833, 1e-9);
    EXPECT_NEAR(Bio_Module::MolecularWeightOfssDNA("A-C"), 540.429, 1e-9);
    // Nothing weighed gives 0, not minus the end correction.
    EXPECT_EQ(Bio_Module::MolecularWeightOfssDNA("456"), 0.0);
    EXPECT_EQ(Bio_Module::MolecularWeightOfssDNA("-- x"), 0.0);
}

TEST_F(DnaChemistry, GcFractionUnderEachAlphabet)
{
    struct Case {
        const char* setting;
        const char* input;
        double expected;
    };
    // -1 marks a text with nothing left after the filter, and the NaN check shows that case never
    // divides by zero. Under extendedIUPAC, 4 and 5 count as C and 6 as A.
    const Case cases[] = {
        {"GATC", "GGCA", 0.75},
        {"GATC", "GGCA--", 0.75},
        {"GATC", "ggca", 0.75},
        {"GATC", "GGSA", 2.0 / 3.0},  // S is not a GATC letter
        {"IUPAC", "GS", 0.75},
        {"IUPAC", "SS", 0.5},
        {"IUPAC", "N", 0.25},
        {"IUPAC", "KR", 0},
        {"IUPAC", "BHV", 1.0 / 3.0},
        {"IUPAC", "G4", 1.0},  // the filter drops the digit
        {"extendedIUPAC", "45AT", 0.5},
        {"extendedIUPAC", "6A", 0},
        {"extendedIUPAC", "MYN", (1.0 / 2 + 1.0 / 2 + 1.0 / 4) / 3},
        {"iupac", "GS", 0.75},  // setting case ignored
        {"GATC", "", -1},
        {"IUPAC", "", -1},
        {"extendedIUPAC", "", -1},
        // An unknown alphabet reads as GATC.
        {"RNA", "GGCA", 0.75},
        {"", "GGCA", 0.75},
        {"", "ACGT 1xyz", 0.5},
        // A text the filter empties has no fraction.
        {"GATC", "NNN", -1},
        {"IUPAC", "456", -1},
        {"extendedIUPAC", "--", -1},
    };
    for (const auto& c : cases) {
        Bio_Module::AllowedDNAcharacters = c.setting;
        const double got = Bio_Module::CalculateFractionGC(c.input);
        EXPECT_FALSE(std::isnan(got)) << c.setting << " " << c.input;
        EXPECT_DOUBLE_EQ(got, c.expected) << c.setting << " " << c.input;
    }
}

TEST_F(DnaChemistry, ConcentrationByBeerLambert)
{
    // Concentration is absorbance over coefficient: 1 / 20000 = 0.00005. A zero coefficient gives
    // infinity, or NaN when the absorbance is also 0, following IEEE division.
    EXPECT_DOUBLE_EQ(Bio_Module::CalculateConcentration(20000, 1), 0.00005);
    EXPECT_DOUBLE_EQ(Bio_Module::CalculateConcentration(40300, 0.5), 0.5 / 40300);
    EXPECT_TRUE(std::isinf(Bio_Module::CalculateConcentration(0, 1)));
    EXPECT_TRUE(std::isnan(Bio_Module::CalculateConcentration(0, 0)));
}

}  // namespace
