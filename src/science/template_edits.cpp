#include "science/template_edits.h"

#include <algorithm>
#include <cstdint>

namespace Bio_Module {
namespace {

using State = TemplateReader::State;
constexpr char32_t kStandIn = 0xFFFD;  // what stands for a character no stored text holds

// One byte per byte of the text: what its character is to a template reader,
// then what Keep only learns about it. A character's bytes share its kind.
enum : std::uint8_t {
    kSequence = 0,  // of a sequence line: a letter or another character
    kBlank = 1,
    kLineEnd = 2,
    kHeader = 3,
    kLabel = 4,
    kMark = 5,  // U+FEFF, which a reader passes over as if it were not there
    kNone = 7,  // (no character yet on the line)
    kKindBits = 7,
    kStart = 1u << 3,      // the first byte of a character
    kLeftFrame = 1u << 4,  // a blank or line end just after a label or header on its line
    kKeep = 1u << 5,       // stays
    kStray = 1u << 6,      // no letter kept: goes, unless a label would be made of bases
};

// Whether a reader that stands at a line's start goes into a sequence word with
// `c` (a letter that stays), as it would with any character that is no base.
bool opensSequenceWord(char c)
{
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return upper >= 'A' && upper <= 'Z' && upper != 'S' && upper != 'O';
}

// The kind of every character of `text`, read from `start` (holding nothing).
std::vector<std::uint8_t> kindsOf(std::string_view text, bool endsText, State start)
{
    const std::size_t n = text.size();
    std::vector<std::uint8_t> kind(n, kSequence);
    // Digits and the letters of a first word are what a reader holds: with every
    // letter and digit counted, it withdraws exactly the characters of a label or
    // of ORIGIN or SQ.
    TemplateReader reader(alphabet::kLettersAndDigits, start);
    std::vector<std::size_t> held;  // where the characters held stand (one byte each)
    std::size_t line = 0;           // where the current line starts
    const auto markHeader = [&](std::size_t from, std::size_t to) {
        for (std::size_t j = from; j < to; ++j)
            kind[j] = static_cast<std::uint8_t>((kind[j] & kStart) | kHeader);
    };
    const auto withdraw = [&](std::ptrdiff_t count, bool word, std::size_t end) {
        if (word) markHeader(line, end);  // ORIGIN or SQ: the line is a header
        for (; count > 0 && !held.empty(); --count, held.pop_back())
            if (!word) kind[held.back()] = kStart | kLabel;
    };
    for (std::size_t i = 0; i < n;) {
        const Utf8Character at = CharacterAt(text, i);
        const State before = reader.state();
        const std::ptrdiff_t taken = reader.take(at.c);
        const std::uint8_t k = TemplateReader::isLineEnd(at.c)      ? kLineEnd
                               : TemplateReader::isBlank(at.c)      ? kBlank
                               : at.c == TemplateReader::kByteOrderMark ? kMark
                                                                    : kSequence;
        std::fill(kind.begin() + static_cast<std::ptrdiff_t>(i),
                  kind.begin() + static_cast<std::ptrdiff_t>(i + at.length), k);
        kind[i] |= kStart;
        if (taken < 0) withdraw(-taken, before == State::Word, i);
        else if (taken > 0) held.push_back(i);
        const auto still = static_cast<std::size_t>(reader.held());
        if (held.size() > still)
            held.erase(held.begin(), held.end() - static_cast<std::ptrdiff_t>(still));
        if (reader.state() == State::Header)
            markHeader(before == State::Header ? i : line, i + at.length);
        i += at.length;
        if (k == kLineEnd) line = i;
    }
    if (endsText)
        if (const std::ptrdiff_t taken = reader.atTextEnd(); taken < 0)
            withdraw(-taken, reader.state() == State::Word, n);
    return kind;
}

}  // namespace

std::string KeepOnlyTemplateLetters(std::string_view before, std::string_view text,
                                    std::string_view after, bool afterEndsText,
                                    alphabet::LetterClass letters, State start)
{
    std::string whole;
    whole.reserve(before.size() + text.size() + after.size());
    whole.append(before).append(text).append(after);
    const std::size_t from = before.size(), to = from + text.size(), n = whole.size();
    std::vector<std::uint8_t> kind = kindsOf(whole, afterEndsText, start);
    const auto kindAt = [&](std::size_t i) { return kind[i] & kKindBits; };
    const auto crlf = [&](std::size_t i) { return whole[i] == '\r' && i + 1 < n && whole[i + 1] == '\n'; };

    // What stands before each blank and line end on its line.
    std::uint8_t last = start == State::Header ? kHeader
                        : start == State::LineStart ? kNone
                                                    : kSequence;
    for (std::size_t i = 0; i < n; ++i) {
        if (!(kind[i] & kStart)) continue;
        const std::uint8_t k = kindAt(i);
        if (k == kMark) continue;
        if (k == kBlank || k == kLineEnd) {
            const bool frame = last == kLabel || last == kHeader ||
                               (i > 0 && crlf(i - 1) && (kind[i - 1] & kLeftFrame));
            if (frame) kind[i] |= kLeftFrame;
            if (k == kLineEnd) last = kNone;
        } else {
            last = k;
        }
    }

    // From the end: what stays, knowing what follows on the line and on the next.
    // For a character that goes, whether what stays next (a line end, the text's
    // end, a letter that opens a sequence word) makes no label or header of what
    // follows it once it is gone from a line's start or from after digits.
    enum : std::uint8_t { kBeforeLetter = 1, kBeforeLineEnd = 2 };
    std::vector<std::uint8_t> comesNext(to);  // what stays next
    std::uint8_t right = kNone;  // the next character on the line other than a blank
    bool nextLineFramed = false; // the line after a LF opens with a label or header
    // Past `after`: a line end only where the text ends there; otherwise nothing is
    // known of what follows, and what would stand before it stays.
    std::uint8_t coming = afterEndsText ? kBeforeLineEnd : 0;
    for (std::size_t i = n; i-- > 0;) {
        if (!(kind[i] & kStart)) continue;
        const std::uint8_t k = kindAt(i);
        if (k == kMark) continue;  // goes, and stands between nothing
        bool keep = true;
        if (i >= from && i < to) {
            if (k == kSequence) {
                keep = static_cast<unsigned char>(whole[i]) < 128 &&
                       alphabet::isIn(static_cast<unsigned char>(whole[i]), letters);
            } else if (k == kBlank) {
                keep = (kind[i] & kLeftFrame) || right == kLabel;
            } else if (k == kLineEnd) {
                const bool framed = crlf(i) ? nextLineFramed : right == kLabel || right == kHeader;
                keep = (kind[i] & kLeftFrame) || framed;
            }
        }
        if (k == kLineEnd) {
            if (whole[i] == '\n') nextLineFramed = right == kLabel || right == kHeader;
            right = kNone;
        } else if (k != kBlank) {
            right = k;
        }
        if (keep) {
            kind[i] |= kKeep;
            coming = k == kLineEnd                                     ? kBeforeLineEnd
                     : k == kSequence && opensSequenceWord(whole[i]) ? kBeforeLetter
                                                                     : 0;
        } else {
            if (k == kSequence) kind[i] |= kStray;
            comesNext[i] = coming;
        }
    }

    // What goes is checked against a reader of what is written: a character goes
    // where that reader stands in a sequence word (it would change nothing
    // there); where the reader holds nothing undecided (at a line's start, after
    // a blank), before a letter that opens a sequence word or a line end; where it
    // holds digits, before such a letter. Anywhere else (after a "/", a first
    // letter S, digits before a line end) it stays, so no label or header is made
    // of what was sequence.
    TemplateReader written(alphabet::kLettersAndDigits, start);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < to;) {
        std::size_t end = i + 1;
        while (end < n && !(kind[end] & kStart)) ++end;
        bool keep = (kind[i] & kKeep) || (kindAt(i) == kMark && i < from);
        if (!keep && kindAt(i) != kMark) {
            const State at = written.state();
            const bool holdsNothing = at == State::LineStart || at == State::Indent ||
                                      (at == State::Gap && written.held() == 0);
            const bool holdsDigits = at == State::Number || at == State::IndentNumber ||
                                     at == State::Tail || (at == State::Gap && written.held() > 0);
            keep = !(at == State::Sequence || (holdsNothing && comesNext[i] != 0) ||
                     (holdsDigits && comesNext[i] == kBeforeLetter));
        }
        if (keep) {
            if (i >= from) out.append(whole, i, end - i);
            written.take(CharacterAt(whole, i).c);
        }
        i = end;
    }
    return out;
}

namespace {

// Whether a reader in the state of `reader` goes on after the characters from
// `from` on as it would after a character of a sequence word: the first of them
// that `storable` takes (or the text's end) reads alike from both. A character it
// refuses there, if not a blank, is left out as well.
bool goesOnAsInAWord(const TemplateReader& reader, std::string_view text, std::size_t from,
                     bool (*storable)(char32_t))
{
    TemplateReader here = reader, inWord = reader;
    inWord.take(kStandIn);
    for (std::size_t i = from; i < text.size();) {
        const Utf8Character at = CharacterAt(text, i);
        i += at.length;
        if (!storable(at.c)) {
            if (TemplateReader::isBlank(at.c)) return false;
            continue;
        }
        return here.take(at.c) == inWord.take(at.c) && here.state() == inWord.state() &&
               here.held() == inWord.held();
    }
    return here.atTextEnd() == inWord.atTextEnd();
}

}  // namespace

TextWithoutStrays WithoutStraysInWords(std::string_view text, alphabet::LetterClass letters,
                                       bool (*storable)(char32_t))
{
    TextWithoutStrays result;
    result.text.reserve(text.size());
    const auto note = [](std::vector<std::string>& list, std::string_view character) {
        if (std::find(list.begin(), list.end(), character) == list.end())
            list.emplace_back(character);
    };
    TemplateReader reader(letters);
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character at = CharacterAt(text, i);
        const std::string_view character = text.substr(i, at.length);
        i += at.length;
        const bool blank = TemplateReader::isBlank(at.c);
        if (storable && !storable(at.c)) {
            // Left out where the reader goes on alike without it (in a header line,
            // inside a sequence word, before what reads the same either way); else
            // a character that reads alike stands in for it.
            note(result.unstorable, character);
            if (!blank && (reader.state() == State::Header || reader.state() == State::Sequence ||
                           goesOnAsInAWord(reader, text, i, storable)))
                continue;
            reader.take(blank ? U' ' : kStandIn);
            result.text.append(blank ? " " : "\xEF\xBF\xBD");
            continue;
        }
        // Inside a sequence word a character that is no base, blank or line end
        // leaves the reader as it was.
        const bool stray = reader.state() == State::Sequence && !blank &&
                           !TemplateReader::isLineEnd(at.c) &&
                           at.c != TemplateReader::kByteOrderMark &&
                           !(at.c < 128 && alphabet::isIn(static_cast<unsigned char>(at.c), letters));
        if (stray) {
            note(result.leftOut, character);
            continue;
        }
        reader.take(at.c);
        result.text.append(character);
    }
    return result;
}

}  // namespace Bio_Module
