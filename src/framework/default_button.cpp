#include "framework/default_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "framework/window.h"

namespace fw {

namespace {

// Return and Enter that no control took travel up to the window; this presses
// the default button with them.
class DefaultButtonFilter : public QObject {
public:
    DefaultButtonFilter(QObject* parent, QPushButton* button) : QObject(parent), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (!returnKey || modifiers != Qt::NoModifier || !button_ || !button_->isEnabled() ||
            !button_->isVisible())
            return QObject::eventFilter(watched, event);
        button_->click();
        return true;
    }

private:
    QPointer<QPushButton> button_;
};

}  // namespace

void setDefaultButton(Window& window, QPushButton* button)
{
    button->setDefault(true);
    // Keys a control leaves unhandled reach the window itself, last.
    window.installEventFilter(new DefaultButtonFilter(&window, button));
}

}  // namespace fw
