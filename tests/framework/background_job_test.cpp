// The background job: work on another thread, its result, error and progress on
// the thread that started it, and nothing at all from a run that was dropped,
// replaced or whose job went away. Also built alone with ThreadSanitizer
// (make test-tsan), so it needs Qt Core only.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/background_job.h"
#include "support/run_events.h"

namespace {

using Job = fw::BackgroundJob<std::string>;

// Work that holds until the test lets it go or it is cancelled, and says which.
// A deaf gate holds through the cancel, as a worker waiting for a core does.
// Each holds for at most a generous bound and then gives up, so that a job that
// waits for a worker it should not makes its test fail instead of hang.
struct Gate {
    std::atomic<bool> entered{false}, open{false}, left{false}, gaveUp{false};
    bool deaf = false;

    Job::Work work(std::string answer)
    {
        return [this, answer](const fw::JobControl& control) {
            entered = true;
            const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!open && (deaf || !control.cancel().cancelled())) {
                if (std::chrono::steady_clock::now() > bound) {
                    gaveUp = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            left = true;
            return control.cancel().cancelled() ? answer + " (stopped)" : answer;
        };
    }
};

// What reached the owner's thread.
struct Heard {
    std::vector<std::string> results;
    std::vector<std::string> errors;
    std::vector<int> progress;
    int stops = 0;
    bool offThread = false;  // a handler ran on another thread

    // With `stopped`, a stop is heard as such.
    Job::Handlers handlers(bool stopped = false)
    {
        auto here = [this] { offThread |= QThread::currentThread() != qApp->thread(); };
        return {[this, here](std::string&& r) { here(); results.push_back(std::move(r)); },
                [this, here](std::exception_ptr e) {
                    here();
                    try {
                        std::rethrow_exception(e);
                    } catch (const std::bad_alloc&) {
                        errors.push_back("bad_alloc");
                    } catch (const std::exception& x) {
                        errors.push_back(x.what());
                    }
                },
                [this, here](int v) { here(); progress.push_back(v); },
                stopped ? std::function<void()>([this, here] { here(); ++stops; })
                        : std::function<void()>()};
    }
};

// Lets the owner's events run for a while: what a dropped run might still send
// would come meanwhile.
void runPendingEvents()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

TEST(BackgroundJob, DeliversResultErrorsAndProgressOnTheOwnersThread)
{
    Job job;
    Heard heard;
    std::atomic<bool> workedOffThread{false};
    // Four threads report their rows out of order: the owner hears only rising values.
    job.start([&](const fw::JobControl& control) {
        workedOffThread = QThread::currentThread() != qApp->thread();
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&control, t] {
                for (int i = 0; i < 2000; ++i) control.progress((i * 4 + t * 997) % 5000);
            });
        for (std::thread& t : threads) t.join();
        control.progress(5000);
        return std::string("found");
    }, heard.handlers());
    EXPECT_TRUE(job.running());
    ASSERT_TRUE(fw::RunEventsUntil([&] { return !job.running(); }, 30000));
    EXPECT_TRUE(workedOffThread);
    EXPECT_EQ(heard.results, std::vector<std::string>{"found"});
    ASSERT_FALSE(heard.progress.empty());
    EXPECT_TRUE(std::is_sorted(heard.progress.begin(), heard.progress.end()));
    EXPECT_EQ(std::adjacent_find(heard.progress.begin(), heard.progress.end()),
              heard.progress.end());  // never the same value twice
    EXPECT_EQ(heard.progress.back(), 5000);

    // An error on the worker is caught there and reported here, the job free again.
    for (const bool allocation : {true, false}) {
        job.start([allocation](const fw::JobControl&) -> std::string {
            if (allocation) throw std::bad_alloc();
            throw std::runtime_error("no room");
        }, heard.handlers());
        ASSERT_TRUE(fw::RunEventsUntil([&] { return !job.running(); }, 30000));
    }
    EXPECT_EQ(heard.errors, (std::vector<std::string>{"bad_alloc", "no room"}));
    EXPECT_EQ(heard.results.size(), 1u);
    EXPECT_FALSE(heard.offThread);
}

TEST(BackgroundJob, AStoppedRunStillDeliversWhatItGot)
{
    Job job;
    Heard heard;
    Gate gate;
    job.start(gate.work("partial"), heard.handlers());
    ASSERT_TRUE(fw::RunEventsUntil([&] { return gate.entered.load(); }, 30000));
    job.stop();
    ASSERT_TRUE(fw::RunEventsUntil([&] { return !job.running(); }, 30000));
    EXPECT_EQ(heard.results, std::vector<std::string>{"partial (stopped)"});
}

// Stopped, a run whose owner shows what it shares with the work is heard at
// once: the owner waits for no worker, and the next run starts and ends while
// the stopped one still holds. Nothing else of the stopped run comes; the job
// waits for its worker when asked.
TEST(BackgroundJob, AStopIsHeardWithoutWaitingForTheWorker)
{
    Job job;
    Heard heard;
    Gate held, next;
    held.deaf = true;
    job.start(held.work("held"), heard.handlers(true));
    ASSERT_TRUE(fw::RunEventsUntil([&] { return held.entered.load(); }, 30000));
    job.stop();
    EXPECT_TRUE(job.running());  // heard at the next turn of the event loop
    ASSERT_TRUE(fw::RunEventsUntil([&] { return !job.running(); }, 30000));
    EXPECT_EQ(heard.stops, 1);
    EXPECT_FALSE(held.left);

    next.open = true;
    job.start(next.work("next"), heard.handlers(true));
    ASSERT_TRUE(fw::RunEventsUntil([&] { return !job.running(); }, 30000));
    EXPECT_EQ(heard.results, std::vector<std::string>{"next"});
    EXPECT_FALSE(held.left);

    held.open = true;
    job.wait();
    EXPECT_TRUE(held.left);
    EXPECT_FALSE(held.gaveUp);  // held until let go
    runPendingEvents();
    EXPECT_EQ(heard.results, std::vector<std::string>{"next"});
    EXPECT_EQ(heard.stops, 1);
    EXPECT_FALSE(heard.offThread);
}

// A run dropped, replaced by the next, or whose job goes away: its worker is
// cancelled, and nothing of it reaches the owner, also when its result was
// already on its way. A drop waits for no worker; the job's end waits for all.
TEST(BackgroundJob, ARunDroppedReplacedOrLeftByItsJobDeliversNothing)
{
    Heard heard;
    Gate gate, finished, first, second, last;  // outlive the job's workers
    {
        Job job;
        gate.deaf = true;
        job.start(gate.work("dropped"), heard.handlers(true));
        ASSERT_TRUE(fw::RunEventsUntil([&] { return gate.entered.load(); }, 30000));
        job.drop();
        EXPECT_FALSE(gate.left);  // not waited for
        EXPECT_FALSE(job.running());
        gate.open = true;

        // Ended on the worker, its end not yet heard here: dropped all the same.
        finished.open = true;
        job.start(finished.work("finished"), heard.handlers());
        while (!finished.left) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        job.drop();

        job.start(first.work("replaced"), heard.handlers());
        ASSERT_TRUE(fw::RunEventsUntil([&] { return first.entered.load(); }, 30000));
        second.open = true;
        job.start(second.work("second"), heard.handlers());
        ASSERT_TRUE(fw::RunEventsUntil([&] { return !job.running(); }, 30000));

        job.start(last.work("left"), heard.handlers());
        ASSERT_TRUE(fw::RunEventsUntil([&] { return last.entered.load(); }, 30000));
    }  // the job goes, its run with it
    EXPECT_TRUE(gate.left && first.left && last.left);  // the job's end waited for them
    for (const Gate* g : {&gate, &finished, &first, &second, &last}) EXPECT_FALSE(g->gaveUp);
    runPendingEvents();
    EXPECT_EQ(heard.results, std::vector<std::string>{"second"});
    EXPECT_EQ(heard.stops, 0);
}

}  // namespace
