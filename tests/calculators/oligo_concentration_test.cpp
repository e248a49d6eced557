/*
 * Tests the oligo concentration calculator. Calculate turns a sequence and four typed numbers into
 * a dilution factor, an extinction coefficient and molecular weight taken from the sequence, a
 * molar concentration and an amount in stock. ResultTexts formats a Result into six display lines.
 * defaults builds the common input, whose figures give a dilution factor of 100.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "calculators/oligo_concentration.h"
#include "science/dna_chemistry.h"
#include "science/dna_text.h"

namespace {

using OligoConcentration::Input;
using OligoConcentration::Result;

// Wraps a value as a typed number of the Number kind, the form Input holds for each figure.
fw::TypedNumber number(double value) { return {fw::TypedNumber::Kind::Number, value}; }

Input defaults(const std::string& sequence)
{
    return Input{sequence, number(100), number(10), number(990), number(1)};
}

TEST(OligoConcentration, BeerLambertOnTheUndilutedStock)
{
    const Result r = OligoConcentration::Calculate(defaults("ACGTACGTAC"));
    EXPECT_DOUBLE_EQ(r.dilutionFactor, 100);
    EXPECT_DOUBLE_EQ(r.extinctionCoefficient,
                     Bio_Module::MolarExtinctionCoefficientOf_ssDNA("ACGTACGTAC"));
    EXPECT_DOUBLE_EQ(r.molecularWeight, Bio_Module::MolecularWeightOfssDNA("ACGTACGTAC"));
    // With the defaults, molar is 100 divided by the extinction coefficient, and the amount in
    // stock is that figure times 1000 times 100.
    EXPECT_DOUBLE_EQ(r.molar, 100 / r.extinctionCoefficient);
    EXPECT_DOUBLE_EQ(r.nmolInStock(), 1000 * r.molar * 100);
}

TEST(OligoConcentration, CharactersTheAlphabetDropsChangeNothing)
{
    const Result plain = OligoConcentration::Calculate(defaults("ACGTACGTAC"));
    // Blanks, line breaks, dashes and asterisks are no bases, so they are dropped and ACGTACGTAC
    // remains, giving the same figures.
    const Result typed = OligoConcentration::Calculate(defaults(" ACGT\nAC-GT*AC\t"));
    EXPECT_DOUBLE_EQ(typed.extinctionCoefficient, plain.extinctionCoefficient);
    EXPECT_DOUBLE_EQ(typed.molecularWeight, plain.molecularWeight);
    EXPECT_DOUBLE_EQ(typed.molar, plain.molar);
}

TEST(OligoConcentration, ResultLines)
{
    struct Row {
        const char* what;
        Result result;
        OligoConcentration::Texts texts;
    };
    const double inf = INFINITY;
    // From the first row: molar 0.001 is 1,000 µM, and times the weight of 3,000 it is 3.00 µg/µl.
    // Times 1000 and the fifth figure, 100, it is 100.000 nmol. An infinite molar figure turns all
    // three lines that use it into out of range.
    const Row rows[] = {
        {"coefficient 100,000, weight 3,000: 1 mM",
         {100, 100000, 3000, 0.001, 100},
         {"Dilution factor: 100x", "Molar Extinction Coefficient ε [l / cm * mol]:  100,000",
          "Molecular Weight [g/mol]:  3,000.00", "nmol in stock:  100.000",
          "Concentration of Stock [µM]:  1,000.00", "Concentration of Stock [µg/µl]:  3.00"}},
        {"figures beyond a double's range",
         {100, 0, 0, inf, 100},
         {"Dilution factor: 100x", "Molar Extinction Coefficient ε [l / cm * mol]:  0",
          "Molecular Weight [g/mol]:  0.00", "nmol in stock:  out of range",
          "Concentration of Stock [µM]:  out of range",
          "Concentration of Stock [µg/µl]:  out of range"}},
        {"no total volume",
         {100, 100000, 3000, 0.001, 0},
         {"Dilution factor: 100x", "Molar Extinction Coefficient ε [l / cm * mol]:  100,000",
          "Molecular Weight [g/mol]:  3,000.00", "nmol in stock:  0.000",
          "Concentration of Stock [µM]:  1,000.00", "Concentration of Stock [µg/µl]:  3.00"}},
        {"a negative figure without a reason given",
         {100, 100000, 3000, -0.001, 100},
         {"Dilution factor: 100x", "Molar Extinction Coefficient ε [l / cm * mol]:  100,000",
          "Molecular Weight [g/mol]:  3,000.00", "nmol in stock:  -100.000",
          "Concentration of Stock [µM]:  -1,000.00", "Concentration of Stock [µg/µl]:  -3.00"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto t = OligoConcentration::ResultTexts(row.result);
        EXPECT_EQ(t.dilutionFactor, row.texts.dilutionFactor);
        EXPECT_EQ(t.extinctionCoefficient, row.texts.extinctionCoefficient);
        EXPECT_EQ(t.molecularWeight, row.texts.molecularWeight);
        EXPECT_EQ(t.nmolInStock, row.texts.nmolInStock);
        EXPECT_EQ(t.micromolar, row.texts.micromolar);
        EXPECT_EQ(t.microgramsPerMicrolitre, row.texts.microgramsPerMicrolitre);
    }
}

TEST(OligoConcentration, UnguardedDivisionsGiveNonFiniteResults)
{
    Input noStock = defaults("ACGT");
    noStock.stockVolume = number(0);
    EXPECT_TRUE(std::isinf(OligoConcentration::Calculate(noStock).dilutionFactor));
    noStock.teVolume = number(0);
    // A zero stock volume makes the dilution factor infinite. Zeroing the other volume too makes
    // it NaN, and Calculate passes both through.
    EXPECT_TRUE(std::isnan(OligoConcentration::Calculate(noStock).dilutionFactor));

    Input noOd = defaults("ACGT");
    noOd.od = number(0);
    // A zero OD gives zero concentrations, shown as 0.00 rather than as an error.
    const auto texts = OligoConcentration::ResultTexts(OligoConcentration::Calculate(noOd));
    EXPECT_EQ(texts.micromolar, "Concentration of Stock [µM]:  0.00");
    EXPECT_EQ(texts.microgramsPerMicrolitre, "Concentration of Stock [µg/µl]:  0.00");
}

}  // namespace
