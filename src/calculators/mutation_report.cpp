/*
 * The mutation counts become the calculator's result text. Each count except the lost-stop one is
 * followed by its share of all possible changes.
 */
#include "calculators/mutation_report.h"

#include "framework/core/numbers.h"
#include "settings/global_preferences.h"

namespace MutationReport {

std::string Share(int count, int allPossible)
{
    // With no codon there is no denominator, and a share of zero keeps the formatting the same.
    if (allPossible == 0) return fw::Format(0.0, "-#%");
    return fw::Format(static_cast<double>(count) / allPossible, "-#%");
}

std::string ResultText(int allPossible, int changes, int toStop, int lostStop,
                       int singleAminoAcidChanges)
{
    // Without a single codon no count means anything.
    if (allPossible == 0) return "needs a DNA sequence of one codon (3 letters) or more";
    const std::string& eol = GlobalPreferences::CR();
    // The lost-stop count below carries no share; the other three counts go through this.
    const auto withShare = [allPossible](int count) {
        return std::to_string(count) + "  (" + Share(count, allPossible) + ")";
    };
    return "Number of all possible single position changes in protein: " +
           std::to_string(allPossible) + eol + eol +
           "Single nucleotide mutations leading to changes in protein: " + withShare(changes) +
           eol + eol + "Single nucleotide mutations leading to STOP codon: " + withShare(toStop) +
           eol + eol + "Single nucleotide mutations leading to loss of a STOP codon: " +
           std::to_string(lostStop) + eol + eol +
           "Single nucleotide mutations leading to single amino acid change in protein: " +
           withShare(singleAminoAcidChanges);
}

}  // namespace MutationReport
