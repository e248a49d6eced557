#pragma once
// Text helpers shared by the whole program. Comparisons ignore ASCII letter case
// everywhere in the program; texts themselves are stored unchanged.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The platform end-of-line ("\n" here) and the tab character.
const std::string& EndOfLine();
const std::string& Tab();

char toLowerAscii(char c);
char toUpperAscii(char c);
std::string lowerAscii(std::string_view s);

// a = b, ignoring ASCII letter case.
bool textEquals(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, ignoring ASCII letter case.
int compareNoCase(std::string_view a, std::string_view b);
// Position of needle in hay at or after `from`, ignoring case; npos when absent.
std::size_t findNoCase(std::string_view hay, std::string_view needle, std::size_t from = 0);
// needle occurs in hay, ignoring case (an empty needle occurs nowhere).
bool inStr(std::string_view hay, std::string_view needle);
// text begins with prefix, ignoring case.
bool startsWithNoCase(std::string_view text, std::string_view prefix);

// Splits on CR, LF or CRLF alike; a trailing line end gives no extra empty line.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace fw
