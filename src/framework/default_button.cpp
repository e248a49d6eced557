#include "framework/default_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "framework/window.h"

namespace fw {

namespace {

enum class ButtonKeys { Return, Escape };

// Keys that no control took travel up to the window; this presses the button
// with its keys (Return and Enter, or Escape), typed without modifiers.
class ButtonKeyFilter : public QObject {
public:
    ButtonKeyFilter(QObject* parent, QPushButton* button, ButtonKeys keys)
        : QObject(parent), button_(button), keys_(keys)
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
        if (!ours || modifiers != Qt::NoModifier || !button_ || !button_->isEnabled() ||
            !button_->isVisible())
            return QObject::eventFilter(watched, event);
        button_->click();
        return true;
    }

private:
    QPointer<QPushButton> button_;
    ButtonKeys keys_;
};

}  // namespace

void setDefaultButton(Window& window, QPushButton* button)
{
    button->setDefault(true);
    // Keys a control leaves unhandled reach the window itself, last.
    window.installEventFilter(new ButtonKeyFilter(&window, button, ButtonKeys::Return));
}

void setCancelButton(Window& window, QPushButton* button)
{
    window.installEventFilter(new ButtonKeyFilter(&window, button, ButtonKeys::Escape));
}

}  // namespace fw
