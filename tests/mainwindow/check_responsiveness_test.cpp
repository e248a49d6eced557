// A check of a large template runs off the window's thread: Escape ends it at
// once at every moment (while the template's sequence is read and indexed in the
// first check, inside oligo-dT rows that gather millions of sites, between rows),
// and the window's own timer keeps time throughout, the click included. The
// bounds are generous (a loaded machine, a sanitizer build); the benchmarks print
// the figures beside their goals.
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>

#include "checks_fixture.h"

namespace checkstest {
namespace {

// Escape to the check's end, and the longest a 5 ms timer of the window's
// thread may come late during a check.
constexpr qint64 kEndBoundMs = 500;
constexpr qint64 kLateBoundMs = 250;

// 24 Mb of random bases with a tenth in poly-A runs of 300 bases.
std::string polyARichTemplate()
{
    std::string t = randomTemplate(24'000'000);
    std::mt19937 random(20261214);
    for (std::size_t runs = t.size() / 10 / 300; runs > 0; --runs)
        t.replace(random() % (t.size() - 300), 300, 300, 'A');
    return t;
}

struct CheckResponsivenessTest : ChecksTest {
    static constexpr int kOligos = 400;

    // Every fourth oligo an oligo-dT of 18 (its 3' end pairs at millions of places
    // of the poly-A runs, gathered from the index), the others 20-mers of the
    // template.
    void SetUp() override
    {
        ChecksTest::SetUp();
        static const std::string t = polyARichTemplate();
        templateField().setText(QString::fromStdString(t));
        std::mt19937 random(7);
        for (int i = 0; i < kOligos; ++i)
            addOligo(std::to_string(i), "o",
                     i % 4 == 0 ? std::string(18, 'T') : t.substr(random() % (t.size() - 20), 20));
        checks::SetRowStartHook([this](std::size_t row, const fw::CancelToken&) {
            ++rowsStarted;
            if (row % 4 == 0) ++oligoDTStarted;
        });
    }

    std::atomic<int> rowsStarted{0}, oligoDTStarted{0};
};

TEST_F(CheckResponsivenessTest, EscapeEndsTheCheckAtOnceAtEveryMoment)
{
    const struct {
        const char* moment;
        std::function<bool(const CheckResponsivenessTest&)> reached;
    } moments[] = {
        // The first check of the template: its sequence is read, then indexed.
        {"while the template is read and indexed",
         [](const auto& t) { return t.rowsStarted == 0; }},
        {"inside oligo-dT rows", [](const auto& t) { return t.oligoDTStarted >= 12; }},
        {"after a third of the rows", [](const auto&) {
             const auto* line =
                 Window_Progress::existing()->control<QLabel>("ST_Window_Progress_Text");
             return line->text().mid(22).toInt() >= kOligos / 3;
         }},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.moment);
        rowsStarted = 0;
        oligoDTStarted = 0;
        window().control<QPushButton>("PB_Check_GATC")->click();
        ASSERT_TRUE(window().templateCheck().running());  // the click returns while it runs
        Window_Progress* progress = Window_Progress::existing();
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(progress->isVisible());
        ASSERT_TRUE(fw::RunEventsUntil([&] { return m.reached(*this); }, 60000));
        QElapsedTimer sinceEscape;
        sinceEscape.start();
        QTest::keyClick(progress, Qt::Key_Escape);
        ASSERT_TRUE(fw::RunEventsUntil([] { return !window().templateCheck().running(); }, 60000));
        EXPECT_LT(sinceEscape.elapsed(), kEndBoundMs);
        EXPECT_EQ(Window_Progress::existing(), nullptr);
        EXPECT_TRUE(text("ST_Oligos_suitable_for_PCR").contains("(stopped after "));
    }
}

TEST_F(CheckResponsivenessTest, TheWindowsTimerKeepsTimeDuringACheck)
{
    QTimer timer;
    QElapsedTimer sinceLast;
    qint64 latest = 0;  // the longest gap between two timeouts
    QObject::connect(&timer, &QTimer::timeout, [&] {
        latest = std::max(latest, sinceLast.restart());
    });
    timer.start(5);
    sinceLast.start();
    // The first check of the template: its sequence is read meanwhile too.
    window().control<QPushButton>("PB_Check_GATC")->click();
    ASSERT_TRUE(window().templateCheck().running());
    ASSERT_TRUE(fw::RunEventsUntil([] { return !window().templateCheck().running(); }, 120000));
    EXPECT_GE(rowsStarted, kOligos);
    EXPECT_LT(latest, 5 + kLateBoundMs);
    EXPECT_GT(suitable().ListCount(), kOligos / 2);
    // The sequence read on the worker is the field's for the next check.
    EXPECT_NE(templateField().SequenceToRead().made, nullptr);
}

}  // namespace
}  // namespace checkstest
