// The primer pair: double-clicked suitable oligos fill the upper and lower rows,
// and once both kinds are placed the PCR product, its inverted text, the
// alignment and the length are built.
#include <QCheckBox>
#include <QHeaderView>
#include <fstream>
#include <map>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include "checks/pcr_product.h"
#include "cells_shown.h"
#include "checks_fixture.h"
#include "controls/edit_field.h"
#include "controls/sequence_view.h"
#include "framework/convert.h"
#include "framework/core/text.h"
#include "controls/smart_splitter.h"
#include "science/alignment_text.h"
#include "science/oligo_columns.h"
#include "science/polymerase.h"
#include "science/template_sequence.h"
#include "settings/global_preferences.h"
#include "settings/preferences_file.h"

namespace checkstest {
namespace {

struct PrimerPairTest : ChecksTest {
    std::shared_ptr<Polymerase> savedPolymerase = Bio_Module::Polymerase_used;
    std::string t = randomTemplate(400);
    // Upper primer: its 3' end on position 100. Lower primer: its site starts at 301.
    std::string upper = cut(t, 81, 100);
    std::string lower = Bio_Module::InvertDNASequence(cut(t, 301, 322));

    void SetUp() override
    {
        ChecksTest::SetUp();
        Bio_Module::Polymerase_used = std::make_shared<Polymerase>();
        window().show();
        templateField().setText(QString::fromStdString(t));
        addOligo("7", "up", upper, "58");
        addOligo("8", "down", lower, "61");
        check();
    }
    void TearDown() override
    {
        Bio_Module::Polymerase_used = savedPolymerase;
        ChecksTest::TearDown();
    }

    int rowNamed(const std::string& name, const std::string& strand)
    {
        for (int r = 0; r < suitable().ListCount(); ++r)
            if (suitable().Cell(r, 3) == name && suitable().Cell(r, 4) == strand) return r;
        ADD_FAILURE() << "no row " << name << strand;
        return 0;
    }
    // Clicks the row, then double-clicks it, as the user does.
    void doubleClick(int row)
    {
        Listbox& list = suitable();
        const QPoint at = list.visualRect(list.model()->index(row, 3)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    static MW_EditField& field(const char* name) { return *window().control<MW_EditField>(name); }
    static std::vector<std::string> primerRow(int row)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < 8; ++c) cells.push_back(primers().Cell(row, c));
        return cells;
    }
};

// The field's text in runs of one colour and boldness.
std::vector<std::tuple<std::string, std::uint32_t, bool>> runs(const MW_EditField& field)
{
    const SequenceDocument& doc = field.sequenceView()->document();
    std::vector<std::tuple<std::string, std::uint32_t, bool>> out;
    qsizetype at = 0;
    const auto add = [&](qsizetype to, std::uint32_t color, bool bold) {
        if (to > at) out.emplace_back(fw::fromQt(doc.mid(at, to - at)), color, bold);
        at = to;
    };
    for (const SequenceDocument::Span& s : doc.spans()) {
        add(s.start, 0x000000, false);
        add(s.end(), s.style.color, s.style.bold);
    }
    add(doc.size(), 0x000000, false);
    return out;
}

// The text the runs make.
std::string textOf(const std::vector<SequenceDocument::Run>& runs)
{
    SequenceDocument doc;
    doc.setRuns(runs);
    return doc.toUtf8();
}

// A keyboard user reaches the suitable oligos by Tab from the template and picks
// each primer with Return on its row.
TEST_F(PrimerPairTest, APairIsPickedFromTheKeyboard)
{
    window().activateWindow();
    QApplication::setActiveWindow(&window());
    auto* sequence = templateField().findChild<SequenceView*>();
    ASSERT_NE(sequence, nullptr);
    sequence->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), sequence);
    // Before New Oligo (past the "circular" box under the template, where shown).
    QWidget* newOligo = window().control(QStringLiteral("PB_New_Oligo"));
    for (int press = 0; press < 3; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == &suitable() || QApplication::focusWidget() == newOligo)
            break;
    }
    ASSERT_EQ(QApplication::focusWidget(), &suitable());
    for (const auto& [name, strand] : {std::pair{"up", "+"}, std::pair{"down", "-"}}) {
        suitable().SetListIndex(rowNamed(name, strand));
        QTest::keyClick(&suitable(), Qt::Key_Return);
    }
    EXPECT_EQ(primerRow(0)[4], "up");
    EXPECT_EQ(primerRow(1)[4], "down");
    EXPECT_FALSE(field("EF_PCR_Product").Text().isEmpty());
}

// Return after a sort moved the highlighted oligo places that oligo, found by its
// identity, not the row that now stands where it stood.
TEST_F(PrimerPairTest, ThePrimerPickedAfterASortIsTheHighlightedOne)
{
    const int before = rowNamed("up", "+");
    suitable().SetListIndex(before);
    QHeaderView* header = suitable().horizontalHeader();
    const QPoint name(header->sectionViewportPosition(3) + header->sectionSize(3) / 2,
                      header->height() / 2);
    for (int press = 0; press < 2 && rowNamed("up", "+") == before; ++press)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
    ASSERT_NE(rowNamed("up", "+"), before);
    ASSERT_EQ(suitable().ListIndex(), rowNamed("up", "+"));
    QTest::keyClick(&suitable(), Qt::Key_Return);
    EXPECT_EQ(primerRow(0)[4], "up");
    EXPECT_EQ(primerRow(1)[4], "");
}

TEST_F(PrimerPairTest, BothPrimersBuildProductInvertedProductAlignmentAndLength)
{
    const std::string middle = cut(t, 101, 300);
    const std::string& eol = GlobalPreferences::CR();
    for (bool addsA : {true, false}) {
        SCOPED_TRACE(addsA ? "adds an A" : "adds nothing");
        Bio_Module::Polymerase_used->AddsTerminalA = addsA;
        doubleClick(rowNamed("up", "+"));
        EXPECT_EQ(primerRow(0),
                  (std::vector<std::string>{"upper:", "7", "Q7", upper, "up", "100", "20", "58"}));
        doubleClick(rowNamed("down", "-"));
        EXPECT_EQ(primerRow(1), (std::vector<std::string>{"lower:", "8", "Q8", lower, "down",
                                                          "300", "22", "61"}));

        std::vector<std::tuple<std::string, std::uint32_t, bool>> product = {
            {upper, 0x0000FF, false}, {middle, 0x000000, false},
            {cut(t, 301, 322), 0x0000FF, false}};
        std::vector<std::tuple<std::string, std::uint32_t, bool>> inverted = {
            {lower, 0x0000FF, false}, {Bio_Module::InvertDNASequence(middle), 0x000000, false},
            {Bio_Module::InvertDNASequence(upper), 0x0000FF, false}};
        if (addsA) {
            product.emplace_back("A", 0xFF0000, true);
            inverted.insert(inverted.begin(), {"T", 0xFF0000, true});
        }
        EXPECT_EQ(runs(field("EF_PCR_Product")), product);
        EXPECT_EQ(runs(field("EF_Inverted_PCR_product")), inverted);
        EXPECT_EQ(field("EF_Info").TextUtf8(), "Length of PCR product: " +
                                                   std::string(addsA ? "243" : "242") + " bp" +
                                                   eol + eol);
        const std::string alignment = field("EF_Alignment").TextUtf8();
        EXPECT_EQ(alignment, Bio_Module::Alignment(upper, t, 100, "+") + eol + eol + eol +
                                 Bio_Module::Alignment(lower, t, 322, "-"));
        EXPECT_NE(alignment.find("20 matches in total"), std::string::npos);
        EXPECT_NE(alignment.find("22 matches in total"), std::string::npos);
    }
    // Neither the shown tab nor the template changed.
    EXPECT_EQ(window().control<QTabWidget>("TabPanel_results")->currentIndex(), 0);
}

// The Alignment tab and the inverted product pair bases as the search does: U
// pairs as T, a template's N with nothing (N included), a lower primer's G with a
// template's methylated C. Each truth is read off the DNA template the primers
// were cut from, the other strand written with a table of its own.
TEST_F(PrimerPairTest, AlignmentAndInvertedProductPairAsTheSearchDoes)
{
    const auto rna = [](std::string s) {
        std::replace(s.begin(), s.end(), 'T', 'U');
        return s;
    };
    const auto otherStrand = [](const std::string& s) {
        const std::map<char, char> partner = {{'A', 'T'}, {'C', 'G'}, {'G', 'C'}, {'T', 'A'},
                                              {'U', 'A'}, {'N', 'N'}, {'4', 'G'}};
        std::string out;
        for (auto c = s.rbegin(); c != s.rend(); ++c) out += partner.at(*c);
        return out;
    };
    // Bars over every column but the blank ones.
    const auto bars = [](std::size_t length, std::initializer_list<std::size_t> blanks) {
        std::string line(length, '|');
        for (std::size_t column : blanks) line[column] = ' ';
        return line;
    };
    const std::string site = cut(t, 301, 322);  // the lower primer's site, read with T
    std::string gaps = t;  // N at 83 to 85 (in the upper site) and at 318 to 319 (lower)
    gaps.replace(82, 3, "NNN");
    gaps.replace(317, 2, "NN");
    std::string methylated = t;  // the lower site's first C methylated
    const std::size_t c = methylated.find('C', 300);
    ASSERT_LT(c, 322u);
    methylated[c] = '4';

    struct Case {
        const char* name;
        const char* alphabet;
        std::string templ, upper, lower;
        int upperMatch, lowerMatch;  // what the search lists
        std::string upperBars, lowerBars;
        std::string lowerShown;  // the lower primer's other strand
    } cases[] = {
        {"RNA template, RNA upper, DNA lower", "GATC", rna(t), rna(upper), lower, 20, 22,
         bars(20, {}), bars(22, {}), site},
        {"RNA template, DNA upper, RNA lower", "GATC", rna(t), upper, rna(lower), 20, 22,
         bars(20, {}), bars(22, {}), site},
        {"N over N in both sites", "IUPAC", gaps, cut(gaps, 81, 100),
         Bio_Module::InvertDNASequence(cut(gaps, 301, 322)), 15, 17, bars(20, {2, 3, 4}),
         bars(22, {17, 18}), cut(gaps, 301, 322)},
        {"G under a methylated C", "extendedIUPAC", methylated, upper, lower, 20, 22,
         bars(20, {}), bars(22, {}), site},
    };
    Bio_Module::Polymerase_used->AddsTerminalA = false;
    const std::string k6(6, ' '), k13(13, ' ');
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Bio_Module::AllowedDNAcharacters = k.alphabet;
        removeAllRows();
        addOligo("7", "up", k.upper);
        addOligo("8", "down", k.lower);
        templateField().setText(QString::fromStdString(k.templ));
        check();
        ASSERT_EQ(suitableRows(7), (std::vector<std::vector<std::string>>{
                                       {"7", "Q7", k.upper, "up", "+", "100",
                                        std::to_string(k.upperMatch)},
                                       {"8", "Q8", k.lower, "down", "-", "300",
                                        std::to_string(k.lowerMatch)}}));
        doubleClick(rowNamed("up", "+"));
        doubleClick(rowNamed("down", "-"));

        const std::string product = k.upper + cut(k.templ, 101, 300) + k.lowerShown;
        EXPECT_EQ(field("EF_PCR_Product").TextUtf8(), product);
        EXPECT_EQ(field("EF_Inverted_PCR_product").TextUtf8(), otherStrand(product));
        const auto count = [](const std::string& line) {
            return std::to_string(std::count(line.begin(), line.end(), '|'));
        };
        const std::vector<std::string> lines = fw::splitLines(field("EF_Alignment").TextUtf8());
        ASSERT_EQ(lines.size(), 12u);
        EXPECT_EQ((std::vector<std::string>{lines[0], lines[2], lines[3], lines[7], lines[10],
                                            lines[11]}),
                  (std::vector<std::string>{
                      "Alignment forward primer:  " + count(k.upperBars) + " matches in total",
                      k6 + k.upper, k6 + k.upperBars,
                      "Alignment reverse primer:  " + count(k.lowerBars) + " matches in total",
                      k13 + k.lowerBars, k13 + k.lowerShown}));
    }
    Bio_Module::AllowedDNAcharacters = "GATC";
}

// An oligo's blanks are no bases: a list opened with primers whose bases are
// grouped by a blank gives the rows, the product, its length and the alignment of
// the same primers written without it; the suitable list shows them as stored.
TEST_F(PrimerPairTest, BlanksInsideAPrimerAreNoBases)
{
    const std::string T =
        "ATGACCATGATTACGCCAAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCCCCGGGTACCGAGCTCGAATTC";
    const std::string upperBases = "ATGACCATGATTACGCCAAG", lowerBases = "TCGAGCTCGGTACCCGGGGA";
    open(write("blanks.text", line("1", "up", "ATGACC ATGATTACGCCAAG") +
                                  line("2", "down", "TCGAGCTCGG TACCCGGGGA")));
    ASSERT_EQ(cell(1, OligoColumn::Sequence), "TCGAGCTCGG TACCCGGGGA");
    templateField().setText(QString::fromStdString(T));
    Bio_Module::Polymerase_used->AddsTerminalA = true;
    check();
    ASSERT_EQ(suitableRows(7), (std::vector<std::vector<std::string>>{
                                   {"1", "", "ATGACC ATGATTACGCCAAG", "up", "+", "20", "20"},
                                   {"2", "", "TCGAGCTCGG TACCCGGGGA", "down", "-", "50", "20"}}));
    doubleClick(rowNamed("up", "+"));
    doubleClick(rowNamed("down", "-"));

    const std::string product = cut(T, 1, 70) + "A";
    const std::string& eol = GlobalPreferences::CR();
    EXPECT_EQ(field("EF_PCR_Product").TextUtf8(), product);
    EXPECT_EQ(field("EF_Inverted_PCR_product").TextUtf8(), Bio_Module::InvertDNASequence(product));
    EXPECT_EQ(field("EF_Info").TextUtf8(), "Length of PCR product: 71 bp" + eol + eol);
    const std::string alignment = field("EF_Alignment").TextUtf8();
    EXPECT_EQ(alignment, Bio_Module::Alignment(upperBases, T, 20, "+") + eol + eol + eol +
                             Bio_Module::Alignment(lowerBases, T, 70, "-"));
    EXPECT_NE(alignment.find("forward primer:  20 matches in total"), std::string::npos);
    EXPECT_NE(alignment.find("reverse primer:  20 matches in total"), std::string::npos);
}

// An enzyme stored in the preferences comes back with its properties, not by name
// only: after a restart with Pfu, which leaves blunt ends, the product between two
// primers at the template's ends is the template itself, with no A added.
TEST_F(PrimerPairTest, AStoredBluntEnzymeAddsNoAAfterARestart)
{
    std::ofstream(GlobalPreferences::PreferenceFile)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>Polymerase_used</key>\n\t<string>Pfu</string>\n</dict>\n</plist>\n";
    Bio_Module::Polymerase_used = std::make_shared<Polymerase>();  // as the start makes it
    GlobalPreferences::LoadPreferences();
    ASSERT_EQ(Bio_Module::Polymerase_used->Name, "Pfu");

    const std::string ends = cut(t, 1, 80);
    addOligo("9", "left", cut(ends, 1, 20));
    addOligo("10", "right", Bio_Module::InvertDNASequence(cut(ends, 61, 80)));
    templateField().setText(QString::fromStdString(ends));
    check();
    doubleClick(rowNamed("left", "+"));
    doubleClick(rowNamed("right", "-"));
    EXPECT_EQ(field("EF_PCR_Product").TextUtf8(), ends);
    EXPECT_EQ(field("EF_Info").TextUtf8(), "Length of PCR product: 80 bp" +
                                               GlobalPreferences::CR() + GlobalPreferences::CR());
}

TEST_F(PrimerPairTest, OnePrimerKindAloneLeavesTheResultsAndTheLastOfAKindWins)
{
    doubleClick(rowNamed("down", "-"));
    EXPECT_EQ(primers().Cell(1, 4), "down");
    EXPECT_EQ(field("EF_PCR_Product").TextUtf8(), "");
    // Clicks and heading presses on the pair change nothing.
    const QPoint at = primers().visualRect(primers().model()->index(0, 4)).center();
    QTest::mouseClick(primers().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(primers().ListIndex(), -1);
    EXPECT_EQ(primers().Cell(0, 0), "upper:");
    EXPECT_EQ(primers().Heading(0), " ");
}

TEST_F(PrimerPairTest, UpperPrimerNotUpstreamShowsTheMessageInEveryField)
{
    // After a reset the lower row is blank: a "+" oligo meets L = 0.
    doubleClick(rowNamed("up", "+"));
    doubleClick(rowNamed("down", "-"));
    templateField().setText(QString::fromStdString(t + "A"));  // a changed template: a reset
    check();
    doubleClick(rowNamed("up", "+"));
    for (const char* name :
         {"EF_PCR_Product", "EF_Inverted_PCR_product", "EF_Alignment", "EF_Info"})
        EXPECT_EQ(field(name).TextUtf8(), checks::kPcrNotWorking) << name;
}

TEST_F(PrimerPairTest, CircularBoxSetsTheTemplatesFlag)
{
    auto* circular = window().control<QCheckBox>("CB_Circular");
    EXPECT_FALSE(circular->isEnabled());  // as the window is built
    circular->setEnabled(true);
    QTest::mouseClick(circular, Qt::LeftButton, {}, circular->rect().center());
    EXPECT_TRUE(templateField().Circular);
    QTest::mouseClick(circular, Qt::LeftButton, {}, circular->rect().center());
    EXPECT_FALSE(templateField().Circular);
}

TEST(PcrProduct, PositionsOutsideTheTemplateAndCircularTemplates)
{
    const auto t = std::make_shared<const std::string>("AAAACCCCGGGGTTTT");
    // U = L is no product; a circular template runs across its end.
    EXPECT_FALSE(checks::BuildPcrProduct(t, {"AC", 8}, {"GT", 8}, false, false).works);
    const checks::PcrProduct circular =
        checks::BuildPcrProduct(t, {"GG", 12}, {"TT", 2}, true, false);
    ASSERT_TRUE(circular.works);
    EXPECT_EQ(textOf(circular.product), "GG" "TTTT" "AA" "AA");
    EXPECT_EQ(textOf(circular.inverted), "TT" "TT" "AAAA" "CC");
    // Positions beyond the template's ends take what there is, never more.
    const checks::PcrProduct wide = checks::BuildPcrProduct(t, {"AA", -5}, {"TT", 99}, false,
                                                            true);
    ASSERT_TRUE(wide.works);
    EXPECT_EQ(textOf(wide.product), "AA" + *t + "AA" "A");
}

// Each pair that makes no product says why: sites in two records are told apart
// from an upper primer downstream within one record of several.
TEST(PcrProduct, APairThatFailsSaysWhy)
{
    // Records of 8 bases: positions 1-8 and 9-16.
    const auto t = std::make_shared<const std::string>(std::string("AAAACCCC") +
                                                       Bio_Module::kRecordBoundary + "GGGGTTTT");
    const struct {
        const char* name;
        int upper, lower;
        bool circular;
        const char* failure;  // nullptr: a product
    } rows[] = {
        {"one record, upstream", 10, 14, false, nullptr},
        {"two records, upper upstream", 2, 12, false, checks::kPcrPrimersInTwoRecords},
        {"two records across a circular end", 12, 2, true, checks::kPcrPrimersInTwoRecords},
        {"one record of two, downstream, circular", 14, 10, true, checks::kPcrNotWorking},
    };
    for (const auto& row : rows) {
        const checks::PcrProduct product = checks::BuildPcrProduct(
            t, {"AA", row.upper}, {"TT", row.lower}, row.circular, false);
        EXPECT_EQ(product.works, row.failure == nullptr) << row.name;
        if (row.failure) {
            EXPECT_STREQ(product.failure, row.failure) << row.name;
        }
    }
}

TEST_F(PrimerPairTest, ResultTabsTakeTheFocus)
{
    auto* tabs = window().control<QTabWidget>("TabPanel_results");
    for (int tab : {2, 3, 1}) {
        tabs->setCurrentIndex(tab);
        const char* names[] = {"EF_PCR_Product", "EF_Inverted_PCR_product", "EF_Alignment",
                               "EF_Info"};
        QWidget* focused = window().focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused == &field(names[tab]) || field(names[tab]).isAncestorOf(focused))
            << tab;
    }
}

// The arrow keys walk the results' tab bar as they walk the top one: each Right
// shows the next tab and the focus stays on the bar.
TEST_F(PrimerPairTest, ArrowsWalkTheResultTabsAndTheFocusStaysOnTheBar)
{
    window().activateWindow();
    QApplication::setActiveWindow(&window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 10000));
    for (const char* name : {"TabPanel_PCR", "TabPanel_results"}) {
        auto* tabs = window().control<QTabWidget>(name);
        tabs->setCurrentIndex(0);
        QTabBar* bar = tabs->tabBar();
        bar->setFocus(Qt::TabFocusReason);
        for (int tab = 1; tab < tabs->count(); ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            EXPECT_EQ(tabs->currentIndex(), tab) << name;
            EXPECT_EQ(QApplication::focusWidget(), bar) << name << " " << tab;
        }
    }
}

// Primers of 50 bases, usual for cloning with tails: each line of the alignment
// stays whole on one row, so the bar and primer lines stand under the template's
// bases, and the field scrolls sideways to a line's end; the product wraps.
TEST_F(PrimerPairTest, LongPrimersKeepEachAlignmentLineOnOneRow)
{
    const std::string longer = randomTemplate(600, 4242);
    templateField().setText(QString::fromStdString(longer));
    addOligo("9", "long up", cut(longer, 61, 110));
    addOligo("10", "long down", Bio_Module::InvertDNASequence(cut(longer, 401, 450)));
    check();
    auto* tabs = window().control<QTabWidget>("TabPanel_results");
    tabs->setCurrentIndex(2);
    doubleClick(rowNamed("long up", "+"));
    doubleClick(rowNamed("long down", "-"));
    QApplication::processEvents();

    SequenceView& view = *field("EF_Alignment").sequenceView();
    const QStringList lines = view.text().split('\n');
    ASSERT_GT(lines.size(), 6);
    EXPECT_EQ(view.rowCount(), lines.size());
    // Column 6 of every line (the primers' first base) at one x.
    qsizetype start = 0, longest = 0;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        if (lines[l].size() > 6) {
            EXPECT_EQ(view.caretPoint(start + 6).x(), view.caretPoint(6).x())
                << lines[l].toStdString();
        }
        if (lines[l].size() > lines[longest].size()) longest = l;
        start += lines[l].size() + 1;
    }
    QScrollBar* across = view.horizontalScrollBar();
    EXPECT_GT(across->maximum(), 0);
    EXPECT_TRUE(across->isVisible());
    // The end of the longest line scrolls into sight.
    qsizetype end = lines[longest].size();
    for (qsizetype l = 0; l < longest; ++l) end += lines[l].size() + 1;
    field("EF_Alignment").select(static_cast<int>(end), 0);
    EXPECT_GT(across->value(), 0);
    const int x = view.caretPoint(end).x();
    EXPECT_TRUE(x >= 0 && x < view.viewport()->width()) << x;
    EXPECT_EQ(view.positionAt(view.caretPoint(end)), end);

    SequenceView& product = *field("EF_PCR_Product").sequenceView();
    EXPECT_GT(product.rowCount(), 1);
    EXPECT_EQ(product.horizontalScrollBar()->maximum(), 0);
}

// A pair picked on a genome: Positions of nine digits show whole in the pair's
// list, at the list's text size and at a larger one.
TEST_F(PrimerPairTest, NineDigitPositionsShowWholeInThePairList)
{
    // The suitable rows as a check of a template of 101 million bases lists them.
    constexpr int kPosition = col(SuitableColumn::Position);
    static_assert(kPosition == col(PrimerColumn::Position));
    suitable().SetCell(rowNamed("up", "+"), kPosition, "100456811");
    suitable().SetCell(rowNamed("down", "-"), kPosition, "100800000");
    doubleClick(rowNamed("up", "+"));
    doubleClick(rowNamed("down", "-"));
    ASSERT_EQ(primerRow(0)[kPosition], "100456811");
    ASSERT_EQ(primerRow(1)[kPosition], "100800000");
    EXPECT_TRUE(testsupport::columnShownWhole(primers(), kPosition))
        << "a column of " << primers().ColumnWidth(kPosition) << " pixels";
    QFont larger = primers().font();
    larger.setPixelSize(2 * QFontInfo(larger).pixelSize());
    primers().setFont(larger);
    EXPECT_TRUE(testsupport::columnShownWhole(primers(), kPosition))
        << "a column of " << primers().ColumnWidth(kPosition) << " pixels";
}

}  // namespace
}  // namespace checkstest

namespace checkstest {
namespace {

// Results set while their tab is hidden show from their first line once the tab
// is in front, without a resize of the window.
TEST_F(PrimerPairTest, ResultsSetBehindAnotherTabShowFromTheirFirstLine)
{
    auto* tabs = window().control<QTabWidget>("TabPanel_results");
    // The last result was read down to its end.
    tabs->setCurrentIndex(2);
    field("EF_Alignment").setText(QString("line\n").repeated(200));
    QApplication::processEvents();
    QScrollBar* bar = field("EF_Alignment").sequenceView()->verticalScrollBar();
    bar->setValue(bar->maximum());
    tabs->setCurrentIndex(3);  // Info in front while the pair is picked
    QApplication::processEvents();
    doubleClick(rowNamed("up", "+"));
    doubleClick(rowNamed("down", "-"));
    QApplication::processEvents();
    const char* names[] = {"EF_PCR_Product", "EF_Inverted_PCR_product", "EF_Alignment",
                           "EF_Info"};
    for (int tab : {3, 0, 1, 2}) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        SequenceView* text = field(names[tab]).sequenceView();
        ASSERT_NE(text, nullptr);
        ASSERT_FALSE(text->text().isEmpty()) << names[tab];
        EXPECT_EQ(text->verticalScrollBar()->value(), 0) << names[tab];
        // The field sits where it is placed, and its first line at the top of it.
        MW_EditField& f = field(names[tab]);
        EXPECT_EQ(QRect(f.mapTo(window().contentArea(), QPoint(0, 0)), f.size()),
                  window().controlRect(&f))
            << names[tab];
        EXPECT_GE(text->caretPoint(0).y(), 0) << names[tab];
        EXPECT_EQ(text->positionAt(QPoint(1, 1)), 0) << names[tab];
    }
}

}  // namespace
}  // namespace checkstest

namespace checkstest {
namespace {

// The divider squeezes controls to nothing and back: whatever it hid comes back
// where it was once there is room again, also after the window changed size
// meanwhile, and results picked while squeezed are there when they reappear.
struct DividerTest : PrimerPairTest {
    SmartSplitter* splitter = nullptr;
    int home = 0;
    QSize size;
    std::map<QString, std::pair<QRect, bool>> placed;

    void SetUp() override
    {
        PrimerPairTest::SetUp();
        splitter = window().control<SmartSplitter>("SmartSplitter1");
        home = splitter->position();
        QApplication::processEvents();
        size = window().size();
        placed = placements();
    }
    std::map<QString, std::pair<QRect, bool>> placements() const
    {
        std::map<QString, std::pair<QRect, bool>> all;
        for (const auto& c : window().controls())
            if (c) all[c->objectName()] = {window().controlRect(c), window().controlVisible(c)};
        return all;
    }
    // Drags the bar as a pointer does: each step is measured from where it began.
    void drag(int by)
    {
        const QPoint grab(7, 100);
        const QPoint start = splitter->mapToGlobal(grab);
        QTest::mousePress(splitter, Qt::LeftButton, {}, grab);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(splitter, splitter->mapFromGlobal(start + QPoint(by * step / 10, 0)));
        QTest::mouseRelease(splitter, Qt::LeftButton, {},
                            splitter->mapFromGlobal(start + QPoint(by, 0)));
        QApplication::processEvents();
    }
    void resize(int dw, int dh)
    {
        window().resize(size + QSize(dw, dh));
        QApplication::processEvents();
    }
    // No static text lies over a list or a field.
    static void expectNoLabelOverAList(const char* when)
    {
        std::vector<QWidget*> texts, boxes;
        for (const auto& c : window().controls()) {
            if (!c || !window().controlVisible(c) || c->parentWidget() != window().contentArea())
                continue;
            const fw::ControlKind kind = fw::controlKind(c);
            if (kind == fw::ControlKind::StaticText) texts.push_back(c);
            if (kind == fw::ControlKind::Listbox || kind == fw::ControlKind::EditField)
                boxes.push_back(c);
        }
        for (QWidget* t : texts)
            for (QWidget* b : boxes)
                EXPECT_FALSE(window().controlRect(t).intersects(window().controlRect(b)))
                    << when << ": " << t->objectName().toStdString() << " over "
                    << b->objectName().toStdString();
    }
};

TEST_F(DividerTest, GivesBackWhatItSqueezed)
{
    const struct {
        const char* name;
        std::function<void(DividerTest&)> out;
    } trips[] = {
        {"right by mouse, pair picked", [](DividerTest& t) {
             t.drag(500);
             t.doubleClick(t.rowNamed("up", "+"));
             t.doubleClick(t.rowNamed("down", "-"));
         }},
        {"left by mouse", [](DividerTest& t) { t.drag(-500); }},
        {"right with other pages in front", [](DividerTest& t) {
             window().control<QTabWidget>("TabPanel_PCR")->setCurrentIndex(4);
             window().control<QTabWidget>("TabPanel_results")->setCurrentIndex(3);
             t.drag(500);
             window().control<QTabWidget>("TabPanel_PCR")->setCurrentIndex(0);
             window().control<QTabWidget>("TabPanel_results")->setCurrentIndex(1);
             t.resize(0, 100);
         }},
        {"right, then taller", [](DividerTest& t) {
             t.splitter->setPosition(t.size.width());
             t.resize(0, 600);
             expectNoLabelOverAList("taller");
         }},
        {"right, then wider", [](DividerTest& t) {
             t.splitter->setPosition(t.size.width());
             t.resize(300, 0);
         }},
        {"left, then narrower and lower", [](DividerTest& t) {
             t.splitter->setPosition(0);
             t.resize(0, 0);
         }},
    };
    for (const auto& trip : trips) {
        trip.out(*this);
        resize(0, 0);
        drag(home - splitter->position());
        EXPECT_EQ(splitter->position(), home) << trip.name;
        for (const auto& [name, was] : placements()) {
            EXPECT_EQ(was.first, placed[name].first) << trip.name << ": " << name.toStdString();
            EXPECT_EQ(was.second, placed[name].second) << trip.name << ": " << name.toStdString();
        }
    }
    auto* results = window().control<QTabWidget>("TabPanel_results");
    const char* names[] = {"EF_PCR_Product", "EF_Inverted_PCR_product", "EF_Alignment",
                           "EF_Info"};
    for (int tab = 0; tab < 4; ++tab) {
        results->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_TRUE(field(names[tab]).isVisible()) << names[tab];
        EXPECT_FALSE(field(names[tab]).Text().isEmpty()) << names[tab];
    }
    for (const char* name : {"ST_PCR_Temperature", "Canvas_PCR", "ST_Polymerase_used"})
        EXPECT_TRUE(window().control(name)->isVisible()) << name;
}

}  // namespace
}  // namespace checkstest
