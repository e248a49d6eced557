#pragma once
// The text behind a sequence field. A template can be a whole genome on one line,
// so the characters sit in shared chunks (an edit writes one chunk anew, a
// snapshot or a hand-over to another field copies none: framework/shared_text.h),
// line breaks are kept as a sorted index, styled ranges as sorted spans, and the
// undo history holds only the ranges that edits replaced.
#include <QString>
#include <QStringView>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/styled_text.h"
#include "framework/shared_text.h"

class SequenceDocument {
public:
    // A styled range; text outside every span is plain.
    struct Span {
        qsizetype start = 0;
        qsizetype length = 0;
        fw::TextStyle style;
        qsizetype end() const { return start + length; }
        bool operator==(const Span&) const = default;
    };
    struct Range {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    // A run of text that the document writes straight into its buffer: `length`
    // characters in one style, of which `write(from, count, out)` puts the run's
    // characters [from, from + count) at `out`. Its line ends are "\n".
    struct Run {
        qsizetype length = 0;
        fw::TextStyle style;
        std::function<void(qsizetype from, qsizetype count, QChar* out)> write;
    };
    // A run of `text`, its CR and CRLF line ends made "\n".
    static Run textRun(QString text, fw::TextStyle style = {});

    qsizetype size() const { return text_.size(); }
    QChar at(qsizetype pos) const { return text_.at(pos); }
    // The characters of [pos, pos + length), clipped to the text.
    QString mid(qsizetype pos, qsizetype length) const;
    QString text() const { return mid(0, size()); }
    // The characters of [pos, pos + length), clipped to the text, as views of its
    // chunks; valid until the next change.
    fw::TextPieces pieces(qsizetype pos, qsizetype length) const
    {
        return text_.pieces(pos, length);
    }
    std::string toUtf8() const { return pieces(0, size()).toUtf8(); }

    // The text as it stands, to be read on another thread: its chunks are shared
    // with the snapshot, and the document's next change writes anew only the
    // chunks it touches.
    using Snapshot = fw::ChunkedText::Snapshot;
    Snapshot snapshot() const { return text_.snapshot(); }
    // The plain text with its line index, to be handed to another document, which
    // then shares the characters until one of the two edits them.
    struct Body {
        Snapshot text;
        std::vector<qsizetype> lineBreaks;
    };
    Body body() const { return {snapshot(), breaks_}; }
    // Makes the text `body`'s, plain, forgetting styles and undo history; answers
    // whether the text changed.
    bool setBody(Body body);
    // Whether the text is `other`, without copying the text.
    bool equals(QStringView other) const;

    // Replaces the whole text and forgets styles and undo history. CR and CRLF
    // line ends become "\n", as everywhere in the program.
    void setText(const QString& text);
    // The same with the runs and their styles; answers whether the text changed
    // (new styles over the same text are no change of it). The runs are written
    // into the buffer the document last wrote a whole text into when it is the
    // document's alone (no snapshot or other document shares it) and at most
    // twice the size needed (fw::ChunkedText::roomInPlace), so a text as long as a
    // genome replaces another of its size in place, with no fresh memory, and
    // memory returns when a short text follows a long one.
    bool setRuns(const std::vector<Run>& runs);

    // Replaces [pos, pos + length) by `text` as one undoable step and answers the
    // length inserted. The new text takes the style of the character before it
    // (at the very start, of the first character replaced). With `typing`, text
    // typed right after the previous typed text joins its undo step. Nothing when
    // the text would stay as it is (nothing removed and nothing inserted, or the
    // range already holds `text`): then nothing changes, not even the undo history.
    std::optional<qsizetype> replace(qsizetype pos, qsizetype length, const QString& text,
                                     bool typing = false);

    // Sorted, non-overlapping, never empty.
    const std::vector<Span>& spans() const { return spans_; }
    // The first span that ends after `pos`.
    std::vector<Span>::const_iterator firstSpanEndingAfter(qsizetype pos) const;

    // Positions of the "\n" characters, ascending.
    const std::vector<qsizetype>& lineBreaks() const { return breaks_; }

    // The last change of the text: [pos, pos + removed) became `added` characters.
    struct Edit {
        qsizetype pos = 0;
        qsizetype removed = 0;
        qsizetype added = 0;
    };
    const Edit& lastEdit() const { return lastEdit_; }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Each answers the range of text it put back, for the caller to select.
    std::optional<Range> undo() { return step(undo_, redo_); }
    std::optional<Range> redo() { return step(redo_, undo_); }
    // The next typing starts an undo step of its own (the caret was moved).
    void closeUndoStep() { typingOpen_ = false; }

    // Bytes held: text buffer, undo and redo history, spans, line index.
    std::size_t memoryUse() const;

private:
    // One replaced range: putting `oldText` (with `oldSpans`, relative to pos)
    // back over [pos, pos + newLength) undoes it, and doing so gives its inverse.
    struct Change {
        qsizetype pos = 0;
        QString oldText;
        std::vector<Span> oldSpans;
        qsizetype newLength = 0;
        bool typing = false;
    };

    // The edit itself: characters, line index and spans (the new text unstyled).
    void rawReplace(qsizetype pos, qsizetype length, QStringView text);
    std::vector<Span> spansIn(qsizetype pos, qsizetype length) const;  // relative to pos
    const fw::TextStyle* styleAt(qsizetype pos) const;
    void clearSpans(qsizetype from, qsizetype to);
    void addSpan(Span span);
    Range apply(Change& change);  // swaps the change for its inverse
    std::optional<Range> step(std::vector<Change>& from, std::vector<Change>& to);
    void trimUndo();

    fw::ChunkedText text_;
    std::vector<qsizetype> breaks_;
    std::vector<Span> spans_;
    std::vector<Change> undo_;
    std::vector<Change> redo_;
    bool typingOpen_ = false;
    Edit lastEdit_;
};
