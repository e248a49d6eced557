/*
 * Backs LimitClock with the machine: single-shot QTimers for its timers and the steady clock, in
 * milliseconds, for now(); limitClock() and setLimitClock() read and replace the clock held in one
 * slot.
 */
#include "framework/limit_clock.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

#include "framework/service_slot.h"

namespace fw {

namespace {

class QtTimer : public LimitClock::Timer {
public:
    explicit QtTimer(std::function<void()> expired)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, std::move(expired));
    }
    // A negative period is clamped to 0, so the action runs at the next turn of the event loop;
    // QTimer::start on a running timer restarts it.
    void start(int ms) override { timer_.start(std::max(0, ms)); }

private:
    QTimer timer_;
};

class MachineClock : public LimitClock {
public:
    std::unique_ptr<Timer> timer(std::function<void()> expired) override
    {
        return std::make_unique<QtTimer>(std::move(expired));
    }
    std::int64_t now() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

ServiceSlot<LimitClock, MachineClock> installed;

}  // namespace

LimitClock& limitClock() { return installed.get(); }

void setLimitClock(LimitClock* clock) { installed.install(clock); }

}  // namespace fw
