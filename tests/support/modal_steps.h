#pragma once
// Steps a test takes while a modal loop runs its code (the test itself waits in the
// call that shows a dialog): each step runs once its condition holds, looked at as
// the loop turns, and the next one waits for its own. A step never blocks: one that
// shows a dialog posts the call. Past a generous deadline (steps missing, or the
// loop still running after the last) the modal window standing is closed, so the
// call returns and missed() says what never came.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace testsupport {

class ModalSteps {
public:
    explicit ModalSteps(int deadlineMs = 60000) : deadlineMs_(deadlineMs)
    {
        poll_.setInterval(1);
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
    }

    ModalSteps& then(std::string what, std::function<bool()> ready, std::function<void()> act)
    {
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
        return *this;
    }
    void start()
    {
        deadline_ = QDeadlineTimer(deadlineMs_);
        poll_.start();
    }
    // The first step that did not run, "" once all have (and the modal loop ended
    // before the deadline).
    std::string missed() const
    {
        if (!steps_.empty()) return steps_.front().what;
        return timedOut_ ? "the modal loop to end after the last step" : "";
    }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void look()
    {
        if (deadline_.hasExpired()) {
            poll_.stop();
            timedOut_ = true;
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            return;
        }
        if (steps_.empty() || !steps_.front().ready()) return;
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        step.act();
    }

    int deadlineMs_;
    QDeadlineTimer deadline_;
    QTimer poll_;
    std::deque<Step> steps_;
    bool timedOut_ = false;
};

// The modal dialog standing now, of the type `D`, shown; nullptr when none is.
template <class D>
D* shownModal()
{
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

}  // namespace testsupport
