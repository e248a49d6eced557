#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/core/text.h"
#include "random_sequences.h"
#include "science/binding_search.h"
#include "science/dna_text.h"

namespace {

using PCR::ExactTemplate;
using Cells = std::vector<std::string>;

const std::string kTemplate = "GATTACAGGCCTTAGCATGCAAGCTTGGATCCATTGCA";

// An oligo row of the oligo list: number, quality, name, sequence, ..., Tm at 50 mM.
Cells oligoRow(const std::string& sequence)
{
    Cells row(31);
    row[0] = "17";
    row[1] = "ok";
    row[2] = "primer 17";
    row[3] = sequence;
    row[22] = "61.0";
    row[23] = "55.4";
    return row;
}

std::vector<Cells> cellsOf(const std::vector<PCR::SuitableOligoRow>& rows)
{
    std::vector<Cells> out;
    for (const auto& r : rows) out.push_back(r.cells());
    return out;
}

// Every way the program runs the search: the two texts as given, and through a
// template with and without its index.
std::vector<std::vector<Cells>> allWays(const std::string& templ, const Cells& row)
{
    return {cellsOf(PCR::checkPrimerGATC(row, templ, Bio_Module::InvertDNASequence(templ))),
            cellsOf(PCR::checkPrimerGATC(row, ExactTemplate(templ, ExactTemplate::Method::Plain))),
            cellsOf(PCR::checkPrimerGATC(row,
                                         ExactTemplate(templ, ExactTemplate::Method::Indexed)))};
}

Cells hit(const std::string& sequence, const char* strand, const char* position, const char* k)
{
    return {"17", "ok", sequence, "primer 17", strand, position, k, "55.4"};
}

struct ExactCase {
    const char* name;
    std::string templ;
    std::string oligo;
    std::vector<Cells> expected;
};

TEST(ExactBindingSearch, FindsTheLongestThreePrimeEndOnEachStrand)
{
    // A 14-base palindrome between runs of A and T: the template reads the same on
    // both strands.
    const std::string palindrome = "AAAAGAATTCCGGAATTCTTTT";
    // 12 bases of the 3' end on the top strand (a mismatch before them), the whole
    // oligo on the other strand.
    const std::string oligo20 = "CAGTCAGTGGTACCTTGAAC";
    const std::string both = "TTTTAGGTACCTTGAACCCCC" + Bio_Module::InvertDNASequence(oligo20);
    const ExactCase cases[] = {
        {"top strand, 17 of 19", kTemplate, "CCCCTTAGCATGCAAGCTT",
         {hit("CCCCTTAGCATGCAAGCTT", "+", "26", "17")}},
        {"other strand, 15 of 19", kTemplate, "GGGGCAAGCTTGCATGCTA",
         {hit("GGGGCAAGCTTGCATGCTA", "-", "12", "15")}},
        {"12 bases whole", kTemplate, "TTAGCATGCAAG", {hit("TTAGCATGCAAG", "+", "23", "12")}},
        {"11 bases whole", kTemplate, "TAGCATGCAAG", {hit("TAGCATGCAAG", "+", "23", "11")}},
        {"10 bases whole", kTemplate, "AGCATGCAAG", {}},
        {"blanks around", kTemplate, "  TTAGCATGCAAG ", {hit("TTAGCATGCAAG", "+", "23", "12")}},
        {"lower-case oligo", kTemplate, "ttagcatgcaag", {hit("ttagcatgcaag", "+", "23", "12")}},
        {"lower-case template", fw::lowerAscii(kTemplate), "CCCCTTAGCATGCAAGCTT",
         {hit("CCCCTTAGCATGCAAGCTT", "+", "26", "17")}},
        {"first of two sites", kTemplate + "TTAGCATGCAAG", "TTAGCATGCAAG",
         {hit("TTAGCATGCAAG", "+", "23", "12")}},
        {"both strands, + first", palindrome, "GAATTCCGGAATTC",
         {hit("GAATTCCGGAATTC", "+", "18", "14"), hit("GAATTCCGGAATTC", "-", "4", "14")}},
        {"other strand from the full length", both, oligo20,
         {hit(oligo20, "+", "17", "12"), hit(oligo20, "-", "21", "20")}},
        {"3' end absent", kTemplate, "TTAGCATGCAAC", {}},
        {"empty template", "", "TTAGCATGCAAG", {}},
        {"empty oligo", kTemplate, "", {}},
        {"site across a line end", "TTAGCA\nTGCAAG", "TTAGCATGCAAG", {}},
    };
    for (const auto& c : cases)
        for (const auto& rows : allWays(c.templ, oligoRow(c.oligo)))
            EXPECT_EQ(rows, c.expected) << c.name;
}

TEST(ExactBindingSearch, ShortOligoRowReadsMissingCellsAsEmpty)
{
    const Cells row = {"3", "", "short row", "TTAGCATGCAAG"};
    const Cells expected = {"3", "", "TTAGCATGCAAG", "short row", "+", "23", "12", ""};
    for (const auto& rows : allWays(kTemplate, row))
        EXPECT_EQ(rows, std::vector<Cells>{expected});
    EXPECT_TRUE(PCR::checkPrimerGATC({}, ExactTemplate(kTemplate)).empty());
}

TEST(ExactBindingSearch, IndexesLongTemplatesOnly)
{
    EXPECT_FALSE(ExactTemplate(kTemplate).indexed());
    EXPECT_TRUE(ExactTemplate(std::string(ExactTemplate::kIndexMinimumLength, 'A')).indexed());
    EXPECT_FALSE(ExactTemplate(std::string(5000, 'A'), ExactTemplate::Method::Plain).indexed());
}

// The longest 3' end trying every length from the oligo's down, with its first
// occurrence: (strand, position, length) per strand found.
using Found = std::tuple<std::string, int, int>;
std::vector<Found> everyLength(std::string oligo, const std::string& templ)
{
    oligo = oligo.substr(oligo.find_first_not_of(' ') == std::string::npos
                             ? oligo.size() : oligo.find_first_not_of(' '));
    oligo = oligo.substr(0, oligo.find_last_not_of(' ') + 1);
    const std::string inverted = Bio_Module::InvertDNASequence(templ);
    const int n = static_cast<int>(oligo.size());
    std::vector<Found> found;
    for (const bool reverse : {false, true}) {
        const std::string& text = reverse ? inverted : templ;
        for (int k = n; k >= (n == 11 ? 11 : 12); --k) {
            const std::size_t p = fw::findNoCase(text, oligo.substr(oligo.size() - k));
            if (p == std::string::npos) continue;
            const int at = static_cast<int>(p);
            found.emplace_back(reverse ? "-" : "+",
                               reverse ? static_cast<int>(text.size()) - at - k : at + k, k);
            break;
        }
    }
    return found;
}

std::vector<Found> foundBy(const std::vector<PCR::SuitableOligoRow>& rows)
{
    std::vector<Found> found;
    for (const auto& r : rows) found.emplace_back(r.Strand, r.Position, r.MatchLength);
    return found;
}

// Short templates on small alphabets, so that 3' ends match in part everywhere;
// oligos cut from either strand (ends of the template included), changed here
// and there, in mixed case, with IUPAC codes, methylated bases and blanks.
TEST(ExactBindingSearch, IndexedAndPlainSearchAgreeOnRandomTemplates)
{
    RandomSequences random(20240611);
    const auto below = [&random](std::size_t n) { return random.below(n); };
    const std::string alphabets[] = {"AC", "ACGT", "ACGTacgt", "GATCN", "ACGT 456",
                                     "ACGTRYKMSWBDHVN", "gatcU"};
    int withRows = 0, checks = 0;
    for (int t = 0; t < 400; ++t) {
        const std::string& letters = alphabets[below(std::size(alphabets))];
        const std::string templ = random.text(letters, below(160));
        const std::string inverted = Bio_Module::InvertDNASequence(templ);
        const ExactTemplate indexed(templ, ExactTemplate::Method::Indexed);
        const ExactTemplate mirrored(templ, ExactTemplate::Method::Plain);  // no inverted copy
        for (int o = 0; o < 60; ++o) {
            const std::size_t length = 10 + below(31);
            std::string oligo = random.text(letters, length);
            const std::string& source = below(2) ? templ : inverted;
            if (below(4) != 0 && !source.empty()) {
                // A 3' end cut from the source, often at its very start or end.
                const std::size_t pick = below(3);
                std::size_t end = pick == 0 ? source.size() : 1 + below(source.size());
                if (pick == 1) end = std::min(source.size(), length);
                const std::size_t cut = std::min(end, length - below(length / 2));
                oligo.replace(length - cut, cut, source.substr(end - cut, cut));
            }
            for (std::size_t changes = below(3); changes > 0; --changes)
                oligo[below(length)] = letters[below(letters.size())];
            for (char& c : oligo)
                if (below(5) == 0) c = below(2) ? fw::toLowerAscii(c) : fw::toUpperAscii(c);
            if (below(8) == 0) oligo = "  " + oligo + " ";

            const Cells row = oligoRow(oligo);
            const auto plain = PCR::checkPrimerGATC(row, templ, inverted);
            ASSERT_EQ(PCR::checkPrimerGATC(row, indexed), plain) << templ << " / " << oligo;
            ASSERT_EQ(PCR::checkPrimerGATC(row, mirrored), plain) << templ << " / " << oligo;
            ASSERT_EQ(foundBy(plain), everyLength(oligo, templ)) << templ << " / " << oligo;
            withRows += plain.empty() ? 0 : 1;
            ++checks;
        }
    }
    EXPECT_GT(withRows, checks / 3);  // the cases bind often enough to mean something
}

TEST(ExactBindingSearch, IndexedSearchOnARunOfOneBase)
{
    // So many sites of one word that the index hands over to the plain scan.
    const std::string run = std::string(300000, 'A') + "CCGGTTAACCGG" + std::string(1000, 'A');
    const ExactTemplate indexed(run);
    ASSERT_TRUE(indexed.indexed());
    const std::string oligos[] = {std::string(25, 'A'),
                                  std::string(20, 'A') + "C" + std::string(14, 'A'),
                                  "GGCCGGTTAACCGGAAAA", std::string(12, 'T') + "CC"};
    for (const std::string& oligo : oligos) {
        const Cells row = oligoRow(oligo);
        EXPECT_EQ(PCR::checkPrimerGATC(row, indexed),
                  PCR::checkPrimerGATC(row, run, Bio_Module::InvertDNASequence(run)))
            << oligo;
    }
}

}  // namespace
