/*
 * Checks the written-out substitution table against counts derived from the codon helpers. For
 * each codon it counts how many of the nine single-base mutants change the translation, reach a
 * stop, or lose the codon's own stop.
 */
#include <gtest/gtest.h>

#include <string>

#include "calculators/codon_operations.h"
#include "calculators/substitution_table.h"

namespace {

using SubstitutionTable::Number_of_Possible_SingleBaseMutations;
using SubstitutionTable::SubstitutionCounts;

// The written-out table against the genetic code: each row derived from the
// codon's nine mutants and their translations.
TEST(SubstitutionTable, EveryRowIsWhatTheGeneticCodeGives)
{
    const std::string stop(CodonOperations::kStopMarker);
    SubstitutionCounts sums;
    for (int index = 0; index < 64; ++index) {
        const std::string codon = CodonOperations::CodonAt(index);
        const std::string amino = CodonOperations::TripletCodesForAmminoAcid(codon);
        SubstitutionCounts derived;
        for (const std::string& mutant : CodonOperations::PossibleSingleBaseMutations(codon)) {
            const std::string other = CodonOperations::TripletCodesForAmminoAcid(mutant);
            derived.changes += other != amino;
            derived.toStop += other == stop;
            // Only a stop codon can lose its stop. TAA has 7 mutants translating to something
            // else, and TAG and TGA have 8 each, giving the total of 23.
            derived.lostStop += amino == stop && other != stop;
        }
        const SubstitutionCounts row = Number_of_Possible_SingleBaseMutations(codon);
        EXPECT_EQ(row, derived) << codon;
        sums.changes += row.changes;
        sums.toStop += row.toStop;
        sums.lostStop += row.lostStop;
    }
    EXPECT_EQ(sums, (SubstitutionCounts{438, 27, 23}));
}

TEST(SubstitutionTable, RowsByCodonTextLetterCaseIgnored)
{
    // TAA's nine mutants include two other stops, so it has 7 changes, 2 to a stop and 7 lost
    // stops. Text that is no three-letter codon gets an all-zero row, adding nothing to a sum.
    const std::pair<const char*, SubstitutionCounts> rows[] = {
        {"ATG", {9, 0, 0}}, {"TGG", {9, 2, 0}}, {"CTA", {5, 0, 0}}, {"CGG", {5, 0, 0}},
        {"TAA", {7, 2, 7}}, {"TAG", {8, 1, 8}}, {"TGA", {8, 1, 8}},
        {"taa", {7, 2, 7}}, {"cGa", {5, 1, 0}},
        // No codon: nothing to add.
        {"TG", {}}, {"T", {}}, {"", {}}, {"NNN", {}}, {"TGGA", {}},
    };
    for (const auto& [codon, counts] : rows)
        EXPECT_EQ(Number_of_Possible_SingleBaseMutations(codon), counts) << codon;
}

}  // namespace
