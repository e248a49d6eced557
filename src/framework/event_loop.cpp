/*
 * Named timers that run an action on the window's thread, and a tick counter. A Timer forwards its
 * QTimer's timeout to fire(), which turns a Single timer off and runs the action, catching
 * anything it throws. Ticks counts sixtieths of a second from programStart.
 */
#include "framework/event_loop.h"

#include "framework/core/unhandled.h"

#include <chrono>

#include "framework/core/exceptions.h"

namespace fw {

namespace {
// Set during static initialisation, so ticks count from program start, before main runs.
const auto programStart = std::chrono::steady_clock::now();
}  // namespace

Timer::Timer(QObject* owner, const QString& name, int periodMs, Mode mode)
    : QObject(owner), period_(periodMs)
{
    setObjectName(name);
    connect(&timer_, &QTimer::timeout, this, &Timer::fire);
    setMode(mode);
}

void Timer::setMode(Mode mode)
{
    mode_ = mode;
    if (mode == Mode::Off) {
        timer_.stop();
        return;
    }
    timer_.setSingleShot(mode == Mode::Single);
    timer_.start(period_);
}

Timer& Timer::find(const QObject* owner, const QString& name)
{
    // findChild searches recursively; a null owner throws the same way a missing timer does.
    auto* timer = owner ? owner->findChild<Timer*>(name) : nullptr;
    if (!timer) throw NilObjectException("no timer " + name.toStdString());
    return *timer;
}

void Timer::fire()
{
    // Off before the action runs, so the action may start the timer again.
    if (mode_ == Mode::Single) mode_ = Mode::Off;
    if (action_) {
        const auto action = action_;  // the action may replace itself or delete the owner
        try {
            action();
        } catch (...) {
            // The timer's name identifies the source of the error in the message.
            ReportUnhandled("timer " + objectName().toStdString());
        }
    }
}

std::int64_t Ticks()
{
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, 60>>;
    // duration_cast truncates: 1 s gives 60, 0.5 s gives 30, and 16 ms still gives 0.
    return std::chrono::duration_cast<Tick>(std::chrono::steady_clock::now() - programStart)
        .count();
}

}  // namespace fw
