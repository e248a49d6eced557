#include "calculators/oligo_concentration.h"

#include <cmath>

#include "calculators/field_number.h"
#include "calculators/result_text.h"
#include "science/dna_chemistry.h"
#include "science/dna_text.h"
#include "science/template_sequence.h"

namespace OligoConcentration {

double Result::nmolInStock() const { return 1000 * molar * totalVolume; }  // mol/l × µl
double Result::micromolar() const { return 1000000 * molar; }
double Result::microgramsPerMicrolitre() const { return molar * molecularWeight; }

Result Calculate(const Input& input)
{
    using Calculators::MissingNumber;
    // The text's sequence as the template reader takes it (no header lines, no
    // position labels), then the DNA letters of the alphabet in use: the tables
    // are those of DNA.
    const std::string sequence =
        Bio_Module::KeepOnlyDNA(Bio_Module::TemplateSequence(input.sequence));
    // A field without a number counts as 0 here; a reason below keeps its figures hidden.
    const double stock = input.stockVolume.value, te = input.teVolume.value;
    const double od = input.od.value, total = input.totalVolume.value;
    Result r;
    r.totalVolume = total;
    r.dilutionFactor = (te + stock) / stock;
    r.extinctionCoefficient = Bio_Module::MolarExtinctionCoefficientOf_ssDNA(sequence);
    r.molecularWeight = Bio_Module::MolecularWeightOfssDNA(sequence);
    // The absorbance of the undiluted stock over the coefficient.
    r.molar = Bio_Module::CalculateConcentration(r.extinctionCoefficient, od * r.dilutionFactor);

    r.dilutionProblem = MissingNumber(input.stockVolume, "needs a stock volume");
    if (!r.dilutionProblem && !(stock > 0)) r.dilutionProblem = "needs a stock volume above 0";
    if (!r.dilutionProblem) r.dilutionProblem = MissingNumber(input.teVolume, "needs a TE volume");
    if (!r.dilutionProblem && te < 0) r.dilutionProblem = "needs a TE volume of 0 or more";
    if (!(r.extinctionCoefficient > 0)) r.sequenceProblem = "needs a DNA sequence";
    r.concentrationProblem = r.sequenceProblem ? r.sequenceProblem : r.dilutionProblem;
    if (!r.concentrationProblem) r.concentrationProblem = MissingNumber(input.od, "needs an OD");
    if (!r.concentrationProblem && od < 0) r.concentrationProblem = "needs an OD of 0 or more";
    r.amountProblem = r.concentrationProblem;
    if (!r.amountProblem)
        r.amountProblem = MissingNumber(input.totalVolume, "needs a total volume");
    if (!r.amountProblem && total < 0) r.amountProblem = "needs a total volume of 0 or more";
    return r;
}

namespace {

// A figure by its mask, or why there is none.
std::string figure(const char* problem, double value, const char* mask)
{
    return problem ? problem : Calculators::MaskedResultText(value, mask);
}

}  // namespace

Texts ResultTexts(const Result& r)
{
    // A mask of optional digits still shows "0" for 0: a number is never empty.
    const char* dilutionProblem = r.dilutionProblem;
    if (!dilutionProblem && !(std::fabs(r.dilutionFactor) < Calculators::kLargestMasked))
        dilutionProblem = "out of range";  // and no "x" after it
    return {
        "Dilution factor: " + figure(dilutionProblem, r.dilutionFactor, "-##0") +
            (dilutionProblem ? "" : "x"),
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
