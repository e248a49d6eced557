#include "framework/default_button.h"

#include <QEvent>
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

}  // namespace

void setDefaultButton(Window& window, QPushButton* button)
{
    button->setDefault(true);
    // Return on it focused presses it as the default; as a focused button of a main
    // window that presses Return (window.cpp), it would lose its default mark on
    // losing the focus.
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
