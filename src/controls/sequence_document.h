#pragma once
// The text behind a sequence field. A template can be a whole genome on one line,
// so the characters sit in shared chunks (an edit writes one chunk anew, a
// snapshot or a hand-over to another field copies none: framework/shared_text.h),
// line breaks are kept with the chunks that hold them, styled ranges as sorted
// spans, and the undo history holds the ranges that edits replaced at their own
// size (a long one as the shared chunks it was), so an edit of a whole genome and
// its undo cost what they touch. A read-only result set
// by setRuns is kept as its runs instead (GeneratedText), read only where it is
// read, shared as it is, and written into chunks only when something edits it.
#include <QString>
#include <QStringView>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/clipboard.h"
#include "framework/core/styled_text.h"
#include "framework/shared_text.h"

class GeneratedText;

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
    // A run of text that the document reads when its characters are wanted:
    // `length` characters in one style, of which `write(from, count, out)` puts the
    // run's characters [from, from + count) at `out`, on any thread. It keeps what
    // it reads alive and unchanged (a shared snapshot). Its line ends are "\n".
    struct Run {
        qsizetype length = 0;
        fw::TextStyle style;
        std::function<void(qsizetype from, qsizetype count, QChar* out)> write;
        // It holds no "\n" (a run of bases), so its line breaks are not looked for.
        bool lineFree = false;
        // Where it reads its characters, when elsewhere, and in which form (the
        // bases as they stand, their paired strand): two runs of one length, one
        // `source` and one `form` write the same text, so a text set again is
        // known unchanged without reading it.
        const void* source = nullptr;
        int form = 0;
    };
    // A run of `text`, its CR and CRLF line ends made "\n".
    static Run textRun(QString text, fw::TextStyle style = {});

    qsizetype size() const
    {
        if (generated_) return generatedSize();  // generated text
        return text_.size();
    }
    QChar at(qsizetype pos) const
    {
        if (generated_) return generatedAt(pos);  // generated text
        return text_.at(pos);
    }
    // The characters of [pos, pos + length), clipped to the text.
    QString mid(qsizetype pos, qsizetype length) const;
    QString text() const { return mid(0, size()); }
    // The characters of [pos, pos + length), clipped to the text, as views of its
    // chunks; valid until the next change. A generated text's are made when
    // asked, valid until the next change or call.
    fw::TextPieces pieces(qsizetype pos, qsizetype length) const;
    std::string toUtf8() const;

    // The text as it stands, to be read on another thread: its chunks are shared
    // with the snapshot, and the document's next change writes anew only the
    // chunks it touches. A generated text is shared as it is (it never changes).
    struct Snapshot {
        fw::ChunkedText::Snapshot written;
        std::shared_ptr<const GeneratedText> generated;  // set: the text is this
        qsizetype size() const;
        // Gives `take` the text's consecutive pieces in order, until it answers
        // false (then answers false): a generated text is written a block at a
        // time, on the reading thread, into memory of the reader's own.
        bool read(const std::function<bool(QStringView)>& take) const;
        // The whole text as pieces, valid while the snapshot lives; a generated
        // text is written out whole for them on the calling thread.
        fw::TextPieces pieces() const;
    };
    Snapshot snapshot() const { return {text_.snapshot(), generated_}; }
    // The plain text with its line index, to be handed to another document, which
    // then shares the characters until one of the two edits them. Written text
    // carries its line breaks in its chunks; a generated one's come beside it.
    struct Body {
        Snapshot text;
        std::vector<qsizetype> generatedBreaks;
    };
    Body body() const { return {snapshot(), generatedBreaks_}; }
    // Makes the text `body`'s, plain, forgetting styles and undo history; answers
    // whether the text changed.
    bool setBody(Body body);
    // Whether the text is `other`, without copying the text.
    bool equals(QStringView other) const;

    // Replaces the whole text and forgets styles and undo history. CR and CRLF
    // line ends become "\n", as everywhere in the program.
    void setText(const QString& text);
    // The same with the runs and their styles, kept as they are (GeneratedText):
    // their characters are read only where the text is read, so a text as long as
    // a genome costs what is in sight and no memory of its size, whatever came
    // before it. Answers whether the text changed (new styles over the same text
    // are no change of it). An edit writes the text into chunks first.
    bool setRuns(const std::vector<Run>& runs);

    // Replaces [pos, pos + length) by `text` as one undoable step and answers the
    // length inserted. The new text takes the style of the character before it
    // (at the very start, of the first character replaced). With `typing`, text
    // typed right after the previous typed text joins its undo step. Nothing when
    // the text would stay as it is (nothing removed and nothing inserted, or the
    // range already holds `text`): then nothing changes, not even the undo history.
    std::optional<qsizetype> replace(qsizetype pos, qsizetype length, const QString& text,
                                     bool typing = false);
    // The same with text this program copied (its line ends already "\n"), its
    // chunks shared as they are: a paste of a genome copies none of it.
    std::optional<qsizetype> replace(qsizetype pos, qsizetype length,
                                     const fw::ChunkedText::Part& text);

    // [pos, pos + length), clipped to the text, for the clipboard: as it stands,
    // kept whatever the document does next, with no copy of it (a short part
    // apart, which would keep a whole block alive).
    std::unique_ptr<fw::CopiedText> copied(qsizetype pos, qsizetype length) const;

    // Sorted, non-overlapping, never empty.
    const std::vector<Span>& spans() const { return spans_; }
    // The first span that ends after `pos`.
    std::vector<Span>::const_iterator firstSpanEndingAfter(qsizetype pos) const;

    // The "\n" characters: how many, where the i-th stands, how many stand
    // before `pos`, and the positions of those in [from, to), ascending. Each
    // costs a look-up, not the whole text's lines.
    qsizetype lineBreakCount() const;
    qsizetype lineBreak(qsizetype i) const;
    qsizetype breaksBefore(qsizetype pos) const;
    std::vector<qsizetype> lineBreaksIn(qsizetype from, qsizetype to) const;
    std::vector<qsizetype> lineBreaks() const { return lineBreaksIn(0, size()); }
    // Gives `take` the positions of those in [from, to) in turn, none written down.
    template <class Take>
    void forEachLineBreak(qsizetype from, qsizetype to, Take&& take) const
    {
        if (!generated_) return text_.forEachLineBreak(from, to, take);
        for (auto i = static_cast<std::size_t>(breaksBefore(from)); i < generatedBreaks_.size() &&
                                                                    generatedBreaks_[i] < to;
             ++i)
            take(generatedBreaks_[i]);
    }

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

    // Bytes held: every block of characters the text and its undo and redo
    // history keep alive, once and whole; the line indexes, chunk lists and spans.
    std::size_t memoryUse() const;

    // For tests: each chunk of characters the text and its undo and redo history
    // hold, with whose it is, and the count kept of the blocks behind them.
    void forEachChunkHeld(
        const std::function<void(const fw::ChunkedText::Chunk&, fw::BlockUse::Holder)>& take)
        const;
    const fw::BlockUse& blockUse() const { return text_.blockUse(); }

private:
    // One replaced range: putting `oldText` (with `oldSpans`, relative to pos)
    // back over [pos, pos + newLength) undoes it, and doing so gives its inverse.
    // The old text is kept at its own size (fw::ChunkedText::kept): a short one
    // as its characters, a long one as the chunks that held it, shared.
    // Its old text is held beside the text (fw::ChunkedText::hold) from its making
    // until the history lets it go.
    struct Change {
        qsizetype pos = 0;
        fw::ChunkedText::Part oldText;
        std::vector<Span> oldSpans;
        qsizetype newLength = 0;
        bool typing = false;
        // Bytes of its own beside the blocks of characters it keeps alive (those
        // are counted once for the whole history: fw::ChunkedText::keptBytes).
        std::size_t indexBytes() const;
    };

    // Runs written into chunks, for setText: into the buffer the document last
    // wrote a whole text into when it is the document's alone (no snapshot or
    // other document shares it) and at most twice the size needed
    // (fw::ChunkedText::roomInPlace), so a text as long as a genome replaces
    // another of its size in place, with no fresh memory, and memory returns when
    // a short text follows a long one.
    bool writeRuns(const std::vector<Run>& runs);
    // The generated text's size and characters; `at` reads a block around the
    // character, as the view reads neighbours one by one.
    qsizetype generatedSize() const;
    QChar generatedAt(qsizetype pos) const;
    // A generated text becomes chunks of the document's own, before an edit.
    void writeOutGenerated();
    // The document's text is now `generated` (set) or none, its chunks let go.
    void takeGenerated(std::shared_ptr<const GeneratedText> generated);
    // The edit itself: characters (and so the line index) and spans, the new
    // text unstyled.
    void rawReplace(qsizetype pos, qsizetype length, const fw::ChunkedText::Part& text);
    std::vector<Span> spansIn(qsizetype pos, qsizetype length) const;  // relative to pos
    const fw::TextStyle* styleAt(qsizetype pos) const;
    void clearSpans(qsizetype from, qsizetype to);
    void addSpan(Span span);
    std::optional<qsizetype> replace(qsizetype pos, qsizetype length,
                                     const fw::ChunkedText::Part& text, bool typing);
    // [pos, pos + length) kept for the history, held beside the text.
    fw::ChunkedText::Part keep(qsizetype pos, qsizetype length);
    Range apply(Change& change);  // swaps the change for its inverse
    std::optional<Range> step(std::vector<Change>& from, std::vector<Change>& to);
    void trimUndo();
    // After each edit, Undo and Redo: the small part that is all the text and its
    // history keep of a block is copied out, a few chunks at a time.
    void copyOutSmallParts();
    void clearRedo();
    // A new text: no history, the largest text this one.
    void startHistory();
    // The text's own bytes, as a step that held it whole would take them.
    std::size_t textBytes() const;

    fw::ChunkedText text_;
    // Set while the text is a generated one: text_ is then empty.
    std::shared_ptr<const GeneratedText> generated_;
    mutable std::vector<QChar> nearby_;  // characters of the generated text read last by `at`
    mutable qsizetype nearbyStart_ = 0;
    mutable QString piecesRead_;  // what `pieces` made of a generated text
    std::vector<qsizetype> generatedBreaks_;  // a generated text's line breaks
    std::vector<Span> spans_;
    std::vector<Change> undo_;
    std::vector<Change> redo_;
    // The largest text since the history began, in bytes with its line index: the
    // history's room follows it, so a genome replaced by a short text stays within
    // Undo's reach, and two steps that each hold a whole text fit.
    std::size_t largestBytes_ = 0;
    bool typingOpen_ = false;
    Edit lastEdit_;
};
