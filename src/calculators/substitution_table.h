#pragma once
// What the nine single-base substitutions of each codon do to the protein, as a
// fixed table of the 64 codons under the standard genetic code.
#include <string_view>

namespace SubstitutionTable {

struct SubstitutionCounts {
    int changes = 0;   // substitutions giving another amino acid (all stops one kind)
    int toStop = 0;    // substitutions giving TAA, TAG or TGA (also from a stop codon)
    int lostStop = 0;  // for a stop codon, substitutions giving a sense codon; else 0

    bool operator==(const SubstitutionCounts&) const = default;
};

// The row of the codon (letter case ignored); all zero for a text that is no codon.
SubstitutionCounts Number_of_Possible_SingleBaseMutations(std::string_view codon);

}  // namespace SubstitutionTable
