#pragma once
// The template's sequence: what the checks, the PCR product, the ruler and the
// length read from the template field, whatever way the text got there (typed,
// pasted, dropped, opened; FASTA, GenBank's and EMBL's sequence parts, plain
// lines). It is the text without header lines (a line whose first character other
// than blanks is ">" or ";" (a FASTA header or comment) or whose first word is
// "//", GenBank's ORIGIN or EMBL's SQ, in any letter case), without position
// labels (the number that opens a numbered line, the count that ends one) and
// without every character that is no base, letter case kept. A base is a letter
// of the IUPAC code or U under every alphabet, and 4, 5 or 6 where the alphabet
// has the methylated bases (TemplateLetters). A line ends at LF, CR, U+2028,
// U+2029 or U+0085 (NEL), the ends a copied text may bring; a blank is a space, a
// TAB, a form feed or a no-break space. U+FEFF, which a pasted text may begin
// with, is no character of it at all. Several records (a header line after
// bases starts another) give their sequences one after the other; the sequence
// the checks read holds kRecordBoundary between two, so that no oligo binds across
// it and no PCR product spans two records. Positions in the sequence count its
// letters from 1; a boundary takes none.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "science/dna_alphabet.h"
#include "science/dna_text.h"  // AlphabetInUse

namespace Bio_Module {

// What stands between two records in the sequence the checks read: no base, so it
// pairs with nothing (as a template's N), and it takes no position.
inline constexpr char kRecordBoundary = '>';

// The letters that are bases of a template under the alphabet `alphabet`.
constexpr alphabet::LetterClass TemplateLetters(alphabet::LetterClass alphabet)
{
    return static_cast<alphabet::LetterClass>(alphabet::kTemplateBases | alphabet);
}
// The same under the alphabet in use.
alphabet::LetterClass TemplateLetters();

// Reads a text one character (or UTF-8 byte, or UTF-16 unit) at a time and
// answers whether each one belongs to the sequence. A run of digits is a position
// label, never sequence, whatever the alphabet, where it opens a line and a blank
// ends it ("      241 acgt...") and where it ends a line after a blank (EMBL's
// "...acgt        60"); any other digit is a letter when the alphabet has it (the
// methylated bases 4, 5 and 6), so a line of digits alone is sequence. A line
// whose first word is ORIGIN, SQ (in any letter case) or "//" is a header. Whether such a run or word is one
// shows only at its end, so its letters are taken as they come, held, and
// withdrawn by the character that shows it (a blank, a line end, the text's end).
// The state and the letters held are all a reader needs to go on at any point,
// so a text can be read in pieces.
class TemplateReader {
public:
    enum class State : std::uint8_t {
        LineStart,
        Header,
        Sequence,
        Indent,       // blanks that open a line
        Number,       // digits that open a line
        Gap,          // blanks in a sequence line (holding the digits before them, if any)
        IndentNumber, // digits that open a line after blanks
        Tail,         // digits after a blank in a sequence line
        O, OR, ORI, ORIG, ORIGI,  // the first word so far: a part of ORIGIN
        S,                        // ... of SQ
        Word,                     // ORIGIN or SQ, ended by a blank or the line's end
        Slash,                    // a "/" that opens a line: "//" makes it a header
    };
    static constexpr int kStates = static_cast<int>(State::Slash) + 1;

    explicit TemplateReader(alphabet::LetterClass letters, State state = State::LineStart,
                            std::ptrdiff_t held = 0)
        : letters_(letters), state_(state), held_(holds(state) ? held : 0)
    {
    }

    alphabet::LetterClass letters() const { return letters_; }
    State state() const { return state_; }
    // The letters taken from a run of digits or a first word still undecided.
    std::ptrdiff_t held() const { return held_; }

    static bool isBlank(char32_t c)
    {
        return c == ' ' || c == '\t' || c == '\f' || c == kNoBreakSpace;
    }
    static bool isLineEnd(char32_t c)
    {
        return c == '\n' || c == '\r' || c == kLineSeparator || c == kParagraphSeparator ||
               c == kNextLine;
    }
    static bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
    static constexpr char32_t kByteOrderMark = 0xFEFF;
    static constexpr char32_t kNoBreakSpace = 0xA0;
    static constexpr char32_t kNextLine = 0x85;
    static constexpr char32_t kLineSeparator = 0x2028;
    static constexpr char32_t kParagraphSeparator = 0x2029;

    // 1: `c` is a letter of the sequence; 0: it is not; -n: `c` shows that the n
    // letters taken last (those held) are no sequence, and withdraws them.
    std::ptrdiff_t take(char32_t c)
    {
        if (c == kByteOrderMark) return 0;
        if (isLineEnd(c)) {
            const std::ptrdiff_t withdrawn = atTextEnd();
            state_ = State::LineStart;
            held_ = 0;
            return withdrawn;
        }
        switch (state_) {
        case State::Header: return 0;
        case State::Sequence:
            if (isBlank(c)) {
                state_ = State::Gap;
                return 0;
            }
            return isLetter(c);
        case State::LineStart:
        case State::Indent:
            if (c == '>' || c == ';') {
                state_ = State::Header;
                return 0;
            }
            if (c == '/') {
                state_ = State::Slash;
                return 0;
            }
            if (isBlank(c)) {
                state_ = State::Indent;
                return 0;
            }
            if (isDigit(c)) {
                state_ = state_ == State::LineStart ? State::Number : State::IndentNumber;
                return hold(c);
            }
            if (upper(c) == 'O' || upper(c) == 'S') {
                state_ = upper(c) == 'O' ? State::O : State::S;
                return hold(c);
            }
            state_ = State::Sequence;
            return isLetter(c);
        case State::Slash:
            if (c == '/') {
                state_ = State::Header;
                return 0;
            }
            return inSequence(c);
        case State::Number:
        case State::IndentNumber:
            if (isDigit(c)) return hold(c);
            if (isBlank(c)) return withdraw(State::Gap);
            return inSequence(c);
        case State::Gap:
            if (isBlank(c)) return 0;
            if (isDigit(c)) {
                held_ = 0;  // the digits before the blank are bases after all
                state_ = State::Tail;
                return hold(c);
            }
            return inSequence(c);
        case State::Tail:
            if (isDigit(c)) return hold(c);
            if (isBlank(c)) {
                state_ = State::Gap;
                return 0;
            }
            return inSequence(c);
        case State::O: return spell(c, 'R', State::OR);
        case State::OR: return spell(c, 'I', State::ORI);
        case State::ORI: return spell(c, 'G', State::ORIG);
        case State::ORIG: return spell(c, 'I', State::ORIGI);
        case State::ORIGI: return spell(c, 'N', State::Word);
        case State::S: return spell(c, 'Q', State::Word);
        case State::Word:
            if (isBlank(c)) return withdraw(State::Header);
            return inSequence(c);
        }
        return 0;
    }

    // Takes `c` as take() does, and tells in `headerLine` whether `c` stands in a
    // header line or ends one (ORIGIN or SQ alone on its line): letters with a
    // header line between them are of two records.
    std::ptrdiff_t take(char32_t c, bool& headerLine)
    {
        const bool wordLine = state_ == State::Word && isLineEnd(c);
        const std::ptrdiff_t taken = take(c);
        headerLine = state_ == State::Header || wordLine;
        return taken;
    }

    // What the text's end (as a line end) does to the letters held: -n withdraws them.
    std::ptrdiff_t atTextEnd() const { return withdrawnAtLineEnd(state_) ? -held_ : 0; }

    // From now on takeInto puts kRecordBoundary before the first letter after a
    // header line that follows letters: the sequence the checks read.
    void markRecords() { marksRecords_ = true; }

    // Takes `c` into `out`: appended when a letter, held letters removed again.
    void takeInto(std::string& out, char32_t c)
    {
        bool headerLine = false;
        const std::ptrdiff_t taken = take(c, headerLine);
        if (taken > 0 && boundaryDue_) {
            out += kRecordBoundary;  // before any letter held: held ones follow a header
            boundaryDue_ = false;
        }
        apply(out, taken, c);
        if (marksRecords_ && headerLine && !out.empty() && out.back() != kRecordBoundary)
            boundaryDue_ = true;
    }
    // The text's end into `out`; a boundary whose letters were withdrawn goes too.
    void endInto(std::string& out) const
    {
        apply(out, atTextEnd(), 0);
        if (marksRecords_ && !out.empty() && out.back() == kRecordBoundary) out.pop_back();
    }

private:
    static bool holds(State s)
    {
        return s != State::LineStart && s != State::Header && s != State::Sequence &&
               s != State::Indent && s != State::Slash;
    }
    static bool withdrawnAtLineEnd(State s)
    {
        return s == State::IndentNumber || s == State::Gap || s == State::Tail ||
               s == State::Word;
    }
    static void apply(std::string& out, std::ptrdiff_t taken, char32_t c)
    {
        if (taken > 0) out += static_cast<char>(c);
        else if (taken < 0) out.erase(out.end() + taken, out.end());
    }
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
    std::ptrdiff_t withdraw(State next)
    {
        state_ = next;
        const std::ptrdiff_t held = held_;
        held_ = 0;
        return -held;
    }
    // The letters held are bases after all; `c` is read as in a sequence line.
    std::ptrdiff_t inSequence(char32_t c)
    {
        held_ = 0;
        state_ = isBlank(c) ? State::Gap : State::Sequence;
        return isBlank(c) ? 0 : isLetter(c);
    }
    static char32_t upper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
    std::ptrdiff_t spell(char32_t c, char32_t expected, State next)
    {
        if (upper(c) != expected) return inSequence(c);
        state_ = next;
        return hold(c);
    }

    alphabet::LetterClass letters_;
    State state_;
    std::ptrdiff_t held_;
    bool marksRecords_ = false;
    bool boundaryDue_ = false;  // a header line followed letters: a record ended
};

// What becomes of the letters a reader in `state` holds, read on from there: a
// reader started with a mark for them tells apart the letters taken after.
class HeldRun {
public:
    enum class Fate : std::uint8_t { Open, Withdrawn, Kept };

    HeldRun(alphabet::LetterClass letters, TemplateReader::State state)
        : reader_(letters, state, kMark)
    {
        if (reader_.held() != kMark) fate_ = Fate::Kept;  // nothing held
    }
    // The letters taken by `c`, those held at the start not counted.
    std::ptrdiff_t take(char32_t c) { return settle(reader_.take(c)); }
    // The same for the text's end.
    std::ptrdiff_t end() { return settle(reader_.atTextEnd()); }

    Fate fate() const { return fate_; }
    TemplateReader::State state() const { return reader_.state(); }
    // The letters held, those held at the start not counted.
    std::ptrdiff_t held() const { return reader_.held() - (fate_ == Fate::Open ? kMark : 0); }
    // Whether two runs go on alike from here.
    bool sameCourse(const HeldRun& other) const
    {
        return reader_.state() == other.reader_.state() && reader_.held() == other.reader_.held();
    }

private:
    static constexpr std::ptrdiff_t kMark = std::ptrdiff_t{1} << 40;
    std::ptrdiff_t settle(std::ptrdiff_t taken)
    {
        if (fate_ != Fate::Open) return taken;
        if (taken <= -kMark) {
            fate_ = Fate::Withdrawn;
            return taken + kMark;
        }
        if (reader_.held() < kMark) fate_ = Fate::Kept;
        return taken;
    }

    TemplateReader reader_;
    Fate fate_ = Fate::Open;
};

// Whether the letters a reader in `state` holds are withdrawn by what follows;
// `next()` answers the characters after it, then nothing at the text's end.
template <class Next>
bool HeldLettersWithdrawn(alphabet::LetterClass letters, TemplateReader::State state, Next&& next)
{
    HeldRun run(letters, state);
    while (run.fate() == HeldRun::Fate::Open) {
        const std::optional<char32_t> c = next();
        if (!c) {
            run.end();
            break;
        }
        run.take(*c);
    }
    return run.fate() == HeldRun::Fate::Withdrawn;
}

// One character of a UTF-8 text: what a reader takes, and its bytes.
struct Utf8Character {
    char32_t c;
    std::size_t length;
};
// The character that starts at `at`. A byte that starts no whole character (or an
// overlong one) reads as U+FFFD, never as a line end or a blank.
inline Utf8Character CharacterAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) -> unsigned {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    };
    const auto follows = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    const unsigned b = byte(0);
    if (b < 0x80) return {b, 1};
    if (b >= 0xC2 && b <= 0xDF && follows(1)) return {(b & 0x1F) << 6 | (byte(1) & 0x3F), 2};
    if (b >= 0xE0 && b <= 0xEF && follows(1) && follows(2) && (b != 0xE0 || byte(1) >= 0xA0))
        return {(b & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F), 3};
    if (b >= 0xF0 && b <= 0xF4 && follows(1) && follows(2) && follows(3) &&
        (b != 0xF0 || byte(1) >= 0x90))
        return {(b & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
                    (byte(3) & 0x3F),
                4};
    return {0xFFFD, 1};
}

// The sequence of a template text, under the alphabet in use.
std::string TemplateSequence(std::string_view text);
// The same with the given letters, for a text that starts in the state `start`
// (a part of a template: LineStart at the template's start or after a line end).
// `labelAtEnd` tells whether letters still held where `text` ends are withdrawn by
// what follows it; by default the text ends the template.
std::string TemplateSequence(std::string_view text, alphabet::LetterClass letters,
                             TemplateReader::State start,
                             std::optional<bool> labelAtEnd = std::nullopt);

// The sequence the checks read of a template text, under the alphabet in use: as
// TemplateSequence, with kRecordBoundary between two records.
std::string SequenceOfRecords(std::string_view text);

// A sequence the checks read, its records apart: their bases one after the other
// and where each record starts among them.
struct SequenceRecords {
    std::string bases;
    std::vector<std::size_t> starts{0};  // each record's first base, 0-based in `bases`

    // The record holding the base at `index` (0-based).
    std::size_t recordOf(std::size_t index) const
    {
        return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), index) -
                                        starts.begin()) - 1;
    }
    // One past the last base of `record`.
    std::size_t endOf(std::size_t record) const
    {
        return record + 1 < starts.size() ? starts[record + 1] : bases.size();
    }
};
SequenceRecords SplitRecords(std::string_view sequence);
// The same records read in place: the text between one boundary and the next.
std::vector<std::string_view> RecordsOf(std::string_view sequence);

// What the template field's sequence commands do to the bases of a selection.
enum class BaseChange { Complement, Reverse, ReverseComplement };

// `text` (a part of a template that starts in the state `start`) with its bases
// changed and every other character where it was: header lines, position labels,
// line breaks, blanks and anything else that is no base keep their places, so a
// reversed base lands on a place a base left. A base is a character of a sequence
// line (not a header line, not a position label) that belongs to `letters`. Each
// record keeps its bases: Reverse and ReverseComplement reverse the bases of each
// record that `text` reaches into among themselves.
// `labelAtEnd` tells whether letters still held where `text` ends (a run of digits
// or a first word) turn out to be no sequence after it; by default the text ends
// the template. One pass to find the bases, one to change them.
std::string ChangeTemplateBases(std::string_view text, BaseChange change,
                                alphabet::LetterClass letters, TemplateReader::State start,
                                std::optional<bool> labelAtEnd = std::nullopt);

}  // namespace Bio_Module
