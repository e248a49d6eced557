#include "controls/template_letter_index.h"

#include <algorithm>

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
    const auto [head, tail] = doc.pieces(pos, length);
    for (QStringView piece : {head, tail})
        for (QChar c : piece) n += static_cast<qsizetype>(reader.take(c.unicode()));
    return n;
}

}  // namespace

TemplateLetterIndex::Block TemplateLetterIndex::summarize(const SequenceDocument& doc,
                                                          qsizetype pos,
                                                          qsizetype length) const
{
    Block b;
    b.length = length;
    for (int s = 0; s < kStates; ++s) {
        Bio_Module::TemplateReader reader(letters_, static_cast<State>(s));
        b.count[s] = read(doc, pos, length, reader);
        b.out[s] = reader.state();
        b.held[s] = reader.held();
    }
    // A run of digits coming in ends at the block's first other character.
    const auto [head, tail] = doc.pieces(pos, length);
    for (QStringView piece : {head, tail}) {
        for (QChar c : piece) {
            if (Bio_Module::TemplateReader::isDigit(c.unicode())) continue;
            b.incoming =
                Bio_Module::TemplateReader::isBlank(c.unicode()) ? Run::Label : Run::Letters;
            return b;
        }
    }
    return b;
}

void TemplateLetterIndex::Cursor::pass(const Block& b)
{
    const int s = index(state);
    qsizetype carried = 0;
    if (state == State::Number) {
        if (b.incoming == Run::Label) letters -= held;
        else if (b.incoming == Run::Continues) carried = held;
    }
    letters += b.count[s];
    held = b.held[s] + carried;
    state = b.out[s];
}

std::vector<TemplateLetterIndex::Block>
TemplateLetterIndex::blocksOver(const SequenceDocument& doc, qsizetype pos, qsizetype length) const
{
    std::vector<Block> out;
    const qsizetype n = (length + kBlock - 1) / kBlock;
    for (qsizetype i = 0; i < n; ++i) {
        // Near-equal blocks, so a block just split is not split again at once.
        const qsizetype from = length * i / n, to = length * (i + 1) / n;
        out.push_back(summarize(doc, pos + from, to - from));
    }
    return out;
}

void TemplateLetterIndex::rebuild(const SequenceDocument& doc,
                                  Bio_Module::alphabet::LetterClass letters)
{
    letters_ = letters;
    blocks_ = blocksOver(doc, 0, doc.size());
    recount();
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

    std::vector<Block> fresh = blocksOver(doc, start, length);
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
    total_ = at.letters;  // digits still held at the end are letters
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
    // Digits that open a line just before `pos` are no letters when a blank ends them.
    if (reader.held() > 0) {
        qsizetype next = pos;
        while (next < doc.size() && Bio_Module::TemplateReader::isDigit(doc.at(next).unicode()))
            ++next;
        if (next < doc.size() && Bio_Module::TemplateReader::isBlank(doc.at(next).unicode()))
            n -= reader.held();
    }
    return n;
}
