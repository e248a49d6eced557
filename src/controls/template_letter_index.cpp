#include "controls/template_letter_index.h"

#include <algorithm>
#include <optional>

#include "framework/text_work.h"

namespace {

// Characters per block: an edit recounts one or two blocks (three readings of
// each), a query adds up every block before it; 4096 keeps both near 10 us in
// five megabases.
constexpr qsizetype kBlock = 4096;

using State = Bio_Module::TemplateReader::State;

int index(State s) { return static_cast<int>(s); }

// Reads [pos, pos + length) of `doc` with `reader`; answers the letters taken.
qsizetype read(const SequenceDocument& doc, qsizetype pos, qsizetype length,
               Bio_Module::TemplateReader& reader)
{
    qsizetype n = 0;
    for (QStringView piece : doc.pieces(pos, length))
        for (QChar c : piece) n += static_cast<qsizetype>(reader.take(c.unicode()));
    return n;
}

}  // namespace

bool HeldLettersWithdrawnAt(const SequenceDocument& doc, qsizetype pos,
                            Bio_Module::alphabet::LetterClass letters,
                            Bio_Module::TemplateReader::State state)
{
    return Bio_Module::HeldLettersWithdrawn(letters, state, [&]() -> std::optional<char32_t> {
        if (pos >= doc.size()) return std::nullopt;
        return doc.at(pos++).unicode();
    });
}

TemplateLetterIndex::Block TemplateLetterIndex::summarize(const Text& text) const
{
    // One reading per state a reader may come in with; readings that come to the
    // same state holding the same letters go on alike, so from there one of them
    // reads for all (mostly after a few characters: the reading of a header line
    // and one of a sequence line are left until a line end).
    struct Reading {
        Bio_Module::HeldRun run;
        qsizetype count = 0;
        int follows = -1;       // the reading it goes on with, if any
        qsizetype ahead = 0;    // its count less that one's where they met
    };
    std::vector<Reading> readings;
    readings.reserve(kStates);
    for (int s = 0; s < kStates; ++s) readings.push_back({{letters_, static_cast<State>(s)}});
    std::vector<int> reading(kStates);  // the readings still going
    for (int s = 0; s < kStates; ++s) reading[static_cast<std::size_t>(s)] = s;
    const auto meet = [&] {
        for (std::size_t i = 0; i < reading.size(); ++i) {
            Reading& a = readings[static_cast<std::size_t>(reading[i])];
            for (std::size_t j = i + 1; j < reading.size();) {
                Reading& b = readings[static_cast<std::size_t>(reading[j])];
                if (!b.run.sameCourse(a.run)) {
                    ++j;
                    continue;
                }
                b.follows = reading[i];
                b.ahead = b.count - a.count;
                reading.erase(reading.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
    };
    meet();
    fw::countTextWork(text.size());
    for (QStringView piece : text) {
        for (QChar c : piece) {
            for (const int r : reading) {
                Reading& at = readings[static_cast<std::size_t>(r)];
                at.count += static_cast<qsizetype>(at.run.take(c.unicode()));
            }
            if (reading.size() > 1) meet();
        }
    }
    Block b;
    b.length = text.size();
    for (int s = 0; s < kStates; ++s) {
        // A reading that met another: its own count so far, then that one's.
        int r = s;
        qsizetype count = 0;
        Fate fate = Fate::Open;
        for (;; r = readings[static_cast<std::size_t>(r)].follows) {
            const Reading& at = readings[static_cast<std::size_t>(r)];
            if (fate == Fate::Open) fate = at.run.fate();
            if (at.follows < 0) break;
            count += at.ahead;
        }
        const Reading& last = readings[static_cast<std::size_t>(r)];
        b.count[s] = count + last.count;
        b.out[s] = last.run.state();
        b.held[s] = last.run.held();
        b.fate[s] = fate;
    }
    return b;
}

void TemplateLetterIndex::Cursor::pass(const Block& b)
{
    const int s = index(state);
    qsizetype carried = 0;
    if (b.fate[s] == Fate::Withdrawn) letters -= held;
    else if (b.fate[s] == Fate::Open) carried = held;
    letters += b.count[s];
    held = b.held[s] + carried;
    state = b.out[s];
}

std::optional<std::vector<TemplateLetterIndex::Block>> TemplateLetterIndex::blocksOver(
    const Text& text, const fw::CancelToken& cancel) const
{
    const qsizetype length = text.size();
    std::vector<Block> out;
    const qsizetype n = (length + kBlock - 1) / kBlock;
    out.reserve(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        if (cancel.cancelled()) return std::nullopt;
        // Near-equal blocks, so a block just split is not split again at once.
        const qsizetype from = length * i / n, to = length * (i + 1) / n;
        out.push_back(summarize(text.sliced(from, to - from)));
    }
    return out;
}

void TemplateLetterIndex::rebuild(const SequenceDocument& doc,
                                  Bio_Module::alphabet::LetterClass letters)
{
    rebuild(doc.pieces(0, doc.size()), letters, fw::CancelToken::never());
}

bool TemplateLetterIndex::rebuild(const Text& text, Bio_Module::alphabet::LetterClass letters,
                                  const fw::CancelToken& cancel)
{
    letters_ = letters;
    std::optional<std::vector<Block>> blocks = blocksOver(text, cancel);
    if (!blocks) return false;
    blocks_ = std::move(*blocks);
    recount();
    return true;
}

void TemplateLetterIndex::update(const SequenceDocument& doc, qsizetype pos, qsizetype removed,
                                 qsizetype added)
{
    // The blocks that held [pos, pos + removed), and their start.
    std::size_t first = 0;
    qsizetype start = 0;
    while (first + 1 < blocks_.size() && start + blocks_[first].length <= pos)
        start += blocks_[first++].length;
    std::size_t last = first;
    qsizetype end = start + (blocks_.empty() ? 0 : blocks_[first].length);
    while (last + 1 < blocks_.size() && end < pos + removed) end += blocks_[++last].length;
    // A run grown small takes in the next block, so blocks never get tiny.
    qsizetype length = end - start - removed + added;
    if (length < kBlock / 2 && last + 1 < blocks_.size()) length += blocks_[++last].length;

    const std::vector<Block> fresh = *blocksOver(doc.pieces(start, length));
    const auto at = blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(first),
                                  blocks_.empty() ? blocks_.end()
                                                  : blocks_.begin() +
                                                        static_cast<std::ptrdiff_t>(last + 1));
    blocks_.insert(at, fresh.begin(), fresh.end());
    recount();
}

void TemplateLetterIndex::recount()
{
    Cursor at;
    for (const Block& b : blocks_) at.pass(b);
    // The text's end decides the letters still held.
    total_ = at.letters + Bio_Module::TemplateReader(letters_, at.state, at.held).atTextEnd();
}

qsizetype TemplateLetterIndex::lettersBefore(const SequenceDocument& doc, qsizetype pos) const
{
    pos = std::clamp<qsizetype>(pos, 0, doc.size());
    Cursor at;
    qsizetype start = 0;
    for (const Block& b : blocks_) {
        if (start + b.length > pos) break;
        at.pass(b);
        start += b.length;
    }
    Bio_Module::TemplateReader reader(letters_, at.state, at.held);
    qsizetype n = at.letters + read(doc, start, pos - start, reader);
    // Letters held just before `pos` (a label's digits, a header's first word) are
    // none when what follows withdraws them.
    if (reader.held() > 0 && HeldLettersWithdrawnAt(doc, pos, letters_, reader.state()))
        n -= reader.held();
    return n;
}
