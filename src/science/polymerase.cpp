/*
 * Fills polymerase records from a fixed property table, turns a record into a text for display,
 * and estimates how often a PCR clone carries at least one copying error. A record is filled by
 * matching its Name against the table, case-insensitively through fw::textEquals. An unknown name
 * takes the "Taq" row, either under that row's name or under the caller's name, depending on which
 * function was called.
 */
#include "science/polymerase.h"

#include <cmath>
#include <utility>

#include "framework/core/text.h"

namespace Bio_Module {

// Three shared records that start out as null shared_ptrs. No function here reads or assigns them,
// so they hold whatever other code stores in them.
std::shared_ptr<Polymerase> Polymerase_used;
std::shared_ptr<Polymerase> PolymerasePreferences;
std::shared_ptr<Polymerase> PolymeraseToCalculate;

namespace {

// In the order of the polymerase pop-ups ("Tth" before "Tgo"). Columns: adds A,
// name, speed, 5'->3' exo, 3'->5' exo, reverse transcriptase, ends, vector yield,
// genomic yield, error rate (1.0: not known). "???" and "unknown" both mean that
// nothing is known.
const Polymerase kPolymerases[] = {
    {true, "AccuPrime Taq", "unknown", "???", "???", "???", "???", "???", "???", 1.75e-5},
    // Taq enzymes have no proofreading activity.
    {true, "AmpliTaq", "unknown", "YES", "NO", "WEAK", "3'A", "???", "???", 1.0},
    {false, "DeepVent", "unknown", "NO", "YES", "na", "blunt", "???", "???", 2.7e-6},
    {true, "HotStar HiFidelity", "unknown", "???", "YES", "???", "3'A", "???", "???", 2.3e-6},
    {true, "KOD", "unknown", "???", "???", "???", "3'A", "???", "???", 1.0},
    {false, "Pfu", "unknown", "NO", "YES", "na", "blunt", "???", "???", 1.3e-6},
    {false, "Pfu Turbo", "unknown", "???", "???", "???", "blunt", "???", "???", 1.3e-6},
    {false, "Pfu Ultra", "unknown", "???", "???", "???", "blunt", "???", "???", 4.3e-7},
    {false, "Phusion", "unknown", "???", "???", "???", "???", "???", "???", 4.4e-7},
    {true, "Pierce Taq", "unknown", "???", "???", "???", "3'A", "???", "???", 1.0},
    {false, "Platinum Pfx", "unknown", "???", "???", "???", "???", "???", "???", 3.5e-6},
    {false, "Pwo", "unknown", "NO", "YES", "na", "blunt", "???", "???", 1.0},
    {true, "Stoffel fragment", "unknown", "NO", "NO", "WEAK", "3'A", "???", "???", 1.0},
    {true, "Taq", "unknown", "YES", "NO", "WEAK", "3'A", "???", "???", 2.28e-5},
    {true, "Tfl", "unknown", "YES", "NO", "YES", "3'A", "???", "???", 1.0},
    {true, "Tth", "unknown", "YES", "NO", "YES", "3'A", "???", "???", 1.0},
    {true, "Tgo", "unknown", "???", "???", "???", "???", "???", "???", 2.2e-6},
    {false, "UlTma", "unknown", "NO", "YES", "WEAK", ">95% blunt", "???", "???", 1.0},
    {false, "Velocity", "15 sec/kb for templates up to 5 kb; 30 sec/kb for longer Amplicons",
     "YES", "YES", "unknown", "unknown", "unknown", "unknown", 4.56e-7},
    {false, "Vent (exo-)", "unknown", "NO", "NO", "WEAK", "70% blunt, 30% single base overhang",
     "???", "???", 2.8e-6},
    {false, "Vent / Tli", "unknown", "NO", "YES", "NO", ">95% blunt", "???", "???", 1.0},
};

// Names from an old or hand-edited preferences file fall back to this enzyme.
constexpr std::size_t kDefaultRow = 13;  // "Taq"

}  // namespace

void SetPolymeraseProperties(Polymerase& polymerase)
{
    // Starts from the "Taq" row, so a name that matches no row still gets a complete set of
    // properties.
    const Polymerase* row = &kPolymerases[kDefaultRow];
    bool found = false;
    for (const Polymerase& candidate : kPolymerases) {
        if (fw::textEquals(candidate.Name, polymerase.Name)) {
            row = &candidate;
            found = true;
            break;
        }
    }
    // The name has to be taken before the assignment below overwrites it. "pfu" keeps its own
    // spelling and gets the Pfu row, while "Foo" becomes "Taq".
    const std::string name = found ? polymerase.Name : row->Name;
    polymerase = *row;
    polymerase.Name = name;
}

// Unlike SetPolymeraseProperties, this always keeps the given name. "Foo" gets Taq's properties
// but stays named "Foo".
void FillPolymerase(Polymerase& polymerase, std::string name)
{
    // The name is copied here rather than moved, because the move on the last line must still find
    // `name` intact.
    polymerase.Name = name;
    SetPolymeraseProperties(polymerase);
    polymerase.Name = std::move(name);
}

std::string GetPolymeraseInfoText(const Polymerase& polymerase)
{
    // Each property ends in two line ends, including the last, so the text ends in a blank line.
    // The record's name, its adds-A flag and its error rate are left out.
    const std::string paragraphEnd = fw::EndOfLine() + fw::EndOfLine();
    return "Speed: " + polymerase.Speed + paragraphEnd +
           "5' -> 3' Exonuclease activity: " +
           polymerase.FivePrimeToThreePrimeExonucleaseActivity + paragraphEnd +
           "3' -> 5' Exonuclease activity: " +
           polymerase.ThreePrimeToFivePrimeExonucleaseActivity + paragraphEnd +
           "Reverse transcriptase activity: " + polymerase.ReverseTranscriptaseActivity +
           paragraphEnd + "DNA ends: " + polymerase.CreatedDNAends + paragraphEnd +
           "Vector Target Yield: " + polymerase.VectorTargetYield + paragraphEnd +
           "Genomic Target Yield: " + polymerase.GenomicTargetYield + paragraphEnd;
}

}  // namespace Bio_Module

namespace PCR {

// Returns the fraction of clones with at least one error after `cycles` rounds of copying a
// product `size` long. For 0 cycles, pow gives 1 and the result is 0.
double CalculateFractionOfClonesWithMutation(double errorRate, double size, int cycles)
{
    // Per cycle half the strands are new copies, each error-free with e^(-rate * size).
    const double t = -errorRate * size;
    // e^(-rate × size) is the chance that one copy has no error. For Taq (2.28e-5) and 1000 bases
    // it is about 0.977.
    const double s = std::exp(t);
    // Half the strands are old and half are new copies, so the error-free share of one cycle is (1
    // + 0.977) / 2, about 0.989.
    const double f = (1.0 + s) / 2.0;
    const double p = std::pow(f, static_cast<double>(cycles));
    // 0.989^30 is about 0.71, so 30 cycles give about 0.29 of clones with a mutation.
    return 1.0 - p;
}

}  // namespace PCR
