#pragma once
// An oligo's stock concentration from one absorbance reading of a diluted sample
// (Beer-Lambert, 1 cm light path), and the six result lines of the calculator.
#include <string>

#include "framework/core/numbers.h"

namespace OligoConcentration {

// The numbers as their fields hold them: a field may hold none.
struct Input {
    std::string sequence;          // as typed: its sequence is read out of it before use
    fw::TypedNumber totalVolume;   // of the stock, µl
    fw::TypedNumber stockVolume;   // µl of stock in the measured dilution
    fw::TypedNumber teVolume;      // µl of TE buffer in the measured dilution
    fw::TypedNumber od;            // absorbance of the dilution at 260 nm
};

struct Result {
    double dilutionFactor = 0;         // (TE + stock) / stock
    double extinctionCoefficient = 0;  // l / (mol · cm)
    double molecularWeight = 0;        // g/mol
    double molar = 0;                  // stock concentration, mol/l
    double totalVolume = 0;            // of the stock, µl

    // Why a result means nothing, in a few words, or nullptr where it holds: the
    // dilution (stock and TE volumes), the sequence's own values, the
    // concentrations (also the OD) and the amount (also the total volume).
    const char* dilutionProblem = nullptr;
    const char* sequenceProblem = nullptr;
    const char* concentrationProblem = nullptr;
    const char* amountProblem = nullptr;

    double nmolInStock() const;
    double micromolar() const;
    double microgramsPerMicrolitre() const;  // g/l
};

// The figures as double arithmetic gives them, and for each result whether an
// input makes it meaningless: a field without a number, one beyond a double's
// range, no DNA letter (no extinction coefficient), a stock volume of 0 or less, a
// negative TE volume, OD or total volume.
Result Calculate(const Input& input);

struct Texts {
    std::string dilutionFactor;
    std::string extinctionCoefficient;
    std::string molecularWeight;
    std::string nmolInStock;
    std::string micromolar;
    std::string microgramsPerMicrolitre;
};

// The six lines; a result that means nothing says why in place of its figure,
// and one too large to show says "out of range".
Texts ResultTexts(const Result& result);

}  // namespace OligoConcentration
