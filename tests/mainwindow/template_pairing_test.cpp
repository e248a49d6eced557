// What the fast check pairs, through the template field and Check (fast): an RNA
// template's U pairs as T on both strands, a template's N pairs with nothing, and
// Escape stops a check inside the search of one oligo over a long template and
// while the index of a genome is made.
#include <QLabel>

#include <atomic>

#include "checks_fixture.h"
#include "support/run_events.h"
#include "framework/core/text.h"
#include "science/dna_text.h"

namespace checkstest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct PairingCase {
    std::string oligo;
    Rows listed;  // strand, position, match length of each row
};

// Each alphabet keeps U and N in a template; the table runs under all three.
void checkUnderEveryAlphabet(const std::string& templ, const std::vector<PairingCase>& cases)
{
    for (const char* alphabet : {"GATC", "IUPAC", "extendedIUPAC"}) {
        SCOPED_TRACE(alphabet);
        Bio_Module::AllowedDNAcharacters = alphabet;
        ChecksTest::removeAllRows();
        ChecksTest::templateField().setText(QString::fromStdString(templ));
        for (std::size_t i = 0; i < cases.size(); ++i)
            ChecksTest::addOligo(std::to_string(i + 1), "o", cases[i].oligo);
        ChecksTest::check();
        Rows expected;
        for (std::size_t i = 0; i < cases.size(); ++i)
            for (const auto& site : cases[i].listed)
                expected.push_back({std::to_string(i + 1), cases[i].oligo, site[0], site[1],
                                    site[2]});
        Rows listed;
        for (const auto& row : ChecksTest::suitableRows())
            listed.push_back({row[0], row[2], row[4], row[5], row[6]});
        EXPECT_EQ(listed, expected);
    }
    Bio_Module::AllowedDNAcharacters = "GATC";
}

// Check (fast) with Escape pressed on the progress window as soon as it shows,
// while the index is made or the first rows are searched; no row is done before.
void checkWithEscapeAtOnce()
{
    std::atomic<bool> reached{false};
    ChecksTest::holdRowsFrom(0, reached);
    ChecksTest::window().control<QPushButton>("PB_Check_GATC")->click();
    ASSERT_NE(Window_Progress::existing(), nullptr);
    QTest::keyClick(Window_Progress::existing(), Qt::Key_Escape);
    ChecksTest::waitForTheCheck();
    checks::SetRowStartHook(nullptr);
}

TEST_F(ChecksTest, AnRnaTemplatesUPairsAsTOnBothStrands)
{
    // Read with T for U, GGCUAGCUUAGCCAUGGCAUCGUAGC is GGCTAGCTTAGCCATGGCATCGTAGC,
    // whose reverse complement GCTACGATGCCATGGCTAAGCTAGCC begins with the DNA
    // primer: its site is template bases 7 to 26, so the position is 6. The
    // primer with U opposite the template's U occurs on neither strand.
    checkUnderEveryAlphabet("GGCUAGCUUAGCCAUGGCAUCGUAGC",
                            {{"GCTACGATGCCATGGCTAAG", {{"-", "6", "20"}}},
                             {"GCUACGAUGCCAUGGCUAAG", {{"-", "6", "20"}}},
                             {"GCTUCGUTGCCUTGGCTUUG", {}}});
    // An mRNA of 60 bases: the DNA primer is bases 1 to 20 with T for U; the
    // reverse primer is the reverse complement of bases 40 to 60 with T for U
    // (worked out by hand), its site holding U at six places.
    checkUnderEveryAlphabet("AUGGCUAGCAAAGGAGAAGAACUUUUCACUGGAGUUGUCCCAAUUCUUGUUGAAUUAGAU",
                            {{"ATGGCTAGCAAAGGAGAAGA", {{"+", "20", "20"}}},
                             {"ATCTAATTCAACAAGAATTGG", {{"-", "39", "21"}}}});
}

TEST_F(ChecksTest, ATemplatesNPairsWithNothingAndOtherCodesMatchExactly)
{
    // 300 random bases, a gap of 10 N (bases 301 to 310), 300 more with an R at
    // 440. The positions follow from where each oligo was cut: a match stops at
    // the gap, so an oligo reaching across it binds with the bases on its 3'
    // side only, and one whose 3' end lies in it does not bind.
    std::string t = randomTemplate(300) + std::string(10, 'N') + randomTemplate(300, 777);
    t[439] = 'R';
    std::string rAsA = cut(t, 421, 460);
    rAsA[19] = 'A';  // R stands for A or G, yet pairs only with R
    checkUnderEveryAlphabet(t, {
        // 10 bases, the 10 N, 15 bases: the 15 after the gap.
        {cut(t, 291, 325), {{"+", "325", "15"}}},
        // Pairs with 286 to 322 on the other strand: 15 bases before the gap.
        {Bio_Module::InvertDNASequence(cut(t, 286, 322)), {{"-", "285", "15"}}},
        // Its 3' end lies in the gap.
        {cut(t, 281, 305), {}},
        // 10 bases after the gap, fewer than 12.
        {cut(t, 299, 320), {}},
        {cut(t, 421, 460), {{"+", "460", "40"}}},
        {rAsA, {{"+", "460", "20"}}},
    });
}

TEST_F(ChecksTest, EscapeStopsACheckInsideTheSearchOfOneOligo)
{
    // A poly-A run of 25 every 50 bases: the oligo-dT's 3' end pairs at more than
    // 100,000 places on the other strand, which the search goes through in one
    // pass that looks at the cancel.
    std::string t = randomTemplate(400'000);
    for (std::size_t at = 10; at + 25 < t.size(); at += 50) t.replace(at, 25, 25, 'A');
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "oligo-dT", "GGCCACGCGTCGACTAGTAC" + std::string(17, 'T'));
    addOligo("2", "plain", cut(t, 36, 59));
    checkWithEscapeAtOnce();
    EXPECT_EQ(suitable().ListCount(), 0);
    EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"),
              "Oligos suitable for PCR:  0 oligo found. (stopped after 0 of 2 oligos)");

    check();
    const Rows rows = suitableRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0] + rows[0][4], "1-");  // 17 T and more pair with a poly-A run
    EXPECT_EQ(rows[1][0] + rows[1][4] + rows[1][5] + "/" + rows[1][6], "2+59/24");
}

TEST_F(ChecksTest, EscapeStopsACheckWhileTheIndexOfAGenomeIsMade)
{
    // 4 Mb: the index is made under the progress window, looking at the cancel
    // while it is made.
    const std::string t = randomTemplate(4'000'000);
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "plain", cut(t, 200'001, 200'020));
    checkWithEscapeAtOnce();
    EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"),
              "Oligos suitable for PCR:  0 oligo found. (stopped after 0 of 1 oligos)");

    check();
    EXPECT_EQ(suitableRows(),
              (Rows{{"1", "Q1", cut(t, 200'001, 200'020), "plain", "+", "200020", "20", ""}}));
}

}  // namespace
}  // namespace checkstest
