#include "guistate/color_entries.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "framework/core/text.h"
#include "plist/plist_dict.h"

namespace guistate {

namespace {

const QColor kBlack(0, 0, 0);

std::string colorText(const QColor& color)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", color.red(), color.green(),
                  color.blue());
    return text;
}

// The leading hexadecimal digits of a two-character piece; 0 when there are none.
int component(std::string_view text, std::size_t start)
{
    if (start >= text.size()) return 0;
    const std::string_view piece = text.substr(start, 2);
    unsigned value = 0;
    std::from_chars(piece.data(), piece.data() + piece.size(), value, 16);
    return static_cast<int>(value);
}

QColor colorFromText(std::string_view text)
{
    // Blue is the last two characters, whatever the length of the text.
    const std::size_t blueStart = text.size() >= 2 ? text.size() - 2 : 0;
    return QColor(component(text, 0), component(text, 2), component(text, blueStart));
}

}  // namespace

void SetColor(plistDict& node, std::string_view key, const QColor& color)
{
    node.SetString(key, colorText(color));
}

QColor GetColor(plistDict& node, std::string_view key, const QColor& defaultColor)
{
    if (!node.Exists(key)) SetColor(node, key, defaultColor);
    const std::string type = node.GetType(key);
    if (!fw::textEquals(type, "string")) {
        node.SetError(true, "Type Mismatch: " + std::string(key) + " is a " + type);
        return defaultColor;  // as a setting of the wrong type keeps its default
    }
    return colorFromText(node.GetValue(key));
}

QColor GetColor(plistDict& node, std::string_view key) { return GetColor(node, key, kBlack); }

void AppendColor(plistDict& node, const QColor& color) { node.AppendString(colorText(color)); }

}  // namespace guistate
