#pragma once
// The text view of the sequence fields, made for whole genomes on one line: the
// text is wrapped into rows of as many characters as the viewport's width holds,
// in a fixed-width font (or, for a text whose columns must stand under each other,
// each line kept whole on one row and scrolled sideways), and only the visible
// rows are laid out and painted. So
// loading, typing and moving the caret cost the same in a primer as in five
// megabases. It offers what an edit field offers the program: selection by mouse
// and keyboard, typing, cut, copy, paste, undo, coloured runs and file drops.
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QStringList>

#include <memory>
#include <utility>

#include "controls/line_rows.h"
#include "controls/sequence_document.h"
#include "framework/limit_clock.h"

class SequenceView : public QAbstractScrollArea {
    Q_OBJECT
    // Read by the Edit menu, which offers a read-only view nothing that changes it.
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit SequenceView(QWidget* parent = nullptr);

    const SequenceDocument& document() const { return doc_; }
    QString text() const { return doc_.text(); }
    qsizetype length() const { return doc_.size(); }
    // Replaces the text; the caret goes to the start and the undo history is
    // cleared. Setting the text the view already shows changes nothing.
    void setText(const QString& text);
    // The same with runs kept as they are, read where they are shown (see
    // SequenceDocument::setRuns), styles and all; the caret goes to the start.
    void setRuns(const std::vector<SequenceDocument::Run>& runs);
    // The same with another document's plain text, shared with it (see
    // SequenceDocument::setBody).
    void setBody(SequenceDocument::Body body);

    qsizetype cursorPosition() const { return cursor_; }
    qsizetype selectionStart() const { return std::min(anchor_, cursor_); }
    qsizetype selectionLength() const { return std::abs(cursor_ - anchor_); }
    QString selectedText() const { return doc_.mid(selectionStart(), selectionLength()); }
    // Selects [start, start + length), clipped to the text; the caret ends at its end.
    void setSelection(qsizetype start, qsizetype length);
    // Replaces the selection (undoably); the caret ends after the new text.
    void replaceSelection(const QString& text);

    // A read-only view takes no typing and draws no caret: its frame shows its focus
    // (the program's focus style), and the keys still select and copy.
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // Whether a line longer than the viewport's width wraps (the default) or stays
    // whole on one row, a horizontal scroll bar then reaching its end.
    bool wrapsLines() const { return wrapsLines_; }
    void setWrapsLines(bool wraps);

    // Layout, for the owner and for tests: characters per row and rows in all.
    qsizetype columns() const { return columns_; }
    qsizetype rowCount() const { return rowCount_; }
    // The viewport point of a text position's caret, and the reverse.
    QPoint caretPoint(qsizetype pos) const;
    qsizetype positionAt(const QPoint& viewportPoint) const;

    // The local files a drag carries (a drop of files is the owner's to handle).
    static QStringList localFiles(const class QMimeData* data);
    // A letter, digit or "_": what a double-click selects and a word move passes.
    static bool isWordChar(QChar c);

public slots:
    // The slots the framework's Edit items call on the focused widget.
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void del();
    void selectAll();

signals:
    // Before each textChanged: [pos, pos + removed) became `added` characters.
    void contentsChange(qsizetype pos, qsizetype removed, qsizetype added);
    void textChanged();
    void selectionChanged();
    void filesDropped(const QStringList& paths);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // The edit commands an edit field's menu offers; a read-only view only those
    // that change nothing.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static constexpr int kMargin = 3;  // pixels between the frame and the text

    // After the whole text was replaced: the caret to the start, the rows laid
    // out anew, the change told when there was one.
    void textReplaced(bool changed);
    struct RowCol {
        qsizetype row = 0;
        qsizetype col = 0;
    };

    // Layout: lines are the text between "\n"s; a line takes ceil(length /
    // columns) rows, at least one; rows_ holds each line's.
    void relayout();
    // The rows of lines first..last, read along the text.
    LineRows::Runs rowsOfLines(qsizetype first, qsizetype last) const;
    // The same after the document's last edit: only the lines it touched are
    // measured again, the rows below move by the difference.
    void relayoutEdit();
    void updateScrollBar();
    qsizetype lineStart(qsizetype line) const;
    qsizetype lineEnd(qsizetype line) const;
    qsizetype lineOf(qsizetype pos) const;
    RowCol rowColOf(qsizetype pos) const;
    qsizetype rowStart(qsizetype row) const;
    qsizetype rowEnd(qsizetype row) const;
    qsizetype visibleRows() const;
    // How far the text is scrolled sideways, in pixels (0 while lines wrap).
    int scrolledAcross() const;
    // The columns of a row the viewport shows, scrolled sideways: [first, last).
    std::pair<qsizetype, qsizetype> visibleColumns() const;

    // Whether `pos` stands between the two halves of a surrogate pair.
    bool splitsPair(qsizetype pos) const;
    // The units of the character that starts at `pos`: 2 for a surrogate pair.
    qsizetype characterLength(qsizetype pos) const;
    void moveCursor(qsizetype pos, bool keepAnchor);
    // Where Ctrl+Right and Ctrl+Left go from `pos`, as Qt's own editors go: past a
    // run of word characters or of other marks and the blanks after it, or past a
    // line end; back the same way. A word as long as a genome goes a stretch at a time.
    qsizetype nextWordStart(qsizetype pos) const;
    qsizetype previousWordStart(qsizetype pos) const;
    void ensureCursorVisible();
    void edit(qsizetype pos, qsizetype length, const QString& text, bool typing = false);
    void edit(qsizetype pos, qsizetype length, const fw::ChunkedText::Part& text);
    // After an edit that put `inserted` characters in, or changed nothing.
    void edited(qsizetype pos, qsizetype length, bool putSome, std::optional<qsizetype> inserted);
    void afterUndo(std::optional<SequenceDocument::Range> range);
    void selectionMoved(qsizetype oldAnchor, qsizetype oldCursor);
    void emitTextChanged();  // contentsChange of the document's last edit, then textChanged
    void restartBlink();
    QRect caretRect() const;
    // The widget's font, or a fixed-width one of its size when it is not fixed-width.
    void updateMetrics();
    SequenceDocument doc_;
    qsizetype anchor_ = 0;
    qsizetype cursor_ = 0;
    qsizetype goalColumn_ = -1;  // kept across Up, Down, Page Up and Page Down
    bool readOnly_ = false;
    bool wrapsLines_ = true;

    qsizetype columns_ = 1;
    qsizetype rowCount_ = 1;
    LineRows rows_;
    QFont cellFont_;
    qreal cellWidth_ = 8;
    int lineHeight_ = 14;
    int ascent_ = 11;

    bool selecting_ = false;
    bool caretShown_ = true;
    QBasicTimer blink_;
    qsizetype dropCaret_ = -1;

    // A selection dragged past an edge: the timer scrolls on while it is held there.
    void dragTo(const QPoint& viewportPoint);
    void scrollOnHeldDrag();
    // Pixels past the edges the view scrolls across (negative: before the first).
    QPoint pastEdges(const QPoint& viewportPoint) const;
    // The position under the point, moved into the rows and columns in sight.
    qsizetype positionInSight(QPoint viewportPoint) const;
    QPoint dragPoint_;  // where the held mouse was last
    // Only while the drag is held past an edge; on the framework's clock, which a
    // test may own.
    std::unique_ptr<fw::LimitClock::Timer> dragScroll_;
};
