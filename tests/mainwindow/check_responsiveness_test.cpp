// A check of a large template runs off the window's thread: Escape ends it at
// the next turn of the event loop at every moment (while the template's sequence
// is read and indexed in the first check, inside oligo-dT rows that gather
// millions of sites, between rows), and nothing of it comes later; while it runs,
// the window's thread answers its events and reads none of the template. How soon
// and how late in milliseconds, bench_main_window_goals prints beside the goals
// (BM_WindowFastCheckCancel, BM_WindowAnswersDuringACheck).
#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "checks_fixture.h"
#include "support/text_work_of.h"

namespace checkstest {
namespace {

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
        checks::SetRowStartHook([this](std::size_t row, const fw::CancelToken& cancel) {
            ++rowsStarted;
            if (row % 4 == 0) ++oligoDTStarted;
            // The last row waits for the stop, so the check is still running at every
            // moment the test chooses, however the machine's load paces its threads.
            if (holdTheLastRow && row == kOligos - 1)
                while (!cancel.cancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }

    std::atomic<int> rowsStarted{0}, oligoDTStarted{0};
    std::atomic<bool> holdTheLastRow{false};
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
    holdTheLastRow = true;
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
        QTest::keyClick(progress, Qt::Key_Escape);
        // What was posted by then, and nothing from the check's threads, ends it.
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(window().templateCheck().running());
        EXPECT_EQ(Window_Progress::existing(), nullptr);
        const QString said = text("ST_Oligos_suitable_for_PCR");
        EXPECT_TRUE(said.contains("(stopped after ")) << said.toStdString();
        // Its threads end, and nothing they found comes after the stop.
        const int shown = suitable().ListCount();
        window().templateCheck().wait();
        QCoreApplication::processEvents();
        EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"), said);
        EXPECT_EQ(suitable().ListCount(), shown);
    }
}

// Rows in the middle of the check wait until the window's thread has answered a
// call they posted to it: a window that waited for the check would leave them
// waiting (bounded only so that this test fails instead of hanging). The rows run
// on the check's threads, and the window's thread reads none of the template.
TEST_F(CheckResponsivenessTest, TheWindowAnswersItsEventsDuringACheck)
{
    std::atomic<int> answered{0}, offTheWindowsThread{0};
    std::atomic<bool> gaveUp{false};
    QThread* const windowsThread = QCoreApplication::instance()->thread();
    checks::SetRowStartHook([&](std::size_t row, const fw::CancelToken&) {
        ++rowsStarted;
        offTheWindowsThread += QThread::currentThread() != windowsThread;
        if (row % 50 != 25) return;
        const auto heard = std::make_shared<std::atomic<bool>>(false);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [heard] { *heard = true; }, Qt::QueuedConnection);
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!*heard && !(gaveUp = std::chrono::steady_clock::now() > bound))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        answered += *heard;
    });
    // The first check of the template: its sequence is read meanwhile too.
    const qsizetype read = testsupport::textWorkOf([&] {
        window().control<QPushButton>("PB_Check_GATC")->click();
        ASSERT_TRUE(window().templateCheck().running());
        ASSERT_TRUE(
            fw::RunEventsUntil([] { return !window().templateCheck().running(); }, 120000));
    });
    EXPECT_GE(rowsStarted, kOligos);
    EXPECT_EQ(offTheWindowsThread, rowsStarted.load());
    EXPECT_FALSE(gaveUp);
    EXPECT_EQ(answered, kOligos / 50);
    EXPECT_LT(read, testsupport::kWorkInSight) << "read on the window's thread";
    EXPECT_GT(suitable().ListCount(), kOligos / 2);
    // The sequence read on the worker is the field's for the next check.
    EXPECT_NE(templateField().SequenceToRead().made, nullptr);
}

}  // namespace
}  // namespace checkstest
