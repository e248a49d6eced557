#include "framework/shared_text.h"

#include <sys/mman.h>

#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Characters per chunk: an edit writes one chunk anew (64 KB, microseconds), a
// snapshot copies a pointer per chunk (about 6,000 in a genome of 200 Mb).
constexpr qsizetype kChunk = qsizetype{1} << 15;
// A chunk an edit leaves smaller than this joins its neighbour, so typing and
// deleting never leave a text of tiny chunks.
constexpr qsizetype kSmallChunk = kChunk / 4;
// Room kept after a text written whole, so the next text a little longer (a
// product a few bases longer) is written over it.
constexpr qsizetype kSlack = 4096;

// Huge pages are 2 MiB on the usual processors; a buffer of at least this many
// bytes is aligned to one and asks for them.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugePagesFrom = 8 * kHugePage;

void copyChars(QChar* to, const QChar* from, qsizetype n)
{
    if (n > 0) std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(QChar));
}

}  // namespace

namespace fw {

void* sequence_memory::allocate(std::size_t bytes)
{
    if (bytes < kHugePagesFrom) return ::operator new(bytes);
    void* memory = ::operator new(bytes, std::align_val_t{kHugePage});
    // Only advice: where the system has none to give, small pages serve.
    madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}

void sequence_memory::release(void* memory, std::size_t bytes) noexcept
{
    if (bytes < kHugePagesFrom) ::operator delete(memory);
    else ::operator delete(memory, std::align_val_t{kHugePage});
}

// ---- TextPieces ---------------------------------------------------------------

TextPieces TextPieces::of(QStringView text)
{
    TextPieces out;
    out.append(text);
    return out;
}

void TextPieces::append(QStringView piece)
{
    if (piece.isEmpty()) return;
    pieces_.push_back(piece);
    size_ += piece.size();
    ends_.push_back(size_);
}

TextPieces TextPieces::sliced(qsizetype pos, qsizetype length) const
{
    pos = std::clamp<qsizetype>(pos, 0, size_);
    const qsizetype end = pos + std::clamp<qsizetype>(length, 0, size_ - pos);
    TextPieces out;
    out.owner_ = owner_;
    auto i = static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), pos) -
                                      ends_.begin());
    for (; i < pieces_.size() && pos < end; ++i) {
        const qsizetype start = ends_[i] - pieces_[i].size();
        const qsizetype to = std::min(end, ends_[i]);
        out.append(pieces_[i].sliced(pos - start, to - pos));
        pos = to;
    }
    return out;
}

bool TextPieces::equals(QStringView other) const
{
    if (other.size() != size_) return false;
    qsizetype at = 0;
    for (QStringView piece : pieces_) {
        if (piece != other.sliced(at, piece.size())) return false;
        at += piece.size();
    }
    return true;
}

void TextPieces::copyTo(QChar* out) const
{
    for (QStringView piece : pieces_) {
        copyChars(out, piece.data(), piece.size());
        out += piece.size();
    }
}

QString TextPieces::toString() const
{
    QString out(size_, Qt::Uninitialized);
    copyTo(out.data());
    return out;
}

std::string TextPieces::toUtf8() const
{
    // The encoder keeps a pair of surrogates that a piece's end splits.
    QStringEncoder encoder(QStringEncoder::Utf8);
    std::string out;
    for (QStringView piece : pieces_) {
        const QByteArray bytes = encoder(piece);
        out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return out;
}

// ---- ChunkedText --------------------------------------------------------------

TextPieces ChunkedText::Snapshot::pieces() const
{
    TextPieces out;
    if (chunks)
        for (const Chunk& c : *chunks) out.append(c.view());
    return out;
}

std::size_t ChunkedText::chunkAt(qsizetype pos) const
{
    return static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), pos) -
                                    ends_.begin());
}

TextPieces ChunkedText::pieces(qsizetype pos, qsizetype length) const
{
    pos = std::clamp<qsizetype>(pos, 0, size());
    const qsizetype end = pos + std::clamp<qsizetype>(length, 0, size() - pos);
    TextPieces out;
    for (std::size_t i = chunkAt(pos); i < chunks_.size() && pos < end; ++i) {
        const qsizetype start = ends_[i] - chunks_[i].size;
        const qsizetype to = std::min(end, ends_[i]);
        out.append(chunks_[i].view().sliced(pos - start, to - pos));
        pos = to;
    }
    return out;
}

ChunkedText::Snapshot ChunkedText::snapshot() const
{
    return {std::make_shared<const std::vector<Chunk>>(chunks_), size()};
}

bool ChunkedText::shares(const Snapshot& snapshot) const
{
    if (!snapshot.chunks || snapshot.chunks->size() != chunks_.size()) return false;
    return std::equal(chunks_.begin(), chunks_.end(), snapshot.chunks->begin(),
                      [](const Chunk& a, const Chunk& b) {
                          return a.chars == b.chars && a.size == b.size;
                      });
}

void ChunkedText::adopt(const Snapshot& snapshot)
{
    // The chunks are another text's too: this one never writes over them.
    written_.reset();
    intact_ = false;
    splice(0, chunks_.size(), snapshot.chunks ? *snapshot.chunks : std::vector<Chunk>{});
}

void ChunkedText::splice(std::size_t from, std::size_t to, std::vector<Chunk> fresh)
{
    const auto at = [](std::size_t i) { return static_cast<std::ptrdiff_t>(i); };
    chunks_.erase(chunks_.begin() + at(from), chunks_.begin() + at(to));
    chunks_.insert(chunks_.begin() + at(from), std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    ends_.resize(chunks_.size());
    qsizetype end = from == 0 ? 0 : ends_[from - 1];
    for (std::size_t i = from; i < chunks_.size(); ++i) ends_[i] = end += chunks_[i].size;
    lastRead_ = 0;
}

void ChunkedText::replace(qsizetype pos, qsizetype length, QStringView text)
{
    // The chunks that hold [pos, pos + length), or the one an insertion goes into.
    std::size_t first = chunkAt(pos);
    if (first == chunks_.size() && first > 0) --first;  // at the text's end
    std::size_t last = length > 0 ? chunkAt(pos + length - 1) + 1 : first + 1;
    last = std::min(last, chunks_.size());
    const qsizetype start = first < chunks_.size() ? ends_[first] - chunks_[first].size : 0;
    qsizetype end = last > first ? ends_[last - 1] : start;
    // A small remainder takes in a neighbour.
    qsizetype made = end - start - length + text.size();
    if (made < kSmallChunk && last < chunks_.size()) {
        made += chunks_[last].size;
        end = ends_[last++];
    }
    qsizetype from = start;
    if (made < kSmallChunk && first > 0) {
        made += chunks_[--first].size;
        from -= chunks_[first].size;
    }

    // The new characters, from the old chunks around the edit and `text`.
    TextPieces parts = pieces(from, pos - from);
    parts.append(text);
    for (QStringView piece : pieces(pos + length, end - pos - length)) parts.append(piece);
    // Near-equal chunks, so one just split is not split again at once.
    const qsizetype n = (made + kChunk - 1) / kChunk;
    std::vector<Chunk> fresh;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype a = made * i / n, b = made * (i + 1) / n;
        auto chars = std::make_shared<Buffer>(static_cast<std::size_t>(b - a));
        parts.sliced(a, b - a).copyTo(chars->data());
        fresh.push_back({std::shared_ptr<const QChar>(chars, chars->data()), b - a});
    }
    intact_ = false;
    splice(first, last, std::move(fresh));
}

QChar* ChunkedText::roomInPlace(qsizetype length)
{
    if (!written_ || !intact_) return nullptr;
    const auto held = static_cast<qsizetype>(written_->size());
    if (held < length || held > 2 * (length + kSlack)) return nullptr;
    // Every chunk views the buffer: any more holders are snapshots or other texts.
    // The share taken first orders this thread after every holder on another
    // thread that let its share go (a plain read of the count would not).
    const std::shared_ptr<Buffer> share = written_;
    if (share.use_count() != static_cast<long>(chunks_.size()) + 2) return nullptr;
    return written_->data();
}

std::shared_ptr<ChunkedText::Buffer> ChunkedText::newBuffer(qsizetype length)
{
    return std::make_shared<Buffer>(static_cast<std::size_t>(length + kSlack));
}

void ChunkedText::written(std::shared_ptr<Buffer> buffer, qsizetype length)
{
    if (buffer) written_ = std::move(buffer);
    std::vector<Chunk> fresh;
    fresh.reserve(static_cast<std::size_t>((length + kChunk - 1) / kChunk));
    for (qsizetype at = 0; at < length; at += kChunk)
        fresh.push_back({std::shared_ptr<const QChar>(written_, written_->data() + at),
                         std::min(kChunk, length - at)});
    splice(0, chunks_.size(), std::move(fresh));
    intact_ = true;
}

std::size_t ChunkedText::memoryUse() const
{
    std::size_t bytes = written_ ? written_->capacity() * sizeof(QChar) : 0;
    const QChar* const from = written_ ? written_->data() : nullptr;
    const QChar* const to = written_ ? from + written_->size() : nullptr;
    for (const Chunk& c : chunks_)
        if (!(c.chars.get() >= from && c.chars.get() < to))
            bytes += static_cast<std::size_t>(c.size) * sizeof(QChar);
    return bytes;
}

}  // namespace fw
