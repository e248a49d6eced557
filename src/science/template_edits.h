#pragma once
// Edits of a template's text that take characters out of its sequence lines and
// nothing else: the template field's Keep only commands, and what the sequence
// editor leaves out of a stored sequence. Header lines, position labels and what
// makes them so (the blank that sets a label off, the line breaks around them)
// keep their text and place, so the template's sequence loses only the letters
// taken out.
#include <string>
#include <string_view>
#include <vector>

#include "science/template_sequence.h"

namespace Bio_Module {

// `text` with only the letters of `letters` kept in its sequence lines: every
// other character of a sequence line goes (blanks, line breaks, digits and
// letters that are no base there), but header lines, position labels, the blanks
// between a label and its line's bases, and a line break that ends a header or a
// label's line or comes before one, stay. A character that is no base stays
// where taking it out would make a label of bases (a methylated base opening a
// line).
// `text` is one part of a template, read with what stands around it: `before`
// starts where a reader holding nothing stands in `start` (a line's start, a
// header, or just after a sequence character) and runs up to `text`; `after`
// runs from `text` to where a reader stands in a sequence word or a header, or,
// when `afterEndsText`, to the template's end. Neither is changed.
std::string KeepOnlyTemplateLetters(std::string_view before, std::string_view text,
                                    std::string_view after, bool afterEndsText,
                                    alphabet::LetterClass letters, TemplateReader::State start);

// A template text without the characters inside its sequence words that are no
// base of `letters` (the "-" in "ACG-TTA"), and those characters, each once in
// their order. A reader goes on after such a character as it did before it, so
// nothing else changes: headers, labels, blanks and line breaks stay, and the
// template's sequence is the same.
// With `storable`, also without a character it refuses (one a stored text cannot
// hold): left out where a reader goes on alike without it (in a header line,
// inside a sequence word, before a character that reads the same either way);
// elsewhere (where leaving it out would bare a header, a header word or a label,
// or make bases of a label) a character that reads alike stands in its place: a
// space for a blank, else U+FFFD. Those are named in `unstorable` (and not in
// `leftOut`), each once in their order.
struct TextWithoutStrays {
    std::string text;
    std::vector<std::string> leftOut;
    std::vector<std::string> unstorable;
};
TextWithoutStrays WithoutStraysInWords(std::string_view text, alphabet::LetterClass letters,
                                       bool (*storable)(char32_t) = nullptr);

}  // namespace Bio_Module
