/*
 * Wraps one inner editor chosen by Kind when the field is made (a QLineEdit, a QTextEdit or a
 * SequenceView) and sends each text, selection and appearance call to whichever of the three
 * pointers build() set. build() wires the editor's signals to editorTextChanged and
 * editorSelectionChanged, which raise TextChange and SelChange, and installs this field as an
 * event filter on the editor and on its viewport. The filter turns key presses into one-character
 * KeyDown text and focus events into GotFocus and LostFocus, and handles file and text drops for
 * the two Qt editors. It also brings a multi-line field back to its top when text set while it was
 * hidden is first shown. The three Edit-menu commands are registered on each field and run inside
 * Module_Errors::Guard.
 */
#include "controls/edit_field.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMimeData>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <type_traits>

#include "controls/sequence_view.h"
#include "framework/controls_base.h"
#include "framework/convert.h"
#include "framework/fonts.h"
#include "framework/menus.h"
#include "framework/paste.h"
#include "settings/module_errors.h"

namespace {

// eventFilter raises GotFocus and LostFocus only when this answers true. So focus taken by a popup
// or the menu bar raises neither event, and neither does its return to the editor.
bool isFocusChange(QFocusEvent* event)
{
    // A menu opening takes the focus for a moment; the field has not lost it.
    return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::MenuBarFocusReason;
}

}  // namespace

// A field made without a kind is a single-line field.
MW_EditField::MW_EditField(QWidget* parent) : MW_EditField(Kind::SingleLine, parent) {}

MW_EditField::MW_EditField(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) { build(); }

MW_EditField::~MW_EditField() = default;

// Exactly one of line_, rich_ and seq_ is set here, and every accessor below tests them in that
// order. The zero-margin layout lets the editor fill the field, and the focus proxy passes focus
// given to the field on to the editor.
void MW_EditField::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* inner = nullptr;
    // This generic lambda connects textChanged and selectionChanged for any of the three editor
    // types. It returns the editor so that one statement can both store the pointer and wire it.
    const auto wire = [this](auto* editor) {
        using Editor = std::remove_pointer_t<decltype(editor)>;
        connect(editor, &Editor::textChanged, this, &MW_EditField::editorTextChanged);
        connect(editor, &Editor::selectionChanged, this, &MW_EditField::editorSelectionChanged);
        return editor;
    };
    switch (kind_) {
    case Kind::SingleLine:
        inner = line_ = wire(new QLineEdit(this));
        fw::holdTextWhole(line_);
        // A caret move with nothing selected changes no selection, so QLineEdit raises only
        // cursorPositionChanged for it. That signal also feeds editorSelectionChanged, which drops
        // repeats.
        connect(line_, &QLineEdit::cursorPositionChanged, this,
                &MW_EditField::editorSelectionChanged);
        break;
    case Kind::MultiLine:
        inner = rich_ = wire(new QTextEdit(this));
        rich_->setAcceptRichText(false);  // pasted text comes in plain
        // Tab moves the focus out of the editor instead of inserting a tab character.
        rich_->setTabChangesFocus(true);
        connect(rich_, &QTextEdit::cursorPositionChanged, this,
                &MW_EditField::editorSelectionChanged);
        break;
    case Kind::Sequence:
        inner = seq_ = wire(new SequenceView(this));  // its caret moves are selection changes
        connect(seq_, &SequenceView::filesDropped, this, &MW_EditField::DropObject);
        break;
    }
    layout->addWidget(inner);
    setFocusProxy(inner);
    // Pastes go through the framework's rule, installed where the application starts.
    if (!seq_) fw::setPasteCheck(inner, [this](const QString& text) { return acceptsPaste(text); });
    inner->installEventFilter(this);
    // A scroll area's editor receives mouse and drop events on its viewport, so the filter must
    // watch the viewport as well.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(inner))
        area->viewport()->installEventFilter(this);

    fw::setControlKind(this, fw::ControlKind::EditField);
    fw::setMultiLine(this, MultiLine());
    fw::addControlMenuHandler(this, "Edit_SelectAll", [this] { return Edit_SelectAll_Action(); });
    fw::addControlMenuHandler(this, "Edit_AllLowerCase",
                              [this] { return Edit_AllLowerCase_Action(); });
    fw::addControlMenuHandler(this, "Edit_AllUpperCase",
                              [this] { return Edit_AllUpperCase_Action(); });
    fw::setControlEnableMenuItems(this, [this] { Event_EnableMenuItems(); });
}

QWidget* MW_EditField::editor() const
{
    if (line_) return line_;
    if (rich_) return rich_;
    return seq_;
}

// ---- text ----------------------------------------------------------------------

QString MW_EditField::Text() const
{
    if (line_) return line_->text();
    if (rich_) return rich_->toPlainText();
    return seq_->text();
}

void MW_EditField::setText(const QString& text)
{
    // The sequence view raises no change here when given equal text, because it returns early. The
    // Qt editors skip equal text so that no TextChange is raised.
    if (seq_) return seq_->setText(text);  // compares without copying the text
    if (text == Text()) return;
    if (line_) line_->setText(text);
    else rich_->setPlainText(text);
    if (rich_) showFromStartWhenShown();
}

void MW_EditField::showFromStartWhenShown()
{
    // A hidden editor lays its text out for the size it had before it was ever
    // shown and may keep a scroll position from that: start again at the top when
    // it shows.
    if (!rich_->isVisible()) showFromStart_ = true;
}

void MW_EditField::keepTopInView()
{
    // The editor lays its text out for the shown size in steps, each of which may
    // change a scroll bar's range: the top is brought back at every step, until the
    // user scrolls or the caret moves.
    stopKeepingTopInView();
    // This captures the editor pointer by value. It runs again each time a scroll bar's range
    // changes while the connections last.
    const auto toStart = [editor = rich_] {
        editor->verticalScrollBar()->setValue(0);
        editor->horizontalScrollBar()->setValue(0);
        editor->viewport()->update();
    };
    toStart();
    for (QScrollBar* bar : {rich_->verticalScrollBar(), rich_->horizontalScrollBar()}) {
        // The editor is the context of this connection, so the connection ends if the editor is
        // destroyed.
        keepingTop_.push_back(connect(bar, &QScrollBar::rangeChanged, rich_, toStart));
        keepingTop_.push_back(connect(bar, &QScrollBar::actionTriggered, this,
                                      &MW_EditField::stopKeepingTopInView));
    }
    // Moving the caret, like a scroll-bar action, ends the pinning and removes every connection
    // made here.
    keepingTop_.push_back(connect(rich_, &QTextEdit::cursorPositionChanged, this,
                                  &MW_EditField::stopKeepingTopInView));
}

void MW_EditField::stopKeepingTopInView()
{
    for (const QMetaObject::Connection& c : keepingTop_) disconnect(c);
    keepingTop_.clear();
}

std::string MW_EditField::TextUtf8() const
{
    return seq_ ? seq_->document().toUtf8() : fw::fromQt(Text());
}

int MW_EditField::Length() const
{
    if (line_) return static_cast<int>(line_->text().size());
    // characterCount includes the document's final paragraph separator, so "abc" counts 4 and the
    // length is 3.
    if (rich_) return rich_->document()->characterCount() - 1;
    return static_cast<int>(seq_->length());
}

// ---- selection -----------------------------------------------------------------

int MW_EditField::SelStart() const
{
    // With nothing selected, QLineEdit::selectionStart answers -1, so the caret position stands in
    // as the start.
    if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    if (rich_) return rich_->textCursor().selectionStart();
    return static_cast<int>(seq_->selectionStart());
}

int MW_EditField::SelLength() const
{
    if (line_) return line_->selectionLength();
    if (rich_) return rich_->textCursor().selectionEnd() - rich_->textCursor().selectionStart();
    return static_cast<int>(seq_->selectionLength());
}

void MW_EditField::setSelStart(int start) { select(start, 0); }
void MW_EditField::setSelLength(int length) { select(SelStart(), length); }

// The start is clamped to 0..Length() and the length to what remains after it. With a length of
// 10, select(12, 5) becomes (10, 0), and select(8, 5) becomes (8, 2).
void MW_EditField::select(int start, int length)
{
    const int size = Length();
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    if (line_) {
        if (length > 0) line_->setSelection(start, length);
        else line_->setCursorPosition(start);
    } else if (rich_) {
        // The anchor goes at the start and the position at the end, so the caret ends after the
        // selection.
        QTextCursor c = rich_->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        rich_->setTextCursor(c);
    } else {
        seq_->setSelection(start, length);
    }
}

QString MW_EditField::SelText() const
{
    if (line_) return line_->selectedText();
    if (rich_) {
        // The document's paragraph separators read as line feeds, like Text().
        QString t = rich_->textCursor().selectedText();
        return t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    return seq_->selectedText();
}

void MW_EditField::setSelText(const QString& text)
{
    if (line_) line_->insert(text);
    else if (rich_) rich_->textCursor().insertText(text);
    else seq_->replaceSelection(text);
}

void MW_EditField::transformSelection(const std::function<QString(const QString&)>& fn)
{
    // The result of fn replaces the selection even when it is empty or has a different length.
    if (!ReadOnly()) setSelText(fn(SelText()));
}

// ---- appearance ----------------------------------------------------------------

bool MW_EditField::ReadOnly() const
{
    if (line_) return line_->isReadOnly();
    if (rich_) return rich_->isReadOnly();
    return seq_->isReadOnly();
}

void MW_EditField::setReadOnly(bool readOnly)
{
    if (line_) line_->setReadOnly(readOnly);
    else if (rich_) rich_->setReadOnly(readOnly);
    else seq_->setReadOnly(readOnly);
}

Qt::Alignment MW_EditField::Alignment() const
{
    if (line_) return line_->alignment();
    if (rich_) return rich_->document()->defaultTextOption().alignment();
    return Qt::AlignLeft;  // the sequence view's rows always start at the left
}

void MW_EditField::setAlignment(Qt::Alignment alignment)
{
    // The sequence view has no branch here, so setting its alignment does nothing.
    if (line_) {
        line_->setAlignment(alignment);
    } else if (rich_) {
        QTextOption option = rich_->document()->defaultTextOption();
        option.setAlignment(alignment);
        rich_->document()->setDefaultTextOption(option);
    }
}

QString MW_EditField::TextFont() const { return font().family(); }

void MW_EditField::setTextFont(const QString& family)
{
    QFont f = font();
    // "System" is compared case-insensitively. Either it or an empty name takes the application
    // font's family, not a family by that name.
    const bool system =
        family.isEmpty() || family.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0;
    f.setFamily(system ? QApplication::font().family() : family);
    setFont(f);
}


void MW_EditField::setTextSize(int points)
{
    QFont f = font();
    fw::applyTextSize(f, points);
    setFont(f);
}

// ---- events --------------------------------------------------------------------

void MW_EditField::setKeyDownHandler(std::function<bool(const QString& key)> handler)
{
    keyDown_ = std::move(handler);
}

// With no handler set, every key is allowed.
bool MW_EditField::raiseKeyDown(const QString& key) { return keyDown_ ? keyDown_(key) : false; }

bool MW_EditField::Event_KeyDown(const QString& key) { return raiseKeyDown(key); }
void MW_EditField::Event_TextChange() { emit TextChange(); }
void MW_EditField::Event_GotFocus() { emit GotFocus(); }
void MW_EditField::Event_LostFocus() { emit LostFocus(); }
bool MW_EditField::acceptsPaste(const QString&) const { return true; }

void MW_EditField::editorTextChanged() { Event_TextChange(); }

// Both selectionChanged and cursorPositionChanged can call this for the same change. Comparing
// with the last start and length raises SelChange only once, and only when one of them moved.
void MW_EditField::editorSelectionChanged()
{
    const int start = SelStart(), length = SelLength();
    if (start == lastSelStart_ && length == lastSelLength_) return;
    lastSelStart_ = start;
    lastSelLength_ = length;
    emit SelChange();
}

QString MW_EditField::keyText(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Delete: return QString(QChar(127));
    case Qt::Key_Home: return QString(QChar(1));
    case Qt::Key_End: return QString(QChar(4));
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    case Qt::Key_Tab:
    // Shift+Tab reads as the same tab code 9, so a KeyDown handler cannot tell the two apart.
    case Qt::Key_Backtab: return QString(QChar(9));
    case Qt::Key_Return: return QString(QChar(13));
    case Qt::Key_Enter: return QString(QChar(3));
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_PageUp: return QString(QChar(11));
    case Qt::Key_PageDown: return QString(QChar(12));
    default: return event->text();
    }
}

// Answering true consumes the event, so the editor never sees it. Answering false leaves the drag
// or drop to the editor's own handling.
bool MW_EditField::filterDropEvent(QEvent* event)
{
    // The sequence view takes its own drops, without the text made here for a look
    // (a genome's, copied in this program, is not made).
    if (seq_) return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QStringList files = SequenceView::localFiles(e->mimeData());
        if (!files.isEmpty() &&
            isSignalConnected(QMetaMethod::fromSignal(&MW_EditField::DropObject))) {
            e->acceptProposedAction();
            // Enter and move events are only accepted, which shows the drop as allowed. DropObject
            // is raised once, on the drop itself.
            if (event->type() == QEvent::Drop) emit DropObject(files);
            return true;
        }
        // Text that acceptsPaste refuses is ignored on enter, on move and on drop alike, so the
        // editor shows it as not droppable.
        if (e->mimeData()->hasText() && !acceptsPaste(e->mimeData()->text())) {
            e->ignore();
            return true;
        }
        return false;
    }
    default: return false;
    }
}

bool MW_EditField::eventFilter(QObject* watched, QEvent* event)
{
    if (filterDropEvent(event)) return true;
    // This runs once per hidden setText, because the flag is cleared before the pinning starts.
    if (watched == rich_ && event->type() == QEvent::Show && showFromStart_) {
        showFromStart_ = false;
        keepTopInView();
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Command chords (copy, undo, select all, ...) are not typed keys.
        if (key->matches(QKeySequence::Paste) ||
            (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        const QString text = keyText(key);
        // The handler answering true consumes the key press, which refuses the key. Keys with no
        // key text always reach the editor.
        return !text.isEmpty() && Event_KeyDown(text);
    }
    case QEvent::FocusIn:
        if (isFocusChange(static_cast<QFocusEvent*>(event))) Event_GotFocus();
        break;
    case QEvent::FocusOut:
        if (isFocusChange(static_cast<QFocusEvent*>(event))) Event_LostFocus();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Edit-menu commands ----------------------------------------------------------

void MW_EditField::Event_EnableMenuItems()
{
    // An editable field leaves every item as it is. A read-only field turns off only the two case
    // commands, and Select All stays available.
    if (!ReadOnly()) return;
    for (const char* name : {"Edit_AllLowerCase", "Edit_AllUpperCase"})
        if (QAction* item = fw::menuItem(QString::fromLatin1(name))) item->setEnabled(false);
}

bool MW_EditField::Edit_SelectAll_Action()
{
    return Module_Errors::Guard("MW_EditField.MenuHandlers.EditSelectAll", [this] {
        // setSelLength measures from SelStart, which the line above has just set to 0, so the
        // whole text ends up selected.
        setSelStart(0);
        setSelLength(Length());
        return false;
    });
}

bool MW_EditField::Edit_AllLowerCase_Action()
{
    return Module_Errors::Guard("MW_EditField.MenuHandlers.Edit_AllLowerCase", [this] {
        // Only the selection changes case. With nothing selected, an empty string is written over
        // the empty selection.
        transformSelection([](const QString& s) { return s.toLower(); });
        return false;
    });
}

bool MW_EditField::Edit_AllUpperCase_Action()
{
    return Module_Errors::Guard("MW_EditField.MenuHandlers.Edit_AllUpperCase", [this] {
        transformSelection([](const QString& s) { return s.toUpper(); });
        return false;
    });
}
