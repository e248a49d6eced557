#include "controls/sequence_view.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <iterator>

#include "framework/typed_keys.h"

// The view's keyboard: the caret's moves, as every editor makes them, and typing.

namespace {

enum class Move {
    Left, Right, WordLeft, WordRight, Up, Down, RowStart, RowEnd, DocStart, DocEnd, PageUp,
    PageDown
};

struct KeyMove {
    QKeySequence::StandardKey key;
    Move move;
    bool select;
};

const KeyMove kKeyMoves[] = {
    {QKeySequence::MoveToPreviousChar, Move::Left, false},
    {QKeySequence::MoveToNextChar, Move::Right, false},
    {QKeySequence::MoveToPreviousWord, Move::WordLeft, false},
    {QKeySequence::MoveToNextWord, Move::WordRight, false},
    {QKeySequence::MoveToPreviousLine, Move::Up, false},
    {QKeySequence::MoveToNextLine, Move::Down, false},
    {QKeySequence::MoveToStartOfLine, Move::RowStart, false},
    {QKeySequence::MoveToEndOfLine, Move::RowEnd, false},
    {QKeySequence::MoveToStartOfDocument, Move::DocStart, false},
    {QKeySequence::MoveToEndOfDocument, Move::DocEnd, false},
    {QKeySequence::MoveToPreviousPage, Move::PageUp, false},
    {QKeySequence::MoveToNextPage, Move::PageDown, false},
    {QKeySequence::SelectPreviousChar, Move::Left, true},
    {QKeySequence::SelectNextChar, Move::Right, true},
    {QKeySequence::SelectPreviousWord, Move::WordLeft, true},
    {QKeySequence::SelectNextWord, Move::WordRight, true},
    {QKeySequence::SelectPreviousLine, Move::Up, true},
    {QKeySequence::SelectNextLine, Move::Down, true},
    {QKeySequence::SelectStartOfLine, Move::RowStart, true},
    {QKeySequence::SelectEndOfLine, Move::RowEnd, true},
    {QKeySequence::SelectStartOfDocument, Move::DocStart, true},
    {QKeySequence::SelectEndOfDocument, Move::DocEnd, true},
    {QKeySequence::SelectPreviousPage, Move::PageUp, true},
    {QKeySequence::SelectNextPage, Move::PageDown, true},
};

// The editing shortcuts the view keeps for itself while it has the focus.
const QKeySequence::StandardKey kOwnShortcuts[] = {
    QKeySequence::Copy, QKeySequence::Cut,  QKeySequence::Paste,     QKeySequence::Undo,
    QKeySequence::Redo, QKeySequence::Delete, QKeySequence::SelectAll,
};

// The most a word move reads: a longer word (a genome on one line) is passed a
// stretch at a time, so the key answers at once; words of any other text are far
// shorter.
constexpr qsizetype kWordReach = qsizetype{1} << 14;

// What a word move passes as one: a run of word characters, or of other marks;
// blanks follow either, and a line end stands alone.
enum class Kind { Word, Mark, Blank, LineEnd };

Kind kindOf(QChar c)
{
    if (c == QLatin1Char('\n')) return Kind::LineEnd;
    if (SequenceView::isWordChar(c)) return Kind::Word;
    return c.isSpace() ? Kind::Blank : Kind::Mark;
}

// A read-only view's move keys move the view, as its scroll bars would.
void scrollBy(QAbstractScrollArea& view, Move move)
{
    QScrollBar* bar = view.verticalScrollBar();
    QScrollBar* across = view.horizontalScrollBar();
    switch (move) {
    case Move::Up: return bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    case Move::Down: return bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    case Move::PageUp: return bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    case Move::PageDown: return bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    case Move::DocStart: return bar->triggerAction(QAbstractSlider::SliderToMinimum);
    case Move::DocEnd: return bar->triggerAction(QAbstractSlider::SliderToMaximum);
    case Move::Left:
    case Move::WordLeft: return across->triggerAction(QAbstractSlider::SliderSingleStepSub);
    case Move::Right:
    case Move::WordRight: return across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    case Move::RowStart: return across->triggerAction(QAbstractSlider::SliderToMinimum);
    case Move::RowEnd: return across->triggerAction(QAbstractSlider::SliderToMaximum);
    }
}

}  // namespace

bool SequenceView::isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

qsizetype SequenceView::nextWordStart(qsizetype pos) const
{
    const qsizetype end = std::min(doc_.size(), pos + kWordReach);
    if (pos >= end) return end;
    const Kind kind = kindOf(doc_.at(pos));
    if (kind == Kind::LineEnd) return pos + 1;
    if (kind != Kind::Blank)
        while (pos < end && kindOf(doc_.at(pos)) == kind) ++pos;
    while (pos < end && kindOf(doc_.at(pos)) == Kind::Blank) ++pos;
    return pos;
}

qsizetype SequenceView::previousWordStart(qsizetype pos) const
{
    const qsizetype start = std::max<qsizetype>(0, pos - kWordReach);
    if (pos <= start) return start;
    if (kindOf(doc_.at(pos - 1)) == Kind::LineEnd) return pos - 1;
    while (pos > start && kindOf(doc_.at(pos - 1)) == Kind::Blank) --pos;
    // Blanks that start a line go as one word.
    if (pos == start || kindOf(doc_.at(pos - 1)) == Kind::LineEnd) return pos;
    const Kind kind = kindOf(doc_.at(pos - 1));
    while (pos > start && kindOf(doc_.at(pos - 1)) == kind) --pos;
    return pos;
}

bool SequenceView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool own =
            std::any_of(std::begin(kOwnShortcuts), std::end(kOwnShortcuts),
                        [key](QKeySequence::StandardKey k) { return key->matches(k); });
        // Typing is the view's; a key with Alt may be a menu's mnemonic.
        if (own || fw::typesText(*key)) {
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void SequenceView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) return copy();
    if (event->matches(QKeySequence::Cut)) return cut();
    if (event->matches(QKeySequence::Paste)) return paste();
    if (event->matches(QKeySequence::Undo)) return undo();
    if (event->matches(QKeySequence::Redo)) return redo();
    if (event->matches(QKeySequence::SelectAll)) return selectAll();

    for (const KeyMove& km : kKeyMoves) {
        if (!event->matches(km.key)) continue;
        // A read-only view draws no caret: a move of none it would be unseen, so the
        // keys move the view instead, as in every read-only pane.
        if (readOnly_ && !km.select) return scrollBy(*this, km.move);
        const RowCol rc = rowColOf(cursor_);
        // Up and Down go to the column the last other move, click or edit left.
        const qsizetype goal = goalColumn_ >= 0 ? goalColumn_ : rc.col;
        const qsizetype page = visibleRows();
        qsizetype row = rc.row;  // a vertical move's
        const auto toRow = [&](qsizetype to) {
            row = std::clamp<qsizetype>(to, 0, rowCount_ - 1);
            return rowStart(row) + std::min(goal, rowEnd(row) - rowStart(row));
        };
        // A move without Shift starts from the selection's end it goes towards.
        const bool collapse = !km.select && selectionLength() > 0;
        qsizetype target = cursor_;
        switch (km.move) {
        case Move::Left: target = collapse ? selectionStart() : cursor_ - 1; break;
        case Move::Right:
            target = collapse ? selectionStart() + selectionLength() : cursor_ + 1;
            break;
        case Move::WordLeft: target = previousWordStart(cursor_); break;
        case Move::WordRight: target = nextWordStart(cursor_); break;
        case Move::Up: target = toRow(rc.row - 1); break;
        case Move::Down: target = toRow(rc.row + 1); break;
        case Move::PageUp: target = toRow(rc.row - page); break;
        case Move::PageDown: target = toRow(rc.row + page); break;
        case Move::RowStart: target = rowStart(rc.row); break;
        case Move::RowEnd: target = rowEnd(rc.row); break;
        case Move::DocStart: target = 0; break;
        case Move::DocEnd: target = doc_.size(); break;
        }
        if (km.move == Move::PageUp || km.move == Move::PageDown) {
            // The page turns with the caret, which keeps its place in the view.
            QScrollBar* bar = verticalScrollBar();
            bar->setValue(bar->value() + static_cast<int>(row - rc.row));
        }
        moveCursor(target, km.select);
        const bool vertical = km.move == Move::Up || km.move == Move::Down ||
                              km.move == Move::PageUp || km.move == Move::PageDown;
        goalColumn_ = vertical ? goal : -1;
        return;
    }

    if (event->key() == Qt::Key_Backspace) {
        if (selectionLength() > 0) replaceSelection(QString());
        else if (cursor_ > 0) {
            const qsizetype length = splitsPair(cursor_ - 1) ? 2 : 1;
            edit(cursor_ - length, length, QString());
        }
        return;
    }
    if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Delete) return del();
    // Return breaks the line; a read-only view leaves it to the window's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !readOnly_)
        return edit(selectionStart(), selectionLength(), QStringLiteral("\n"), true);
    if (fw::typesText(*event)) {
        if (!readOnly_) edit(selectionStart(), selectionLength(), event->text(), true);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}
