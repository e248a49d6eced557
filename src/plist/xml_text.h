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
    // Set when the text nests nodes deeper than plistDict::kMaxDepth, holds an
    // element that is never closed (a value, a dict or array, a comment: the text
    // ends first) or a closing tag that closes nothing open; the reading then
    // stops, and the text is no property list this program takes.
    bool malformed = false;

    // Moves past the next `end` from the current place, across lines if need be.
    // False when the text ends first.
    bool skipPast(std::string_view end);

private:
    std::string_view text_;
    std::size_t next_ = 0;
};

// Whether only what may follow a document's top-level dict stands from the reader's
// place to the end: the closing tag of the plist element when the header opened one
// (then it must be there), blanks, line ends, comments and processing instructions.
// Anything else (keys after a stray "</dict>", a second "</dict>", text) means the
// dict closed before its end, and the text is no property list this program takes.
bool readDocumentEnd(PlistLineReader& in, bool plistOpened);
