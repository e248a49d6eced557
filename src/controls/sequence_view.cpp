/*
 * Implements a scroll-area text editor for very long sequences, laid out in fixed-width cells. The
 * document holds the text, its line breaks, spans and undo history; the view keeps the anchor and
 * caret, the row count of each line in rows_, and the font metrics. Text changes end in setText,
 * textReplaced, edited or afterUndo. Each of these sets the caret, lays the rows out again,
 * repaints, and emits contentsChange and textChanged before selectionChanged. Positions map to
 * rows and columns through line starts and columns_, and painting reads only the rows and columns
 * in sight. updateMetrics must run before relayout, because columns and scroll steps come from
 * cellWidth_.
 */
#include "controls/sequence_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QtMath>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/clipboard.h"
#include "framework/convert.h"

SequenceView::SequenceView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // Always shown, so its coming and going cannot change the row width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Metrics first: relayout divides the viewport width by cellWidth_, and the scroll steps use
    // it too.
    updateMetrics();
    relayout();
}

// ---- text and selection ----------------------------------------------------

void SequenceView::setText(const QString& text)
{
    // Returning early keeps the caret and history and emits nothing.
    if (doc_.equals(text)) return;
    doc_.setText(text);
    // Kept so selectionMoved emits selectionChanged only when the anchor or caret actually moved.
    const qsizetype oldAnchor = anchor_, oldCursor = cursor_;
    anchor_ = cursor_ = 0;
    // -1: no column is remembered for the next Up or Down.
    goalColumn_ = -1;
    relayout();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // Listeners get contentsChange and textChanged before selectionChanged, as in every other text
    // change here.
    emitTextChanged();
    selectionMoved(oldAnchor, oldCursor);
}

void SequenceView::setRuns(const std::vector<SequenceDocument::Run>& runs)
{
    textReplaced(doc_.setRuns(runs));
}

void SequenceView::setBody(SequenceDocument::Body body)
{
    textReplaced(doc_.setBody(std::move(body)));
}

void SequenceView::textReplaced(bool changed)
{
    const qsizetype oldAnchor = anchor_, oldCursor = cursor_;
    anchor_ = cursor_ = 0;
    relayout();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // Only a document that reports a change emits the text signals; selectionChanged may still
    // follow when the caret left a non-zero position.
    if (changed) emitTextChanged();
    selectionMoved(oldAnchor, oldCursor);
}

void SequenceView::setWrapsLines(bool wraps)
{
    if (wraps == wrapsLines_) return;
    wrapsLines_ = wraps;
    // Wrapped rows never exceed the viewport, so the sideways bar is only needed for whole lines.
    setHorizontalScrollBarPolicy(wraps ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setValue(0);
    // columns_ switches between the viewport's width and the longest line, so every line's rows
    // are counted again.
    relayout();
    ensureCursorVisible();
    viewport()->update();
}

void SequenceView::setSelection(qsizetype start, qsizetype length)
{
    const qsizetype oldAnchor = anchor_, oldCursor = cursor_;
    // Example on a text of 10: start -5, length 3 gives [0, 3); start 8, length 5 gives [8, 10). A
    // negative length selects nothing.
    anchor_ = std::clamp<qsizetype>(start, 0, doc_.size());
    cursor_ = std::clamp<qsizetype>(anchor_ + std::max<qsizetype>(length, 0), 0, doc_.size());
    // Whole characters: a pair of surrogates is selected whole or not at all.
    if (splitsPair(anchor_)) --anchor_;
    if (splitsPair(cursor_)) ++cursor_;
    goalColumn_ = -1;
    doc_.closeUndoStep();
    ensureCursorVisible();
    viewport()->update();
    selectionMoved(oldAnchor, oldCursor);
}

void SequenceView::setReadOnly(bool readOnly)
{
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    // The blink timer runs only while focused and editable, so this starts or stops it.
    restartBlink();
    viewport()->update();
}

void SequenceView::replaceSelection(const QString& text)
{
    edit(selectionStart(), selectionLength(), text);
}

void SequenceView::edit(qsizetype pos, qsizetype length, const QString& text, bool typing)
{
    // A read-only view drops the edit silently.
    if (readOnly_) return;
    // replace returns how many characters went in, or nothing when the text came out unchanged.
    edited(pos, length, !text.isEmpty(), doc_.replace(pos, length, text, typing));
}

void SequenceView::edit(qsizetype pos, qsizetype length, const fw::ChunkedText::Part& text)
{
    if (readOnly_) return;
    edited(pos, length, text.size > 0, doc_.replace(pos, length, text));
}

void SequenceView::edited(qsizetype pos, qsizetype length, bool putSome,
                          std::optional<qsizetype> inserted)
{
    // The text is as it was (a forward delete at the end, the same text over
    // itself): no change is reported, and the caret goes where the edit would
    // have left it.
    if (!inserted) {
        // Example: Delete at the end passes pos = size and length 1, so the caret stays at size.
        // Writing "ACG" over a selected "ACG" at 0 puts the caret at 3, and the selection
        // collapses. An empty insert with nothing removed leaves the caret alone.
        if (length > 0 || putSome) moveCursor(std::min(pos + length, doc_.size()), false);
        return;
    }
    const qsizetype oldAnchor = anchor_, oldCursor = cursor_;
    // The selection collapses to just after the new text, e.g. 4 characters put in at 10 leave the
    // caret at 14.
    anchor_ = cursor_ = pos + *inserted;
    goalColumn_ = -1;
    // Before ensureCursorVisible: rowColOf reads rows_, which must already match the new text.
    relayoutEdit();
    ensureCursorVisible();
    restartBlink();
    viewport()->update();
    emitTextChanged();
    selectionMoved(oldAnchor, oldCursor);
}

void SequenceView::emitTextChanged()
{
    // The edit as the document recorded it: where it starts, how many characters went out and how
    // many came in.
    const SequenceDocument::Edit& e = doc_.lastEdit();
    emit contentsChange(e.pos, e.removed, e.added);
    emit textChanged();
}

void SequenceView::selectionMoved(qsizetype oldAnchor, qsizetype oldCursor)
{
    if (oldAnchor != anchor_ || oldCursor != cursor_) emit selectionChanged();
}

bool SequenceView::splitsPair(qsizetype pos) const
{
    // Example: with a high surrogate at 1 and a low one at 2, position 2 splits the pair.
    // Positions 0 and size never do.
    return pos > 0 && pos < doc_.size() && doc_.at(pos - 1).isHighSurrogate() &&
           doc_.at(pos).isLowSurrogate();
}

qsizetype SequenceView::characterLength(qsizetype pos) const
{
    // A pair starting at pos makes pos + 1 a split, so it counts 2. At the text's end, pos + 1 is
    // past the end and counts 1.
    return splitsPair(pos + 1) ? 2 : 1;
}

void SequenceView::moveCursor(qsizetype pos, bool keepAnchor)
{
    const qsizetype oldAnchor = anchor_, oldCursor = cursor_;
    cursor_ = std::clamp<qsizetype>(pos, 0, doc_.size());
    // Never between the two halves of a character: on past it the way the caret goes.
    if (splitsPair(cursor_)) cursor_ += cursor_ < oldCursor ? -1 : 1;
    if (!keepAnchor) anchor_ = cursor_;
    doc_.closeUndoStep();
    ensureCursorVisible();
    restartBlink();
    viewport()->update();
    selectionMoved(oldAnchor, oldCursor);
}

// ---- Edit commands -----------------------------------------------------------

void SequenceView::undo() { afterUndo(readOnly_ ? std::nullopt : doc_.undo()); }
// A read-only view passes nothing, so afterUndo leaves both text and caret as they were.
void SequenceView::redo() { afterUndo(readOnly_ ? std::nullopt : doc_.redo()); }

void SequenceView::afterUndo(std::optional<SequenceDocument::Range> range)
{
    if (!range) return;
    const qsizetype oldAnchor = anchor_, oldCursor = cursor_;
    // The range the undo or redo hands back is selected, with the caret at its end.
    anchor_ = range->start;
    cursor_ = range->start + range->length;
    goalColumn_ = -1;
    // relayoutEdit and emitTextChanged both read the document's last edit.
    relayoutEdit();
    ensureCursorVisible();
    viewport()->update();
    emitTextChanged();
    selectionMoved(oldAnchor, oldCursor);
}

void SequenceView::copy()
{
    // The text as it stands, made into the clipboard's only when a program asks.
    if (selectionLength() > 0)
        QGuiApplication::clipboard()->setMimeData(
            doc_.copied(selectionStart(), selectionLength()).release());
}

void SequenceView::cut()
{
    // One copy, then one undoable removal through the same path as typing.
    if (readOnly_ || selectionLength() == 0) return;
    copy();
    replaceSelection(QString());
}

void SequenceView::paste()
{
    if (readOnly_) return;
    const fw::PasteText paste = fw::textToPaste();
    // Only an arrived text goes on; a clipboard with nothing at all is reported, one without text
    // is ignored.
    switch (paste.outcome) {
    case fw::PasteText::Outcome::NoneArrived: return fw::reportNoTextArrived();
    case fw::PasteText::Outcome::NoText: return;
    case fw::PasteText::Outcome::Text: break;
    }
    // What this program copied is put in as its chunks, shared.
    if (paste.copied) return edit(selectionStart(), selectionLength(), *paste.copied->part());
    replaceSelection(paste.text);
}

void SequenceView::del()
{
    // Without a selection, the character after the caret goes: two units for a surrogate pair,
    // none past the end.
    if (selectionLength() > 0) replaceSelection(QString());
    else edit(cursor_, characterLength(cursor_), QString());
}

void SequenceView::selectAll() { setSelection(0, doc_.size()); }

// ---- layout ------------------------------------------------------------------

void SequenceView::updateMetrics()
{
    QFont f = font();
    // A proportional font would break the one-cell-per-character layout, so the system's fixed
    // font takes its place at the same size.
    if (!QFontInfo(f).fixedPitch()) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // pixelSize() is -1 for a font sized in points, so the point size is copied then.
        if (f.pixelSize() > 0) fixed.setPixelSize(f.pixelSize());
        else fixed.setPointSizeF(f.pointSizeF());
        f = fixed;
    }
    cellFont_ = f;
    const QFontMetricsF fm(f);
    // The average advance over a long run, as painting a row places it.
    cellWidth_ = std::max<qreal>(1, fm.horizontalAdvance(QString(64, QLatin1Char('G'))) / 64);
    // At least 1, since positionAt and visibleRows divide by it.
    lineHeight_ = std::max(1, qCeil(fm.height()));
    ascent_ = qCeil(fm.ascent());
}

qsizetype SequenceView::lineStart(qsizetype line) const
{
    return line == 0 ? 0 : doc_.lineBreak(line - 1) + 1;
}

qsizetype SequenceView::lineEnd(qsizetype line) const
{
    // The end excludes the "\n"; the last line has no break and ends with the text.
    return line < doc_.lineBreakCount() ? doc_.lineBreak(line) : doc_.size();
}

qsizetype SequenceView::lineOf(qsizetype pos) const { return doc_.breaksBefore(pos); }

LineRows::Runs SequenceView::rowsOfLines(qsizetype first, qsizetype last) const
{
    // The line ends read in one pass along the text, nothing of their number
    // written down but the runs of equal rows: laying out a genome's millions of
    // lines again costs a look at each line end.
    const qsizetype from = lineStart(first);
    const qsizetype to = lineEnd(last);
    LineRows::Runs runs;
    qsizetype start = from;
    const auto line = [&](qsizetype end) {
        const qsizetype len = end - start;
        // Rows round up, and an empty line still takes one. With 60 columns: 130 characters take 3
        // rows, 120 take 2, 0 take 1.
        runs.add(len == 0 ? 1 : (len + columns_ - 1) / columns_);
        start = end + 1;
    };
    doc_.forEachLineBreak(from, to, line);
    // The last line has no break inside [from, to], so it is closed by hand.
    line(to);
    return runs;
}

void SequenceView::relayout()
{
    const qsizetype lines = doc_.lineBreakCount() + 1;
    if (wrapsLines_) {
        const int width = viewport()->width() - 2 * kMargin;
        // Whole cells only, at least one. Example: 500 px less 6 of margin is 494; at 8.4 px a
        // cell that gives 58 columns.
        columns_ = std::max<qsizetype>(1, static_cast<qsizetype>(width / cellWidth_));
    } else {
        // As wide as the longest line: every line takes one row.
        columns_ = 1;
        qsizetype start = 0;
        const auto line = [&](qsizetype end) {
            columns_ = std::max(columns_, end - start);
            start = end + 1;
        };
        doc_.forEachLineBreak(0, doc_.size(), line);
        line(doc_.size());
    }
    rows_.assign(rowsOfLines(0, lines - 1));
    rowCount_ = rows_.rows();
    updateScrollBar();
}

void SequenceView::relayoutEdit()
{
    // An edit may change the longest line, which every row's width follows.
    if (!wrapsLines_) return relayout();
    const SequenceDocument::Edit& e = doc_.lastEdit();
    const qsizetype lines = doc_.lineBreakCount() + 1;
    const qsizetype oldLines = rows_.lines();
    // The edit's first line, and the line ends it put in and took out.
    const qsizetype first = lineOf(e.pos);
    const qsizetype added = doc_.breaksBefore(e.pos + e.added) - first;
    const qsizetype removed = added - (lines - oldLines);
    // removed + 1 old lines give way to added + 1 new ones, since the edit's first and last lines
    // are partly kept.
    rows_.replace(first, removed + 1, rowsOfLines(first, first + added));
    rowCount_ = rows_.rows();
    updateScrollBar();
}

void SequenceView::updateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    const qsizetype page = visibleRows();
    // The top row can go no further than leaves a full page of rows in view.
    bar->setRange(0, static_cast<int>(std::max<qsizetype>(0, rowCount_ - page)));
    bar->setPageStep(static_cast<int>(page));
    bar->setSingleStep(1);

    // Sideways: the longest line and the margins on either side, when kept whole.
    QScrollBar* across = horizontalScrollBar();
    // A scroll bar's range is an int: a line of hundreds of megabases stops there.
    constexpr qreal kWidestText = std::numeric_limits<int>::max() / 2;
    const int textWidth =
        wrapsLines_ ? 0 : qCeil(std::min(columns_ * cellWidth_, kWidestText)) + 2 * kMargin;
    across->setRange(0, std::max(0, textWidth - viewport()->width()));
    across->setPageStep(viewport()->width());
    across->setSingleStep(std::max(1, qRound(cellWidth_)));
}

int SequenceView::scrolledAcross() const
{
    return wrapsLines_ ? 0 : horizontalScrollBar()->value();
}

std::pair<qsizetype, qsizetype> SequenceView::visibleColumns() const
{
    if (wrapsLines_) return {0, columns_};
    // Example: scrolled 100 px, margin 3, 8 px cells, 400 px wide. left is 97, the first column
    // 12, and ceil(497 / 8) is 63, so [12, 64) is returned.
    const int left = scrolledAcross() - kMargin;
    const auto first = static_cast<qsizetype>(std::max(0.0, std::floor(left / cellWidth_)));
    const auto last = static_cast<qsizetype>(std::ceil((left + viewport()->width()) / cellWidth_));
    // One more column covers a cell cut by the right edge.
    return {first, std::min(columns_, last + 1)};
}

qsizetype SequenceView::visibleRows() const
{
    // Whole rows below the top margin, at least one. Example: 200 px high with 14 px rows gives
    // 197 / 14 = 14.
    return std::max(1, (viewport()->height() - kMargin) / lineHeight_);
}

SequenceView::RowCol SequenceView::rowColOf(qsizetype pos) const
{
    const qsizetype line = lineOf(pos);
    const qsizetype offset = pos - lineStart(line);
    qsizetype row = offset / columns_, col = offset % columns_;
    // The end of a line that fills its last row stands at that row's end.
    if (offset > 0 && col == 0 && pos == lineEnd(line)) {
        --row;
        // Example: 10 columns and a line of 20 from 0. Position 20 would be row 2, col 0, a row
        // the line doesn't have, so it becomes row 1, col 10.
        col = columns_;
    }
    // The rows of all earlier lines come first.
    return {rows_.rowsBefore(line) + row, col};
}

qsizetype SequenceView::rowStart(qsizetype row) const
{
    const LineRows::At at = rows_.lineAtRow(row);
    // Example: row 5, in a line whose first row is 3, with 10 columns: the line's start plus 20.
    return lineStart(at.line) + (row - at.rowsBefore) * columns_;
}

qsizetype SequenceView::rowEnd(qsizetype row) const
{
    const qsizetype start = rowStart(row);
    // A line's last row stops at the line end, before its "\n".
    return std::min(start + columns_, lineEnd(lineOf(start)));
}

QPoint SequenceView::caretPoint(qsizetype pos) const
{
    const RowCol rc = rowColOf(std::clamp<qsizetype>(pos, 0, doc_.size()));
    const qsizetype first = verticalScrollBar()->value();
    return {kMargin + qRound(rc.col * cellWidth_) - scrolledAcross(),
            kMargin + static_cast<int>((rc.row - first) * lineHeight_)};
}

qsizetype SequenceView::positionAt(const QPoint& point) const
{
    const qsizetype first = verticalScrollBar()->value();
    const qsizetype row = std::clamp<qsizetype>(
        first + static_cast<qsizetype>(std::floor(double(point.y() - kMargin) / lineHeight_)), 0,
        rowCount_ - 1);
    const qsizetype start = rowStart(row);
    // Rounding to the nearest cell boundary puts a click on a character's right half after it.
    // Example: 8 px cells, margin 3, x = 17 gives 14 / 8 = 1.75, so column 2.
    const qsizetype col =
        std::clamp<qsizetype>(qRound((point.x() + scrolledAcross() - kMargin) / cellWidth_), 0,
                              rowEnd(row) - start);
    return start + col;
}

QRect SequenceView::caretRect() const
{
    const QPoint p = caretPoint(cursor_);
    // Three pixels centred on the caret: the blink timer and the input method use this rect, and
    // painting trims a pixel off each side.
    return {p.x() - 1, p.y(), 3, lineHeight_};
}

void SequenceView::ensureCursorVisible()
{
    QScrollBar* bar = verticalScrollBar();
    const qsizetype row = rowColOf(cursor_).row;
    const qsizetype first = bar->value();
    const qsizetype page = visibleRows();
    if (row < first) bar->setValue(static_cast<int>(row));
    else if (row >= first + page) bar->setValue(static_cast<int>(row - page + 1));
    if (wrapsLines_) return;
    // Sideways too, with the caret clear of the edge by the margin.
    QScrollBar* across = horizontalScrollBar();
    const int x = qRound(rowColOf(cursor_).col * cellWidth_);  // from the text's left edge
    if (x < across->value()) across->setValue(x);
    else if (x + 2 * kMargin > across->value() + viewport()->width())
        across->setValue(x + 2 * kMargin - viewport()->width());
}

// ---- painting ----------------------------------------------------------------

void SequenceView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor plainColor = palette().color(group, QPalette::Text);
    const QColor selBack = palette().color(group, QPalette::Highlight);
    const QColor selText = palette().color(group, QPalette::HighlightedText);
    const qsizetype selStart = selectionStart(), selEnd = selStart + selectionLength();
    const qsizetype first = verticalScrollBar()->value();
    // One more row for the part-row at the bottom.
    const qsizetype last = std::min(rowCount_, first + visibleRows() + 1);
    const auto [firstColumn, lastColumn] = visibleColumns();
    const int across = scrolledAcross();
    QFont styled = cellFont_;

    for (qsizetype row = first; row < last; ++row) {
        // Only the columns in sight: a whole line may be a genome long.
        const qsizetype start = rowStart(row), rowEnds = rowEnd(row);
        const qsizetype from = std::min(rowEnds, start + firstColumn);
        const qsizetype end = std::min(rowEnds, start + lastColumn);
        const int y = kMargin + static_cast<int>((row - first) * lineHeight_);
        // Fetched once per row; each piece below is cut from it.
        const QString text = doc_.mid(from, end - from);
        auto span = doc_.firstSpanEndingAfter(from);
        // Each piece ends at the next span or selection edge, so it has one style and one
        // selection state. Example: row [0, 40), span [10, 20), selection [15, 30) gives pieces
        // 0-10, 10-15, 15-20, 20-30 and 30-40.
        for (qsizetype pos = from; pos < end;) {
            const bool inSpan = span != doc_.spans().end() && span->start <= pos;
            qsizetype next = end;
            if (span != doc_.spans().end())
                next = std::min(next, inSpan ? span->end() : span->start);
            const bool selected = pos >= selStart && pos < selEnd;
            next = std::min(next, selected ? selEnd : (selStart > pos ? selStart : end));

            const qreal x = kMargin + (pos - start) * cellWidth_ - across;
            const qreal w = (next - pos) * cellWidth_;
            if (selected) p.fillRect(QRectF(x, y, w, lineHeight_), selBack);
            QColor color = plainColor;
            // styled is reused across pieces, so the plain font's styles come back before each
            // one.
            styled.setBold(cellFont_.bold());
            styled.setItalic(cellFont_.italic());
            styled.setUnderline(cellFont_.underline());
            if (inSpan) {
                color = QColor(QRgb(span->style.color));
                styled.setBold(span->style.bold || cellFont_.bold());
                styled.setItalic(span->style.italic || cellFont_.italic());
                styled.setUnderline(span->style.underline || cellFont_.underline());
            }
            p.setFont(styled);
            p.setPen(selected ? selText : color);
            // The y position is the row's baseline: its top plus the ascent.
            p.drawText(QPointF(x, y + ascent_), text.mid(pos - from, next - pos));
            pos = next;
            // A span ended in this piece gives way to the next, which may also start in this row.
            if (inSpan && pos >= span->end()) ++span;
        }
    }
    // No caret while unfocused, read-only, in the blink's off phase or with a selection.
    if (hasFocus() && !readOnly_ && caretShown_ && selectionLength() == 0)
        p.fillRect(caretRect().adjusted(1, 0, -1, 0), plainColor);
    // During a text drag: a one-pixel line where the drop would go.
    if (dropCaret_ >= 0) {
        const QPoint c = caretPoint(dropCaret_);
        p.fillRect(QRect(c.x(), c.y(), 1, lineHeight_), plainColor);
    }
}

// Painting reads the scroll bars' values directly, so any scroll repaints the whole viewport.
void SequenceView::scrollContentsBy(int, int) { viewport()->update(); }

void SequenceView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Keep the first visible character in view while the rows rewrap.
    const qsizetype top = rowCount_ > 0 ? rowStart(verticalScrollBar()->value()) : 0;
    relayout();
    verticalScrollBar()->setValue(static_cast<int>(rowColOf(top).row));
}

void SequenceView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes cellWidth_, and with it the columns and every line's rows.
        updateMetrics();
        relayout();
        viewport()->update();
    }
}

void SequenceView::restartBlink()
{
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    // Each phase lasts half the flash time. Without focus, when read-only or with no flashing, the
    // timer stops with the caret left shown.
    if (hasFocus() && !readOnly_ && flash > 0) blink_.start(flash / 2, this);
    else blink_.stop();
}

void SequenceView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(event);
    caretShown_ = !caretShown_;
    // Only the caret's rect is repainted.
    viewport()->update(caretRect());
}

void SequenceView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void SequenceView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    viewport()->update();
}

void SequenceView::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is used, sent as typing; any preedit text is ignored.
    if (!event->commitString().isEmpty() && !readOnly_)
        edit(selectionStart(), selectionLength(), event->commitString(), true);
    event->accept();
}

QVariant SequenceView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return caretRect();
    case Qt::ImFont: return cellFont_;
    case Qt::ImCursorPosition: return static_cast<int>(cursor_ - lineStart(lineOf(cursor_)));
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void SequenceView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const qsizetype pos = positionAt(event->position().toPoint());
    qsizetype from = pos, to = pos;
    while (from > 0 && isWordChar(doc_.at(from - 1))) --from;
    while (to < doc_.size() && isWordChar(doc_.at(to))) ++to;
    setSelection(from, to - from);
}

void SequenceView::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    // The menu deletes itself on closing; popup() returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selected = selectionLength() > 0;
    const auto add = [&](const char* text, QKeySequence::StandardKey key, bool enabled,
                         void (SequenceView::*slot)()) {
        // Qt's own text controls use this context, so Qt's translations of these labels apply.
        QAction* item = menu->addAction(QCoreApplication::translate("QWidgetTextControl", text),
                                        this, slot);
        item->setShortcut(key);
        item->setEnabled(enabled);
    };
    if (!readOnly_) {
        add("&Undo", QKeySequence::Undo, doc_.canUndo(), &SequenceView::undo);
        add("&Redo", QKeySequence::Redo, doc_.canRedo(), &SequenceView::redo);
        menu->addSeparator();
        add("Cu&t", QKeySequence::Cut, selected, &SequenceView::cut);
    }
    add("&Copy", QKeySequence::Copy, selected, &SequenceView::copy);
    if (!readOnly_) {
        add("&Paste", QKeySequence::Paste, fw::clipboardOffersText(), &SequenceView::paste);
        add("Delete", QKeySequence::Delete, selected, &SequenceView::del);
    }
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, doc_.size() > 0, &SequenceView::selectAll);
    menu->popup(event->globalPos());
}

// ---- drag and drop -----------------------------------------------------------

QStringList SequenceView::localFiles(const QMimeData* data)
{
    QStringList paths;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

void SequenceView::dragEnterEvent(QDragEnterEvent* event)
{
    // Files are taken even by a read-only view, since they go to the owner; text only by an
    // editable one.
    if (!localFiles(event->mimeData()).isEmpty() || (event->mimeData()->hasText() && !readOnly_))
        event->acceptProposedAction();
}

void SequenceView::dragMoveEvent(QDragMoveEvent* event)
{
    // A file drag shows no drop caret.
    if (localFiles(event->mimeData()).isEmpty()) {
        dropCaret_ = positionAt(event->position().toPoint());
        viewport()->update();
    }
    event->acceptProposedAction();
}

void SequenceView::dragLeaveEvent(QDragLeaveEvent*)
{
    dropCaret_ = -1;
    viewport()->update();
}

void SequenceView::dropEvent(QDropEvent* event)
{
    dropCaret_ = -1;
    const QStringList files = localFiles(event->mimeData());
    if (!files.isEmpty()) {
        event->acceptProposedAction();
        // Dropped files go to the owner, and the text stays as it was.
        emit filesDropped(files);
        return;
    }
    if (readOnly_ || !event->mimeData()->hasText()) return;
    event->acceptProposedAction();
    // Moving the caret collapses the selection, so the dropped text goes in at the drop point and
    // replaces nothing.
    moveCursor(positionAt(event->position().toPoint()), false);
    replaceSelection(event->mimeData()->text());
}
