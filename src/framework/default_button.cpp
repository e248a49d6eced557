#include "framework/default_button.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <utility>

#include "framework/window.h"

namespace fw {

namespace {

enum class ButtonKeys { Return, Escape };

// Keys that no control took travel up to the window; this runs the action of its
// keys (Return and Enter, or Escape), typed without modifiers, while it is
// available.
class KeyActionFilter : public QObject {
public:
    KeyActionFilter(QObject* parent, ButtonKeys keys, std::function<bool()> action)
        : QObject(parent), keys_(keys), action_(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ours = keys_ == ButtonKeys::Return
                              ? key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                              : key->key() == Qt::Key_Escape;
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (!ours || modifiers != Qt::NoModifier || !action_())
            return QObject::eventFilter(watched, event);
        return true;
    }

private:
    ButtonKeys keys_;
    std::function<bool()> action_;
};

// Presses `button` when it can be pressed; answers whether it was.
std::function<bool()> pressing(QPushButton* button)
{
    return [button = QPointer<QPushButton>(button)] {
        if (!button || !button->isEnabled() || !button->isVisible()) return false;
        button->click();
        return true;
    };
}

// Kept as widgets: a button on its way out is no push button any more (the cast
// answers nothing then).
QHash<const QWidget*, QPointer<QWidget>>& defaults()
{
    static QHash<const QWidget*, QPointer<QWidget>> byWindow;
    return byWindow;
}

// Qt gives a focused push button the default mark in any window, but takes it from
// the window's default only in a dialog: here the window's default gives it up
// while another button holds it. Looked at after each move of the focus, once Qt
// has set the marks of the buttons that lost and took it (a popup, a menu say,
// leaves the focused button its mark, as in a dialog).
class OneDefaultMark : public QObject {
public:
    explicit OneDefaultMark(QObject* parent) : QObject(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, [](QWidget* old, QWidget* now) {
            for (QWidget* w : {old, now})
                if (w) markIn(w->window());
        });
    }

private:
    static void markIn(const QWidget* window)
    {
        QPushButton* mainDefault = defaultButton(window);
        if (!mainDefault) return;
        const auto* focused = qobject_cast<const QPushButton*>(window->focusWidget());
        mainDefault->setDefault(!focused || focused == mainDefault || !focused->isDefault());
    }
};

}  // namespace

QPushButton* defaultButton(const QWidget* window)
{
    return window ? qobject_cast<QPushButton*>(defaults().value(window).data()) : nullptr;
}

void keepOneDefaultMark()
{
    static QPointer<OneDefaultMark> watcher;
    if (watcher || !qApp) return;
    watcher = new OneDefaultMark(qApp);
}

void setDefaultButton(Window& window, QPushButton* button)
{
    const QWidget* key = &window;
    if (!defaults().contains(key))
        QObject::connect(&window, &QObject::destroyed, [key] { defaults().remove(key); });
    defaults().insert(key, button);
    button->setDefault(true);
    // Return on it focused presses it as the default; as a focused button of a main
    // window that presses Return (window.cpp), Qt would take its mark on its losing
    // the focus (the mark comes and goes by OneDefaultMark's rule alone).
    button->setAutoDefault(false);
    // Keys a control leaves unhandled reach the window itself, last.
    window.installEventFilter(new KeyActionFilter(&window, ButtonKeys::Return, pressing(button)));
}

void setCancelButton(Window& window, QPushButton* button)
{
    window.installEventFilter(new KeyActionFilter(&window, ButtonKeys::Escape, pressing(button)));
}

void setEscapeCloses(Window& window)
{
    window.installEventFilter(new KeyActionFilter(&window, ButtonKeys::Escape, [&window] {
        window.close();
        return true;
    }));
}

}  // namespace fw
