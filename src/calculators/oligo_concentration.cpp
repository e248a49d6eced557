#include "calculators/oligo_concentration.h"

#include <cmath>

#include "framework/core/numbers.h"
#include "science/dna_chemistry.h"
#include "science/dna_text.h"

namespace OligoConcentration {

double Result::nmolInStock() const { return 1000 * molar * totalVolume; }  // mol/l × µl
double Result::micromolar() const { return 1000000 * molar; }
double Result::microgramsPerMicrolitre() const { return molar * molecularWeight; }

Result Calculate(const Input& input)
{
    const std::string sequence = Bio_Module::KeepOnlyDNA(input.sequence);
    Result r;
    r.totalVolume = input.totalVolume;
    r.dilutionFactor = (input.teVolume + input.stockVolume) / input.stockVolume;
    r.extinctionCoefficient = Bio_Module::MolarExtinctionCoefficientOf_ssDNA(sequence);
    r.molecularWeight = Bio_Module::MolecularWeightOfssDNA(sequence);
    // The absorbance of the undiluted stock over the coefficient.
    r.molar = Bio_Module::CalculateConcentration(r.extinctionCoefficient,
                                                 input.od * r.dilutionFactor);

    if (!(input.stockVolume > 0)) r.dilutionProblem = "needs a stock volume above 0";
    else if (input.teVolume < 0) r.dilutionProblem = "needs a TE volume of 0 or more";
    if (!(r.extinctionCoefficient > 0)) r.sequenceProblem = "needs a DNA sequence";
    r.concentrationProblem = r.sequenceProblem ? r.sequenceProblem : r.dilutionProblem;
    if (!r.concentrationProblem && input.od < 0)
        r.concentrationProblem = "needs an OD of 0 or more";
    r.amountProblem = r.concentrationProblem;
    if (!r.amountProblem && input.totalVolume < 0)
        r.amountProblem = "needs a total volume of 0 or more";
    return r;
}

namespace {

// A figure by its mask, or why there is none.
std::string figure(const char* problem, double value, const char* mask)
{
    if (problem) return problem;
    if (!std::isfinite(value)) return "out of range";
    return fw::Format(value, mask);
}

}  // namespace

Texts ResultTexts(const Result& r)
{
    // A mask of optional digits still shows "0" for 0: a number is never empty.
    const std::string dilution = figure(r.dilutionProblem, r.dilutionFactor, "-##0");
    return {
        "Dilution factor: " + dilution + (r.dilutionProblem ? "" : "x"),
        "Molar Extinction Coefficient ε [l / cm * mol]:  " +
            figure(r.sequenceProblem, r.extinctionCoefficient, "-###,###,###"),
        "Molecular Weight [g/mol]:  " +
            figure(r.sequenceProblem, r.molecularWeight, "-###,###,##0.00"),
        "nmol in stock:  " + figure(r.amountProblem, r.nmolInStock(), "-###,###,##0.000"),
        "Concentration of Stock [µM]:  " +
            figure(r.concentrationProblem, r.micromolar(), "-###,###,##0.00"),
        "Concentration of Stock [µg/µl]:  " +
            figure(r.concentrationProblem, r.microgramsPerMicrolitre(), "-###,###,##0.00"),
    };
}

}  // namespace OligoConcentration
