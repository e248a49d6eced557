#include "calculators/substitution_table.h"

#include <array>

#include "calculators/codon_operations.h"

namespace SubstitutionTable {

namespace {

// By codon index: first base T, C, A, G; then the second; then the third.
// Written out rather than derived, so a slip in the genetic code cannot move it.
constexpr std::array<SubstitutionCounts, 64> kRows = {{
    // TTT      TTC        TTA        TTG
    {8, 0, 0}, {8, 0, 0}, {7, 2, 0}, {7, 1, 0},
    // TCT      TCC        TCA        TCG
    {6, 0, 0}, {6, 0, 0}, {6, 2, 0}, {6, 1, 0},
    // TAT      TAC        TAA        TAG
    {8, 2, 0}, {8, 2, 0}, {7, 2, 7}, {8, 1, 8},
    // TGT      TGC        TGA        TGG
    {8, 1, 0}, {8, 1, 0}, {8, 1, 8}, {9, 2, 0},
    // CTT      CTC        CTA        CTG
    {6, 0, 0}, {6, 0, 0}, {5, 0, 0}, {5, 0, 0},
    // CCT      CCC        CCA        CCG
    {6, 0, 0}, {6, 0, 0}, {6, 0, 0}, {6, 0, 0},
    // CAT      CAC        CAA        CAG
    {8, 0, 0}, {8, 0, 0}, {8, 1, 0}, {8, 1, 0},
    // CGT      CGC        CGA        CGG
    {6, 0, 0}, {6, 0, 0}, {5, 1, 0}, {5, 0, 0},
    // ATT      ATC        ATA        ATG
    {7, 0, 0}, {7, 0, 0}, {7, 0, 0}, {9, 0, 0},
    // ACT      ACC        ACA        ACG
    {6, 0, 0}, {6, 0, 0}, {6, 0, 0}, {6, 0, 0},
    // AAT      AAC        AAA        AAG
    {8, 0, 0}, {8, 0, 0}, {8, 1, 0}, {8, 1, 0},
    // AGT      AGC        AGA        AGG
    {8, 0, 0}, {8, 0, 0}, {7, 1, 0}, {7, 0, 0},
    // GTT      GTC        GTA        GTG
    {6, 0, 0}, {6, 0, 0}, {6, 0, 0}, {6, 0, 0},
    // GCT      GCC        GCA        GCG
    {6, 0, 0}, {6, 0, 0}, {6, 0, 0}, {6, 0, 0},
    // GAT      GAC        GAA        GAG
    {8, 0, 0}, {8, 0, 0}, {8, 1, 0}, {8, 1, 0},
    // GGT      GGC        GGA        GGG
    {6, 0, 0}, {6, 0, 0}, {6, 1, 0}, {6, 0, 0},
}};

}  // namespace

SubstitutionCounts Number_of_Possible_SingleBaseMutations(std::string_view codon)
{
    const int index = CodonOperations::CodonIndex(codon);
    return index < 0 ? SubstitutionCounts{} : kRows[static_cast<std::size_t>(index)];
}

}  // namespace SubstitutionTable
