#include "science/template_sequence.h"

#include <utility>
#include <vector>

#include "science/dna_text.h"

namespace Bio_Module {

namespace {

// What `reader` takes of the whole of `text`, the text's end not yet told.
std::string readAll(TemplateReader& reader, std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character at = CharacterAt(text, i);
        reader.takeInto(out, at.c);
        i += at.length;
    }
    return out;
}

}  // namespace

alphabet::LetterClass TemplateLetters() { return TemplateLetters(AlphabetInUse()); }

std::string TemplateSequence(std::string_view text)
{
    return TemplateSequence(text, TemplateLetters(), TemplateReader::State::LineStart);
}

std::string TemplateSequence(std::string_view text, alphabet::LetterClass letters,
                             TemplateReader::State start, std::optional<bool> labelAtEnd)
{
    TemplateReader reader(letters, start);
    std::string out = readAll(reader, text);
    if (!labelAtEnd) reader.endInto(out);
    else if (*labelAtEnd) out.erase(out.end() - reader.held(), out.end());
    return out;
}

std::string SequenceOfRecords(std::string_view text)
{
    TemplateReader reader(TemplateLetters());
    reader.markRecords();
    std::string out = readAll(reader, text);
    reader.endInto(out);
    return out;
}

SequenceRecords SplitRecords(std::string_view sequence)
{
    SequenceRecords records;
    records.bases.reserve(sequence.size());
    records.starts.clear();
    for (const std::string_view record : RecordsOf(sequence)) {
        records.starts.push_back(records.bases.size());
        records.bases.append(record);
    }
    return records;
}

std::vector<std::string_view> RecordsOf(std::string_view sequence)
{
    std::vector<std::string_view> records;
    for (std::size_t from = 0;;) {
        const std::size_t boundary = sequence.find(kRecordBoundary, from);
        records.push_back(sequence.substr(from, boundary - from));
        if (boundary == std::string_view::npos) return records;
        from = boundary + 1;
    }
}

std::string ChangeTemplateBases(std::string_view text, BaseChange change,
                                alphabet::LetterClass letters, TemplateReader::State start,
                                std::optional<bool> labelAtEnd)
{
    using State = TemplateReader::State;
    std::string out(text);
    const std::size_t n = out.size();
    // Where the bases are: the reader's letters, less those it withdraws (a
    // position label's digits, a header's first word), which show only after them.
    std::vector<char> base(n, 0);
    std::size_t bases = 0;
    TemplateReader reader(letters, start);
    std::vector<std::size_t> held;  // where the letters held stand
    // Where the records end: a header line after bases (one place of it).
    std::vector<std::size_t> recordEnds;
    bool basesSinceEnd = false;
    const auto unmark = [&](std::size_t count) {
        for (; count > 0 && !held.empty(); --count, held.pop_back()) {
            base[held.back()] = 0;
            --bases;
        }
    };
    for (std::size_t i = 0; i < n;) {
        if (reader.state() == State::Sequence) {
            // The rest of a sequence word: no reader needed until a character that
            // may be a blank or a line end (a control character, a non-ASCII one).
            for (; i < n; ++i) {
                const auto c = static_cast<unsigned char>(out[i]);
                if (c <= ' ' || c >= 0x80) break;
                const bool letter = alphabet::isIn(c, letters);
                base[i] = letter;
                bases += letter;
                basesSinceEnd |= letter;
            }
            if (i == n) break;
        }
        const Utf8Character at = CharacterAt(out, i);
        bool headerLine = false;
        const std::ptrdiff_t taken = reader.take(at.c, headerLine);
        if (taken > 0) {
            base[i] = 1;
            ++bases;
            held.push_back(i);
            basesSinceEnd = true;
        } else if (taken < 0) {
            unmark(static_cast<std::size_t>(-taken));
        }
        // (Letters withdrawn here may leave a record of none: it changes nothing.)
        if (headerLine && basesSinceEnd) {
            recordEnds.push_back(i);
            basesSinceEnd = false;
        }
        // Only the letters taken last can be held.
        const auto still = static_cast<std::size_t>(reader.held());
        if (held.size() > still)
            held.erase(held.begin(), held.end() - static_cast<std::ptrdiff_t>(still));
        i += at.length;
    }
    if (!labelAtEnd) unmark(static_cast<std::size_t>(-reader.atTextEnd()));
    else if (*labelAtEnd) unmark(static_cast<std::size_t>(reader.held()));
    if (bases == n) {
        // Bases only (a genome on one line): the whole text at once.
        switch (change) {
        case BaseChange::Complement: return ComplementDNASequence(text);
        case BaseChange::Reverse: return ReverseSequence(text);
        case BaseChange::ReverseComplement: return InvertDNASequence(text);
        }
    }

    const auto paired = [](char c) {
        return alphabet::kComplement[static_cast<unsigned char>(c)];
    };
    if (change == BaseChange::Complement) {
        for (std::size_t i = 0; i < n; ++i)
            if (base[i]) out[i] = paired(out[i]);
        return out;
    }
    // In each record the first base and the last change places, then the second
    // and the last but one, ...
    const bool pair = change == BaseChange::ReverseComplement;
    recordEnds.push_back(n);
    std::size_t recordStart = 0;
    for (const std::size_t recordEnd : recordEnds) {
        std::size_t front = recordStart, back = recordEnd;
        for (;;) {
            while (front < back && !base[front]) ++front;
            while (back > front && !base[back - 1]) --back;
            if (back - front < 2) break;
            --back;
            std::swap(out[front], out[back]);
            if (pair) {
                out[front] = paired(out[front]);
                out[back] = paired(out[back]);
            }
            ++front;
        }
        if (pair && back - front == 1) out[front] = paired(out[front]);  // the middle base
        recordStart = recordEnd;
    }
    return out;
}

}  // namespace Bio_Module
