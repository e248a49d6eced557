/*
 * A codon maps to an index 0..63 built from base values in the order T, C, A, G. That index picks
 * a letter from the translation table and turns back into a codon in capitals. Mutants and
 * amino-acid codes are both found through it, so text that fails CodonIndex yields empty results
 * rather than an error.
 */
#include "calculators/codon_operations.h"

namespace CodonOperations {

namespace {

constexpr char kBases[] = "TCAG";  // the order of the codon index
constexpr char kMutantOrder[] = "ACGT";

int baseIndex(char c)
{
    switch (c) {
    case 'T': case 't': return 0;
    case 'C': case 'c': return 1;
    case 'A': case 'a': return 2;
    case 'G': case 'g': return 3;
    default: return -1;
    }
}

// NCBI translation table 1, by codon index: one letter per codon, '*' for stop.
constexpr std::string_view kOneLetter =
    "FFLLSSSSYY**CC*W"   // T..
    "LLLLPPPPHHQQRRRR"   // C..
    "IIIMTTTTNNKKSSRR"   // A..
    "VVVVAAAADDEEGGGG";  // G..

std::string_view threeLetter(char oneLetter)
{
    switch (oneLetter) {
    case 'A': return "Ala"; case 'R': return "Arg"; case 'N': return "Asn";
    case 'D': return "Asp"; case 'C': return "Cys"; case 'Q': return "Gln";
    case 'E': return "Glu"; case 'G': return "Gly"; case 'H': return "His";
    case 'I': return "Ile"; case 'L': return "Leu"; case 'K': return "Lys";
    case 'M': return "Met"; case 'F': return "Phe"; case 'P': return "Pro";
    case 'S': return "Ser"; case 'T': return "Thr"; case 'W': return "Trp";
    case 'Y': return "Tyr"; case 'V': return "Val";
    default: return kStopMarker;
    }
}

}  // namespace

int CodonIndex(std::string_view text)
{
    if (text.size() != 3) return -1;
    int index = 0;
    for (char c : text) {
        const int b = baseIndex(c);
        if (b < 0) return -1;
        // The index is read in base 4 with the first base most significant: ATG is ((2 × 4) + 0) ×
        // 4 + 3 = 35.
        index = index * 4 + b;
    }
    return index;
}

std::string CodonAt(int index)
{
    // Each base takes two bits: 35 splits into 2, 0 and 3, which gives ATG.
    return {kBases[(index >> 4) & 3], kBases[(index >> 2) & 3], kBases[index & 3]};
}

std::vector<std::string> PossibleSingleBaseMutations(std::string_view codon)
{
    std::vector<std::string> mutants(9);
    const int index = CodonIndex(codon);
    if (index < 0) return mutants;
    const std::string capitals = CodonAt(index);  // a codon in small letters is the same codon
    auto next = mutants.begin();
    // Skipping the base already at each position leaves three mutants per position, nine in all.
    // For ATG the order is ATA, ATC, ATT, AAG, ACG, AGG, CTG, GTG, TTG.
    for (int position = 2; position >= 0; --position) {
        for (char base : std::string_view(kMutantOrder)) {
            if (base == capitals[position]) continue;
            std::string mutant = capitals;
            mutant[position] = base;
            *next++ = std::move(mutant);
        }
    }
    return mutants;
}

std::string TripletCodesForAmminoAcid(std::string_view codon)
{
    const int index = CodonIndex(codon);
    if (index < 0) return {};
    // Index 35 reads M in the table, which gives Met. The '*' of a stop codon falls to
    // threeLetter's default, which is the stop marker.
    return std::string(threeLetter(kOneLetter[index]));
}

bool Basechange_resulted_in_aminoacid_change(std::string_view codon1, std::string_view codon2)
{
    return TripletCodesForAmminoAcid(codon1) != TripletCodesForAmminoAcid(codon2);
}

}  // namespace CodonOperations
