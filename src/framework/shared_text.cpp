#include "framework/shared_text.h"

#include <sys/mman.h>

#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <tuple>
#include <utility>

#include "framework/text_work.h"

namespace {

// Characters per chunk: an edit writes one chunk anew (64 KB, microseconds), a
// snapshot copies a pointer per chunk (about 6,000 in a genome of 200 Mb).
constexpr qsizetype kChunk = qsizetype{1} << 15;
// A chunk an edit leaves smaller than this joins its neighbour, so typing and
// deleting never leave a text of tiny chunks.
constexpr qsizetype kSmallChunk = kChunk / 4;
static_assert(kChunk <= 65536, "a chunk's line breaks are 16-bit offsets");
// Room kept after a text written whole, so the next text a little longer (a
// product a few bases longer) is written over it.
constexpr qsizetype kSlack = 4096;
// Characters of small parts copied out of the blocks they keep alive at a call
// (copyOutSmallParts): two chunks, 128 KB, well within what an edit may touch.
constexpr qsizetype kCopiedOutAtOnce = 2 * kChunk;

// Huge pages are 2 MiB on the usual processors; a buffer of at least this many
// bytes is aligned to one and asks for them.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugePagesFrom = 8 * kHugePage;

void copyChars(QChar* to, const QChar* from, qsizetype n)
{
    fw::countTextWork(n);
    if (n > 0) std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(QChar));
}

// A block of its own for `n` characters, which `write` puts there: the characters
// and the block.
template <class Write>
std::pair<std::shared_ptr<const QChar>, fw::TextBlock> ownBlock(qsizetype n, Write&& write)
{
    auto chars = std::make_shared<fw::ChunkedText::Buffer>(static_cast<std::size_t>(n));
    QChar* const at = chars->data();
    write(at);
    return {std::shared_ptr<const QChar>(std::move(chars), at),
            {at, static_cast<std::size_t>(n) * sizeof(QChar)}};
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

void sequence_memory::prepare(void* memory, std::size_t bytes) noexcept
{
    if (bytes < kHugePagesFrom) return;
    // Only whole pages inside the range: the ends may share a page with others.
    const auto from = (reinterpret_cast<std::uintptr_t>(memory) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(memory) + bytes) & ~(kHugePage - 1);
    if (to <= from) return;
    void* const start = reinterpret_cast<void*>(from);
    madvise(start, to - from, MADV_HUGEPAGE);
    madvise(start, to - from, MADV_POPULATE_WRITE);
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

bool TextPieces::equals(const TextPieces& other) const
{
    if (other.size() != size_) return false;
    qsizetype at = 0;
    for (QStringView piece : other) {
        if (!sliced(at, piece.size()).equals(piece)) return false;
        at += piece.size();
    }
    return true;
}

bool TextPieces::equals(QStringView other) const
{
    if (other.size() != size_) return false;
    qsizetype at = 0;
    for (QStringView piece : pieces_) {
        const QStringView theirs = other.sliced(at, piece.size());
        at += piece.size();
        if (piece.data() == theirs.data()) continue;  // the very characters (a shared chunk)
        countTextWork(piece.size());
        if (piece != theirs) return false;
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
    sequence_memory::prepare(out.data(), static_cast<std::size_t>(size_) * sizeof(QChar));
    copyTo(out.data());
    return out;
}

std::string TextPieces::toUtf8() const
{
    // The encoder keeps a pair of surrogates that a piece's end splits.
    QStringEncoder encoder(QStringEncoder::Utf8);
    std::string out;
    for (QStringView piece : pieces_) {
        countTextWork(piece.size());
        const QByteArray bytes = encoder(piece);
        out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return out;
}

// ---- ChunkedText --------------------------------------------------------------

ChunkedText::Chunk ChunkedText::Chunk::of(std::shared_ptr<const QChar> chars, qsizetype size,
                                          TextBlock block)
{
    Chunk out{std::move(chars), size, nullptr, block};
    countTextWork(size);  // its line breaks looked for
    const QStringView text = out.view();
    std::vector<std::uint16_t> breaks;
    for (qsizetype i = text.indexOf(QLatin1Char('\n')); i >= 0;
         i = text.indexOf(QLatin1Char('\n'), i + 1))
        breaks.push_back(static_cast<std::uint16_t>(i));
    if (!breaks.empty())
        out.breaks = std::make_shared<const std::vector<std::uint16_t>>(std::move(breaks));
    return out;
}

ChunkedText::Chunk ChunkedText::Chunk::sliced(qsizetype from, qsizetype count) const
{
    if (from == 0 && count == size) return *this;
    Chunk out{std::shared_ptr<const QChar>(chars, chars.get() + from), count, nullptr, block};
    if (breaks) {
        const auto a = std::lower_bound(breaks->begin(), breaks->end(), from);
        const auto b = std::lower_bound(a, breaks->end(), from + count);
        if (a != b) {
            std::vector<std::uint16_t> kept;
            kept.reserve(static_cast<std::size_t>(b - a));
            for (auto it = a; it != b; ++it) kept.push_back(static_cast<std::uint16_t>(*it - from));
            out.breaks = std::make_shared<const std::vector<std::uint16_t>>(std::move(kept));
        }
    }
    return out;
}

namespace {

template <class Chunks>
TextPieces piecesOf(const Chunks& chunks)
{
    TextPieces out;
    for (const ChunkedText::Chunk& c : chunks) out.append(c.view());
    return out;
}

}  // namespace

TextPieces ChunkedText::Snapshot::pieces() const
{
    return chunks ? piecesOf(*chunks) : TextPieces();
}

TextPieces ChunkedText::Part::pieces() const { return piecesOf(chunks); }

std::size_t ChunkedText::Part::indexBytes() const
{
    std::size_t bytes = chunks.capacity() * sizeof(Chunk);
    for (const Chunk& c : chunks)
        bytes += static_cast<std::size_t>(c.breakCount()) * sizeof(std::uint16_t);
    return bytes;
}

ChunkedText::Part ChunkedText::partOf(const QString& text)
{
    Part out;
    out.size = text.size();
    if (text.isEmpty()) return out;
    const auto held = std::make_shared<const QString>(text);
    const TextBlock block{held->constData(),
                          static_cast<std::size_t>(std::max(held->capacity(), out.size)) *
                              sizeof(QChar)};
    out.chunks.reserve(static_cast<std::size_t>((out.size + kChunk - 1) / kChunk));
    for (qsizetype at = 0; at < out.size; at += kChunk)
        out.chunks.push_back(Chunk::of(std::shared_ptr<const QChar>(held, held->constData() + at),
                                       std::min(kChunk, out.size - at), block));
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

ChunkedText::Part ChunkedText::part(qsizetype pos, qsizetype length) const
{
    pos = std::clamp<qsizetype>(pos, 0, size());
    const qsizetype end = pos + std::clamp<qsizetype>(length, 0, size() - pos);
    Part out;
    out.size = end - pos;
    const std::size_t first = chunkAt(pos);
    out.chunks.reserve(out.size == 0 ? 0 : chunkAt(end - 1) + 1 - first);
    for (std::size_t i = first; i < chunks_.size() && pos < end; ++i) {
        const qsizetype start = ends_[i] - chunks_[i].size;
        const qsizetype to = std::min(end, ends_[i]);
        out.chunks.push_back(chunks_[i].sliced(pos - start, to - pos));
        pos = to;
    }
    return out;
}

ChunkedText::Part ChunkedText::kept(qsizetype pos, qsizetype length) const
{
    Part out = part(pos, length);
    if (out.size == 0 || out.size >= kChunk) return out;
    const std::shared_ptr<QChar[]> own = std::make_shared_for_overwrite<QChar[]>(
        static_cast<std::size_t>(out.size));
    out.pieces().copyTo(own.get());
    out.chunks = {Chunk::of(std::shared_ptr<const QChar>(own, own.get()), out.size,
                            {own.get(), static_cast<std::size_t>(out.size) * sizeof(QChar)})};
    return out;
}

template <class Chunks>
void ChunkedText::count(const Chunks& chunks, BlockUse::Holder holder, bool held)
{
    TextBlock block;
    qsizetype run = 0;
    const auto flush = [&] {
        if (held) use_.add(block, run, holder);
        else use_.remove(block, run, holder);
    };
    for (const Chunk& c : chunks) {
        if (c.block.id != block.id) {
            flush();
            block = c.block;
            run = 0;
        }
        run += c.size;
    }
    flush();
}

void ChunkedText::hold(const Part& part) { count(part.chunks, BlockUse::Holder::Kept, true); }

void ChunkedText::letGo(const Part& part) { count(part.chunks, BlockUse::Holder::Kept, false); }

void ChunkedText::letGoEveryPart() { use_.removeKept(); }

void ChunkedText::copyOutSmallParts(const HeldParts& held)
{
    std::vector<BlockUse::Remnant> remnants = use_.remnants();
    if (remnants.empty()) return;
    // Each chunk of those blocks, with whose it is.
    struct Found {
        Chunk* chunk;
        BlockUse::Holder holder;
    };
    std::vector<Found> found;
    const auto look = [&](std::vector<Chunk>& chunks, BlockUse::Holder holder) {
        for (Chunk& c : chunks)
            if (std::any_of(remnants.begin(), remnants.end(),
                            [&c](const BlockUse::Remnant& r) { return r.id == c.block.id; }))
                found.push_back({&c, holder});
    };
    look(chunks_, BlockUse::Holder::Text);
    held([&](Part& part) { look(part.chunks, BlockUse::Holder::Kept); });
    // The same characters (a chunk the text and a part share) are copied once.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::pair(a.chunk->chars.get(), a.chunk->size) <
               std::pair(b.chunk->chars.get(), b.chunk->size);
    });
    qsizetype budget = kCopiedOutAtOnce;
    for (std::size_t i = 0; i < found.size();) {
        const Chunk was = *found[i].chunk;
        if (was.size > budget) break;
        budget -= was.size;
        Chunk moved = was;  // its line breaks stand where they stood
        std::tie(moved.chars, moved.block) =
            ownBlock(was.size, [&was](QChar* out) { copyChars(out, was.chars.get(), was.size); });
        for (; i < found.size() && found[i].chunk->chars == was.chars &&
               found[i].chunk->size == was.size;
             ++i) {
            use_.remove(was.block, was.size, found[i].holder);
            use_.add(moved.block, moved.size, found[i].holder);
            *found[i].chunk = moved;
        }
    }
}

qsizetype ChunkedText::lineBreak(qsizetype i) const
{
    const auto c = static_cast<std::size_t>(
        std::upper_bound(breakEnds_.begin(), breakEnds_.end(), i) - breakEnds_.begin());
    const qsizetype before = c == 0 ? 0 : breakEnds_[c - 1];
    const qsizetype start = ends_[c] - chunks_[c].size;
    return start + (*chunks_[c].breaks)[static_cast<std::size_t>(i - before)];
}

qsizetype ChunkedText::breaksBefore(qsizetype pos) const
{
    const std::size_t c = chunkAt(pos);
    if (c >= chunks_.size()) return lineBreakCount();
    const qsizetype before = c == 0 ? 0 : breakEnds_[c - 1];
    const Chunk& chunk = chunks_[c];
    if (!chunk.breaks) return before;
    const qsizetype offset = pos - (ends_[c] - chunk.size);
    return before + (std::lower_bound(chunk.breaks->begin(), chunk.breaks->end(), offset) -
                     chunk.breaks->begin());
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
    splice(0, chunks_.size(), snapshot.chunks ? *snapshot.chunks : std::vector<Chunk>{});
}

void ChunkedText::splice(std::size_t from, std::size_t to, std::vector<Chunk> fresh)
{
    const auto at = [](std::size_t i) { return static_cast<std::ptrdiff_t>(i); };
    count(fresh, BlockUse::Holder::Text, true);
    count(std::span(chunks_).subspan(from, to - from), BlockUse::Holder::Text, false);
    chunks_.erase(chunks_.begin() + at(from), chunks_.begin() + at(to));
    chunks_.insert(chunks_.begin() + at(from), std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    ends_.resize(chunks_.size());
    breakEnds_.resize(chunks_.size());
    qsizetype end = from == 0 ? 0 : ends_[from - 1];
    qsizetype breaks = from == 0 ? 0 : breakEnds_[from - 1];
    for (std::size_t i = from; i < chunks_.size(); ++i) {
        ends_[i] = end += chunks_[i].size;
        breakEnds_[i] = breaks += chunks_[i].breakCount();
    }
    lastRead_ = 0;
}

void ChunkedText::replace(qsizetype pos, qsizetype length, QStringView text)
{
    // Written into chunks of its own; a short one is written again with its
    // neighbours' characters, as any part too small to stand alone.
    Part part;
    part.size = text.size();
    for (qsizetype at = 0; at < text.size(); at += kChunk) {
        const qsizetype n = std::min(kChunk, text.size() - at);
        auto [chars, block] =
            ownBlock(n, [&](QChar* out) { copyChars(out, text.data() + at, n); });
        part.chunks.push_back(Chunk::of(std::move(chars), n, block));
    }
    replace(pos, length, part);
}

namespace {

// Chunks to be joined and written anew (`loose`), or one kept as it is.
struct Run {
    std::vector<ChunkedText::Chunk> chunks;
    qsizetype size = 0;
    bool loose = false;
};

// Characters of `run` written into near-equal fresh chunks of at most kChunk, so
// one just split is not split again at once.
void writeAnew(const Run& run, std::vector<ChunkedText::Chunk>& out)
{
    TextPieces parts;
    for (const ChunkedText::Chunk& c : run.chunks) parts.append(c.view());
    const qsizetype n = (run.size + kChunk - 1) / kChunk;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype a = run.size * i / n, b = run.size * (i + 1) / n;
        auto [chars, block] =
            ownBlock(b - a, [&](QChar* out) { parts.sliced(a, b - a).copyTo(out); });
        out.push_back(ChunkedText::Chunk::of(std::move(chars), b - a, block));
    }
}

}  // namespace

void ChunkedText::replace(qsizetype pos, qsizetype length, const Part& with)
{
    // The chunks that hold [pos, pos + length), or the one an insertion goes into.
    std::size_t first = chunkAt(pos);
    if (first == chunks_.size() && first > 0) --first;  // at the text's end
    std::size_t last = length > 0 ? chunkAt(pos + length - 1) + 1 : first + 1;
    last = std::min(last, chunks_.size());

    // What stands there after the edit: the first chunk's part before it, the
    // part put in, the last chunk's part after it. A chunk kept whole and not
    // small is shared as it is; the rest is loose, written anew with what
    // follows it, and a loose run too small to stand alone takes in a neighbour
    // (one outside the edit where none is inside).
    std::vector<Run> runs;
    const auto add = [&runs](const Chunk& c, bool whole) {
        if (c.size == 0) return;
        const bool loose = !whole || c.size < kSmallChunk;
        if (!loose || runs.empty() || !runs.back().loose) runs.push_back({{}, 0, loose});
        runs.back().chunks.push_back(c);
        runs.back().size += c.size;
    };
    if (first < last) {
        const qsizetype start = ends_[first] - chunks_[first].size;
        add(chunks_[first].sliced(0, pos - start), pos - start == chunks_[first].size);
    }
    for (const Chunk& c : with.chunks) add(c, true);
    if (first < last) {
        const Chunk& c = chunks_[last - 1];
        const qsizetype from = pos + length - (ends_[last - 1] - c.size);
        add(c.sliced(from, c.size - from), from == 0);
    }
    if (!runs.empty() && runs.front().loose && runs.front().size < kSmallChunk && first > 0) {
        runs.insert(runs.begin(), Run{{chunks_[first - 1]}, chunks_[first - 1].size, false});
        --first;
    }
    if (!runs.empty() && runs.back().loose && runs.back().size < kSmallChunk &&
        last < chunks_.size()) {
        runs.push_back({{chunks_[last]}, chunks_[last].size, false});
        ++last;
    }
    // runs[a] and runs[a + 1] become one loose run.
    const auto join = [&runs](std::size_t a) {
        Run& to = runs[a];
        const Run& next = runs[a + 1];
        to.chunks.insert(to.chunks.end(), next.chunks.begin(), next.chunks.end());
        to.size += next.size;
        to.loose = true;
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(a + 1));
    };
    for (std::size_t i = 0; i < runs.size();) {
        if (!runs[i].loose || runs[i].size >= kSmallChunk || runs.size() == 1) {
            ++i;
            continue;
        }
        // Joined with the kept chunk before it, or else after it, and so with a
        // loose run beyond that one.
        std::size_t a = i > 0 ? i - 1 : i;
        join(a);
        if (a + 1 < runs.size() && runs[a + 1].loose) join(a);
        if (a > 0 && runs[a - 1].loose) join(--a);
        i = a;
    }

    std::vector<Chunk> fresh;
    for (const Run& run : runs) {
        if (run.loose) writeAnew(run, fresh);
        else fresh.push_back(run.chunks.front());
    }
    written_.reset();
    splice(first, last, std::move(fresh));
}

QChar* ChunkedText::roomInPlace(qsizetype length)
{
    if (!written_) return nullptr;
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
    const TextBlock block{written_->data(), written_->capacity() * sizeof(QChar)};
    std::vector<Chunk> fresh;
    fresh.reserve(static_cast<std::size_t>((length + kChunk - 1) / kChunk));
    for (qsizetype at = 0; at < length; at += kChunk)
        fresh.push_back(Chunk::of(std::shared_ptr<const QChar>(written_, written_->data() + at),
                                  std::min(kChunk, length - at), block));
    splice(0, chunks_.size(), std::move(fresh));
}

std::size_t ChunkedText::tableBytes() const
{
    return chunks_.capacity() * sizeof(Chunk) +
           (ends_.capacity() + breakEnds_.capacity()) * sizeof(qsizetype) +
           static_cast<std::size_t>(lineBreakCount()) * sizeof(std::uint16_t);
}

std::size_t ChunkedText::memoryUse() const { return use_.bytes() + tableBytes(); }

std::size_t ChunkedText::ownBytes() const { return use_.textBytes() + tableBytes(); }

}  // namespace fw
