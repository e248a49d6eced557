// A primer pair picked on a genome: two oligos at the ends of a template of
// hundreds of kilobases or millions of bases, whose product is one unbroken line
// as long as the template. The pick shows the four result texts, primers in their
// colours, at once: the window's thread is held no longer than a bound this test
// owns, far above what a correct pick takes on a loaded machine and far below what
// laying out the line as rich text costs (tens of seconds at 400 kb).
#include <QElapsedTimer>
#include <QImage>
#include <QTabWidget>

#include <random>

#include "checks/pcr_product.h"
#include "checks_fixture.h"
#include "controls/edit_field.h"
#include "science/polymerase.h"

namespace checkstest {
namespace {

// The pick and the first drawing of every result tab, together.
constexpr qint64 kShownWithinMs = 5000;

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

    // Bases no short oligo finds twice (the fixture's generator repeats itself
    // after 2^18 bases).
    static std::string genome(std::size_t length)
    {
        std::mt19937 random(20261215);
        std::string t(length, 'A');
        for (char& c : t) c = "ACGT"[random() & 3];
        return t;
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
};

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

TEST_F(GenomePrimerPairTest, TheFourResultTextsShowAtOnceInTheirColours)
{
    const char* names[] = {"EF_PCR_Product", "EF_Inverted_PCR_product", "EF_Alignment",
                           "EF_Info"};
    auto* tabs = window().control<QTabWidget>("TabPanel_results");
    for (const std::size_t length : {std::size_t{400'000}, std::size_t{4'000'000}}) {
        SCOPED_TRACE(length);
        const std::string t = genome(length);
        const std::string upper = t.substr(0, 20);
        const std::string lowerSite = t.substr(length - 20);
        removeAllRows();
        addOligo("1", "upper", upper);
        addOligo("2", "lower", Bio_Module::InvertDNASequence(lowerSite));
        templateField().setText(QString::fromStdString(t));
        check();
        tabs->setCurrentIndex(0);
        pick("upper", 20);
        QApplication::processEvents();

        QElapsedTimer clock;
        clock.start();
        pick("lower", length - 20);
        for (int tab : {0, 1, 2, 3}) {
            tabs->setCurrentIndex(tab);
            const QImage shown = field(names[tab]).grab().toImage();
            if (tab == 0) {
                EXPECT_GT(pixelsNearer(shown, Qt::blue), 20) << "the upper primer";
            } else if (tab == 1) {
                EXPECT_GT(pixelsNearer(shown, Qt::red), 5) << "the added A's T";
            }
        }
        const qint64 took = clock.elapsed();
        ASSERT_LT(took, kShownWithinMs) << "the pick and its drawing took " << took << " ms";

        const std::string middle = t.substr(20, length - 40);
        using Run = std::tuple<std::string, std::uint32_t, bool>;
        std::vector<Run> runs;
        for (const fw::StyleRun& r : field("EF_PCR_Product").StyledText().runs)
            if (!r.text.empty()) runs.emplace_back(r.text, r.style.color, r.style.bold);
        EXPECT_EQ(runs, (std::vector<Run>{{upper, 0x0000FF, false},
                                          {middle, 0x000000, false},
                                          {lowerSite, 0x0000FF, false},
                                          {"A", 0xFF0000, true}}));
        EXPECT_EQ(field("EF_Inverted_PCR_product").TextUtf8(),
                  Bio_Module::InvertDNASequence(t + "A"));
        const std::string& eol = GlobalPreferences::CR();
        EXPECT_EQ(field("EF_Info").TextUtf8(),
                  "Length of PCR product: " + std::to_string(length + 1) + " bp" + eol + eol);
        EXPECT_NE(field("EF_Alignment").TextUtf8().find("20 matches in total"),
                  std::string::npos);
        tabs->setCurrentIndex(0);
    }
}

}  // namespace
}  // namespace checkstest
