#pragma once
// The template's sequence: what the checks, the PCR product, the ruler and the
// length read from the template field, whatever way the text got there (typed,
// pasted, dropped, opened; FASTA, GenBank-style numbered blocks, plain lines).
// It is the text without FASTA header lines (lines whose first character is ">"
// or ";"), without the position label that opens a numbered line and without
// every character the alphabet in use does not allow, letter case kept. Several FASTA records give their sequences one after the other.
// Positions in the sequence count its letters from 1.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "science/dna_alphabet.h"
#include "science/dna_text.h"  // AlphabetInUse

namespace Bio_Module {

// Reads a text one character (or UTF-8 byte, or UTF-16 unit) at a time and
// answers whether each one belongs to the sequence. A run of digits that opens a
// line (after blanks, if any) and is ended by a blank is the line's position
// label ("      241 acgt..."), never sequence, whatever the alphabet; any other
// digit is a letter when the alphabet has it (the methylated bases 4, 5 and 6).
// Whether such a run is a label shows only at its end, so its letters are taken
// as they come and withdrawn by the blank that makes them a label. The state and
// the letters held are all a reader needs to go on at any point, so a text can be
// read in pieces.
class TemplateReader {
public:
    enum class State : std::uint8_t { LineStart, Header, Sequence, Indent, Number };
    static constexpr int kStates = 5;

    explicit TemplateReader(alphabet::LetterClass letters, State state = State::LineStart,
                            std::ptrdiff_t held = 0)
        : letters_(letters), state_(state), held_(state == State::Number ? held : 0)
    {
    }

    State state() const { return state_; }
    // The letters taken from the run of digits that opens the line, while it runs.
    std::ptrdiff_t held() const { return held_; }

    static bool isBlank(char32_t c) { return c == ' ' || c == '\t'; }
    static bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

    // 1: `c` is a letter of the sequence; 0: it is not; -n: `c` is the blank after a
    // position label, and the label's n letters taken last are withdrawn.
    std::ptrdiff_t take(char32_t c)
    {
        if (c == '\n' || c == '\r') {
            state_ = State::LineStart;  // a line of digits alone is sequence
            held_ = 0;
            return 0;
        }
        switch (state_) {
        case State::Header: return 0;
        case State::Sequence: return isLetter(c);
        case State::LineStart:
            if (c == '>' || c == ';') {
                state_ = State::Header;
                return 0;
            }
            [[fallthrough]];
        case State::Indent:
            if (isBlank(c)) {
                state_ = State::Indent;
                return 0;
            }
            if (isDigit(c)) {
                state_ = State::Number;
                return hold(c);
            }
            state_ = State::Sequence;
            return isLetter(c);
        case State::Number: {
            if (isDigit(c)) return hold(c);
            state_ = State::Sequence;
            const std::ptrdiff_t held = held_;
            held_ = 0;
            return isBlank(c) ? -held : isLetter(c);
        }
        }
        return 0;
    }

    // Takes `c` into `out`: appended when a letter, a label's letters removed again.
    void takeInto(std::string& out, char32_t c)
    {
        const std::ptrdiff_t taken = take(c);
        if (taken > 0) out += static_cast<char>(c);
        else if (taken < 0) out.resize(out.size() - static_cast<std::size_t>(-taken));
    }

private:
    bool isLetter(char32_t c) const
    {
        return c < 128 && alphabet::isIn(static_cast<unsigned char>(c), letters_);
    }
    std::ptrdiff_t hold(char32_t c)
    {
        const bool letter = isLetter(c);
        held_ += letter;
        return letter;
    }

    alphabet::LetterClass letters_;
    State state_;
    std::ptrdiff_t held_;
};

// The sequence of a template text, under the alphabet in use.
std::string TemplateSequence(std::string_view text);
// The same with the given letters, for a text that starts in the state `start`
// (a part of a template: LineStart at the template's start or after a line end).
std::string TemplateSequence(std::string_view text, alphabet::LetterClass letters,
                             TemplateReader::State start);

// What the template field's sequence commands do to the bases of a selection.
enum class BaseChange { Complement, Reverse, ReverseComplement };

// `text` (a part of a template that starts in the state `start`) with its bases
// changed and every other character where it was: header lines, position labels,
// line breaks, blanks and anything else that is no base keep their places, so a
// reversed base lands on a place a base left. A base is a character of a sequence
// line (not a header line, not its position label) that belongs to `letters`.
// `labelAtEnd` tells whether a run of digits that opens a line and is still running
// where `text` ends turns out to be a position label after it. One pass to find
// the bases, one to change them.
std::string ChangeTemplateBases(std::string_view text, BaseChange change,
                                alphabet::LetterClass letters, TemplateReader::State start,
                                bool labelAtEnd);

}  // namespace Bio_Module
