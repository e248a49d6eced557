#pragma once
// The share of PCR clones that carry at least one mutation, for a polymerase's
// error rate, a fragment size and a number of cycles, as the fidelity calculator
// shows it.
#include <string>
#include <string_view>
#include <vector>

namespace PcrFidelity {

// The rows of the polymerase pop-up: an empty row, then the built-in table's
// enzymes in the table's order.
const std::vector<std::string>& PolymeraseChoices();

// The cycle field's number as whole cycles: the fraction dropped, and a value
// beyond the integer range (a pasted "1e20") held at its end.
int CycleCount(double value);

struct Texts {
    std::string errorRate;        // "error rate per million bp:  22.8"
    std::string percentOfClones;  // "% clones with mutations after amplification: 58.984%"
};

// An error rate of exactly 1.0 is the table's "not known". A negative size or
// cycle count gives no figure: the result line says what it needs.
Texts PercentageOfMutationsTexts(double errorRate, double size, int cycles);

// The two lines from the texts of the size and cycle fields as typed. Only a whole
// number of 0 or more is a size or a cycle count: for any other text the result
// line says what it needs ("needs a whole number of bp", or "needs one number of
// bp" for a text that reads as two), never a figure of the number at the text's
// start or of another that its characters spell.
Texts PercentageOfMutationsFromFields(double errorRate, std::string_view sizeText,
                                      std::string_view cyclesText);

}  // namespace PcrFidelity
