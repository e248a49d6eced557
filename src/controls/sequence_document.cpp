#include "controls/sequence_document.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "controls/generated_text.h"

namespace {

// Room left after the text for typing; grows with the text so a paste of a few
// megabases costs one reallocation, not many.
constexpr qsizetype kMinGap = 4096;

// A long run is written and compared in pieces of this many characters, each of
// which stays in the processor's cache between its writing and its reading.
constexpr qsizetype kPieceOfRun = qsizetype{1} << 14;

// Characters of a generated text read around one that is asked for alone: the view
// walks a word or a caret's neighbours one character at a time.
constexpr qsizetype kReadAround = 4096;

// The undo history may hold this many replaced characters, or twice the text's
// length when that is more; the oldest steps go first, the last one always stays.
// It keeps memory near the text's size while Select All + Complement stays undoable.
constexpr qsizetype kMinUndoBudget = 1 << 20;
// And at most this many steps, so a long session of single keystrokes stays small too.
constexpr std::size_t kMaxUndoSteps = 10000;

QString withLineFeeds(const QString& text)
{
    if (!text.contains(QLatin1Char('\r'))) return text;
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

bool isPlain(const fw::TextStyle& style) { return style == fw::TextStyle{}; }

// memmove of n characters; an empty range may come with null pointers.
void moveChars(QChar* to, const QChar* from, qsizetype n)
{
    if (n > 0) std::memmove(to, from, static_cast<std::size_t>(n) * sizeof(QChar));
}

// Huge pages are 2 MiB on the usual processors; a buffer of at least this many
// bytes is aligned to one and asks for them.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugePagesFrom = 8 * kHugePage;

}  // namespace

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

QString SequenceDocument::mid(qsizetype pos, qsizetype length) const
{
    pos = std::clamp<qsizetype>(pos, 0, size());
    length = std::clamp<qsizetype>(length, 0, size() - pos);
    QString out(length, Qt::Uninitialized);
    if (generated_) {  // generated text
        generated_->read(pos, length, out.data());
        return out;
    }
    QChar* dst = out.data();
    const qsizetype before = std::clamp<qsizetype>(gapStart_ - pos, 0, length);
    moveChars(dst, buf_->data() + pos, before);
    moveChars(dst + before, buf_->data() + pos + before + gapLength(), length - before);
    return out;
}

std::pair<QStringView, QStringView> SequenceDocument::pieces(qsizetype pos,
                                                           qsizetype length) const
{
    pos = std::clamp<qsizetype>(pos, 0, size());
    length = std::clamp<qsizetype>(length, 0, size() - pos);
    if (generated_) {  // generated text
        piecesRead_ = mid(pos, length);
        return {QStringView(piecesRead_), QStringView()};
    }
    const qsizetype before = std::clamp<qsizetype>(gapStart_ - pos, 0, length);
    return {QStringView(buf_->data() + pos, before),
            QStringView(buf_->data() + pos + before + gapLength(), length - before)};
}

std::string SequenceDocument::toUtf8() const
{
    if (generated_) {  // generated text, converted piece by piece
        std::string out;
        out.reserve(static_cast<std::size_t>(size()));
        for (qsizetype at = 0; at < size();) {
            QString piece = mid(at, kPieceOfRun);
            // A character of two halves is converted whole, in the next piece.
            if (at + piece.size() < size() && piece.back().isHighSurrogate()) piece.chop(1);
            const QByteArray bytes = piece.toUtf8();
            out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            at += piece.size();
        }
        return out;
    }
    const QByteArray head = QStringView(buf_->data(), gapStart_).toUtf8();
    const QByteArray tail =
        QStringView(buf_->data() + gapEnd_, static_cast<qsizetype>(buf_->size()) - gapEnd_)
            .toUtf8();
    std::string out;
    out.reserve(static_cast<std::size_t>(head.size() + tail.size()));
    out.append(head.constData(), static_cast<std::size_t>(head.size()));
    out.append(tail.constData(), static_cast<std::size_t>(tail.size()));
    return out;
}

bool SequenceDocument::equals(QStringView other) const
{
    if (other.size() != size()) return false;
    if (generated_) return generated_->sameText(other, {});  // generated text
    const qsizetype tail = static_cast<qsizetype>(buf_->size()) - gapEnd_;
    return QStringView(buf_->data(), gapStart_) == other.first(gapStart_) &&
           QStringView(buf_->data() + gapEnd_, tail) == other.sliced(gapStart_);
}

void SequenceDocument::setText(const QString& text) { writeRuns({textRun(text)}); }

SequenceDocument::Run SequenceDocument::textRun(QString text, fw::TextStyle style)
{
    text = withLineFeeds(text);
    const qsizetype length = text.size();
    return {length, style, [text = std::move(text)](qsizetype from, qsizetype count, QChar* out) {
                moveChars(out, text.constData() + from, count);
            }};
}

bool SequenceDocument::writeRuns(const std::vector<Run>& runs)
{
    qsizetype length = 0;
    for (const Run& run : runs) length += run.length;
    const qsizetype oldSize = size();
    const qsizetype needed = length + kMinGap;
    const auto held = static_cast<qsizetype>(buf_->size());
    const bool inPlace = buf_.use_count() == 1 && held >= needed && held <= 2 * needed;
    bool changed = length != oldSize;
    std::shared_ptr<Buffer> fresh;
    // Written in place, a text that may be the old one is compared with it: the
    // old text then moves to the buffer's start, to be overwritten as it goes.
    if (!inPlace) fresh = std::make_shared<Buffer>(static_cast<std::size_t>(needed));
    else if (!changed) moveGap(oldSize);
    QChar* const out = inPlace ? buf_->data() : fresh->data();

    // Each piece is compared with the old text before it takes its place, until
    // the first difference; a piece written in place is put together aside first.
    std::vector<QChar> aside;
    std::vector<qsizetype> breaks;
    std::vector<Span> spans;
    qsizetype at = 0;
    for (const Run& run : runs) {
        for (qsizetype from = 0; from < run.length; from += kPieceOfRun) {
            const qsizetype count = std::min(kPieceOfRun, run.length - from);
            if (changed) {
                run.write(from, count, out + at);
            } else {
                if (inPlace) aside.resize(static_cast<std::size_t>(count));
                QChar* const piece = inPlace ? aside.data() : out + at;
                run.write(from, count, piece);
                const auto [head, tail] = pieces(at, count);
                changed = QStringView(piece, head.size()) != head ||
                          QStringView(piece + head.size(), tail.size()) != tail;
                if (inPlace) moveChars(out + at, piece, count);
            }
            const QStringView written(out + at, count);
            for (qsizetype i = written.indexOf(QLatin1Char('\n')); i >= 0;
                 i = written.indexOf(QLatin1Char('\n'), i + 1))
                breaks.push_back(at + i);
            at += count;
        }
        if (run.length == 0 || isPlain(run.style)) continue;
        if (!spans.empty() && spans.back().end() == at - run.length &&
            spans.back().style == run.style)
            spans.back().length += run.length;
        else
            spans.push_back({at - run.length, run.length, run.style});
    }

    lastEdit_ = {0, oldSize, length};
    generated_.reset();
    if (!inPlace) buf_ = std::move(fresh);
    gapStart_ = length;
    gapEnd_ = static_cast<qsizetype>(buf_->size());
    breaks_ = std::move(breaks);
    spans_ = std::move(spans);
    undo_.clear();
    redo_.clear();
    typingOpen_ = false;
    return changed;
}

// ---- a generated text: the runs kept, read where the text is read ---------------

bool SequenceDocument::setRuns(const std::vector<Run>& runs)
{
    auto text = std::make_shared<const GeneratedText>(runs);
    const qsizetype oldSize = size();
    bool changed = true;
    if (generated_) {
        changed = !text->sameText(*generated_);
    } else {
        const auto [head, tail] = pieces(0, oldSize);
        changed = !text->sameText(head, tail);
    }
    lastEdit_ = {0, oldSize, text->size()};
    breaks_ = text->lineBreaks();
    spans_ = text->spans();
    generated_ = std::move(text);
    // The last text's memory goes back; none of the new one's size is taken.
    buf_ = std::make_shared<Buffer>();
    gapStart_ = gapEnd_ = 0;
    nearby_.clear();
    piecesRead_.clear();
    undo_.clear();
    redo_.clear();
    typingOpen_ = false;
    return changed;
}

qsizetype SequenceDocument::generatedSize() const { return generated_->size(); }

QChar SequenceDocument::generatedAt(qsizetype pos) const
{
    const auto held = static_cast<qsizetype>(nearby_.size());
    if (pos < nearbyStart_ || pos >= nearbyStart_ + held) {
        nearbyStart_ = std::clamp<qsizetype>(pos - kReadAround / 2, 0,
                                             std::max<qsizetype>(size() - kReadAround, 0));
        nearby_.resize(static_cast<std::size_t>(std::min(kReadAround, size() - nearbyStart_)));
        generated_->read(nearbyStart_, static_cast<qsizetype>(nearby_.size()), nearby_.data());
    }
    return nearby_[static_cast<std::size_t>(pos - nearbyStart_)];
}

void SequenceDocument::writeOutGenerated()
{
    const qsizetype length = size();
    auto buffer = std::make_shared<Buffer>(static_cast<std::size_t>(length + kMinGap));
    generated_->read(0, length, buffer->data());
    buf_ = std::move(buffer);
    gapStart_ = length;
    gapEnd_ = length + kMinGap;
    generated_.reset();
    nearby_.clear();
    piecesRead_.clear();
}

SequenceDocument::Snapshot SequenceDocument::snapshot() const
{
    if (generated_) {  // generated text, written out for the reader
        const qsizetype length = size();
        auto buffer = std::make_shared<Buffer>(static_cast<std::size_t>(length));
        generated_->read(0, length, buffer->data());
        return {std::move(buffer), length, length};
    }
    return {buf_, gapStart_, gapEnd_};
}

std::pair<QStringView, QStringView> SequenceDocument::Snapshot::pieces() const
{
    return {QStringView(buffer->data(), gapStart),
            QStringView(buffer->data() + gapEnd, static_cast<qsizetype>(buffer->size()) - gapEnd)};
}

void SequenceDocument::ownBuffer()
{
    if (generated_) return writeOutGenerated();  // generated text
    if (buf_.use_count() > 1) buf_ = std::make_shared<Buffer>(*buf_);
}

void SequenceDocument::moveGap(qsizetype pos)
{
    ownBuffer();
    if (pos < gapStart_) {
        const qsizetype n = gapStart_ - pos;
        moveChars(buf_->data() + gapEnd_ - n, buf_->data() + pos, n);
        gapStart_ -= n;
        gapEnd_ -= n;
    } else if (pos > gapStart_) {
        const qsizetype n = pos - gapStart_;
        moveChars(buf_->data() + gapStart_, buf_->data() + gapEnd_, n);
        gapStart_ += n;
        gapEnd_ += n;
    }
}

void SequenceDocument::reserveGap(qsizetype length)
{
    if (gapLength() >= length) return;
    const qsizetype textSize = size();
    const qsizetype gap = std::max({length, kMinGap, textSize / 8});
    Buffer bigger(static_cast<std::size_t>(textSize + gap));
    const qsizetype tail = static_cast<qsizetype>(buf_->size()) - gapEnd_;
    moveChars(bigger.data(), buf_->data(), gapStart_);
    moveChars(bigger.data() + gapStart_ + gap, buf_->data() + gapEnd_, tail);
    buf_ = std::make_shared<Buffer>(std::move(bigger));
    gapEnd_ = gapStart_ + gap;
}

void SequenceDocument::rawReplace(qsizetype pos, qsizetype length, QStringView text)
{
    const qsizetype delta = text.size() - length;
    lastEdit_ = {pos, length, text.size()};
    moveGap(pos);  // owns the buffer from here on
    gapEnd_ += length;
    reserveGap(text.size());
    moveChars(buf_->data() + gapStart_, text.data(), text.size());
    gapStart_ += text.size();

    // Line index: drop the removed breaks, shift the later ones, add the new ones.
    auto first = std::lower_bound(breaks_.begin(), breaks_.end(), pos);
    auto last = std::lower_bound(first, breaks_.end(), pos + length);
    for (auto it = last; it != breaks_.end(); ++it) *it += delta;
    std::vector<qsizetype> added;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n')) added.push_back(pos + i);
    const auto at = breaks_.erase(first, last);
    breaks_.insert(at, added.begin(), added.end());

    clearSpans(pos, pos + length);
    for (Span& s : spans_)
        if (s.start >= pos + length) s.start += delta;
    // Removing the text between two runs of one style makes them one run.
    const auto after = spans_.begin() + (firstSpanEndingAfter(pos) - spans_.cbegin());
    if (auto next = after; next != spans_.begin() && next != spans_.end()) {
        const auto prev = next - 1;
        if (prev->end() == next->start && prev->style == next->style) {
            prev->length += next->length;
            spans_.erase(next);
        }
    }
}

std::vector<SequenceDocument::Span> SequenceDocument::spansIn(qsizetype pos, qsizetype length) const
{
    std::vector<Span> out;
    for (auto it = firstSpanEndingAfter(pos); it != spans_.end() && it->start < pos + length;
         ++it) {
        const qsizetype from = std::max(it->start, pos);
        const qsizetype to = std::min(it->end(), pos + length);
        out.push_back({from - pos, to - from, it->style});
    }
    return out;
}

std::vector<SequenceDocument::Span>::const_iterator
SequenceDocument::firstSpanEndingAfter(qsizetype pos) const
{
    return std::upper_bound(spans_.begin(), spans_.end(), pos,
                            [](qsizetype p, const Span& s) { return p < s.end(); });
}

const fw::TextStyle* SequenceDocument::styleAt(qsizetype pos) const
{
    const auto it = firstSpanEndingAfter(pos);
    return it != spans_.end() && it->start <= pos ? &it->style : nullptr;
}

void SequenceDocument::clearSpans(qsizetype from, qsizetype to)
{
    // Spans reaching into [from, to) lose that part; with from == to, a span
    // across `from` is split there.
    auto first = firstSpanEndingAfter(from);
    std::vector<Span> kept;
    auto it = first;
    for (; it != spans_.end() && it->start < std::max(to, from); ++it) {
        if (it->start < from) kept.push_back({it->start, from - it->start, it->style});
        if (it->end() > to) kept.push_back({to, it->end() - to, it->style});
    }
    const auto pos = spans_.erase(first, it);
    spans_.insert(pos, kept.begin(), kept.end());
}

void SequenceDocument::addSpan(Span span)
{
    if (span.length <= 0 || isPlain(span.style)) return;
    clearSpans(span.start, span.end());
    auto it = std::lower_bound(spans_.begin(), spans_.end(), span.start,
                               [](const Span& s, qsizetype p) { return s.start < p; });
    it = spans_.insert(it, span);
    // Neighbours of the same style become one span.
    if (auto next = it + 1;
        next != spans_.end() && next->start == it->end() && next->style == it->style) {
        it->length += next->length;
        it = spans_.erase(next) - 1;
    }
    if (it != spans_.begin()) {
        auto prev = it - 1;
        if (prev->end() == it->start && prev->style == it->style) {
            prev->length += it->length;
            spans_.erase(it);
        }
    }
}

std::optional<qsizetype> SequenceDocument::replace(qsizetype pos, qsizetype length,
                                                   const QString& text, bool typing)
{
    pos = std::clamp<qsizetype>(pos, 0, size());
    length = std::clamp<qsizetype>(length, 0, size() - pos);
    const QString t = withLineFeeds(text);
    if (length == t.size() && (length == 0 || mid(pos, length) == t)) return std::nullopt;

    const fw::TextStyle* inherited =
        pos > 0 ? styleAt(pos - 1) : (length > 0 ? styleAt(pos) : nullptr);
    const std::optional<fw::TextStyle> style =
        inherited ? std::optional<fw::TextStyle>(*inherited) : std::nullopt;

    const bool joins = typing && typingOpen_ && length == 0 && !undo_.empty() &&
                       undo_.back().typing && undo_.back().pos + undo_.back().newLength == pos;
    if (joins) {
        undo_.back().newLength += t.size();
    } else {
        undo_.push_back({pos, mid(pos, length), spansIn(pos, length), t.size(), typing});
    }
    redo_.clear();
    typingOpen_ = typing;

    rawReplace(pos, length, t);
    if (style) addSpan({pos, t.size(), *style});
    trimUndo();
    return t.size();
}

SequenceDocument::Range SequenceDocument::apply(Change& change)
{
    const QString removed = mid(change.pos, change.newLength);
    std::vector<Span> removedSpans = spansIn(change.pos, change.newLength);
    rawReplace(change.pos, change.newLength, change.oldText);
    for (const Span& s : change.oldSpans) addSpan({change.pos + s.start, s.length, s.style});
    const Range put{change.pos, change.oldText.size()};
    change.newLength = change.oldText.size();
    change.oldText = removed;
    change.oldSpans = std::move(removedSpans);
    change.typing = false;
    typingOpen_ = false;
    return put;
}

std::optional<SequenceDocument::Range> SequenceDocument::step(std::vector<Change>& from,
                                                              std::vector<Change>& to)
{
    if (from.empty()) return std::nullopt;
    Change c = std::move(from.back());
    from.pop_back();
    const Range r = apply(c);
    to.push_back(std::move(c));
    return r;
}

void SequenceDocument::trimUndo()
{
    const qsizetype budget = std::max(kMinUndoBudget, 2 * size());
    qsizetype held = 0;
    for (const Change& c : undo_) held += c.oldText.size();
    std::size_t drop = 0;
    while ((held > budget || undo_.size() - drop > kMaxUndoSteps) && drop + 1 < undo_.size())
        held -= undo_[drop++].oldText.size();
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(drop));
}

std::size_t SequenceDocument::memoryUse() const
{
    std::size_t bytes = buf_->capacity() * sizeof(QChar) + breaks_.capacity() * sizeof(qsizetype) +
                        spans_.capacity() * sizeof(Span);
    if (generated_)  // generated text
        bytes += generated_->memoryUse() + nearby_.capacity() * sizeof(QChar) +
                 static_cast<std::size_t>(piecesRead_.capacity()) * sizeof(QChar);
    for (const auto* history : {&undo_, &redo_})
        for (const Change& c : *history)
            bytes +=
                static_cast<std::size_t>(c.oldText.capacity()) * sizeof(QChar) + sizeof(Change);
    return bytes;
}
