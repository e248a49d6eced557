#pragma once
// The result text of the single-base mutation count: nine lines, the even ones
// empty, separated (not ended) by the platform end-of-line.
#include <string>

namespace MutationReport {

// A count as a whole percentage of all possible changes ("47%", "-11%"). Without a
// single codon there is nothing to take a share of: "0%" rather than 0 / 0.
std::string Share(int count, int allPossible);

// Without a single codon (allPossible 0), one line saying what it needs.
std::string ResultText(int allPossible, int changes, int toStop, int lostStop,
                       int singleAminoAcidChanges);

}  // namespace MutationReport
