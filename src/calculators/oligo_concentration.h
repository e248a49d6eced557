#pragma once
// An oligo's stock concentration from one absorbance reading of a diluted sample
// (Beer-Lambert, 1 cm light path), and the six result lines of the calculator.
#include <string>

namespace OligoConcentration {

struct Input {
    std::string sequence;      // filtered by the allowed DNA characters before use
    double totalVolume = 0;    // of the stock, µl
    double stockVolume = 0;    // µl of stock in the measured dilution
    double teVolume = 0;       // µl of TE buffer in the measured dilution
    double od = 0;             // absorbance of the dilution at 260 nm
};

struct Result {
    double dilutionFactor = 0;         // (TE + stock) / stock
    double extinctionCoefficient = 0;  // l / (mol · cm)
    double molecularWeight = 0;        // g/mol
    double molar = 0;                  // stock concentration, mol/l
    double totalVolume = 0;            // of the stock, µl

    double nmolInStock() const;
    double micromolar() const;
    double microgramsPerMicrolitre() const;  // g/l
};

// Nothing is checked: a stock volume or an extinction coefficient of 0 gives
// infinite or not-a-number results, as double arithmetic has them.
Result Calculate(const Input& input);

struct Texts {
    std::string dilutionFactor;
    std::string extinctionCoefficient;
    std::string molecularWeight;
    std::string nmolInStock;
    std::string micromolar;
    std::string microgramsPerMicrolitre;
};

Texts ResultTexts(const Result& result);

}  // namespace OligoConcentration
