#include "calculators/oligo_concentration.h"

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
    return r;
}

Texts ResultTexts(const Result& r)
{
    // A mask of optional digits still shows "0" for 0: a number is never empty.
    const std::string coefficient = fw::Format(r.extinctionCoefficient, "-###,###,###");
    return {
        "Dilution factor: " + fw::Format(r.dilutionFactor, "-##0") + "x",
        "Molar Extinction Coefficient ε [l / cm * mol]:  " + coefficient,
        "Molecular Weight [g/mol]:  " + fw::Format(r.molecularWeight, "-###,###,##0.00"),
        "nmol in stock:  " + fw::Format(r.nmolInStock(), "-###,###,##0.000"),
        "Concentration of Stock [µM]:  " + fw::Format(r.micromolar(), "-###,###,##0.00"),
        "Concentration of Stock [µg/µl]:  " +
            fw::Format(r.microgramsPerMicrolitre(), "-###,###,##0.00"),
    };
}

}  // namespace OligoConcentration
