// The values the oligo editor derives from a sequence, as tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/derived_values.h"
#include "science/dna_text.h"

namespace {

// Sets the shared alphabet for one scope and puts back "GATC" when it ends, whatever the alphabet
// was before, so that no case leaves its alphabet to the next.
struct AlphabetGuard {
    explicit AlphabetGuard(const char* alphabet) { Bio_Module::AllowedDNAcharacters = alphabet; }
    ~AlphabetGuard() { Bio_Module::AllowedDNAcharacters = "GATC"; }
};

// One row of the table: `cleaned` is the field with its left-out characters taken away and its
// letter case kept, `length` the count of `cleaned`, and `percentGC` empty where no base is left
// to share.
struct SequenceCase {
    const char* name;
    const char* alphabet;
    const char* field;
    const char* cleaned;
    int length;
    bool leftOut;
    const char* named;  // the left-out characters named, joined by "|"
    std::optional<std::string> percentGC;
};

TEST(DerivedValues, SequenceIsFilteredCountedAndFlagged)
{
    // Worked rows: "A456" under extended IUPAC is 2 GC of 4, so "50.00"; "GGNN" under IUPAC is (2
    // + 2 × 0.25) / 4 = "62.50". A share below one prints with no leading zero (".00"). A line
    // break is left out and flagged but not named.
    const SequenceCase cases[] = {
        {"empty", "GATC", "", "", 0, false, "", std::nullopt},
        {"one base", "GATC", "A", "A", 1, false, "", ".00"},
        {"blanks are no left-out characters", "GATC", "ACGT ACGT  ", "ACGTACGT", 8, false,
         "", "50.00"},
        {"lower case keeps its case", "GATC", "acgt acgt", "acgtacgt", 8, false, "", "50.00"},
        {"a digit is left out and flagged", "GATC", "GGCC1", "GGCC", 4, true, "1", "100.00"},
        {"N is no base of GATC", "GATC", "acgN", "acg", 3, true, "N", "66.67"},
        {"a line break is left out", "GATC", "AC\nGT", "ACGT", 4, true, "", "50.00"},
        {"only left-out characters", "GATC", "123-", "", 0, true, "1|2|3|-", std::nullopt},
        {"IUPAC keeps N, a quarter GC", "IUPAC", "GGNN", "GGNN", 4, false, "", "62.50"},
        {"extended IUPAC: 4 and 5 are GC, 6 is not", "extendedIUPAC", "A456", "A456", 4,
         false, "", "50.00"},
        {"each left-out character named once, in its order", "GATC", "ACGTRYN acgt nry",
         "ACGTacgt", 8, true, "R|Y|N|n|r|y", "50.00"},
        {"a multi-byte character is one left-out character", "GATC", "AC\xC2\xB5", "AC", 2,
         true, "\xC2\xB5", "50.00"},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so each case's alphabet is undone before the next case sets its
        // own.
        AlphabetGuard alphabet(c.alphabet);
        const OligoValues::Derived d = OligoValues::FromSequence(c.field);
        EXPECT_EQ(d.cleaned, c.cleaned);
        EXPECT_EQ(d.length, c.length);
        EXPECT_EQ(d.charsLeftOut, c.leftOut);
        // The names are joined with "|" so a whole row compares as one string, with their order
        // checked along with them.
        std::string named;
        for (const std::string& character : d.leftOut)
            named += (named.empty() ? "" : "|") + character;
        EXPECT_EQ(named, c.named);
        EXPECT_EQ(d.percentGC, c.percentGC);
    }
}

TEST(DerivedValues, WeightAndExtinctionOfTheNakedStrand)
{
    struct Case {
        const char* field;
        const char* weight;
        const char* extinction;
    };
    // The weight is the residue masses less 61.964; the coefficient the nearest-neighbour
    // sum. Letter case and left-out characters change neither.
    const Case cases[] = {
        {"", "0", "0"},
        {"123", "0", "0"},
        {"A", "251.25", "15400"},                 // 313.21 - 61.964; dA alone
        {"ACGT", "1173.83", "40300"},
        {"GGGGGGGGGG", "3230.12", "102400"},      // 2 x 9 x 10800 - 8 x 11500
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const OligoValues::Derived d = OligoValues::FromSequence(c.field);
        EXPECT_EQ(d.molecularWeight, c.weight);
        EXPECT_EQ(d.extinctionCoefficient, c.extinction);
    }
    // The same bases written in lower case, with a blank and a digit, must give the same three
    // values.
    const OligoValues::Derived upper = OligoValues::FromSequence("ACGTTGCA");
    const OligoValues::Derived lower = OligoValues::FromSequence("acgt tgca 7");
    EXPECT_EQ(lower.molecularWeight, upper.molecularWeight);
    EXPECT_EQ(lower.extinctionCoefficient, upper.extinctionCoefficient);
    EXPECT_EQ(lower.percentGC, upper.percentGC);
}

// The expected share is coupling / 100 raised to the length, times 100: 0.99^20 = 0.8179 gives
// "81.79 %", and 0.995^10 = 0.9511 gives "95.11 %".
TEST(DerivedValues, PercentFullLengthFollowsCouplingAndLength)
{
    struct Case {
        int length;
        const char* coupling;
        std::optional<std::string> shown;
    };
    // A comma stands for the decimal point ("0,5" is 0.5 % for one base, ".50 %"). A coupling of
    // 0, below 0, above 100 or past any double, an empty text, and a length of 0 all give no
    // value.
    const Case cases[] = {
        {20, "99", "81.79 %"},
        {10, "99.5", "95.11 %"},
        {25, "98", "60.35 %"},
        // Read strictly: only the whole text as one number counts, never the
        // number at its start nor one reading of a text that has two.
        {20, "99 %", std::nullopt},
        {1, "1,000", std::nullopt},     // 1 or 1000
        {1, "1,000.00", std::nullopt},  // above 100: no share passes 100 %
        {1, "1,234,567", std::nullopt},
        {20, "12abc", std::nullopt},
        {1, "0,5", ".50 %"},
        {1, "99.5", "99.50 %"},
        {64, "120", std::nullopt},
        {64, "100", "100.00 %"},
        {1, "50", "50.00 %"},
        {20, "0", std::nullopt},
        {20, "", std::nullopt},
        {20, "1e309", std::nullopt},    // beyond any number: no "inf %"
        {20, "abc", std::nullopt},
        {20, "-5", std::nullopt},
        {0, "99", std::nullopt},        // no base, no coupling step
    };
    for (const Case& c : cases) {
        // The trace names the row by its length and coupling text, since the rows have no names.
        SCOPED_TRACE(std::to_string(c.length) + " x " + c.coupling);
        EXPECT_EQ(OligoValues::PercentFullLength(c.length, c.coupling), c.shown);
    }
}

}  // namespace
