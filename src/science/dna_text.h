#pragma once
// Text functions on DNA sequences: alphabet filters, reverse, complement, reverse
// complement and the paired strand, letter counts. Each works in one pass over its text, keeps
// letter case and leaves its argument alone.
#include <string>
#include <string_view>
#include <vector>

#include "science/dna_alphabet.h"

namespace Bio_Module {

// The alphabet the user chose: "GATC", "IUPAC" or "extendedIUPAC". Holds "GATC"
// until the preferences are loaded.
extern std::string AllowedDNAcharacters;

// The letters the setting names ("GATC", "IUPAC", "extendedIUPAC", letter case
// ignored). Any other value (a hand-edited or damaged file) reads as G, A, T, C: a
// setting the program does not know never lets every character through.
alphabet::LetterClass AlphabetInUse();

// The sequence filtered by the alphabet in use (AlphabetInUse).
std::string KeepOnlyDNA(std::string_view sequence);
// Only G A T C g a t c, in their order.
std::string KeepOnlyGATC(std::string_view sequence);
// Only the IUPAC nucleotide codes A B C D G H K M N R S T V W Y, either case.
std::string KeepOnlyIUPAC(std::string_view sequence);
// The IUPAC codes and the methylated bases 4, 5 and 6.
std::string KeepOnlyExtendedIUPAC(std::string_view sequence);
// Only the ASCII letters and digits.
std::string KeepOnlyAtoZandNumbers(std::string_view text);
// The visible characters (whole UTF-8 characters) that KeepOnlyDNA drops, each
// once, in their order; blanks, tabs and line breaks are no sequence characters
// and are not named.
std::vector<std::string> LeftOutCharacters(std::string_view sequence);

// An oligo's blank: a user may group its bases with blanks, and every
// calculation on the oligo (its derived values, the template checks, the PCR
// product and the alignment) ignores them.
constexpr bool IsOligoBlank(char c) { return c == ' '; }
// The oligo's sequence without its blanks: the bases every calculation reads.
std::string OligoBases(std::string_view sequence);

// The characters in reverse order; a multi-byte UTF-8 character stays whole.
std::string ReverseSequence(std::string_view sequence);
// Every DNA letter replaced by its complement (lower case stays lower case); a U
// and other characters unchanged.
std::string ComplementDNASequence(std::string_view sequence);
// The reverse complement.
std::string InvertDNASequence(std::string_view sequence);
// The same, written to `out`, which has room for sequence.size() bytes.
void InvertDNASequence(std::string_view sequence, char* out);
// The strand that pairs with the sequence, read 5' to 3': its characters from last
// to first, each base replaced by its partner (science/base_pairing.h: A for a U,
// which the reverse complement keeps).
std::string PairedStrand(std::string_view sequence);

// Non-overlapping occurrences of `letter` in `sequence`, ignoring letter case.
// Note the order: letter first.
int NumberOf(std::string_view letter, std::string_view sequence);
// `count` spaces; empty for 0 or less.
std::string StringOfSpaces(int count);

}  // namespace Bio_Module
