#include "framework/paste.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <utility>

#include "framework/clipboard.h"

namespace fw {

namespace {

class PasteCheck : public QObject {
public:
    PasteCheck(QWidget* field, std::function<bool(const QString&)> accepts)
        : QObject(field), accepts(std::move(accepts))
    {
    }
    std::function<bool(const QString&)> accepts;
};

// (findChild would take any child: the class has no meta-object of its own.)
PasteCheck* checkOf(const QWidget* field)
{
    for (QObject* child : field->children())
        if (auto* check = dynamic_cast<PasteCheck*>(child)) return check;
    return nullptr;
}

bool accepted(const QWidget* field, const QString& text)
{
    const PasteCheck* check = checkOf(field);
    return !check || check->accepts(text);
}

bool readOnly(const QWidget* field)
{
    if (auto* line = qobject_cast<const QLineEdit*>(field)) return line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(field)) return text->isReadOnly();
    return static_cast<const QPlainTextEdit*>(field)->isReadOnly();
}

bool isTextWidget(const QObject* o)
{
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o) ||
           qobject_cast<const QPlainTextEdit*>(o);
}

// Qt's paste keeps a line edit's paste apart from the typing before and after it
// in the undo history; a caret moved there and back sets the same mark, unseen.
// (Replacing a selection sets it by itself, and the caret would drop the selection.)
void markUndoStep(QLineEdit* line)
{
    if (line->hasSelectedText()) return;
    const int at = line->cursorPosition();
    const QSignalBlocker quiet(line);
    line->setCursorPosition(at > 0 ? at - 1 : at + 1);
    line->setCursorPosition(at);
}

template <class Edit>
void insertAsPaste(Edit* edit, const QString& text)
{
    // What Qt's own paste of plain text does: one fragment, one undo step.
    QTextCursor cursor = edit->textCursor();
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(text));
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
}

// The text widget whose events `o` receives: the widget itself, or a text edit
// for its viewport (where its mouse and context-menu events arrive).
QWidget* textWidgetOf(QObject* o)
{
    if (!o) return nullptr;
    if (isTextWidget(o)) return static_cast<QWidget*>(o);
    auto* w = qobject_cast<QWidget*>(o);
    auto* area = w ? qobject_cast<QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w && isTextWidget(area) ? area : nullptr;
}

bool isPasteItem(const QAction* item, const QWidget* field)
{
    // Qt names its Paste item "edit-paste" only in newer versions; older ones are
    // known by the item's (translated) text.
    const QString paste = QCoreApplication::translate(
        qobject_cast<const QLineEdit*>(field) ? "QLineEdit" : "QWidgetTextControl", "&Paste");
    return item->objectName() == QLatin1String("edit-paste") || item->text().startsWith(paste);
}

// A text widget's context menu as it shows (made for it, so a child of it or of its
// viewport), whoever built it: the widget itself, or a spin box or pop-up around
// it, which adds items of its own. Its Paste item goes through the rule.
void routePasteItem(QObject* shown)
{
    auto* menu = qobject_cast<QMenu*>(shown);
    QWidget* field = menu ? textWidgetOf(menu->parent()) : nullptr;
    if (!field) return;
    const QPointer<QWidget> target = field;
    for (QAction* item : menu->actions()) {
        if (!isPasteItem(item, field)) continue;
        QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
        // Offered while there is text to ask for, without fetching it for a look.
        item->setEnabled(!readOnly(field) && clipboardOffersText());
        QObject::connect(item, &QAction::triggered, field, [target] {
            if (target) pasteInto(target);
        });
    }
}

class PasteRoute : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // A spin box's or pop-up's key is seen on it, never on its line edit.
            QWidget* field = isTextWidget(watched) ? static_cast<QWidget*>(watched)
                                                   : lineEditTakingKeysOf(watched);
            return field && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) &&
                   pasteInto(field);
        }
        case QEvent::MouseButtonRelease:
            return middleClickPaste(watched, *static_cast<QMouseEvent*>(event));
        case QEvent::Show: routePasteItem(watched); return false;
        default: return false;
        }
    }

private:
    // X11 pastes its selection where the middle button is let go.
    static bool middleClickPaste(QObject* watched, const QMouseEvent& event)
    {
        QWidget* field = textWidgetOf(watched);
        if (!field || event.button() != Qt::MiddleButton || readOnly(field) ||
            !QGuiApplication::clipboard()->supportsSelection())
            return false;
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->deselect();  // the press put the caret there
        } else {
            const QPoint at = event.position().toPoint();
            if (auto* text = qobject_cast<QTextEdit*>(field))
                text->setTextCursor(text->cursorForPosition(at));
            else
                static_cast<QPlainTextEdit*>(field)->setTextCursor(
                    static_cast<QPlainTextEdit*>(field)->cursorForPosition(at));
        }
        return pasteInto(field, QClipboard::Selection);
    }
};

}  // namespace

// A spin box or an editable pop-up is the focus proxy of its line edit and hands
// it its keys directly. (Not every widget with such a line edit hands keys on: a
// key-sequence edit records Ctrl+V.)
QLineEdit* lineEditTakingKeysOf(QObject* widget)
{
    if (!qobject_cast<QAbstractSpinBox*>(widget) && !qobject_cast<QComboBox*>(widget))
        return nullptr;
    auto* outer = static_cast<QWidget*>(widget);
    for (QLineEdit* line : outer->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        if (line->focusProxy() == outer) return line;
    return nullptr;
}

bool pasteInto(QWidget* field, QClipboard::Mode mode)
{
    if (!isTextWidget(field) || readOnly(field)) return false;
    PasteText paste = textToPaste(mode);
    switch (paste.outcome) {
    case PasteText::Outcome::NoneArrived: reportNoTextArrived(); return true;
    case PasteText::Outcome::NoText: return true;
    case PasteText::Outcome::Text: break;
    }
    const QString text = paste.copied ? paste.copied->text() : std::move(paste.text);
    if (!accepted(field, text)) return true;
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        markUndoStep(line);
        line->insert(text);
        markUndoStep(line);
    } else if (auto* edit = qobject_cast<QTextEdit*>(field)) {
        insertAsPaste(edit, text);
    } else {
        insertAsPaste(static_cast<QPlainTextEdit*>(field), text);
    }
    return true;
}

void setPasteCheck(QWidget* field, std::function<bool(const QString&)> accepts)
{
    delete checkOf(field);
    new PasteCheck(field, std::move(accepts));
}

void routePastesThroughTheClipboardService()
{
    static QPointer<QObject> route;
    if (route || !qApp) return;
    route = new PasteRoute(qApp);
    qApp->installEventFilter(route);
}

}  // namespace fw
