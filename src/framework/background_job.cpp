#include "framework/background_job.h"

#include <thread>

namespace fw {

namespace {

std::function<void()> workerStartHook;

}  // namespace

void SetWorkerStartHook(std::function<void()> hook) { workerStartHook = std::move(hook); }

// Hears a run's worker on the owner's thread. The worker calls its methods by
// name (a queued call Qt makes and runs itself), so nothing but the job's own
// atomics and locked slot passes between the threads; deleting the receiver
// discards the calls still on their way.
class JobReceiver : public QObject {
    Q_OBJECT
public:
    std::function<void()> ended;
    std::function<void()> stopped;
    std::shared_ptr<JobControl::State> state;

    Q_INVOKABLE void finished()
    {
        // Taken first: the handler ends the run, which empties both calls.
        const std::function<void()> call = std::move(ended);
        if (call) call();
    }
    Q_INVOKABLE void stopCalled()
    {
        const std::function<void()> call = std::move(stopped);
        if (call) call();
    }
    Q_INVOKABLE void progressed()
    {
        state->posted.store(false);
        // A value may be read here before its own report comes: each is told once.
        const int latest = state->latest.load();
        if (latest <= state->lastShown) return;
        state->lastShown = latest;
        if (state->shown) state->shown(latest);
    }
};

void JobControl::progress(int value) const
{
    State& state = *state_;
    int latest = state.latest.load(std::memory_order_relaxed);
    while (value > latest && !state.latest.compare_exchange_weak(latest, value)) {}
    if (value <= latest || state.posted.exchange(true)) return;
    QMetaObject::invokeMethod(state.receiver, "progressed", Qt::QueuedConnection);
}

// A run: its worker thread and the receiver that hears it on the owner's thread.
struct BackgroundJobCore::Run {
    std::shared_ptr<JobControl::State> state = std::make_shared<JobControl::State>();
    std::unique_ptr<JobReceiver> receiver = std::make_unique<JobReceiver>();
    std::thread worker;

    // Cancels and waits for the worker; the receiver goes once none of its own
    // calls is running. Only for a run let go, whose receiver calls nothing.
    ~Run()
    {
        state->token.cancel();
        if (worker.joinable()) worker.join();
        receiver.release()->deleteLater();
    }
};

BackgroundJobCore::BackgroundJobCore() = default;

BackgroundJobCore::~BackgroundJobCore()
{
    drop();
    wait();
}

void BackgroundJobCore::stop()
{
    if (!run_) return;
    run_->state->token.cancel();
    // Queued: the caller may be a window that the owner closes as it hears the stop.
    if (run_->receiver->stopped)
        QMetaObject::invokeMethod(run_->receiver.get(), "stopCalled", Qt::QueuedConnection);
}

void BackgroundJobCore::drop()
{
    if (!run_) return;
    run_->state->token.cancel();
    run_->receiver->ended = nullptr;  // a call on its way finds nothing to do
    run_->receiver->stopped = nullptr;
    run_->receiver->state->shown = nullptr;
    letGo_.push_back(std::move(run_));
}

void BackgroundJobCore::wait() { letGo_.clear(); }

void BackgroundJobCore::launch(std::function<void(const JobControl&)> work,
                               std::function<void()> ended, std::function<void(int)> progress,
                               std::function<void()> stopped)
{
    drop();
    // Workers past their end are joined at once; others stay until the job ends.
    std::erase_if(letGo_, [](const std::unique_ptr<Run>& run) {
        return run->state->returned.load();
    });
    auto run = std::make_unique<Run>();
    run->state->receiver = run->receiver.get();
    run->state->shown = std::move(progress);
    run->receiver->state = run->state;
    run->receiver->ended = [this, ended = std::move(ended)] {
        // The run has delivered: it ends here, before its owner hears of it, which
        // may start the next. Its worker, at its end, is joined later.
        drop();
        ended();
    };
    if (stopped)
        run->receiver->stopped = [this, stopped = std::move(stopped)] {
            drop();
            stopped();
        };
    if (workerStartHook) workerStartHook();
    run->worker = std::thread([control = JobControl(run->state), work = std::move(work)]() mutable {
        work(control);
        work = nullptr;  // what it holds is freed here, not where the worker is joined
        QMetaObject::invokeMethod(control.state_->receiver, "finished", Qt::QueuedConnection);
        control.state_->returned.store(true);
    });
    run_ = std::move(run);
}

}  // namespace fw

#include "background_job.moc"
