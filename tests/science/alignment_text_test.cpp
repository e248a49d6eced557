/*
 * Checks the text Bio_Module::Alignment draws for a primer laid on a template at a 1-based
 * position and strand. The expected texts are built by forward and reverse: a header with the
 * count of paired bases (the bars), a blank line, then primer, bars and site for the upper strand,
 * or site, bars and primer for the lower one. The cases cover mismatches, letter case, sites cut
 * off at either end of the template, out-of-range positions, empty input, RNA, N and methylated C.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/text.h"
#include "science/alignment_text.h"

namespace {

const std::string kTemplate = "GATTACAGGCCTTAGCATGCAAGCTTGGATCCATTGCA";
// Six blanks line the primer up under the site, past the "   5'-" prefix; thirteen add the seven
// template bases the lower layout shows before its site.
const std::string k6(6, ' ');
const std::string k13(13, ' ');

// Joins the parts with fw::EndOfLine between them and none after the last, so an expected text has
// no final line end.
std::string lines(const std::vector<std::string>& parts)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? fw::EndOfLine() : "") + parts[i];
    return text;
}

// The site line holds the site plus up to six bases after it: for "upper primer" at 23,
// TTAGCATGCAAG ends at base 23 and CTTGGA is bases 24 to 29.
std::string forward(int count, const std::string& primer, const std::string& bars,
                    const std::string& site)
{
    return lines({"Alignment forward primer:  " + std::to_string(count) + " matches in total", "",
                  k6 + primer, k6 + bars, "   5'-" + site + "-3'"});
}

// The lower primer is shown as its reverse complement, so it reads like the site: CAAGCTTGCATGCTA
// is shown as TAGCATGCAAGCTTG, which ends at base 27 with CAGGCCT before it.
std::string reverse(int count, const std::string& primer, const std::string& bars,
                    const std::string& site)
{
    return lines({"Alignment reverse primer:  " + std::to_string(count) + " matches in total", "",
                  "   5'-" + site + "-3'", k13 + bars, k13 + primer});
}

struct AlignmentCase {
    const char* name;
    std::string primer;
    int position;
    const char* strand;
    std::string expected;
};

TEST(AlignmentText, LaysThePrimerOnItsSite)
{
    // At position 5 an 8-base site would start at base -2, so its first three columns are blanks
    // with no bars; at 41 the last three primer bases lie past the 38-base template. A strand
    // other than "+" gives the lower layout, and an empty primer still shows six flank bases
    // (CTTAGC from base 11).
    const AlignmentCase cases[] = {
        {"upper primer", "TTAGCATGCAAG", 23, "+",
         forward(12, "TTAGCATGCAAG", "||||||||||||", "TTAGCATGCAAG" "CTTGGA")},
        {"lower primer", "CAAGCTTGCATGCTA", 27, "-",
         reverse(15, "TAGCATGCAAGCTTG", std::string(15, '|'), "CAGGCCT" "TAGCATGCAAGCTTG")},
        {"one mismatch", "TTAGCATGCTAG", 23, "+",
         forward(11, "TTAGCATGCTAG", "||||||||| ||", "TTAGCATGCAAG" "CTTGGA")},
        {"letter case ignored", "ttagcatgcaag", 23, "+",
         forward(12, "ttagcatgcaag", "||||||||||||", "TTAGCATGCAAG" "CTTGGA")},
        {"site at the template's end", "TTGCA", 38, "+", forward(5, "TTGCA", "|||||", "TTGCA")},
        {"site near the template's start", "CCTGTAAT", 9, "-",
         reverse(8, "ATTACAGG", "||||||||", "G" "ATTACAGG")},
        {"site starting before the template", "CCCGATTA", 5, "+",
         forward(5, "CCCGATTA", "   |||||", "   GATTA" "CAGGCC")},
        {"blanks over blanks keep their column", "  CGATTA", 5, "+",
         forward(5, "  CGATTA", "   |||||", "   GATTA" "CAGGCC")},
        {"site running past the end", "TTGCAGGG", 41, "+",
         forward(5, "TTGCAGGG", "|||||   ", "TTGCA")},
        {"reverse, past the end", "CCCTGCAA", 41, "-",
         reverse(5, "TTGCAGGG", "|||||   ", "GGATCCA" "TTGCA")},
        {"position 0", "ACGT", 0, "+", forward(0, "ACGT", "    ", "    " "GATTAC")},
        {"position before the template", "ACGT", -3, "other", reverse(0, "ACGT", "    ", "    ")},
        {"empty primer", "", 10, "+", forward(0, "", "", "CTTAGC")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bio_Module::Alignment(c.primer, kTemplate, c.position, c.strand), c.expected)
            << c.name;
    // With an empty template the primer keeps its columns, and the site line is left with only its
    // 5' and 3' marks.
    EXPECT_EQ(Bio_Module::Alignment("ACGT", "", 4, "+"), forward(0, "ACGT", "    ", ""));
}

// A bar stands where the pairing table pairs the two bases: U as T on either side
// and strand, a template's N with nothing, a template's methylated C with the G of
// a lower primer but not with a C on its own strand.
TEST(AlignmentText, BarsStandWhereTheBasesPair)
{
    // Methylated C is written 4 in these templates.
    const struct {
        const char* name;
        std::string templ, primer;
        int position;
        const char* strand;
        std::string expected;
    } cases[] = {
        {"RNA primer on DNA", kTemplate, "UUAGCAUGCAAG", 23, "+",
         forward(12, "UUAGCAUGCAAG", "||||||||||||", "TTAGCATGCAAG" "CTTGGA")},
        {"DNA primer on RNA", "GAUUACAGGCCUUAGCAUGCAAGCUUGGA", "TTAGCATGCAAG", 23, "+",
         forward(12, "TTAGCATGCAAG", "||||||||||||", "UUAGCAUGCAAG" "CUUGGA")},
        {"RNA lower primer: its U's partner is A", kTemplate, "CAAGCUUGCAUGCUA", 27, "-",
         reverse(15, "TAGCATGCAAGCTTG", std::string(15, '|'), "CAGGCCT" "TAGCATGCAAGCTTG")},
        {"N over N", "GATTACNGGCC", "TTACNGG", 9, "+",
         forward(6, "TTACNGG", "|||| ||", "TTACNGG" "CC")},
        {"lower G under a methylated C", "GATTAC4GGCC", "CCGGTA", 9, "-",
         reverse(6, "TACCGG", "||||||", "GAT" "TAC4GG")},
        {"C over a methylated C", "GATTAC4GGCC", "TACCGG", 9, "+",
         forward(5, "TACCGG", "||| ||", "TAC4GG" "CC")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bio_Module::Alignment(c.primer, c.templ, c.position, c.strand), c.expected)
            << c.name;
}

}  // namespace
