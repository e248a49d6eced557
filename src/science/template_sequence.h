#pragma once
// The template's sequence: what the checks, the PCR product, the ruler and the
// length read from the template field, whatever way the text got there (typed,
// pasted, dropped, opened; FASTA, GenBank-style numbered blocks, plain lines).
// It is the text without FASTA header lines (lines whose first character is ">"
// or ";") and without every character the alphabet in use does not allow, letter
// case kept. Several FASTA records give their sequences one after the other.
// Positions in the sequence count its letters from 1.
#include <cstdint>
#include <string>
#include <string_view>

#include "science/dna_alphabet.h"

namespace Bio_Module {

// The letters the setting AllowedDNAcharacters names ("GATC", "IUPAC",
// "extendedIUPAC", letter case ignored); G, A, T, C for any other value.
alphabet::LetterClass AlphabetInUse();

// Reads a text one character (or UTF-8 byte, or UTF-16 unit) at a time and
// answers whether each one belongs to the sequence. Its state is all a reader
// needs to go on at any point of the text, so a text can be read in pieces.
class TemplateReader {
public:
    enum class State : std::uint8_t { LineStart, Header, Sequence };

    explicit TemplateReader(alphabet::LetterClass letters, State state = State::LineStart)
        : letters_(letters), state_(state)
    {
    }

    State state() const { return state_; }

    bool take(char32_t c)
    {
        if (c == '\n' || c == '\r') {
            state_ = State::LineStart;
            return false;
        }
        if (state_ == State::LineStart)
            state_ = (c == '>' || c == ';') ? State::Header : State::Sequence;
        return state_ == State::Sequence && c < 128 &&
               alphabet::isIn(static_cast<unsigned char>(c), letters_);
    }

private:
    alphabet::LetterClass letters_;
    State state_;
};

// The sequence of a template text, under the alphabet in use.
std::string TemplateSequence(std::string_view text);
// The same with the given letters, for a text that starts in the state `start`
// (a part of a template: LineStart at the template's start or after a line end).
std::string TemplateSequence(std::string_view text, alphabet::LetterClass letters,
                             TemplateReader::State start);

}  // namespace Bio_Module
