#pragma once
// The clock that time limits and paces are measured by (a GET's wait for data and
// its overall limit, a held drag's scrolling, the lock's waits). The program's runs on
// Qt's timers and the monotonic clock; a test installs one whose time passes only when
// the test says, so a limit is tested by its value and a busy machine cannot eat the
// margin between a wait and its limit.
#include <cstdint>
#include <functional>
#include <memory>

namespace fw {

class LimitClock {
public:
    // Runs its action once `ms` have passed since it was last started; starting
    // it again begins the period anew. Dropping it cancels it.
    class Timer {
    public:
        virtual ~Timer() = default;
        virtual void start(int ms) = 0;
    };

    virtual ~LimitClock() = default;
    virtual std::unique_ptr<Timer> timer(std::function<void()> expired) = 0;
    // The time in ms, from a start of its own: it never goes back, whatever the
    // wall clock does. Read from any thread.
    virtual std::int64_t now() const = 0;
};

// The clock in force (the machine's unless a test installed another).
LimitClock& limitClock();
// nullptr puts the machine's clock back.
void setLimitClock(LimitClock* clock);

}  // namespace fw
