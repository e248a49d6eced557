/*
 * Tests the DNA text helpers: the per-alphabet filters, KeepOnlyDNA driven by the global setting,
 * complement, reverse, reverse complement, paired strand, counting and padding. Filters are
 * checked both by named cases and over all 256 byte values, against letter lists written in the
 * test, so a table that gains or loses a byte fails. Reversal works on UTF-8 characters, so
 * multi-byte characters come through whole, and a randomized round trip checks that reversing or
 * reverse-complementing twice returns the input.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "alphabet_setting.h"
#include "science/dna_text.h"

namespace {

class DnaText : public RestoresAlphabetSetting {};

struct FilterCase {
    const char* name;
    std::string (*filter)(std::string_view);
    std::string input;
    std::string expected;
};

TEST_F(DnaText, FiltersKeepTheirAlphabetInOrderAndCase)
{
    // Each filter keeps characters in input order and case and drops every non-ASCII byte. The
    // extended alphabet adds the digits 4, 5 and 6 but not 7.
    const FilterCase cases[] = {
        {"GATC", Bio_Module::KeepOnlyGATC, "AcGt-nN12", "AcGt"},
        {"IUPAC", Bio_Module::KeepOnlyIUPAC, "AcGt-nN12", "AcGtnN"},
        {"IUPAC drops methyl digits", Bio_Module::KeepOnlyIUPAC, "A4c5G6", "AcG"},
        {"extended", Bio_Module::KeepOnlyExtendedIUPAC, "ACGT4567xyz", "ACGT456y"},
        {"letters and digits", Bio_Module::KeepOnlyAtoZandNumbers, "a-b_c9!", "abc9"},
        {"GATC non-ASCII", Bio_Module::KeepOnlyGATC, "GA\xC3\xA9TC", "GATC"},
        {"IUPAC non-ASCII", Bio_Module::KeepOnlyIUPAC, "GA\xC3\xA9TC", "GATC"},
        {"extended non-ASCII", Bio_Module::KeepOnlyExtendedIUPAC, "GA\xC3\xA9TC", "GATC"},
        {"alnum non-ASCII", Bio_Module::KeepOnlyAtoZandNumbers, "G\xC3\xA9" "9", "G9"},
        {"GATC empty", Bio_Module::KeepOnlyGATC, "", ""},
        {"IUPAC empty", Bio_Module::KeepOnlyIUPAC, "", ""},
        {"extended empty", Bio_Module::KeepOnlyExtendedIUPAC, "", ""},
        {"alnum empty", Bio_Module::KeepOnlyAtoZandNumbers, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.filter(c.input), c.expected) << c.name;
}

// Written apart from the tables, from the alphabets' letter lists.
bool inList(unsigned char b, std::string_view letters)
{
    // The b < 128 test makes every non-ASCII byte fall outside every list.
    return b < 128 && letters.find(static_cast<char>(b)) != std::string_view::npos;
}

TEST_F(DnaText, EveryByteValueMatchesItsAlphabet)
{
    const std::string_view gatc = "GATCgatc";
    const std::string_view iupac = "ABCDGHKMNRSTVWYabcdghkmnrstvwy";
    const std::string extended = std::string(iupac) + "456";
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<unsigned char>(v);
        const std::string one(1, static_cast<char>(b));
        const bool alnum = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
                           (b >= 'a' && b <= 'z');
        EXPECT_EQ(Bio_Module::KeepOnlyGATC(one).size(), inList(b, gatc) ? 1u : 0u) << v;
        EXPECT_EQ(Bio_Module::KeepOnlyIUPAC(one).size(), inList(b, iupac) ? 1u : 0u) << v;
        EXPECT_EQ(Bio_Module::KeepOnlyExtendedIUPAC(one).size(), inList(b, extended) ? 1u : 0u)
            << v;
        EXPECT_EQ(Bio_Module::KeepOnlyAtoZandNumbers(one).size(), alnum ? 1u : 0u) << v;
    }
}

TEST_F(DnaText, KeepOnlyDnaFollowsTheSetting)
{
    struct Case {
        const char* setting;
        const char* input;
        const char* expected;
    };
    // The setting name is matched without regard to case.
    const Case cases[] = {
        {"IUPAC", "ACGT4N", "ACGTN"},
        {"extendedIUPAC", "ACGT4N", "ACGT4N"},
        {"GATC", "ACGT4N", "ACGT"},
        {"iupac", "ACGT4N", "ACGTN"},  // a hand-edited setting in other case
        {"gatc", "ACGT4N", "ACGT"},
        // A setting the program does not know (emptied, hand-edited) keeps G, A, T, C,
        // as the template reader does; it never lets every character through.
        {"", "AC GT-4N!", "ACGT"},
        {"DNA", "AC GT-4N! 1xyz", "ACGT"},
    };
    for (const auto& c : cases) {
        Bio_Module::AllowedDNAcharacters = c.setting;
        EXPECT_EQ(Bio_Module::KeepOnlyDNA(c.input), c.expected) << c.setting;
    }
}

TEST_F(DnaText, ComplementReverseAndInvert)
{
    struct Case {
        std::string (*op)(std::string_view);
        std::string input;
        std::string expected;
    };
    // Complement swaps the pairs, keeps the self-complementary N, S and W and also U, and leaves
    // other characters alone. The digits 4 and 5 become G, and 6 becomes T. Invert reverses, then
    // complements: ACG4 becomes 4GCA, then GCGT. PairedStrand does the same but turns U into A:
    // ACGUuN becomes NuUGCA, then NaACGT. Stray bytes that form no character are reversed one by
    // one.
    const Case cases[] = {
        {Bio_Module::ComplementDNASequence, "ATGCatgcN", "TACGtacgN"},
        {Bio_Module::ComplementDNASequence, "RYKMBVDH", "YRMKVBHD"},
        {Bio_Module::ComplementDNASequence, "rykmbvdh", "yrmkvbhd"},
        {Bio_Module::ComplementDNASequence, "NSWnswUu", "NSWnswUu"},
        {Bio_Module::ComplementDNASequence, "456", "GGT"},
        {Bio_Module::ComplementDNASequence, "A 0\n\r1-9.T", "T 0\n\r1-9.A"},
        {Bio_Module::ComplementDNASequence, "", ""},
        {Bio_Module::ReverseSequence, "GGAAT", "TAAGG"},
        {Bio_Module::ReverseSequence, "", ""},
        {Bio_Module::ReverseSequence, "A\xC3\xA9" "C", "C\xC3\xA9" "A"},  // é stays whole
        {Bio_Module::ReverseSequence, "G\xE2\x84\xA2T", "T\xE2\x84\xA2G"},  // ™
        {Bio_Module::ReverseSequence, "A\x80\xC3" "C", "C\xC3\x80" "A"},  // malformed bytes
        {Bio_Module::InvertDNASequence, "GGAAT", "ATTCC"},
        {Bio_Module::InvertDNASequence, "ACG4", "GCGT"},
        {Bio_Module::InvertDNASequence, "ac\xC3\xA9g", "c\xC3\xA9gt"},
        {Bio_Module::InvertDNASequence, "", ""},
        {Bio_Module::InvertDNASequence, "AUG", "CUT"},  // the reverse complement keeps U
        {Bio_Module::PairedStrand, "ACGUuN", "NaACGT"},  // U's partner is A
        {Bio_Module::PairedStrand, "ac\xC3\xA9gu4", "Gac\xC3\xA9gt"},
        {Bio_Module::PairedStrand, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.op(c.input), c.expected) << c.input;
    // The methylated bases are not complemented back.
    EXPECT_EQ(Bio_Module::ComplementDNASequence(Bio_Module::ComplementDNASequence("4")), "C");
}

TEST_F(DnaText, ReverseComplementTwiceGivesTheInput)
{
    // The digits 4 to 6 are left out because their complement does not map back to them. The two
    // bytes of é are in the list so that a pick of its lead byte can append the whole character.
    const std::string letters = "ACGTMKRYBVDHNSWUacgtmkrybvdhnswu -\n0\xC3\xA9";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = 0; i < 60; ++i) {
            const char c = letters[pick(random)];
            if (c == '\xC3') text += "\xC3\xA9";  // whole characters only
            else if (c != '\xA9') text += c;
        }
        EXPECT_EQ(Bio_Module::InvertDNASequence(Bio_Module::InvertDNASequence(text)), text);
        EXPECT_EQ(Bio_Module::ReverseSequence(Bio_Module::ReverseSequence(text)), text);
    }
}

TEST_F(DnaText, NumberOfIgnoresCaseAndCountsWithoutOverlap)
{
    EXPECT_EQ(Bio_Module::NumberOf("A", "aAgA"), 3);
    EXPECT_EQ(Bio_Module::NumberOf("a", "aAgA"), 3);
    EXPECT_EQ(Bio_Module::NumberOf("G", "ACT"), 0);
    EXPECT_EQ(Bio_Module::NumberOf("A", ""), 0);
    EXPECT_EQ(Bio_Module::NumberOf("", "ACGT"), 0);
    // AAAa holds two non-overlapping "aa", not the three an overlapping count would find.
    EXPECT_EQ(Bio_Module::NumberOf("aa", "AAAa"), 2);
    EXPECT_EQ(Bio_Module::NumberOf("4", "45a4"), 2);
}

TEST_F(DnaText, StringOfSpaces)
{
    EXPECT_EQ(Bio_Module::StringOfSpaces(0), "");
    EXPECT_EQ(Bio_Module::StringOfSpaces(3), "   ");
    // A negative count gives an empty string rather than an error.
    EXPECT_EQ(Bio_Module::StringOfSpaces(-2), "");
}

}  // namespace
