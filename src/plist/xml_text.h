#pragma once
// The line reader under the property-list reader: hands out the lines of a text,
// whatever their line ends (CR, LF or CRLF), and keeps the place reached inside the
// current line, so a nested node reads on where its parent's tag ended.
#include <cstddef>
#include <string_view>

class PlistLineReader {
public:
    // The text must outlive the reader.
    explicit PlistLineReader(std::string_view text) : text_(text) {}

    // Makes the next line (without its line end) the current one, none of it read
    // yet. False at the end of the text.
    bool nextLine();
    bool atEnd() const { return next_ >= text_.size(); }

    std::string_view line;    // the current line
    std::string_view ending;  // its line end as it stands in the text: CR, LF, CRLF or none
    std::size_t pos = 0;      // the first character of `line` not yet taken
    // Set when the text nests nodes deeper than plistDict::kMaxDepth, or holds a
    // value element that is never closed; the reading then stops, and the text is
    // no property list this program takes.
    bool malformed = false;

private:
    std::string_view text_;
    std::size_t next_ = 0;
};
