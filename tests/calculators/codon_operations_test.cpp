/*
 * Checks the codon helpers against the standard genetic code. The helpers translate a three-letter
 * DNA codon to a three-letter amino-acid name or the stop marker, list a codon's nine single-base
 * mutants in a fixed order, and tell whether a substitution changes the translation. allCodons
 * supplies all 64 codons, so the tests can sweep the whole table and compare totals. In the rows,
 * text that is not exactly three letters of A, C, G, T (either case) translates to an empty string
 * and gives nine empty mutants.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "calculators/codon_operations.h"

namespace {

using namespace CodonOperations;
const std::string kStop(kStopMarker);

// Builds the 64 codons with each base taken in TCAG order and the first base varying slowest: TTT,
// TTC, TTA, TTG, TCT, and so on.
std::vector<std::string> allCodons()
{
    std::vector<std::string> codons;
    for (char a : std::string("TCAG"))
        for (char b : std::string("TCAG"))
            for (char c : std::string("TCAG")) codons.push_back({a, b, c});
    return codons;
}

TEST(CodonOperations, TranslatesCodonsAndNothingElse)
{
    const std::pair<const char*, std::string> rows[] = {
        {"ATG", "Met"}, {"TGG", "Trp"}, {"TTT", "Phe"}, {"GGG", "Gly"}, {"AGA", "Arg"},
        {"TGA", kStop}, {"TAA", kStop}, {"TAG", kStop},
        {"atg", "Met"},  // small letters are the same codon
        {"tGa", kStop},
        {"ATGA", ""},    // four letters
        {"AUG", ""},     // RNA
        {"ANG", ""},     // ambiguity letter
        {" AT", ""},     // no trimming
        {"AT", ""},
        {"", ""},
    };
    for (const auto& [codon, code] : rows)
        EXPECT_EQ(TripletCodesForAmminoAcid(codon), code) << codon;
    // Pins the stop marker's exact text, spaces included, because the rows above compare against
    // kStop rather than against a literal.
    EXPECT_EQ(kStop, " \u2022 ");
}

// The standard code's degeneracy: a codon put under the wrong amino acid shows here.
TEST(CodonOperations, EveryAminoAcidHasItsNumberOfCodons)
{
    std::map<std::string, int> count;
    // Each codon adds one to the count of its translation, 64 in all, so a misfiled codon raises
    // one count and lowers another.
    for (const std::string& codon : allCodons()) ++count[TripletCodesForAmminoAcid(codon)];
    const std::map<std::string, int> expected = {
        {"Ala", 4}, {"Arg", 6}, {"Asn", 2}, {"Asp", 2}, {"Cys", 2}, {"Gln", 2}, {"Glu", 2},
        {"Gly", 4}, {"His", 2}, {"Ile", 3}, {"Leu", 6}, {"Lys", 2}, {"Met", 1}, {"Phe", 2},
        {"Pro", 4}, {"Ser", 6}, {"Thr", 4}, {"Trp", 1}, {"Tyr", 2}, {"Val", 4}, {kStop, 3},
    };
    EXPECT_EQ(count, expected);
}

TEST(CodonOperations, MutantsInTheirOrder)
{
    using V = std::vector<std::string>;
    // Mutants come third position first, then second, then first, with each position's three
    // replacements in A, C, G, T order, skipping the codon's own base. TTT gives TTA, TTC, TTG,
    // then TAT, TCT, TGT, then ATT, CTT, GTT.
    EXPECT_EQ(PossibleSingleBaseMutations("TTT"),
              (V{"TTA", "TTC", "TTG", "TAT", "TCT", "TGT", "ATT", "CTT", "GTT"}));
    EXPECT_EQ(PossibleSingleBaseMutations("TCG"),
              (V{"TCA", "TCC", "TCT", "TAG", "TGG", "TTG", "ACG", "CCG", "GCG"}));
    EXPECT_EQ(PossibleSingleBaseMutations("GGG"),
              (V{"GGA", "GGC", "GGT", "GAG", "GCG", "GTG", "AGG", "CGG", "TGG"}));
    // A codon in small letters gives the mutants of the same codon, in capitals.
    EXPECT_EQ(PossibleSingleBaseMutations("ggg"), PossibleSingleBaseMutations("GGG"));
}

TEST(CodonOperations, EveryCodonHasNineSingleSubstitutionsThreePerPosition)
{
    const std::string order = "ACGT";
    for (const std::string& codon : allCodons()) {
        SCOPED_TRACE(codon);
        const auto mutants = PossibleSingleBaseMutations(codon);
        ASSERT_EQ(mutants.size(), 9u);
        EXPECT_EQ(std::set<std::string>(mutants.begin(), mutants.end()).size(), 9u);
        for (int i = 0; i < 9; ++i) {
            // i / 3 is 0, 1, 2 across the three blocks of three, so position runs 2, 1, 0: mutants
            // 0 to 2 change the third base.
            const int position = 2 - i / 3;  // third base first
            int differences = 0;
            for (int p = 0; p < 3; ++p) differences += mutants[i][p] != codon[p];
            EXPECT_EQ(differences, 1);
            EXPECT_NE(mutants[i][position], codon[position]);
            if (i % 3 > 0) {  // the replacing bases in the order A, C, G, T
                // find gives each base's rank in ACGT, so strictly rising ranks within a block
                // prove the order and rule out a repeated replacement.
                EXPECT_LT(order.find(mutants[i - 1][position]), order.find(mutants[i][position]));
            }
        }
    }
}

TEST(CodonOperations, ANonCodonGivesNineEmptyMutants)
{
    // std::vector<std::string>(9) is nine empty strings, so the list keeps its size of nine even
    // when no mutant exists.
    for (const char* text : {"", "AT", "ATGA", "AUG", "ANG"})
        EXPECT_EQ(PossibleSingleBaseMutations(text), std::vector<std::string>(9)) << text;
}

TEST(CodonOperations, BaseChangeComparesTranslations)
{
    const struct {
        const char* a;
        const char* b;
        bool changed;
    } rows[] = {
        {"TTT", "TTC", false},  // synonymous
        {"TAA", "TGA", false},  // two stops
        {"TGG", "TGA", true},   {"TAA", "CAA", true},
        {"AUG", "NNN", false},  // two non-codons translate alike
        {"AUG", "ATG", true},   {"atg", "ATG", false},
    };
    // A non-codon translates to an empty string. AUG against NNN compares two empty strings and
    // counts as no change, while AUG against ATG compares empty with Met.
    for (const auto& row : rows)
        EXPECT_EQ(Basechange_resulted_in_aminoacid_change(row.a, row.b), row.changed)
            << row.a << " " << row.b;
}

TEST(CodonOperations, OverAllCodonsTheMutantsAddUp)
{
    int different = 0, same = 0, stops = 0;
    for (const std::string& codon : allCodons())
        for (const std::string& mutant : PossibleSingleBaseMutations(codon)) {
            (Basechange_resulted_in_aminoacid_change(codon, mutant) ? different : same)++;
            stops += TripletCodesForAmminoAcid(mutant) == kStop;
        }
    // 64 codons times 9 mutants gives 576 substitutions: 438 change the translation and 138 keep
    // it, and 27 of the 576 land on a stop.
    EXPECT_EQ(different, 438);
    EXPECT_EQ(same, 138);
    EXPECT_EQ(stops, 27);
}

}  // namespace
