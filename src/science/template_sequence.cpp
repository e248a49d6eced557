#include "science/template_sequence.h"

#include <utility>
#include <vector>

#include "science/dna_text.h"

namespace Bio_Module {

std::string TemplateSequence(std::string_view text)
{
    return TemplateSequence(text, AlphabetInUse(), TemplateReader::State::LineStart);
}

std::string TemplateSequence(std::string_view text, alphabet::LetterClass letters,
                             TemplateReader::State start)
{
    TemplateReader reader(letters, start);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) reader.takeInto(out, static_cast<unsigned char>(c));
    return out;
}

std::string ChangeTemplateBases(std::string_view text, BaseChange change,
                                alphabet::LetterClass letters, TemplateReader::State start,
                                bool labelAtEnd)
{
    using State = TemplateReader::State;
    std::string out(text);
    const std::size_t n = out.size();
    // Where the bases are: the reader's letters, less a position label's digits,
    // which show only at the blank after them.
    std::vector<char> base(n, 0);
    std::size_t bases = 0;
    TemplateReader reader(letters, start);
    std::size_t run = 0;  // where the digits that open the line began
    for (std::size_t i = 0; i < n; ++i) {
        if (reader.state() == State::Sequence) {
            // The rest of a sequence line: no reader needed until its end.
            for (; i < n && out[i] != '\n' && out[i] != '\r'; ++i) {
                const bool letter = alphabet::isIn(static_cast<unsigned char>(out[i]), letters);
                base[i] = letter;
                bases += letter;
            }
            if (i == n) break;
        }
        const State before = reader.state();
        const std::ptrdiff_t taken = reader.take(static_cast<unsigned char>(out[i]));
        if (reader.state() == State::Number && before != State::Number) run = i;
        if (taken > 0) {
            base[i] = 1;
            ++bases;
        } else if (taken < 0) {
            for (std::size_t k = run; k < i; ++k) {
                bases -= static_cast<std::size_t>(base[k]);
                base[k] = 0;
            }
        }
    }
    if (labelAtEnd && reader.state() == State::Number) {
        for (std::size_t k = run; k < n; ++k) {
            bases -= static_cast<std::size_t>(base[k]);
            base[k] = 0;
        }
    }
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
    // The first base and the last change places, then the second and the last but one, ...
    const bool pair = change == BaseChange::ReverseComplement;
    std::size_t front = 0, back = n;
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
    return out;
}

}  // namespace Bio_Module
