#pragma once
// Colours stored as six hexadecimal digits, two each for red, green and blue
// ("E00000"), with no prefix and no alpha. Written in upper case; read in either.
#include <QColor>

#include <string_view>

class plistDict;

namespace guistate {

// Stores the colour as a "string" entry; a key of another type is refused
// ("Type Mismatch: <key> is a <type>").
void SetColor(plistDict& node, std::string_view key, const QColor& color);
// The stored colour; a missing key first stores the default (black in the
// one-argument form). A key that is no "string" gives the default with "Type Mismatch:
// <key> is a <type>". A pair of characters that is no hexadecimal number reads as
// far as its hexadecimal digits go (none: 0).
QColor GetColor(plistDict& node, std::string_view key, const QColor& defaultColor);
QColor GetColor(plistDict& node, std::string_view key);
// Array node: appends the colour text as a "string" element.
void AppendColor(plistDict& node, const QColor& color);

}  // namespace guistate
