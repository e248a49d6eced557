#pragma once
// Codons under the standard genetic code: the nine single-base mutants of a
// codon, its amino acid, and whether two codons encode different things.
// A codon is exactly three of the letters A, C, G and T, in either letter case;
// anything else is no codon and no error.
#include <string>
#include <string_view>
#include <vector>

namespace CodonOperations {

// Stands for the three stop codons in place of an amino-acid code.
inline constexpr std::string_view kStopMarker = " \xE2\x80\xA2 ";  // " • "

// 0..63 for a codon (first base most significant, bases in the order T, C, A, G),
// -1 for any other text.
int CodonIndex(std::string_view text);

// The codon of an index, in capitals ("TTT" for 0, "GGG" for 63).
std::string CodonAt(int index);

// The nine codons one substitution away: the third base replaced first, then the
// second, then the first; at each position the other bases in the order A, C, G, T.
// Nine empty texts for a text that is no codon.
std::vector<std::string> PossibleSingleBaseMutations(std::string_view codon);

// The three-letter amino-acid code ("Met"), kStopMarker for TAA, TAG and TGA, and
// the empty text for a text that is no codon.
std::string TripletCodesForAmminoAcid(std::string_view codon);

// Whether the two texts translate differently (two non-codons translate alike).
bool Basechange_resulted_in_aminoacid_change(std::string_view codon1, std::string_view codon2);

}  // namespace CodonOperations
