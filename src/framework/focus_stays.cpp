#include "framework/focus_stays.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

#include "framework/window.h"

namespace fw {

namespace {

// Set on a command while the work it started runs (CommandAtWork).
constexpr char kAtWork[] = "fwCommandAtWork";

bool inOurWindow(const QWidget* w) { return qobject_cast<const Window*>(w->window()); }

// A control the user works in, as opposed to one whose press runs a command.
bool isWorkingControl(const QWidget* w)
{
    return !qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QTabBar*>(w) &&
           !qobject_cast<const QMenuBar*>(w) && !w->isWindow();
}

bool canTakeFocus(const QWidget* w, const QWidget* window)
{
    return w && w->window() == window && w->isEnabled() && w->isVisible() &&
           w->focusPolicy() != Qt::NoFocus && !w->focusProxy();
}

// A key a control takes as the user's work: not one that only moves on (Tab) or
// waits for another key (a modifier).
bool works(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return false;
    default:
        return true;
    }
}

class FocusStays : public QObject {
public:
    explicit FocusStays(QObject* parent) : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget* old, QWidget* now) { moved(old, now); });
    }

    // The work of `command` (a CommandAtWork) has ended.
    void workEnded(QWidget* command)
    {
        QWidget* window = command->window();
        const auto it = places_.find(window);
        if (it == places_.end() || it->resting != command) return;
        it->resting = nullptr;
        // The keyboard still waits on the window: the user did not move it.
        const QWidget* now = window->focusWidget();
        if ((!now || now == window) && canTakeFocus(command, window))
            command->setFocus(Qt::OtherFocusReason);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::EnabledChange) disabled(widget);
        // Typed while the keyboard waits for a command at work: the second press of a
        // double Return or Space is that command's, not the window's default's.
        else if (event->type() == QEvent::KeyPress && widget == QApplication::focusWidget() &&
                 waitsForWork(widget) &&
                 static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return true;
        // A key sent to the focus (before it travels up to the control's parents).
        else if (event->type() == QEvent::KeyPress && widget == QApplication::focusWidget() &&
                 works(*static_cast<QKeyEvent*>(event)))
            workedIn(widget);
        // A click, which gave the focus to the control clicked (or left it there).
        else if (event->type() == QEvent::MouseButtonPress) {
            QWidget* focus = QApplication::focusWidget();
            if (focus && (focus == widget || focus->isAncestorOf(widget))) workedIn(focus);
        }
        return false;
    }

private:
    // Per window: the control with the focus as last seen, the last working
    // control that had it, and the last one the user worked in (typed in, clicked).
    struct Place {
        QPointer<QWidget> focus;
        QPointer<QWidget> lastWorking;
        QPointer<QWidget> workedIn;
        // A command at work that had the keyboard: it takes it back when its work ends.
        QPointer<QWidget> resting;
    };

    Place* placeOf(QWidget* control)
    {
        if (!inOurWindow(control)) return nullptr;
        QWidget* window = control->window();
        if (!places_.contains(window))
            connect(window, &QObject::destroyed, this, [this, window] { places_.remove(window); });
        return &places_[window];
    }

    void moved(QWidget* old, QWidget* now)
    {
        // Qt handing the keyboard on from a control just disabled: its EnabledChange,
        // sent right after, hands it back (and learns of it also where Qt moved the
        // focus of a window that was not active, telling no one).
        if (old && !old->isEnabled()) return;
        Place* place = now ? placeOf(now) : nullptr;
        if (!place) return;
        place->focus = now;
        if (!isWorkingControl(now)) return;
        place->lastWorking = now;
    }

    bool waitsForWork(const QWidget* window) const
    {
        const auto it = places_.constFind(window);
        return window->isWindow() && it != places_.constEnd() && it->resting;
    }

    void workedIn(QWidget* control)
    {
        if (!isWorkingControl(control)) return;
        if (Place* place = placeOf(control)) place->workedIn = control;
    }

    void disabled(QWidget* control)
    {
        if (control->isEnabled() || !inOurWindow(control)) return;
        QWidget* window = control->window();
        const auto it = places_.find(window);
        if (it == places_.end() || it->focus != control || !window->isVisible()) return;
        if (control->property(kAtWork).toBool()) {
            // No neighbour and no field: a key typed meanwhile edits nothing.
            it->resting = control;
            window->setFocus(Qt::OtherFocusReason);
            return;
        }
        QWidget* handedTo = window->focusWidget();
        QWidget* to = it->workedIn;
        if (!canTakeFocus(to, window)) to = it->lastWorking;
        // Where the user was is gone or disabled as well: the next field Tab reaches.
        if (!canTakeFocus(to, window)) to = nextWorkingControl(handedTo ? handedTo : control);
        if (to && to != handedTo) to->setFocus(Qt::OtherFocusReason);
    }

    static QWidget* nextWorkingControl(QWidget* from)
    {
        QWidget* window = from->window();
        QWidget* w = from;
        do {
            if (canTakeFocus(w, window) && (w->focusPolicy() & Qt::TabFocus) &&
                isWorkingControl(w))
                return w;
            w = w->nextInFocusChain();
        } while (w && w != from);
        return nullptr;
    }

    QHash<const QWidget*, Place> places_;
};

QPointer<FocusStays>& watcher()
{
    static QPointer<FocusStays> instance;
    return instance;
}

}  // namespace

CommandAtWork::CommandAtWork(QWidget* command)
    : command_(command), wasEnabled_(command && command->isEnabled())
{
    if (!command_) return;
    command_->setProperty(kAtWork, true);
    command_->setEnabled(false);
}

CommandAtWork::~CommandAtWork()
{
    if (!command_) return;
    command_->setEnabled(wasEnabled_);
    command_->setProperty(kAtWork, QVariant());
    if (watcher()) watcher()->workEnded(command_);
}

void keepFocusWhereTheUserWas()
{
    if (watcher() || !qApp) return;
    watcher() = new FocusStays(qApp);
    qApp->installEventFilter(watcher());
}

}  // namespace fw
