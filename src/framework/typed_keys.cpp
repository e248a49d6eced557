#include "framework/typed_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace fw {

namespace {

bool printable(const QString& text)
{
    if (text.isEmpty()) return false;
    for (char32_t c : text.toUcs4())
        if (!QChar::isPrint(c)) return false;
    return true;
}

bool takesTyping(const QObject* o)
{
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o) ||
           qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

// Qt's text widgets insert the printable text of a key held with Alt or Meta (a
// Ctrl chord's they leave alone); such a key reaches them no further.
class CommandKeysTypeNothing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !takesTyping(watched)) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        return (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) &&
               printable(key->text()) && !typesText(*key);
    }
};

}  // namespace

bool typesText(const QKeyEvent& event)
{
    if (!printable(event.text())) return false;
    const Qt::KeyboardModifiers m = event.modifiers();
    if (m & Qt::GroupSwitchModifier) return true;  // AltGr
    const Qt::KeyboardModifiers command = m & (Qt::AltModifier | Qt::ControlModifier |
                                               Qt::MetaModifier);
    // Ctrl+Alt is how some systems report AltGr; X11 gives a Ctrl chord a control
    // character, never printable text, so printable text here was composed.
    return command == Qt::NoModifier || command == (Qt::ControlModifier | Qt::AltModifier);
}

void keepCommandKeysFromTyping()
{
    static QPointer<QObject> filter;
    if (filter || !qApp) return;
    filter = new CommandKeysTypeNothing(qApp);
    qApp->installEventFilter(filter);
}

}  // namespace fw
