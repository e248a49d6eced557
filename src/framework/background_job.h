#pragma once
// One long task off the window's thread (a template check, a mutation count),
// run on a worker thread of its own and heard on the thread that starts it (its
// owner's, the window's, through Qt's queued calls). The job owns everything about the run: its cancel
// (handed to the work as an fw::CancelToken, so the science code needs no Qt),
// its progress (the largest value so far, at most one report on its way), its
// errors (caught on the worker and handed over as an exception) and the wait at
// its end. What a run delivers reaches its owner only while the job still wants
// it: a run dropped, replaced by another, or whose job went away delivers nothing.
// The owner never waits for a worker that it let go: on a busy machine a
// cancelled worker may wait tens of milliseconds for a core before it sees the
// cancel. The job keeps such workers and waits for them only when it ends (or
// when asked), as a synchronizer of futures does.
#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/cancel_token.h"

namespace fw {

// What the work of a job is handed on its worker thread.
class JobControl {
public:
    const CancelToken& cancel() const { return state_->token; }
    // How far the work got; may be called from several threads at once. The
    // owner hears the largest value given so far, never a smaller one after it.
    void progress(int value) const;

private:
    friend class BackgroundJobCore;
    friend class JobReceiver;
    struct State {
        CancelToken token;
        std::atomic<int> latest{-1};  // the largest progress given
        std::atomic<bool> posted{false};  // a progress report on its way
        std::atomic<bool> returned{false};  // the worker is past its last call here
        QObject* receiver = nullptr;  // on the owner's thread, outlives the worker
        std::function<void(int)> shown;  // the owner's progress handler
        int lastShown = -1;  // the last value it was told (the owner's thread only)
    };
    explicit JobControl(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// The part of a job that does not depend on what it gives back.
class BackgroundJobCore {
public:
    BackgroundJobCore();
    ~BackgroundJobCore();
    BackgroundJobCore(const BackgroundJobCore&) = delete;
    BackgroundJobCore& operator=(const BackgroundJobCore&) = delete;

    // Whether a run was started and has not yet delivered, stopped or been dropped.
    bool running() const { return run_ != nullptr; }
    // Ends the run early. Given a `stopped` handler, the job tells it at the next
    // turn of this thread's event loop, without waiting for the worker, and
    // nothing else of the run comes. Without one, the run is asked to end and
    // what it gives back then still comes.
    void stop();
    // Cancels the run, without waiting for its worker; nothing of it comes.
    void drop();
    // Waits until the worker of every run it let go (dropped, stopped or ended)
    // has ended.
    void wait();

protected:
    // Starts `work` on a worker thread, dropping a run that still runs; `ended`
    // runs on this thread once the work has returned, unless the run was dropped
    // or stopped meanwhile. `progress` (may be empty) hears the work's progress,
    // `stopped` (may be empty) the run's stop.
    void launch(std::function<void(const JobControl&)> work, std::function<void()> ended,
                std::function<void(int)> progress, std::function<void()> stopped);

private:
    struct Run;
    std::unique_ptr<Run> run_;
    std::vector<std::unique_ptr<Run>> letGo_;  // dropped or ended, their workers not yet joined
};

// For tests: runs on the owner's thread just before each run's worker thread is
// made (nullptr: nothing). What it throws is thrown as a failed thread start
// would be (a std::system_error at the system's limit of processes).
void SetWorkerStartHook(std::function<void()> hook);

template <typename Result>
class BackgroundJob : public BackgroundJobCore {
public:
    using Work = std::function<Result(const JobControl&)>;
    struct Handlers {
        std::function<void(Result&&)> done;               // what the work gave back
        std::function<void(std::exception_ptr)> failed;   // what it threw
        std::function<void(int)> progress;                // how far it got (optional)
        // The run was stopped (optional): what it found so far is the owner's to
        // show, from what it shares with the work; the worker still ends on its own.
        std::function<void()> stopped;
    };

    ~BackgroundJob() { drop(); }  // before the handlers go

    // Starts `work`; its result or its error comes to `handlers` on this thread.
    // A worker thread that cannot start throws std::system_error here, no run left.
    void start(Work work, Handlers handlers)
    {
        drop();
        auto slot = std::make_shared<Slot>();
        launch(
            [slot, work = std::move(work)](const JobControl& control) {
                std::optional<Result> result;
                std::exception_ptr error;
                try {
                    result.emplace(work(control));
                } catch (...) {
                    error = std::current_exception();
                }
                const std::lock_guard<std::mutex> hold(slot->lock);
                slot->result = std::move(result);
                slot->error = error;
            },
            [this, slot] {
                std::optional<Result> result;
                std::exception_ptr error;
                {
                    const std::lock_guard<std::mutex> hold(slot->lock);
                    result = std::move(slot->result);
                    error = slot->error;
                }
                // The handlers may start the next run: they are taken first.
                Handlers handlers = std::move(handlers_);
                if (error) {
                    if (handlers.failed) handlers.failed(error);
                } else if (handlers.done) {
                    handlers.done(std::move(*result));
                }
            },
            handlers.progress,
            handlers.stopped ? std::function<void()>([this] {
                Handlers handlers = std::move(handlers_);
                handlers.stopped();
            })
                             : std::function<void()>());
        // Kept only for a run that started: a worker that cannot start (a
        // std::system_error at the system's limit of processes) leaves no run.
        handlers_ = std::move(handlers);
    }

private:
    // What the worker hands back, under a lock of its own.
    struct Slot {
        std::mutex lock;
        std::optional<Result> result;
        std::exception_ptr error;
    };
    Handlers handlers_;
};

}  // namespace fw
