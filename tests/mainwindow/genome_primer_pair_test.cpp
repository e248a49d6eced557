// A primer pair picked on a genome: two oligos at the ends of a product of
// hundreds of kilobases up to 100 megabases, one unbroken line. The pick shows the
// four result texts, primers in their colours, at once: from the double-click to
// the four tabs drawn, the window's thread copies, writes and reads no more of the
// template or the product than the rows in sight, after any other pick, with or
// without huge pages (never the product whole, as a copy or a decoding of it
// would). bench_main_window_goals times the picks.
#include <QImage>
#include <QTabWidget>

#include <algorithm>
#include <string_view>
#include <tuple>
#include <vector>

#include "checks/pcr_product.h"
#include "checks_fixture.h"
#include "controls/edit_field.h"
#include "controls/sequence_view.h"
#include "framework/convert.h"
#include "science/polymerase.h"
#include "support/no_huge_pages.h"
#include "support/text_work_of.h"

namespace checkstest {
namespace {

using testsupport::kWorkInSight;
using testsupport::NoHugePages;

// Pixels of `image` drawn in a colour far nearer blue (or red) than grey.
int pixelsNearer(const QImage& image, Qt::GlobalColor color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int red = c.red(), green = c.green(), blue = c.blue();
            count += color == Qt::blue ? blue - std::max(red, green) > 100
                                       : red - std::max(green, blue) > 100;
        }
    return count;
}

// Whether the field shows `expected` (ASCII), read a megabase at a time.
bool shows(const MW_EditField& field, std::string_view expected)
{
    constexpr qsizetype kRead = qsizetype{1} << 20;
    const SequenceDocument& doc = field.sequenceView()->document();
    if (doc.size() != static_cast<qsizetype>(expected.size())) return false;
    for (qsizetype at = 0; at < doc.size(); at += kRead) {
        const qsizetype n = std::min(kRead, doc.size() - at);
        if (doc.mid(at, n) != QLatin1StringView(expected.data() + at, n)) return false;
    }
    return true;
}

// The field shows `expected` (ASCII) at its start, in its middle and at its end.
void expectShownAtStartMiddleAndEnd(const MW_EditField& field, const std::string& expected)
{
    constexpr qsizetype kExcerpt = 100;
    const SequenceDocument& doc = field.sequenceView()->document();
    ASSERT_EQ(doc.size(), static_cast<qsizetype>(expected.size()));
    for (const qsizetype at : {qsizetype{0}, doc.size() / 2, doc.size() - kExcerpt})
        EXPECT_EQ(fw::fromQt(doc.mid(at, kExcerpt)),
                  expected.substr(static_cast<std::size_t>(at), kExcerpt))
            << "at " << at;
}

// The field's runs as (start, length, colour, bold); text outside every coloured
// span is plain black.
using ShownRun = std::tuple<qsizetype, qsizetype, std::uint32_t, bool>;
std::vector<ShownRun> runsOf(const MW_EditField& field)
{
    const SequenceDocument& doc = field.sequenceView()->document();
    std::vector<ShownRun> runs;
    qsizetype at = 0;
    const auto plain = [&](qsizetype to) {
        if (to > at) runs.emplace_back(at, to - at, 0x000000, false);
    };
    for (const SequenceDocument::Span& s : doc.spans()) {
        plain(s.start);
        runs.emplace_back(s.start, s.length, s.style.color, s.style.bold);
        at = s.end();
    }
    plain(doc.size());
    return runs;
}

// The runs of a product of `length` template bases between its primers' ends:
// the primers in blue, the added A in bold red.
std::vector<ShownRun> productRuns(std::size_t length)
{
    const auto n = static_cast<qsizetype>(length);
    return {{0, 20, 0x0000FF, false},
            {20, n - 40, 0x000000, false},
            {n - 20, 20, 0x0000FF, false},
            {n, 1, 0xFF0000, true}};
}

struct GenomePrimerPairTest : ChecksTest {
    std::shared_ptr<Polymerase> savedPolymerase = Bio_Module::Polymerase_used;

    void SetUp() override
    {
        ChecksTest::SetUp();
        Bio_Module::Polymerase_used = std::make_shared<Polymerase>();
        Bio_Module::Polymerase_used->AddsTerminalA = true;
        window().show();
    }
    void TearDown() override
    {
        Bio_Module::Polymerase_used = savedPolymerase;
        ChecksTest::TearDown();
    }

    static MW_EditField& field(const char* name) { return *window().control<MW_EditField>(name); }
    // The row of the oligo bound at `position` (a genome holds chance sites of its 3' end).
    static int rowOf(const std::string& name, std::size_t position)
    {
        for (int r = 0; r < suitable().ListCount(); ++r)
            if (suitable().Cell(r, 3) == name && suitable().Cell(r, 5) == std::to_string(position))
                return r;
        ADD_FAILURE() << "no row " << name << " at " << position;
        return 0;
    }
    // Clicks the row, then double-clicks it, as the user does.
    static void pick(const std::string& name, std::size_t position)
    {
        Listbox& list = suitable();
        const QPoint at = list.visualRect(list.model()->index(rowOf(name, position), 3)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    // `t` in the template with the oligos "upper" (its first 20 bases) and "lower"
    // (pairing with the 20 bases that end at `end`), checked.
    static void putPairAndCheck(const std::string& t, std::size_t end)
    {
        removeAllRows();
        addOligo("1", "upper", t.substr(0, 20));
        addOligo("2", "lower", Bio_Module::InvertDNASequence(t.substr(end - 20, 20)));
        templateField().setText(QString::fromStdString(t));
        check();
    }
    // Picks upper, then lower; answers what the second pick handled (pickCounted).
    static qsizetype pickPairCounted(std::size_t end)
    {
        window().control<QTabWidget>("TabPanel_results")->setCurrentIndex(0);
        pick("upper", 20);
        QApplication::processEvents();
        return pickCounted("lower", end - 20);
    }
    // Picks the oligo and answers the characters the window's thread handled up to
    // the four result tabs drawn, the product's primer in blue and the added A's T
    // in red.
    static qsizetype pickCounted(const std::string& name, std::size_t position)
    {
        const char* names[] = {"EF_PCR_Product", "EF_Inverted_PCR_product", "EF_Alignment",
                               "EF_Info"};
        auto* tabs = window().control<QTabWidget>("TabPanel_results");
        tabs->setCurrentIndex(0);
        QApplication::processEvents();

        std::vector<QImage> shown;
        const qsizetype handled = testsupport::textWorkOf([&] {
            pick(name, position);
            for (int tab : {0, 1, 2, 3}) {
                tabs->setCurrentIndex(tab);
                shown.push_back(field(names[tab]).grab().toImage());
            }
        });
        EXPECT_GT(pixelsNearer(shown[0], Qt::blue), 20) << "the upper primer";
        EXPECT_GT(pixelsNearer(shown[1], Qt::red), 5) << "the added A's T";
        tabs->setCurrentIndex(0);
        return handled;
    }
};

TEST_F(GenomePrimerPairTest, TheFourResultTextsShowAtOnceInTheirColours)
{
    for (const std::size_t length : {std::size_t{400'000}, std::size_t{4'000'000}}) {
        SCOPED_TRACE(length);
        const std::string t = randomTemplate(length);
        putPairAndCheck(t, length);
        const qsizetype handled = pickPairCounted(length);
        EXPECT_LT(handled, kWorkInSight) << "the pick and its drawing handled " << handled;

        EXPECT_EQ(runsOf(field("EF_PCR_Product")), productRuns(length));
        EXPECT_TRUE(shows(field("EF_PCR_Product"), t + "A"));
        EXPECT_TRUE(
            shows(field("EF_Inverted_PCR_product"), Bio_Module::InvertDNASequence(t + "A")));
        const std::string& eol = GlobalPreferences::CR();
        EXPECT_EQ(field("EF_Info").TextUtf8(),
                  "Length of PCR product: " + std::to_string(length + 1) + " bp" + eol + eol);
        EXPECT_NE(field("EF_Alignment").TextUtf8().find("20 matches in total"),
                  std::string::npos);
    }
}

// A pair 100 Mb apart on a template of 101 Mb, picked twice: the fields read the
// template where they show it, the first pick as the second.
TEST_F(GenomePrimerPairTest, APairAHundredMegabasesApartReadsOnlyTheRowsInSight)
{
    constexpr std::size_t kEnd = 100'000'000;
    putPairAndCheck(randomTemplate(kEnd + 1'000'000), kEnd);
    for (int pickOfThePair : {1, 2}) {
        SCOPED_TRACE(pickOfThePair);
        const qsizetype handled = pickPairCounted(kEnd);
        EXPECT_LT(handled, kWorkInSight) << "the pick and its drawing handled " << handled;
    }
    // The product and its other strand, base for base.
    const std::string product = randomTemplate(kEnd + 1'000'000).substr(0, kEnd) + "A";
    EXPECT_TRUE(shows(field("EF_PCR_Product"), product));
    EXPECT_TRUE(shows(field("EF_Inverted_PCR_product"), Bio_Module::InvertDNASequence(product)));
    EXPECT_EQ(runsOf(field("EF_PCR_Product")), productRuns(kEnd));
}

// A pair 100 Mb apart, then one 5 kb apart, then the far one again, on a process
// the system gives no huge pages: what the far pick costs follows what is in
// sight, not what the fields showed before it.
TEST_F(GenomePrimerPairTest, AFarPickAfterAShortOneReadsOnlyTheRowsInSightWithoutHugePages)
{
    const NoHugePages noHugePages;
    constexpr std::size_t kFar = 100'000'000, kNear = 5'000;
    const std::string t = randomTemplate(kFar + 1'000'000);
    removeAllRows();
    addOligo("1", "upper", t.substr(0, 20));
    addOligo("2", "lower", Bio_Module::InvertDNASequence(t.substr(kFar - 20, 20)));
    addOligo("3", "near", Bio_Module::InvertDNASequence(t.substr(kNear - 20, 20)));
    templateField().setText(QString::fromStdString(t));
    check();
    pick("upper", 20);
    pick("lower", kFar - 20);
    pick("near", kNear - 20);
    ASSERT_EQ(field("EF_PCR_Product").sequenceView()->length(), qsizetype{kNear} + 1);

    const qsizetype handled = pickCounted("lower", kFar - 20);
    EXPECT_LT(handled, kWorkInSight) << "the far pick and its drawing handled " << handled;
    const std::string product = t.substr(0, kFar) + "A";
    expectShownAtStartMiddleAndEnd(field("EF_PCR_Product"), product);
    expectShownAtStartMiddleAndEnd(field("EF_Inverted_PCR_product"),
                                   Bio_Module::InvertDNASequence(product));
    EXPECT_EQ(runsOf(field("EF_PCR_Product")), productRuns(kFar));
}

}  // namespace
}  // namespace checkstest
