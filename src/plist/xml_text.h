#pragma once
// The line reader under the property-list reader: hands out the lines of a text,
// whatever their line ends (CR, LF or CRLF), and keeps the place reached inside the
// current line, so a nested node reads on where its parent's tag ended.
#include <cstddef>
#include <optional>
#include <string>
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
    // element that is never closed (a key, a value, a dict or array, a comment:
    // the text ends first, or another tag comes), a closing tag that closes
    // nothing open, a key without its value, a value without its key, a key in an
    // array, or a true or false element holding text; the reading then stops,
    // and the text is no property list this program takes.
    bool malformed = false;

    // Moves past the next `end` from the current place, across lines if need be;
    // with `taken`, what stood before it is appended there, line ends included.
    // False when the text ends first.
    bool skipPast(std::string_view end, std::string* taken = nullptr);

private:
    std::string_view text_;
    std::size_t next_ = 0;
};

// Whether the root dict, read up to its closing tag, ended the list: the first tag
// after it is the closing tag of the plist element, or the text ends first; blanks,
// text, comments and processing instructions before it are passed over, and
// nothing after it is read. A "</plist>" ends the list even when the header opened
// no plist element: a list that starts with a bare "<dict>" line is written back
// with the usual closing lines by other writers. Any other tag (keys after a stray
// "</dict>", a second "</dict>") means the dict closed before its end, and the
// text is no property list this program takes.
bool readDocumentEnd(PlistLineReader& in);

// The UTF-8 text without the characters XML 1.0 cannot hold: NUL and the other
// control characters but TAB, LF and CR, U+FFFE, U+FFFF and a surrogate (which
// UTF-8 holds only as the three bytes of a broken character). Other bytes stay as
// they are. Every value the writer writes goes through it (a key is a name the
// program or a file gave), so whatever a stored text holds, the file stays one
// that this reader and every other reads.
std::string XmlStorable(std::string_view text);
// Whether XML 1.0 can hold the character `c` (what XmlStorable keeps).
bool XmlCanHold(char32_t c);

// Whether the bytes are XML in UTF-16: a byte-order mark, or "<" as the first
// two-byte unit.
bool IsUtf16Xml(std::string_view bytes);
// UTF-16 bytes (after their mark, if any, in the order it or the first "<" shows)
// as UTF-8; nothing when they do not decode whole (an odd byte at the end, half
// of a surrogate pair) or hold U+0000, which no text holds.
std::optional<std::string> Utf16ToUtf8(std::string_view bytes);
