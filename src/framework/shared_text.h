#pragma once
// The characters of a sequence field's text, as a list of chunks of some ten
// thousand characters each, shared by reference and never changed once written.
// A snapshot for another thread, the text handed to another field or a Copy put on
// the clipboard copies the list alone (a few thousand pointers in a genome), and an
// edit writes anew only the chunks it touches: no holder of a genome's text pays
// for a copy of it when another one edits it.
#include <QChar>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/block_use.h"

namespace fw {

// Memory for a text's characters. A text of megabases is given its memory in huge
// pages where the system offers them: the first touch of fresh memory in small
// pages costs far more than writing the text (about a second per 200 MB).
namespace sequence_memory {
void* allocate(std::size_t bytes);
void release(void* memory, std::size_t bytes) noexcept;
// Memory allocated elsewhere (a QString's) that is about to be written whole: it
// asks for huge pages and has the system fault it in at once, one call in place of
// a fault per small page. Only advice.
void prepare(void* memory, std::size_t bytes) noexcept;
}  // namespace sequence_memory

template <class T>
struct SequenceAllocator {
    using value_type = T;
    SequenceAllocator() = default;
    template <class U>
    SequenceAllocator(const SequenceAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(sequence_memory::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { sequence_memory::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SequenceAllocator<U>&) const noexcept { return true; }
};

// Consecutive pieces of a text, read in place (valid while what they view lives).
class TextPieces {
public:
    using const_iterator = std::vector<QStringView>::const_iterator;

    // `text` as one piece.
    static TextPieces of(QStringView text);
    void append(QStringView piece);
    // Keeps `owner` (what the pieces view) alive as long as the pieces and their slices.
    void keep(std::shared_ptr<const void> owner) { owner_ = std::move(owner); }
    qsizetype size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const_iterator begin() const { return pieces_.begin(); }
    const_iterator end() const { return pieces_.end(); }
    // [pos, pos + length), clipped to the text.
    TextPieces sliced(qsizetype pos, qsizetype length) const;
    bool equals(QStringView other) const;
    bool equals(const TextPieces& other) const;
    // Writes the characters to `out`, size() of them.
    void copyTo(QChar* out) const;
    QString toString() const;
    std::string toUtf8() const;

private:
    std::vector<QStringView> pieces_;
    std::vector<qsizetype> ends_;  // of each piece in the text
    qsizetype size_ = 0;
    std::shared_ptr<const void> owner_;
};

class ChunkedText {
public:
    using Buffer = std::vector<QChar, SequenceAllocator<QChar>>;

    // Characters shared by every text that holds them, never changed, with where
    // their line breaks stand: a text's line index is its chunks' own, so an edit
    // counts the breaks of what it touches, not of the whole text.
    struct Chunk {
        std::shared_ptr<const QChar> chars;
        qsizetype size = 0;
        // Offsets of its "\n"s, ascending; null where it has none.
        std::shared_ptr<const std::vector<std::uint16_t>> breaks;
        // The memory `chars` keeps alive, whole: a slice keeps the block it was cut
        // from, a chunk of a pasted text the whole paste.
        TextBlock block;
        QStringView view() const { return {chars.get(), size}; }
        qsizetype breakCount() const
        {
            return breaks ? static_cast<qsizetype>(breaks->size()) : 0;
        }
        // A chunk of `size` characters at `chars`, in `block`, its line breaks found.
        static Chunk of(std::shared_ptr<const QChar> chars, qsizetype size, TextBlock block);
        // Its characters [from, from + count), sharing them.
        Chunk sliced(qsizetype from, qsizetype count) const;
    };
    // The text as it stands, to be read on any thread or given to another text.
    struct Snapshot {
        std::shared_ptr<const std::vector<Chunk>> chunks;
        qsizetype size = 0;
        TextPieces pieces() const;
    };
    // A part of a text as chunks, shared with the text or of its own.
    struct Part {
        std::vector<Chunk> chunks;
        qsizetype size = 0;
        TextPieces pieces() const;
        // Bytes of its own beside its characters: the list of its chunks and their
        // line breaks. (The blocks of characters it keeps alive are counted once for
        // the text and every part held beside it: memoryUse(), keptBytes().)
        std::size_t indexBytes() const;
    };
    // `text` as a part that shares its characters (none are copied): one block, the
    // whole string's.
    static Part partOf(const QString& text);

    qsizetype size() const { return ends_.empty() ? 0 : ends_.back(); }
    QChar at(qsizetype pos) const
    {
        // Readers go along the text: the chunk read last is mostly the one asked.
        std::size_t i = lastRead_;
        if (i >= chunks_.size() || pos >= ends_[i] || pos < ends_[i] - chunks_[i].size)
            lastRead_ = i = chunkAt(pos);
        return chunks_[i].chars.get()[pos - (ends_[i] - chunks_[i].size)];
    }
    // [pos, pos + length), clipped to the text; valid until the next change.
    TextPieces pieces(qsizetype pos, qsizetype length) const;
    // The same as a part that shares the chunks, valid for as long as it is kept.
    Part part(qsizetype pos, qsizetype length) const;
    // The same to be kept beyond the text's next edits (what an edit removed, for
    // its undo; what Copy put on the clipboard): one shorter than a chunk as a copy
    // of its own characters, since a slice would keep its whole block alive (64 KB
    // or a genome for one character); a longer one as the chunks that hold it,
    // shared, at no cost of its size.
    Part kept(qsizetype pos, qsizetype length) const;

    // Parts held beside the text (an undo history's): their blocks are counted with
    // the text's, each block once (memoryUse(), keptBytes()), from hold until letGo.
    void hold(const Part& part);
    void letGo(const Part& part);
    void letGoEveryPart();
    // Gives its visitor each part held beside the text, to be changed in place.
    using HeldParts = std::function<void(const std::function<void(Part&)>& visit)>;
    // A block that only a small part of it keeps alive (under a quarter: a gene kept
    // of a pasted genome, once the history lets the rest go) has that part copied
    // into blocks of its own, in the text and in the parts held beside it, so the
    // block goes. A few chunks a call, so each edit that calls it costs what it
    // touches and the part is out after as many edits as its size takes.
    void copyOutSmallParts(const HeldParts& held);

    // The line index: the "\n"s in all, where the i-th stands, and how many stand
    // before `pos`; each costs a look-up among the chunks.
    qsizetype lineBreakCount() const { return breakEnds_.empty() ? 0 : breakEnds_.back(); }
    qsizetype lineBreak(qsizetype i) const;
    qsizetype breaksBefore(qsizetype pos) const;
    // Gives `take` the positions of those in [from, to) in turn, ascending.
    template <class Take>
    void forEachLineBreak(qsizetype from, qsizetype to, Take&& take) const
    {
        for (std::size_t c = chunkAt(from); c < chunks_.size() && ends_[c] - chunks_[c].size < to;
             ++c) {
            if (!chunks_[c].breaks) continue;
            const qsizetype start = ends_[c] - chunks_[c].size;
            for (const std::uint16_t b : *chunks_[c].breaks) {
                const qsizetype at = start + b;
                if (at >= from && at < to) take(at);
            }
        }
    }

    Snapshot snapshot() const;
    // Whether this text holds the very chunks of `snapshot`.
    bool shares(const Snapshot& snapshot) const;
    // Makes this text the snapshot's, sharing its chunks.
    void adopt(const Snapshot& snapshot);

    // Replaces [pos, pos + length) (within the text) by `text`.
    void replace(qsizetype pos, qsizetype length, QStringView text);
    // The same by a part, whose whole chunks are shared as they are: only the
    // chunks at the edit's two ends are written anew, so putting back a genome
    // that an edit removed costs a pointer per chunk.
    void replace(qsizetype pos, qsizetype length, const Part& with);

    // A whole text is written into one buffer: the one this text was last
    // written into when nothing else holds any of it (no snapshot, no other
    // text), no edit has changed it since, and it is at most about twice the size
    // needed, so memory returns when a short text follows a long one. Its room
    // for `length` characters, the text's size() first of them the text itself;
    // nullptr where no such buffer is.
    QChar* roomInPlace(qsizetype length);
    static std::shared_ptr<Buffer> newBuffer(qsizetype length);
    // The text is now the first `length` characters of `buffer`, or of the buffer
    // roomInPlace gave when that is nullptr.
    void written(std::shared_ptr<Buffer> buffer, qsizetype length);

    // Bytes held: every block of characters that the text or a part held beside it
    // keeps alive, once and whole, with the text's line index and chunk list.
    std::size_t memoryUse() const;
    // The text's own: its blocks (BlockUse::textBytes), its line index and chunk list.
    std::size_t ownBytes() const;
    // What the parts held beside the text cost beyond it (BlockUse::keptBytes).
    std::size_t keptBytes() const { return use_.keptBytes(); }
    // For tests, which find the blocks alive by the chunks and compare: the text's
    // chunks, and its count of the blocks behind them and the parts held.
    const std::vector<Chunk>& chunks() const { return chunks_; }
    const BlockUse& blockUse() const { return use_; }

private:
    std::size_t chunkAt(qsizetype pos) const;
    // Chunks [from, to) are replaced by `fresh`; the ends are made anew from `from`.
    void splice(std::size_t from, std::size_t to, std::vector<Chunk> fresh);
    // Counts `chunks` as held, or no longer held, by `holder`: a run of chunks of
    // one block at a time.
    template <class Chunks>
    void count(const Chunks& chunks, BlockUse::Holder holder, bool held);
    // The bytes of the chunk list and its ends.
    std::size_t tableBytes() const;

    std::vector<Chunk> chunks_;
    std::vector<qsizetype> ends_;  // of each chunk in the text
    std::vector<qsizetype> breakEnds_;  // line breaks in the chunks up to each
    // The buffer last written whole, while the chunks are its characters in order,
    // unedited; let go at the first edit, so the block lives only as long as a chunk
    // of the text or of a part held beside it uses it.
    std::shared_ptr<Buffer> written_;
    BlockUse use_;
    mutable std::size_t lastRead_ = 0;
};

}  // namespace fw
