#pragma once
// Built-in table of thermostable DNA polymerases, the record filled from it by
// name, its description text, and the PCR fidelity formula.
#include <memory>
#include <string>

struct Polymerase {
    bool AddsTerminalA = true;  // adds a non-templated A at the 3' end
    std::string Name;           // key into the table
    std::string Speed = "unknown";
    std::string FivePrimeToThreePrimeExonucleaseActivity;
    std::string ThreePrimeToFivePrimeExonucleaseActivity;
    std::string ReverseTranscriptaseActivity;
    std::string CreatedDNAends;
    std::string VectorTargetYield;
    std::string GenomicTargetYield;
    double ErrorRate = 0;  // errors per base pair; exactly 1.0 means no figure is known
};

namespace Bio_Module {

// The program's current polymerase, the preferences window's working copy and the
// fidelity calculator's record; each holds nothing until its owner creates it.
extern std::shared_ptr<Polymerase> Polymerase_used;
extern std::shared_ptr<Polymerase> PolymerasePreferences;
extern std::shared_ptr<Polymerase> PolymeraseToCalculate;

// Overwrites every field but Name from the table row of the record's Name (letter
// case ignored); a name in no row makes the record "Taq".
void SetPolymeraseProperties(Polymerase& polymerase);
// Names the record and fills it from the table, as the stored name at start does. A
// name in no row (the empty one, or an enzyme stored by another version) is kept,
// so that a file is read and saved unchanged, and gets Taq's values; the
// preferences window shows and stores such a name as "Taq".
void FillPolymerase(Polymerase& polymerase, std::string name);
// Seven labelled paragraphs, each followed by two end-of-lines.
std::string GetPolymeraseInfoText(const Polymerase& polymerase);

}  // namespace Bio_Module

namespace PCR {

// Fraction of clones with at least one mutation after `cycles` cycles amplifying
// `size` base pairs: 1 - ((1 + e^(-errorRate * size)) / 2)^cycles. No special
// case: the caller decides what to show for an unknown rate (1.0).
double CalculateFractionOfClonesWithMutation(double errorRate, double size, int cycles);

}  // namespace PCR
