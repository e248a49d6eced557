#include "controls/generated_text.h"

#include <algorithm>

#include "framework/text_work.h"

namespace {

// Characters made at a time where a whole run is read (its line breaks looked for,
// two texts compared): a piece stays in the processor's cache while it is used.
constexpr qsizetype kPiece = qsizetype{1} << 14;

bool isPlain(const fw::TextStyle& style) { return style == fw::TextStyle{}; }

// Whether two runs at one place write the same characters without either being read.
bool readSameCharacters(const SequenceDocument::Run& a, const SequenceDocument::Run& b)
{
    return a.source && a.source == b.source && a.form == b.form && a.length == b.length;
}

// Compares `text` with another of its size whose characters `theirs` writes, piece
// by piece up to the first difference; `skip(run)` tells a run of `text` that
// need not be read.
template <class Theirs, class Skip>
bool comparedPieceByPiece(const GeneratedText& text, const std::vector<qsizetype>& starts,
                          Theirs theirs, Skip skip)
{
    std::vector<QChar> mine(static_cast<std::size_t>(kPiece));
    std::vector<QChar> other(static_cast<std::size_t>(kPiece));
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        if (skip(i)) continue;
        for (qsizetype at = starts[i]; at < starts[i + 1]; at += kPiece) {
            const qsizetype n = std::min(kPiece, starts[i + 1] - at);
            text.read(at, n, mine.data());
            theirs(at, n, other.data());
            if (!std::equal(mine.begin(), mine.begin() + n, other.begin())) return false;
        }
    }
    return true;
}

}  // namespace

GeneratedText::GeneratedText(std::vector<SequenceDocument::Run> runs) : runs_(std::move(runs))
{
    starts_.reserve(runs_.size() + 1);
    qsizetype at = 0;
    for (const SequenceDocument::Run& run : runs_) {
        starts_.push_back(at);
        at += run.length;
    }
    starts_.push_back(at);
}

std::size_t GeneratedText::runAt(qsizetype pos) const
{
    // The last run that starts at or before `pos`: empty runs before it are passed.
    const auto after = std::upper_bound(starts_.begin(), starts_.end() - 1, pos);
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - starts_.begin() - 1, 0));
}

void GeneratedText::read(qsizetype pos, qsizetype count, QChar* out) const
{
    fw::countTextWork(count);
    for (std::size_t i = runAt(pos); count > 0 && i < runs_.size(); ++i) {
        const qsizetype n = std::min(count, starts_[i + 1] - pos);
        if (n <= 0) continue;
        runs_[i].write(pos - starts_[i], n, out);
        pos += n;
        out += n;
        count -= n;
    }
}

std::vector<qsizetype> GeneratedText::lineBreaks() const
{
    std::vector<qsizetype> breaks;
    std::vector<QChar> piece(static_cast<std::size_t>(kPiece));
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].lineFree) continue;
        for (qsizetype from = 0; from < runs_[i].length; from += kPiece) {
            const qsizetype n = std::min(kPiece, runs_[i].length - from);
            runs_[i].write(from, n, piece.data());
            fw::countTextWork(n);
            for (qsizetype k = 0; k < n; ++k)
                if (piece[static_cast<std::size_t>(k)] == QLatin1Char('\n'))
                    breaks.push_back(starts_[i] + from + k);
        }
    }
    return breaks;
}

std::vector<SequenceDocument::Span> GeneratedText::spans() const
{
    std::vector<SequenceDocument::Span> spans;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const SequenceDocument::Run& run = runs_[i];
        if (run.length == 0 || isPlain(run.style)) continue;
        if (!spans.empty() && spans.back().end() == starts_[i] && spans.back().style == run.style)
            spans.back().length += run.length;
        else
            spans.push_back({starts_[i], run.length, run.style});
    }
    return spans;
}

bool GeneratedText::sameText(const GeneratedText& other) const
{
    if (other.size() != size()) return false;
    return comparedPieceByPiece(
        *this, starts_,
        [&other](qsizetype at, qsizetype n, QChar* out) { other.read(at, n, out); },
        [&](std::size_t i) {
            if (runs_[i].length == 0) return true;
            const std::size_t j = other.runAt(starts_[i]);
            return other.starts_[j] == starts_[i] && readSameCharacters(runs_[i], other.runs_[j]);
        });
}

bool GeneratedText::sameText(const fw::TextPieces& text) const
{
    if (text.size() != size()) return false;
    return comparedPieceByPiece(
        *this, starts_,
        [&text](qsizetype at, qsizetype n, QChar* out) { text.sliced(at, n).copyTo(out); },
        [](std::size_t) { return false; });
}

std::size_t GeneratedText::memoryUse() const
{
    std::size_t bytes = runs_.capacity() * sizeof(SequenceDocument::Run) +
                        starts_.capacity() * sizeof(qsizetype);
    // A run that reads no characters elsewhere holds its own.
    for (const SequenceDocument::Run& run : runs_)
        if (!run.source) bytes += static_cast<std::size_t>(run.length) * sizeof(QChar);
    return bytes;
}
