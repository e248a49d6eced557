#pragma once
// Timers and the tick counter.
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace fw {

// A timer owned by a window or control, found by its name like a control.
// Off does nothing; Single fires once after the period and turns itself off;
// Multiple fires every period. Setting a running mode (again) starts the period anew.
class Timer : public QObject {
    Q_OBJECT

public:
    enum class Mode { Off, Single, Multiple };

    explicit Timer(QObject* owner, const QString& name = QString(), int periodMs = 1000,
                   Mode mode = Mode::Off);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    int period() const { return period_; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    // The timer of this name among `owner`'s children (at any depth); throws
    // NilObjectException when there is none.
    static Timer& find(const QObject* owner, const QString& name);

private:
    void fire();

    QTimer timer_;
    Mode mode_ = Mode::Off;
    int period_ = 1000;
    std::function<void()> action_;
};

// A counter of 60 ticks a second since the program started.
std::int64_t Ticks();

}  // namespace fw
