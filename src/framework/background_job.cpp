#include "framework/background_job.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace fw {

void JobControl::progress(int value) const
{
    State& state = *state_;
    int latest = state.latest.load(std::memory_order_relaxed);
    while (value > latest && !state.latest.compare_exchange_weak(latest, value)) {}
    if (value <= latest || state.posted.exchange(true)) return;
    // The receiver is the run's watcher: should the run be dropped before the
    // report comes, the report goes with it.
    QMetaObject::invokeMethod(state.receiver, [state = state_] {
        state->posted.store(false);
        if (state->shown) state->shown(state->latest.load());
    }, Qt::QueuedConnection);
}

// A run: its worker's future, the watcher that hears its end on the owner's
// thread, and what it shares with the worker.
struct BackgroundJobCore::Run {
    std::shared_ptr<JobControl::State> state = std::make_shared<JobControl::State>();
    QFuture<void> future;
    std::unique_ptr<QFutureWatcher<void>> watcher = std::make_unique<QFutureWatcher<void>>();

    // Cancels and waits for the worker; the watcher is handed back to be deleted
    // once none of its own signals is running.
    ~Run()
    {
        state->token.cancel();
        future.waitForFinished();
        watcher->disconnect();
        watcher.release()->deleteLater();
    }
};

BackgroundJobCore::BackgroundJobCore() = default;

BackgroundJobCore::~BackgroundJobCore() { drop(); }

void BackgroundJobCore::stop()
{
    if (run_) run_->state->token.cancel();
}

void BackgroundJobCore::drop() { run_.reset(); }

void BackgroundJobCore::launch(std::function<void(const JobControl&)> work,
                               std::function<void()> ended, std::function<void(int)> progress)
{
    drop();
    auto run = std::make_unique<Run>();
    run->state->receiver = run->watcher.get();
    run->state->shown = std::move(progress);
    QObject::connect(run->watcher.get(), &QFutureWatcherBase::finished, run->watcher.get(),
                     [this, ended = std::move(ended)] {
        // The run has delivered: it ends here, before its owner hears of it (which
        // may start the next); the handler is kept apart from the connection that
        // ending the run undoes.
        const std::function<void()> deliver = ended;
        run_.reset();
        deliver();
    });
    run->future = QtConcurrent::run([control = JobControl(run->state), work = std::move(work)] {
        work(control);
    });
    run->watcher->setFuture(run->future);
    run_ = std::move(run);
}

}  // namespace fw
