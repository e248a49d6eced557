#pragma once
// The tests' wait for a condition, for code that drives the program from outside
// its event loop: events run until the condition holds or the deadline passes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace fw {

// Lets events run until `done` holds or `ms` have passed; answers whether it held.
// A correct run ends the wait as soon as `done` holds, so `ms` can be generous.
inline bool RunEventsUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace fw
