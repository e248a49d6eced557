#pragma once
// A clock for the program's time limits whose time passes only when the test
// says (advance), installed for the clock's lifetime. `onStart` hears each timer
// the program starts, with its period, so a test can let time pass in step with
// what the program does: a limit is then tested by its value, at any load.
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/limit_clock.h"

namespace testsupport {

class ManualClock : public fw::LimitClock {
public:
    ManualClock() { fw::setLimitClock(this); }
    ~ManualClock() override { fw::setLimitClock(nullptr); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    std::unique_ptr<Timer> timer(std::function<void()> expired) override
    {
        return std::make_unique<ManualTimer>(*this, std::move(expired));
    }

    std::int64_t now() const override { return now_; }

    // Lets `ms` pass: each timer whose time comes meanwhile runs, in the order of
    // its time, with now() at that time.
    void advance(std::int64_t ms)
    {
        const std::int64_t until = now_ + ms;
        for (;;) {
            const auto next = std::min_element(timers_.begin(), timers_.end(), [](auto* a, auto* b) {
                return dueOf(a) < dueOf(b);
            });
            if (next == timers_.end() || dueOf(*next) > until) break;
            ManualTimer* timer = *next;
            now_ = timer->due;
            timer->due = -1;
            timer->expired();  // may start or drop timers
        }
        now_ = until;
    }

    std::function<void(int ms)> onStart;

    // Lets `step` ms pass each time the program starts a timer of `period` ms anew
    // (a GET's wait for data: at its start and whenever data arrive), then calls
    // `then` (a server sending its next piece). One step at a time, in a turn of
    // the event loop of its own: each step follows a start, so while data keep
    // arriving a step shorter than the period never reaches its end.
    // A program that stops starting its timer is not waited for forever: after the
    // suite's deadline of 10 s an hour passes at once, which ends every limit.
    void stepAfterEachStart(int period, int step, std::function<void()> then)
    {
        QTimer::singleShot(10000, &context_, [this] { advance(3600000); });
        onStart = [this, period, step, then = std::move(then)](int ms) {
            if (ms != period || stepping_) return;
            stepping_ = true;
            QTimer::singleShot(0, &context_, [this, step, then] {
                stepping_ = false;
                advance(step);
                then();
            });
        };
    }

private:
    struct ManualTimer : Timer {
        ManualTimer(ManualClock& owner, std::function<void()> action)
            : clock(owner), expired(std::move(action))
        {
            clock.timers_.push_back(this);
        }
        ~ManualTimer() override { std::erase(clock.timers_, this); }
        void start(int ms) override
        {
            due = clock.now_ + std::max(0, ms);
            if (clock.onStart) clock.onStart(ms);
        }
        ManualClock& clock;
        std::function<void()> expired;
        std::int64_t due = -1;  // not running
    };

    static std::int64_t dueOf(const ManualTimer* timer)
    {
        return timer->due < 0 ? INT64_MAX : timer->due;
    }

    std::int64_t now_ = 0;
    std::vector<ManualTimer*> timers_;
    bool stepping_ = false;
    QObject context_;  // pending steps end with the clock
};

}  // namespace testsupport
