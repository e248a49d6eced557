#include "controls/sequence_document.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>

#include "controls/generated_text.h"
#include "framework/text_work.h"

namespace {

// A long run is written and compared in pieces of this many characters, each of
// which stays in the processor's cache between its writing and its reading.
constexpr qsizetype kPieceOfRun = qsizetype{1} << 14;

// Characters of a generated text read around one that is asked for alone: the view
// walks a word or a caret's neighbours one character at a time.
constexpr qsizetype kReadAround = 4096;

// Characters of a generated text a snapshot's reader is given at a time: a few
// hundred kilobytes, written and read while they stay in the processor's cache.
constexpr qsizetype kReadBlock = qsizetype{1} << 16;

// The undo history may hold this many bytes, or two whole texts of the largest size
// the field has held since its history began (their characters, line indexes and
// chunk lists) when that is more; the oldest steps go first, the last one always
// stays. What it holds is the memory it alone keeps alive, each block once and
// whole (fw::ChunkedText::keptBytes), with its steps' own lists. A genome replaced
// by a short text stays undoable (its step holds the genome's chunks, shared, no
// copy), as do the last two Select All + Complement of one, and memory stays near
// what the field has held.
constexpr std::size_t kLeastUndoBytes = std::size_t{64} << 20;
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

}  // namespace

QString SequenceDocument::mid(qsizetype pos, qsizetype length) const
{
    if (generated_) {  // generated text
        pos = std::clamp<qsizetype>(pos, 0, size());
        length = std::clamp<qsizetype>(length, 0, size() - pos);
        QString out(length, Qt::Uninitialized);
        generated_->read(pos, length, out.data());
        return out;
    }
    return pieces(pos, length).toString();
}

fw::TextPieces SequenceDocument::pieces(qsizetype pos, qsizetype length) const
{
    if (!generated_) return text_.pieces(pos, length);
    piecesRead_ = mid(pos, length);  // generated text
    return fw::TextPieces::of(piecesRead_);
}

std::string SequenceDocument::toUtf8() const
{
    if (!generated_) return pieces(0, size()).toUtf8();
    // A generated text, converted a piece at a time; the encoder keeps a pair of
    // surrogates that a piece's end splits.
    QStringEncoder encoder(QStringEncoder::Utf8);
    std::string out;
    out.reserve(static_cast<std::size_t>(size()));
    snapshot().read([&](QStringView piece) {
        const QByteArray bytes = encoder(piece);
        out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return true;
    });
    return out;
}

bool SequenceDocument::equals(QStringView other) const
{
    if (other.size() != size()) return false;
    if (generated_) return generated_->sameText(fw::TextPieces::of(other));  // generated text
    return pieces(0, size()).equals(other);
}

qsizetype SequenceDocument::lineBreakCount() const
{
    if (generated_) return static_cast<qsizetype>(generatedBreaks_.size());
    return text_.lineBreakCount();
}

qsizetype SequenceDocument::lineBreak(qsizetype i) const
{
    if (generated_) return generatedBreaks_[static_cast<std::size_t>(i)];
    return text_.lineBreak(i);
}

qsizetype SequenceDocument::breaksBefore(qsizetype pos) const
{
    if (!generated_) return text_.breaksBefore(pos);
    return std::lower_bound(generatedBreaks_.begin(), generatedBreaks_.end(), pos) -
           generatedBreaks_.begin();
}

std::vector<qsizetype> SequenceDocument::lineBreaksIn(qsizetype from, qsizetype to) const
{
    std::vector<qsizetype> out;
    forEachLineBreak(from, to, [&out](qsizetype at) { out.push_back(at); });
    return out;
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
    bool changed = length != oldSize;
    // Written in place, the old text is the buffer's start: each piece is compared
    // with the old text before it takes its place.
    QChar* out = text_.roomInPlace(length);
    const bool inPlace = out != nullptr;
    std::shared_ptr<fw::ChunkedText::Buffer> fresh;
    if (!inPlace) {
        fresh = fw::ChunkedText::newBuffer(length);
        out = fresh->data();
    }

    // Each piece is compared with the old text before it takes its place, until
    // the first difference; a piece written in place is put together aside first.
    std::vector<QChar> aside;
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
                changed = !pieces(at, count).equals(QStringView(piece, count));
                if (inPlace) moveChars(out + at, piece, count);
            }
            fw::countTextWork(count);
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
    takeGenerated(nullptr);
    text_.written(std::move(fresh), length);
    spans_ = std::move(spans);
    startHistory();
    return changed;
}

// ---- a generated text: the runs kept, read where the text is read ---------------

bool SequenceDocument::setRuns(const std::vector<Run>& runs)
{
    auto text = std::make_shared<const GeneratedText>(runs);
    const bool changed = generated_ ? !text->sameText(*generated_)
                                    : !text->sameText(pieces(0, size()));
    lastEdit_ = {0, size(), text->size()};
    generatedBreaks_ = text->lineBreaks();
    spans_ = text->spans();
    // The last text's memory goes back; none of the new one's size is taken.
    takeGenerated(std::move(text));
    startHistory();
    return changed;
}

void SequenceDocument::takeGenerated(std::shared_ptr<const GeneratedText> generated)
{
    if (generated) text_ = fw::ChunkedText();
    else generatedBreaks_.clear();
    generated_ = std::move(generated);
    nearby_.clear();
    piecesRead_.clear();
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
    std::shared_ptr<fw::ChunkedText::Buffer> buffer = fw::ChunkedText::newBuffer(length);
    generated_->read(0, length, buffer->data());
    takeGenerated(nullptr);
    text_.written(std::move(buffer), length);
    largestBytes_ = std::max(largestBytes_, textBytes());
}

qsizetype SequenceDocument::Snapshot::size() const
{
    return generated ? generated->size() : written.size;
}

bool SequenceDocument::Snapshot::read(const std::function<bool(QStringView)>& take) const
{
    if (!generated) {
        for (QStringView piece : written.pieces()) {
            fw::countTextWork(piece.size());
            if (!take(piece)) return false;
        }
        return true;
    }
    std::vector<QChar> block(static_cast<std::size_t>(std::min(kReadBlock, size())));
    for (qsizetype at = 0; at < size(); at += kReadBlock) {
        const qsizetype n = std::min(kReadBlock, size() - at);
        generated->read(at, n, block.data());
        if (!take(QStringView(block.data(), n))) return false;
    }
    return true;
}

fw::TextPieces SequenceDocument::Snapshot::pieces() const
{
    if (!generated) return written.pieces();
    auto whole = std::make_shared<QString>(size(), Qt::Uninitialized);
    generated->read(0, size(), whole->data());
    fw::TextPieces out = fw::TextPieces::of(*whole);
    out.keep(std::move(whole));
    return out;
}

// ---- a text handed from another document -----------------------------------------

bool SequenceDocument::setBody(Body body)
{
    // Known unchanged where the very text held comes again, or a generated one
    // that is (GeneratedText::sameText: runs reading the same places are not read).
    const Snapshot& given = body.text;
    bool changed = true;
    if (given.generated && generated_)
        changed = given.generated != generated_ && !given.generated->sameText(*generated_);
    else if (!given.generated && !generated_)
        changed = !text_.shares(given.written);
    lastEdit_ = {0, size(), given.size()};
    if (given.generated) {
        takeGenerated(given.generated);
        generatedBreaks_ = std::move(body.generatedBreaks);
    } else {
        takeGenerated(nullptr);
        text_.adopt(given.written);
    }
    spans_.clear();
    startHistory();
    return changed;
}

void SequenceDocument::rawReplace(qsizetype pos, qsizetype length,
                                  const fw::ChunkedText::Part& text)
{
    const qsizetype delta = text.size - length;
    lastEdit_ = {pos, length, text.size};
    text_.replace(pos, length, text);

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
    if (length == t.size() && (length == 0 || pieces(pos, length).equals(t)))
        return std::nullopt;
    // A long text put in (a paste) is shared, not copied.
    return replace(pos, length, fw::ChunkedText::partOf(t), typing);
}

std::optional<qsizetype> SequenceDocument::replace(qsizetype pos, qsizetype length,
                                                   const fw::ChunkedText::Part& text)
{
    pos = std::clamp<qsizetype>(pos, 0, size());
    length = std::clamp<qsizetype>(length, 0, size() - pos);
    if (length == text.size && (length == 0 || pieces(pos, length).equals(text.pieces())))
        return std::nullopt;
    return replace(pos, length, text, false);
}

std::optional<qsizetype> SequenceDocument::replace(qsizetype pos, qsizetype length,
                                                   const fw::ChunkedText::Part& text, bool typing)
{
    if (generated_) writeOutGenerated();

    const fw::TextStyle* inherited =
        pos > 0 ? styleAt(pos - 1) : (length > 0 ? styleAt(pos) : nullptr);
    const std::optional<fw::TextStyle> style =
        inherited ? std::optional<fw::TextStyle>(*inherited) : std::nullopt;

    const bool joins = typing && typingOpen_ && length == 0 && !undo_.empty() &&
                       undo_.back().typing && undo_.back().pos + undo_.back().newLength == pos;
    if (joins) {
        undo_.back().newLength += text.size;
    } else {
        undo_.push_back({pos, keep(pos, length), spansIn(pos, length), text.size, typing});
    }
    clearRedo();
    typingOpen_ = typing;

    rawReplace(pos, length, text);
    if (style) addSpan({pos, text.size, *style});
    largestBytes_ = std::max(largestBytes_, textBytes());
    trimUndo();
    copyOutSmallParts();
    return text.size;
}

std::unique_ptr<fw::CopiedText> SequenceDocument::copied(qsizetype pos, qsizetype length) const
{
    pos = std::clamp<qsizetype>(pos, 0, size());
    length = std::clamp<qsizetype>(length, 0, size() - pos);
    if (!generated_) return std::make_unique<fw::CopiedText>(text_.kept(pos, length));
    // A generated text never changes: its runs are read where the copy is read.
    return std::make_unique<fw::CopiedText>(
        length, [text = generated_, pos](qsizetype from, qsizetype count, QChar* out) {
            text->read(pos + from, count, out);
        });
}

fw::ChunkedText::Part SequenceDocument::keep(qsizetype pos, qsizetype length)
{
    fw::ChunkedText::Part part = text_.kept(pos, length);
    text_.hold(part);
    return part;
}

SequenceDocument::Range SequenceDocument::apply(Change& change)
{
    fw::ChunkedText::Part removed = keep(change.pos, change.newLength);
    std::vector<Span> removedSpans = spansIn(change.pos, change.newLength);
    rawReplace(change.pos, change.newLength, change.oldText);
    text_.letGo(change.oldText);
    for (const Span& s : change.oldSpans) addSpan({change.pos + s.start, s.length, s.style});
    const Range put{change.pos, change.oldText.size};
    change.newLength = change.oldText.size;
    change.oldText = std::move(removed);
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
    largestBytes_ = std::max(largestBytes_, textBytes());
    copyOutSmallParts();
    return r;
}

std::size_t SequenceDocument::Change::indexBytes() const
{
    return sizeof(Change) + oldText.indexBytes() + oldSpans.capacity() * sizeof(Span);
}

std::size_t SequenceDocument::textBytes() const
{
    return text_.ownBytes() + spans_.capacity() * sizeof(Span) + sizeof(Change);
}

void SequenceDocument::trimUndo()
{
    const std::size_t room = std::max(kLeastUndoBytes, 2 * largestBytes_);
    std::size_t own = 0;
    for (const Change& c : undo_) own += c.indexBytes();
    std::size_t drop = 0;
    while ((own + text_.keptBytes() > room || undo_.size() - drop > kMaxUndoSteps) &&
           drop + 1 < undo_.size()) {
        own -= undo_[drop].indexBytes();
        text_.letGo(undo_[drop++].oldText);
    }
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void SequenceDocument::clearRedo()
{
    for (const Change& c : redo_) text_.letGo(c.oldText);
    redo_.clear();
}

void SequenceDocument::startHistory()
{
    text_.letGoEveryPart();
    undo_.clear();
    redo_.clear();
    largestBytes_ = textBytes();
    typingOpen_ = false;
}

void SequenceDocument::copyOutSmallParts()
{
    text_.copyOutSmallParts([this](const std::function<void(fw::ChunkedText::Part&)>& visit) {
        for (auto* history : {&undo_, &redo_})
            for (Change& c : *history) visit(c.oldText);
    });
}

void SequenceDocument::forEachChunkHeld(
    const std::function<void(const fw::ChunkedText::Chunk&, fw::BlockUse::Holder)>& take) const
{
    for (const fw::ChunkedText::Chunk& c : text_.chunks()) take(c, fw::BlockUse::Holder::Text);
    for (const auto* history : {&undo_, &redo_})
        for (const Change& change : *history)
            for (const fw::ChunkedText::Chunk& c : change.oldText.chunks)
                take(c, fw::BlockUse::Holder::Kept);
}

std::size_t SequenceDocument::memoryUse() const
{
    std::size_t bytes = text_.memoryUse() + generatedBreaks_.capacity() * sizeof(qsizetype) +
                        spans_.capacity() * sizeof(Span);
    if (generated_)  // generated text
        bytes += generated_->memoryUse() + nearby_.capacity() * sizeof(QChar) +
                 static_cast<std::size_t>(piecesRead_.capacity()) * sizeof(QChar);
    for (const auto* history : {&undo_, &redo_})
        for (const Change& c : *history) bytes += c.indexBytes();
    return bytes;
}
