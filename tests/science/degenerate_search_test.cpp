/*
 * Checks the base-mask table and the degenerate oligo search against a template held in PCR's
 * global state. SetData stores the template, and MatchOligo, TryBindOne and checkPrimerDegenerate
 * all read it until it is replaced, so the fixture clears it after each test. The cases show how
 * the 3'-most 20 bases of an oligo are laid on both strands, how ties and record boundaries are
 * handled, and which strength lists an oligo. A randomized test compares the whole-template scan
 * with scoring each placement through TryBindOne.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/dialogs.h"
#include "random_sequences.h"
#include "science/base_masks.h"
#include "science/degenerate_search.h"
#include "science/template_sequence.h"
#include "science/dna_text.h"

namespace {

// 38 bases long. The probe TTAGCATGCAAGCTTGGATC starts at 0-based offset 11, so its last base
// falls on position 31, the BindingPosition most cases expect.
const std::string kTemplate = "GATTACAGGCCTTAGCATGCAAGCTTGGATCCATTGCA";

std::vector<std::string> oligoRow(const std::string& sequence)
{
    // Cells in the order number, quality, name, sequence, as ReturnsTheRecordOfAnOligoThatBinds
    // checks field by field.
    return {"8", "good", "probe 8", sequence};
}

// Written from the table of letters and the bases they stand for, apart from the
// compile-time table: A 1, T 2, C 4, G 8.
std::uint8_t expectedMask(int byte)
{
    // Digits 4 and 5 stand for C and 6 for A. Any byte in no list, such as U or a blank, gets mask
    // 0.
    const std::pair<const char*, const char*> letters[] = {
        {"Aa6", "A"}, {"Tt", "T"}, {"Cc45", "C"}, {"Gg", "G"}, {"Ww", "AT"}, {"Mm", "AC"},
        {"Rr", "AG"}, {"Yy", "CT"}, {"Kk", "GT"}, {"Ss", "CG"}, {"Bb", "CGT"}, {"Vv", "ACG"},
        {"Dd", "AGT"}, {"Hh", "ACT"}, {"Nn", "ACGT"}};
    for (const auto& [chars, bases] : letters) {
        if (std::string(chars).find(static_cast<char>(byte)) == std::string::npos || byte == 0)
            continue;
        std::uint8_t mask = 0;
        for (const char* b = bases; *b; ++b)
            mask |= *b == 'A' ? 1 : *b == 'T' ? 2 : *b == 'C' ? 4 : 8;
        return mask;
    }
    return 0;
}

TEST(BaseMasks, EveryByteHasTheMaskOfTheBasesItStandsFor)
{
    for (int b = 0; b < 256; ++b) EXPECT_EQ(PCR::HexLookUpTable[b], expectedMask(b)) << b;
    // Worked example: A gives 1, lower-case n all four bits (15), U, blank and x give 0, and 5
    // gives the C bit (4).
    EXPECT_EQ(PCR::DNAintoHex("AnU x5"), (std::vector<std::uint8_t>{1, 15, 0, 0, 0, 4}));
}

class DegenerateSearch : public ::testing::Test {
protected:
    void TearDown() override
    {
        // SetData("") raises a message, as EmptyTemplateIsRefusedWithAMessage shows, so scripted
        // dialogs are in scope to take it while the template is cleared for the next test.
        fw::ScriptedDialogs quiet;
        PCR::SetData("");
    }
};

// One row per scenario. listed is both MatchOligo's result and whether checkPrimerDegenerate
// returns a record.
struct DegenerateCase {
    const char* name;
    std::string templ;
    std::string oligo;
    int strength;
    int position;  // 0: not checked
    const char* strand;
    bool listed;
};

TEST_F(DegenerateSearch, ScoresTheBestPlacementOnEitherStrand)
{
    // BindingPosition is the template position of the placement's last base, counted without
    // boundary characters. The exact-minimum and one-below cases put the listing threshold at a
    // strength of 34. A placement that scores 0 still records its position and strand, so an equal
    // score replaces the stored one. A tail longer than the template leaves the strand empty.
    const DegenerateCase cases[] = {
        {"top strand", kTemplate, "TTAGCATGCAAGCTTGGATC", 50, 31, "+", true},
        {"lower case", kTemplate, "ttagcatgcaagcttggatc", 50, 31, "+", true},
        {"other strand", kTemplate, "GATCCAAGCTTGCATGCTAA", 50, 31, "-", true},
        {"twenty A", kTemplate, std::string(20, 'A'), 18, 0, "", false},
        {"twenty N, tie goes to the other strand", kTemplate, std::string(20, 'N'), 51, 35, "-",
         true},
        {"only the 3'-most 20 bases count", kTemplate, "XXXXXTTAGCATGCAAGCTTGGATC", 50, 31, "+",
         true},
        {"tie on one strand: lowest offset", "ACGT", "ACGT", 10, 4, "-", false},
        {"exactly the minimum", "CCCCCCCCCCGG", "CCCCCCCCCCGG", 34, 12, "+", true},
        {"one below the minimum", "CCCCCCCCCGGG", "CCCCCCCCCGGG", 33, 12, "+", false},
        {"U, X and blanks never pair", "UUXX  UUXX  ", "UUXXUUXXUUXX", 0, 12, "-", false},
        // The oligo's blanks are no bases: its 3'-most 20 bases are laid on the template.
        {"blanks inside the oligo", kTemplate, "TTAGCATGCA AGCTTGG ATC", 50, 31, "+", true},
        {"blanks inside the oligo, other strand", kTemplate, "GATCCAAG CTTGCATGCTAA", 50, 31,
         "-", true},
        {"methylated bases pair like C and A", "45645645645645", "CCACCACCACCACC", 38, 14, "+",
         true},
        {"tail longer than the template", "ACGT", "ACGTA", 0, 0, "", false},
        // A boundary between two records takes no position, and no placement spans it.
        {"a boundary before the site", "ACGT>TTAGCATGCAAGCTTGGATC", "TTAGCATGCAAGCTTGGATC", 50,
         24, "+", true},
        {"a site across a boundary", "CCCCTTAGCATGCA>AGCTTGGATCCCCC", "TTAGCATGCAAGCTTGGATC",
         0, 0, "", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PCR::SetData(c.templ)) << c.name;
        Oligo oligo;
        oligo.Sequence = c.oligo;
        EXPECT_EQ(PCR::MatchOligo(oligo), c.listed) << c.name;
        EXPECT_EQ(oligo.BindingStrength, c.strength) << c.name;
        if (c.position != 0) {
            EXPECT_EQ(oligo.BindingPosition, c.position) << c.name;
        }
        if (*c.strand) {
            EXPECT_EQ(oligo.Strand, c.strand) << c.name;
        }
        // The same sequence, sent as a table row, must be listed exactly when MatchOligo lists it.
        EXPECT_EQ(PCR::checkPrimerDegenerate(oligoRow(c.oligo)).has_value(), c.listed) << c.name;
    }
}

TEST_F(DegenerateSearch, ReturnsTheRecordOfAnOligoThatBinds)
{
    ASSERT_TRUE(PCR::SetData(kTemplate));
    const auto oligo = PCR::checkPrimerDegenerate(oligoRow(" TTAGCATGCAAGCTTGGATC"));
    ASSERT_TRUE(oligo.has_value());
    EXPECT_EQ(oligo->OligoBox_Number, "8");
    EXPECT_EQ(oligo->Quality, "good");
    EXPECT_EQ(oligo->Name, "probe 8");
    EXPECT_EQ(oligo->Sequence, " TTAGCATGCAAGCTTGGATC");  // not trimmed
    // Length counts the leading blank: 20 bases plus one blank give 21, while scoring skips the
    // blank.
    EXPECT_EQ(oligo->Length, 21);
    EXPECT_EQ(oligo->BindingStrength, 50);
    EXPECT_EQ(oligo->BindingPosition, 31);
    EXPECT_EQ(oligo->Strand, "+");
    // A row with no cells yields no record rather than a read of absent cells.
    EXPECT_FALSE(PCR::checkPrimerDegenerate({}).has_value());  // a row without cells
}

TEST_F(DegenerateSearch, EmptyTemplateIsRefusedWithAMessage)
{
    ASSERT_TRUE(PCR::SetData(kTemplate));
    fw::ScriptedDialogs dialogs;
    // An empty template is refused. The stored block becomes null with length 0, and later
    // searches find nothing.
    EXPECT_FALSE(PCR::SetData(""));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{
        "You seem to have forgotten to provide a template DNA sequence \u2026"});
    EXPECT_EQ(PCR::DNA_as_MemoryBlock(), nullptr);
    EXPECT_EQ(PCR::Length_of_DNA_sequence(), 0u);
    EXPECT_FALSE(PCR::checkPrimerDegenerate(oligoRow(std::string(20, 'N'))).has_value());
    Oligo oligo;
    oligo.Sequence = "GATTACA";
    EXPECT_FALSE(PCR::MatchOligo(oligo));
    EXPECT_EQ(oligo.BindingStrength, 0);
    EXPECT_EQ(oligo.Strand, "");
}

TEST_F(DegenerateSearch, KeepsTheTemplateAsBaseMasks)
{
    ASSERT_TRUE(PCR::SetData("AcgN U"));
    ASSERT_NE(PCR::DNA_as_MemoryBlock(), nullptr);
    // One mask per character, with case folded. The blank and U stay as 0 instead of being
    // dropped, so 6 characters give length 6.
    EXPECT_EQ(*PCR::DNA_as_MemoryBlock(), (std::vector<std::uint8_t>{1, 4, 8, 15, 0, 0}));
    EXPECT_EQ(PCR::Length_of_DNA_sequence(), 6u);
}

// The whole-template scan against scoring every placement one by one, in the
// order that decides ties: the forward strand, then the reverse, each from the
// last offset to the first; on templates of several records too, where neither
// scores a placement across a boundary.
TEST_F(DegenerateSearch, ScanAgreesWithScoringEachPlacement)
{
    // A fixed seed makes a failing template and oligo repeat on the next run.
    RandomSequences random(7);
    const std::string alphabets[] = {"AG", "ACGT", "acgtN", "ACGTRYKMSWBDHVN", "GATC U46"};
    for (int t = 0; t < 300; ++t) {
        const std::string& letters = alphabets[random.below(std::size(alphabets))];
        // Templates are either short (1 to 60 characters) or long (up to 9000), each with even
        // odds.
        std::string templ = random.text(letters, 1 + random.below(random.below(2) ? 60 : 9000));
        if (random.below(3) == 0)  // several records
            for (std::size_t boundaries = 1 + random.below(3); boundaries > 0; --boundaries)
                templ.insert(random.below(templ.size() + 1), 1, Bio_Module::kRecordBoundary);
        ASSERT_TRUE(PCR::SetData(templ));
        for (int o = 0; o < 10; ++o) {
            Oligo scanned;
            scanned.Sequence = random.text(letters, random.below(30));
            // In about a quarter of rounds both copies start from a preset strength, so the scan
            // must keep a stronger earlier result instead of restarting from zero.
            scanned.BindingStrength =
                random.below(4) == 0 ? static_cast<int>(random.below(61)) : 0;
            Oligo oneByOne = scanned;
            PCR::MatchOligo(scanned);

            const std::string bases = Bio_Module::OligoBases(oneByOne.Sequence);
            const std::string_view seq = bases;
            // The last 20 bases, or all of them when fewer.
            const std::string tail(seq.substr(seq.size() - std::min<std::size_t>(seq.size(), 20)));
            // If the tail is longer than the template, neither strand is scored, which matches the
            // scan leaving the oligo untouched.
            if (tail.size() <= templ.size()) {
                for (const auto& [strand, bases] :
                     {std::pair{"+", tail}, std::pair{"-", Bio_Module::InvertDNASequence(tail)}}) {
                    const std::vector<std::uint8_t> masks = PCR::DNAintoHex(bases);
                    // The post-decrement makes the first offset templ.size() - tail.size() and the
                    // last 0. templ.size() counts boundary characters, which take no position, so
                    // the top offsets can run past the stored template. TryBindOne skips those.
                    for (std::size_t offset = templ.size() - tail.size() + 1; offset-- > 0;)
                        PCR::TryBindOne(oneByOne, masks, offset, strand);
                }
            }
            ASSERT_EQ(scanned.BindingStrength, oneByOne.BindingStrength) << templ << " / " << seq;
            ASSERT_EQ(scanned.BindingPosition, oneByOne.BindingPosition) << templ << " / " << seq;
            ASSERT_EQ(scanned.Strand, oneByOne.Strand) << templ << " / " << seq;
        }
    }
}

TEST_F(DegenerateSearch, PlacementOffTheTemplateIsNotScored)
{
    ASSERT_TRUE(PCR::SetData("ACGT"));
    Oligo oligo;
    const std::vector<std::uint8_t> tail = PCR::DNAintoHex("GT");
    // On a 4-base template, GT at offset 3 would end at position 5, and offset 99 lies far beyond.
    // Neither is scored, so the strand stays empty.
    PCR::TryBindOne(oligo, tail, 3, "+");
    PCR::TryBindOne(oligo, tail, 99, "+");
    EXPECT_EQ(oligo.Strand, "");
    PCR::TryBindOne(oligo, tail, 2, "+");
    EXPECT_EQ(oligo.BindingStrength, 5);
    // The position is the offset plus the tail length: 2 + 2 = 4.
    EXPECT_EQ(oligo.BindingPosition, 4);
    EXPECT_EQ(oligo.Strand, "+");
}

}  // namespace
