#pragma once
// The values the oligo editor derives from a typed sequence and coupling
// efficiency: shown under the sequence; of them only the %GC is stored, in the
// row's %GC cell, by a Save that changed the sequence. Plain C++ so that the figures can be checked as
// tables; the alphabet is Bio_Module::AllowedDNAcharacters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OligoValues {

struct Derived {
    std::string cleaned;  // the sequence through the alphabet's filter, case kept
    int length = 0;       // letters of `cleaned`
    // Characters other than blanks were left out by the filter.
    bool charsLeftOut = false;
    // The visible characters the filter left out, each once, in their order
    // (blanks, tabs and line breaks are no sequence characters and not named).
    std::vector<std::string> leftOut;
    // 100 x the GC fraction ("###.00"); none for an empty cleaned sequence.
    std::optional<std::string> percentGC;
    std::string molecularWeight;        // naked single strand, g/mol
    std::string extinctionCoefficient;  // nearest-neighbour, 260 nm
};

// Everything that follows from the sequence field's text.
Derived FromSequence(std::string_view fieldText);

// What the line beside the coupling-efficiency field says about its text, or
// nothing: the calculators' field problems ("not a number", "below 0", ...) and
// "above 100", as no step can couple more than all of the chain.
std::string CouplingProblem(std::string_view coupling);

// The share of full-length product after `length` couplings of `coupling` percent
// ("##.00\ %"); none when either is not above 0 or the coupling is above 100
// (a share cannot pass 100 %). The coupling text is read
// strictly, as every typed number is (fw::ReadTypedNumberStrict): a text that is
// no number ("12abc") or could be two ("1,000") gives none, never the number at
// its start or one of the two.
std::optional<std::string> PercentFullLength(int length, std::string_view coupling);

}  // namespace OligoValues
