#include "framework/background_job.h"

#include <thread>

namespace fw {

// Hears a run's worker on the owner's thread. The worker calls its methods by
// name (a queued call Qt makes and runs itself), so nothing but the job's own
// atomics and locked slot passes between the threads; deleting the receiver
// discards the calls still on their way.
class JobReceiver : public QObject {
    Q_OBJECT
public:
    std::function<void()> ended;
    std::shared_ptr<JobControl::State> state;

    Q_INVOKABLE void finished()
    {
        // Taken first: the handler ends the run, and the run this receiver.
        const std::function<void()> call = std::move(ended);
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
    // calls is running.
    ~Run()
    {
        state->token.cancel();
        if (worker.joinable()) worker.join();
        receiver.release()->deleteLater();
    }
};

BackgroundJobCore::BackgroundJobCore() = default;

BackgroundJobCore::~BackgroundJobCore() { drop(); }

void BackgroundJobCore::stop()
{
    if (run_) run_->state->token.cancel();
}

void BackgroundJobCore::drop()
{
    if (!run_) return;
    run_->receiver->ended = nullptr;  // a call on its way finds nothing to do
    run_->receiver->state->shown = nullptr;
    run_.reset();
}

void BackgroundJobCore::launch(std::function<void(const JobControl&)> work,
                               std::function<void()> ended, std::function<void(int)> progress)
{
    drop();
    auto run = std::make_unique<Run>();
    run->state->receiver = run->receiver.get();
    run->state->shown = std::move(progress);
    run->receiver->state = run->state;
    run->receiver->ended = [this, ended = std::move(ended)] {
        // The run has delivered: it ends here (its worker is at its end), before
        // its owner hears of it, which may start the next.
        drop();
        ended();
    };
    run->worker = std::thread([control = JobControl(run->state), work = std::move(work)] {
        work(control);
        QMetaObject::invokeMethod(control.state_->receiver, "finished", Qt::QueuedConnection);
    });
    run_ = std::move(run);
}

}  // namespace fw

#include "background_job.moc"
