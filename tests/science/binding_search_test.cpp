#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <optional>
#include <string>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <tuple>
#include <vector>

#include "framework/core/text.h"
#include "framework/core/cancel_token.h"
#include "framework/core/parallel_rows.h"
#include "random_sequences.h"
#include "science/binding_search.h"
#include "science/dna_text.h"
#include "science/template_index.h"
#include "science/template_sequence.h"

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

// Every way the program runs the search: through a template with and without its
// index.
std::vector<std::vector<Cells>> allWays(const std::string& templ, const Cells& row)
{
    return {cellsOf(PCR::checkPrimerGATC(row, ExactTemplate(templ, ExactTemplate::Method::Plain))),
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
        // Blanks inside are no bases; the row shows the sequence as stored.
        {"a blank inside", kTemplate, "CCCCTTAGCA TGCAAGCTT",
         {hit("CCCCTTAGCA TGCAAGCTT", "+", "26", "17")}},
        {"blanks inside and around, other strand", kTemplate, "  GGGGCAAG CTTGCA TGCTA ",
         {hit("GGGGCAAG CTTGCA TGCTA", "-", "12", "15")}},
        {"12 bases in groups", kTemplate, "TTAG CATG CAAG", {hit("TTAG CATG CAAG", "+", "23", "12")}},
        {"11 bases and a blank", kTemplate, "TAGCA TGCAAG", {hit("TAGCA TGCAAG", "+", "23", "11")}},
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

// The pairing rules written out here apart from the search's tables: letter case
// ignored, U as T; a base of the other strand is the partner of the one it faces
// (U's is A, a methylated base's the plain base it pairs like); a template's N
// ('#') and an oligo's N ('*') pair with nothing.
char plainLetter(char c)
{
    c = fw::toLowerAscii(c);
    return c == 'u' ? 't' : c;
}
const std::string kPairing = "acgtrymkbvdhsw456";
std::string topStrand(const std::string& templ)
{
    std::string s;
    for (const char c : templ)
        s += kPairing.find(plainLetter(c)) == std::string::npos ? '#' : plainLetter(c);
    return s;
}
std::string otherStrand(const std::string& templ)
{
    const std::string partners = "tgcayrkmvbhdswggt";
    std::string s;
    for (auto c = templ.rbegin(); c != templ.rend(); ++c) {
        const std::size_t at = kPairing.find(plainLetter(*c));
        s += at == std::string::npos ? '#' : partners[at];
    }
    return s;
}

// The bases of `templ` before its byte `at`: a record boundary takes no position.
int basesBefore(const std::string& templ, std::size_t at)
{
    return static_cast<int>(at) -
           static_cast<int>(std::count(templ.begin(), templ.begin() + static_cast<long>(at),
                                       Bio_Module::kRecordBoundary));
}

// The longest 3' end trying every length from the oligo's down, with its first
// occurrence: (strand, position, length) per strand found. A record boundary of
// the template, as any byte that is no base, pairs with nothing ('#').
using Found = std::tuple<std::string, int, int>;
std::vector<Found> everyLength(std::string oligo, const std::string& templ)
{
    std::erase(oligo, ' ');  // an oligo's blanks are no bases
    for (char& c : oligo)
        c = kPairing.find(plainLetter(c)) == std::string::npos ? '*' : plainLetter(c);
    const int n = static_cast<int>(oligo.size());
    std::vector<Found> found;
    for (const bool reverse : {false, true}) {
        const std::string text = reverse ? otherStrand(templ) : topStrand(templ);
        for (int k = n; k >= (n == 11 ? 11 : 12); --k) {
            const std::size_t p = text.find(oligo.substr(oligo.size() - k));
            if (p == std::string::npos) continue;
            found.emplace_back(reverse ? "-" : "+",
                               reverse ? basesBefore(templ, text.size() - p - k)
                                       : basesBefore(templ, p + k - 1) + 1,
                               k);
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

// Short templates on small alphabets, so that 3' ends match in part everywhere,
// with runs of A (a poly-A tail) here and there and boundaries between records in
// some; oligos cut from either strand (ends of the template and pieces across a
// boundary included), changed here and there, in mixed case, with IUPAC codes,
// U, N, methylated bases and blanks, and oligo-dT ends.
TEST(ExactBindingSearch, IndexedAndPlainSearchAgreeOnRandomTemplates)
{
    RandomSequences random(20240611);
    const auto below = [&random](std::size_t n) { return random.below(n); };
    const std::string alphabets[] = {"AC", "ACGT", "ACGTacgt", "GATCN", "ACGT 456",
                                     "ACGTRYKMSWBDHVN", "gatcU", "ACGUN", "acgtun"};
    int withRows = 0, checks = 0, dTWithRows = 0;
    for (int t = 0; t < 500; ++t) {
        const std::string& letters = alphabets[below(std::size(alphabets))];
        std::string templ = random.text(letters, below(160));
        for (std::size_t runs = below(3) == 0 ? 1 + below(6) : 0; runs > 0; --runs)
            templ.insert(below(templ.size() + 1), std::string(8 + below(25), "AaU"[below(3)]));
        // Several records: their bases joined are what an oligo across a boundary reads.
        std::string joined = templ;
        if (below(3) == 0)
            for (std::size_t boundaries = 1 + below(3); boundaries > 0; --boundaries)
                templ.insert(below(templ.size() + 1), 1, Bio_Module::kRecordBoundary);
        const std::string inverted = Bio_Module::InvertDNASequence(joined);
        const ExactTemplate indexed(templ, ExactTemplate::Method::Indexed);
        const ExactTemplate mirrored(templ, ExactTemplate::Method::Plain);
        for (int o = 0; o < 60; ++o) {
            const std::size_t length = 10 + below(31);
            std::string oligo = random.text(letters, length);
            const std::string& source = below(2) ? joined : inverted;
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
            const bool dT = below(6) == 0;
            if (dT) {  // an oligo-dT end
                const std::size_t run = 8 + below(length - 7);
                oligo.replace(length - run, run, std::string(run, "TtU"[below(3)]));
            }
            for (char& c : oligo)
                if (below(5) == 0) c = below(2) ? fw::toLowerAscii(c) : fw::toUpperAscii(c);
            if (below(8) == 0) oligo = "  " + oligo + " ";

            const Cells row = oligoRow(oligo);
            const auto plain = PCR::checkPrimerGATC(row, mirrored);
            ASSERT_EQ(PCR::checkPrimerGATC(row, indexed), plain) << templ << " / " << oligo;
            ASSERT_EQ(foundBy(plain), everyLength(oligo, templ)) << templ << " / " << oligo;
            withRows += plain.empty() ? 0 : 1;
            dTWithRows += dT && !plain.empty() ? 1 : 0;
            ++checks;
        }
    }
    // The cases bind often enough to mean something, oligo-dT ends among them.
    EXPECT_GT(withRows, checks / 5);
    EXPECT_GT(dTWithRows, checks / 100);
}

// The oligo-dT adapter of cDNA synthesis, whose 3' end pairs with every poly-A tail.
const std::string kOligoDT = "GGCCACGCGTCGACTAGTAC" + std::string(17, 'T');

// `length` random bases with `runs` runs of 25 A written over them at random.
std::string polyATemplate(std::size_t length, int runs)
{
    RandomSequences random(7);
    std::string t = random.text("ACGT", length);
    for (int i = 0; i < runs; ++i) t.replace(random.below(length - 25), 25, std::string(25, 'A'));
    return t;
}

TEST(ExactBindingSearch, IndexedSearchWhereTheThreePrimeEndStandsAtManySites)
{
    // A run of one base: more sites of one word than extending them would cost,
    // so the search makes one pass; poly-A runs: thousands of sites of an
    // oligo-dT's end, fewer (each extended) or more (one pass) than that.
    const std::string templates[] = {
        std::string(300000, 'A') + "CCGGTTAACCGG" + std::string(1000, 'A'),
        polyATemplate(200000, 1500), polyATemplate(200000, 6000)};
    std::string dTasRna = kOligoDT;
    std::replace(dTasRna.begin(), dTasRna.end(), 'T', 'U');
    const std::string oligos[] = {std::string(25, 'A'),
                                  std::string(20, 'A') + "C" + std::string(14, 'A'),
                                  "GGCCGGTTAACCGGAAAA", std::string(12, 'T') + "CC",
                                  kOligoDT, dTasRna, "ACGT" + std::string(30, 'T')};
    for (const std::string& templ : templates) {
        const ExactTemplate indexed(templ);
        const ExactTemplate plain(templ, ExactTemplate::Method::Plain);
        ASSERT_TRUE(indexed.indexed());
        for (const std::string& oligo : oligos) {
            const Cells row = oligoRow(oligo);
            const auto rows = PCR::checkPrimerGATC(row, indexed);
            EXPECT_EQ(foundBy(rows), everyLength(oligo, templ)) << oligo;
            EXPECT_EQ(rows, PCR::checkPrimerGATC(row, plain)) << oligo;
        }
    }
}

// What one oligo's search reads of each strand, by either path: never more than
// one pass over it (the template's bases, and the index's entries when it takes
// the index's sites), however often the 3' end occurs. The truth beside each
// case: the strand's length.
TEST(ExactBindingSearch, AnOligoReadsEachStrandAtMostOnce)
{
    const std::string millionA = std::string(1'000'000, 'A');
    const std::string polyA = polyATemplate(200000, 1500);
    const struct {
        const char* name;
        const std::string& templ;
        std::string oligo;
    } cases[] = {
        {"oligo-dT against many poly-A runs", polyA, kOligoDT},
        {"a short oligo-dT against many poly-A runs", polyA, std::string(18, 'T')},
        {"3' end a million times on the top strand", millionA, "GGCCACGCGTCG" + std::string(20, 'A')},
        {"3' end a million times on the other strand", millionA, "CCGGTTAACCGG" + std::string(30, 'T')},
        {"12-base 3' end a million times", millionA, "ACGT" + std::string(12, 'A')},
        {"3' end nowhere", polyA, "ACGTACGTACGTGGCCTTAAGGCC"},
    };
    for (const auto& c : cases) {
        for (const auto method : {ExactTemplate::Method::Plain, ExactTemplate::Method::Indexed}) {
            SCOPED_TRACE(std::string(c.name) +
                         (method == ExactTemplate::Method::Plain ? " (scan)" : " (index)"));
            const ExactTemplate templ(c.templ, method);
            PCR::SearchReads reads;
            const auto rows =
                PCR::checkPrimerGATC(oligoRow(c.oligo), templ, fw::CancelToken::never(), &reads);
            EXPECT_EQ(foundBy(rows), everyLength(c.oligo, c.templ));
            const std::size_t n = c.templ.size(), length = c.oligo.size();
            for (const int strand : {0, 1}) {
                EXPECT_LE(reads.bases[strand], n + length * length) << "strand " << strand;
                EXPECT_LE(reads.entries[strand], n) << "strand " << strand;
            }
        }
    }
}

// A cancelled search stops before it reads a strand through, on a one-pass
// strand and on thousands of sites the index names, and gives no rows.
TEST(ExactBindingSearch, ACancelledSearchStopsInsideItsPass)
{
    const struct {
        const char* name;
        ExactTemplate templ;
        std::string oligo;
    } cases[] = {
        {"one pass", ExactTemplate(std::string(1'000'000, 'A'), ExactTemplate::Method::Plain),
         std::string(25, 'T')},
        {"the index's sites", ExactTemplate(polyATemplate(200000, 1500)), kOligoDT},
        {"millions of entries", ExactTemplate(std::string(4'000'000, 'A')), std::string(12, 'T')},
    };
    fw::CancelToken cancelled;
    cancelled.cancel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Cells row = oligoRow(c.oligo);
        ASSERT_FALSE(PCR::checkPrimerGATC(row, c.templ).empty());  // found when not stopped
        PCR::SearchReads reads;
        EXPECT_TRUE(PCR::checkPrimerGATC(row, c.templ, cancelled, &reads).empty());
        for (const int strand : {0, 1}) {
            EXPECT_LT(reads.bases[strand], c.templ.templateText().size() / 10);
            EXPECT_LT(reads.entries[strand], c.templ.templateText().size() / 10);
        }
    }
    // The making of a genome's index stops too, and leaves no index.
    const ExactTemplate stopped(std::string(4'000'000, 'A'), ExactTemplate::Method::Indexed,
                                cancelled);
    EXPECT_TRUE(stopped.cancelled());
    EXPECT_FALSE(stopped.indexed());
}

// A cancel that lands inside any phase of the index's build, after the phase did
// some work, ends that phase: each other thread does at most one more stretch of
// work (it looks once more), the thread that saw it none, and no later phase starts.
TEST(TemplateIndexBuild, ACancelInsideEachPhaseEndsThatPhase)
{
    constexpr unsigned kThreads = 4;
    const std::string templ = RandomSequences(5).text("ACGT", 4'000'000);
    for (int phase = 0; phase < PCR::TemplateIndex::kPhases; ++phase) {
        SCOPED_TRACE(phase);
        fw::CancelToken cancel;
        std::atomic<bool> landed{false};
        std::atomic<int> looksAfter{0}, laterPhases{0};
        const PCR::TemplateIndex index(templ, cancel, kThreads, [&](int at, std::size_t done) {
            if (landed) {
                ++looksAfter;
                if (at > phase) ++laterPhases;
            } else if (at == phase && done > 0 && !landed.exchange(true)) {
                cancel.cancel();
            }
        });
        ASSERT_TRUE(landed) << "the phase was never seen at work";
        EXPECT_TRUE(index.cancelled());
        EXPECT_LT(looksAfter, static_cast<int>(kThreads));
        EXPECT_EQ(laterPhases, 0);
    }
}

// Oligos cut from random templates with poly-A runs and gaps, long enough that
// the index is made in parts: the check on every core gives the rows of one
// thread, in the same order, and through the index those of the plain scans.
TEST(ExactBindingSearch, ACheckOnEveryCoreGivesTheRowsOfOneThread)
{
    RandomSequences random(20261214);
    for (const std::size_t length : {std::size_t{300'000}, std::size_t{1'500'000}}) {
        SCOPED_TRACE(length);
        std::string templ = random.text("ACGT", length);
        for (int runs = 0; runs < 200; ++runs)
            templ.replace(random.below(length - 300), 20 + random.below(280),
                          std::string(20 + random.below(280), "AN"[random.below(8) == 0]));
        templ.resize(length);
        const auto shared = std::make_shared<const std::string>(templ);
        const std::string inverted = Bio_Module::InvertDNASequence(templ);
        std::vector<Cells> rows;
        for (int o = 0; o < 400; ++o) {
            const std::string& source = random.below(2) ? templ : inverted;
            std::string oligo = source.substr(random.below(length - 40), 14 + random.below(26));
            if (random.below(4) == 0) oligo[random.below(oligo.size())] = "ACGT"[random.below(4)];
            if (random.below(10) == 0) oligo = "GGCCACGCGT" + std::string(8 + random.below(20), 'T');
            rows.push_back(oligoRow(oligo));
        }
        const auto rowAt = [&rows](std::size_t i) { return rows[i]; };
        const PCR::ExactCheck one =
            PCR::checkEveryOligo(shared, rows.size(), rowAt, fw::CancelToken::never(), 1);
        std::mutex heardLock;
        std::vector<std::size_t> heard;
        const PCR::ExactCheck every = PCR::checkEveryOligo(
            shared, rows.size(), rowAt, fw::CancelToken::never(), 8,
            [&](std::size_t done) {
                const std::lock_guard lock(heardLock);
                heard.push_back(done);
            });
        EXPECT_EQ(one.checked, rows.size());
        EXPECT_EQ(every.checked, rows.size());
        EXPECT_EQ(every.rows, one.rows);
        EXPECT_GT(one.rows.size(), rows.size() / 2);
        // The count of rows done from the first grows to all of them.
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), rows.size());
        // Row by row, the plain scans agree (on the first rows: scans take long).
        const ExactTemplate plain(shared, ExactTemplate::Method::Plain);
        const std::size_t scannedRows = 40;
        std::vector<PCR::SuitableOligoRow> scanned;
        for (std::size_t i = 0; i < scannedRows; ++i)
            for (auto& r : PCR::checkPrimerGATC(rows[i], plain)) scanned.push_back(r);
        const PCR::ExactCheck first =
            PCR::checkEveryOligo(shared, scannedRows, rowAt, fw::CancelToken::never(), 8);
        EXPECT_EQ(first.rows, scanned);
    }
}

// `count` oligo rows numbered from 0, each 25 bases cut from the template.
std::vector<Cells> rowsCutFrom(const std::string& templ, int count, RandomSequences& random)
{
    std::vector<Cells> rows;
    for (int o = 0; o < count; ++o) {
        rows.push_back(oligoRow(templ.substr(random.below(templ.size() - 30), 25)));
        rows.back()[0] = std::to_string(o);
    }
    return rows;
}

// The rows one thread finds for the oligos before `checked`.
std::vector<PCR::SuitableOligoRow> rowsOfTheFirst(std::size_t checked,
                                                  const std::shared_ptr<const std::string>& templ,
                                                  const std::vector<Cells>& rows)
{
    const PCR::ExactCheck whole = PCR::checkEveryOligo(
        templ, rows.size(), [&rows](std::size_t i) { return rows[i]; }, fw::CancelToken::never(),
        1);
    std::vector<PCR::SuitableOligoRow> first;
    for (const auto& r : whole.rows)
        if (std::stoul(r.Number) < checked) first.push_back(r);
    return first;
}

// A cancel from another thread part way: the rows kept are exactly those of the
// oligos done from the first, as one thread finds them.
TEST(ExactBindingSearch, ACancelledCheckKeepsTheRowsOfTheOligosDoneFromTheFirst)
{
    RandomSequences random(99);
    const auto shared = std::make_shared<const std::string>(random.text("ACGT", 200'000));
    const std::vector<Cells> rows = rowsCutFrom(*shared, 3000, random);
    // Cancelled as row 1500 is read: it and every row after it stay undone.
    fw::CancelToken cancel;
    const PCR::ExactCheck part = PCR::checkEveryOligo(
        shared, rows.size(),
        [&](std::size_t i) {
            if (i == 1500) cancel.cancel();
            return rows[i];
        },
        cancel, 8);
    EXPECT_LE(part.checked, 1500u);
    EXPECT_EQ(part.rows, rowsOfTheFirst(part.checked, shared, rows));

    // An error in the reading of any row (no memory left) reaches the caller once
    // every thread has ended.
    const auto failing = [&rows](std::size_t i) {
        if (i == 1234) throw std::bad_alloc();
        return rows[i];
    };
    EXPECT_THROW(PCR::checkEveryOligo(shared, rows.size(), failing, fw::CancelToken::never(), 8),
                 std::bad_alloc);
}

// A reader on another thread (the window at a cancel) takes the rows final so
// far while the check runs and once it is cancelled, waiting for none of its
// threads: it gets exactly the rows one thread finds for those oligos. Under
// ThreadSanitizer (make test-tsan), a count that did not bring its rows along
// would be reported.
TEST(ExactBindingSearch, TheRowsFinalSoFarAreTakenWhileTheCheckRuns)
{
    RandomSequences random(4242);
    const auto shared = std::make_shared<const std::string>(random.text("ACGT", 200'000));
    const std::vector<Cells> rows = rowsCutFrom(*shared, 3000, random);
    using Found = fw::RowsSoFar<std::vector<PCR::SuitableOligoRow>>;
    const auto found = std::make_shared<Found>(rows.size());
    fw::CancelToken cancel;
    std::thread check([&shared, &rows, &cancel, found] {
        const PCR::ExactCheck done = PCR::checkEveryOligo(
            shared, rows.size(), [&rows](std::size_t i) { return rows[i]; }, cancel, 8,
            [&found](std::size_t final) { found->finalUpTo(final); },
            [&found](std::size_t i, std::vector<PCR::SuitableOligoRow>&& hits) {
                found->perRow[i] = std::move(hits);
            });
        found->finalUpTo(done.checked);
    });
    std::vector<PCR::SuitableOligoRow> taken;
    std::size_t takenRows = 0;
    const auto take = [&] {
        for (const std::size_t final = found->finalRows(); takenRows < final; ++takenRows)
            for (PCR::SuitableOligoRow& row : found->perRow[takenRows]) taken.push_back(std::move(row));
    };
    while (takenRows < rows.size() / 3) {
        take();
        std::this_thread::yield();
    }
    cancel.cancel();
    take();
    check.join();
    EXPECT_GE(takenRows, rows.size() / 3);
    EXPECT_EQ(taken, rowsOfTheFirst(takenRows, shared, rows));
}

// Row 3 is held unfinished while the other threads finish rows after it; then the
// check is cancelled: the rows of the oligos before it are all it gives.
TEST(ExactBindingSearch, ACancelledCheckDropsTheRowsFinishedPastAnUnfinishedOne)
{
    RandomSequences random(31);
    const auto shared = std::make_shared<const std::string>(random.text("ACGT", 20'000));
    const std::vector<Cells> rows = rowsCutFrom(*shared, 64, random);
    constexpr std::size_t kHeld = 3;
    std::mutex lock;
    std::condition_variable asked;
    std::map<std::thread::id, std::size_t> lastAsked;
    bool laterRowDone = false;
    fw::CancelToken cancel;
    const PCR::ExactCheck part = PCR::checkEveryOligo(
        shared, rows.size(),
        [&](std::size_t i) {
            std::unique_lock held(lock);
            if (i == kHeld) {
                EXPECT_TRUE(asked.wait_for(held, std::chrono::seconds(60),
                                           [&] { return laterRowDone; }));
                cancel.cancel();
                return rows[i];
            }
            // A thread asks for its next row once it has finished its last one.
            const auto [last, first] = lastAsked.try_emplace(std::this_thread::get_id(), i);
            if (!first && last->second > kHeld) laterRowDone = true;
            last->second = i;
            asked.notify_all();
            return rows[i];
        },
        cancel, 4);
    EXPECT_EQ(part.checked, kHeld);
    const std::vector<PCR::SuitableOligoRow> expected = rowsOfTheFirst(kHeld, shared, rows);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(part.rows, expected);
}

}  // namespace
