/*
 * Case-insensitive comparison, search and line splitting for ASCII text. Every comparison goes
 * through toLowerAscii, so only the letters A–Z and a–z are folded and all other bytes, UTF-8 ones
 * included, must match exactly. findNoCase uses textEquals for each candidate position, and inStr
 * and startsWithNoCase are thin wrappers over findNoCase and textEquals.
 */
#include "framework/core/text.h"

namespace fw {

const std::string& EndOfLine()
{
    static const std::string eol = "\n";
    return eol;
}

const std::string& Tab()
{
    static const std::string tab = "\t";
    return tab;
}

char toLowerAscii(char c)
{
    // Only A–Z moves: a UTF-8 byte above 127 passes unchanged, so "É" and "é" never compare equal.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char toUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = toLowerAscii(c);
    return out;
}

bool textEquals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toLowerAscii(a[i]) != toLowerAscii(b[i])) return false;
    return true;
}

int compareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned so that bytes above 127 sort after every ASCII byte, as strcmp
        // orders them.
        const auto x = static_cast<unsigned char>(toLowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(toLowerAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // One text is a prefix of the other here, and the shorter sorts first: "ab" against "ABC"
    // gives -1.
    return a.size() < b.size() ? -1 : 1;
}

std::size_t findNoCase(std::string_view hay, std::string_view needle, std::size_t from)
{
    // An empty needle finds nothing, so inStr(x, "") is false for every x.
    if (needle.empty() || needle.size() > hay.size()) return std::string_view::npos;
    const char first = toLowerAscii(needle[0]);
    // The bound is written as an addition so nothing underflows; a `from` past the last possible
    // start skips the loop and gives npos.
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
        // The cheap first-letter check spares a textEquals call at most positions.
        if (toLowerAscii(hay[i]) != first) continue;
        if (textEquals(hay.substr(i, needle.size()), needle)) return i;
    }
    return std::string_view::npos;
}

bool inStr(std::string_view hay, std::string_view needle)
{
    return findNoCase(hay, needle) != std::string_view::npos;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && textEquals(text.substr(0, prefix.size()), prefix);
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // CRLF counts as one line end: "a\r\nb" gives "a", "b", while "a\n\nb" gives "a", "", "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Only text left after the last line end adds a line, so "a\n" gives just "a" and an empty
    // text gives no lines.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace fw
