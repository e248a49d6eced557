/*
 * Splits the text into lines and appends each one, after endOfLine, to the list of the last header
 * seen, so every section under a header feeds that header's list.
 */
#include "formats/old_preferences_file.h"

#include <algorithm>

#include "framework/core/text.h"

namespace OldPreferencesFile {

namespace {

// A header's position here is the index of the list it fills.
constexpr std::array<const char*, kSections> kHeaders{
    "ordered by list:", "purity list:",    "modifications list:", "scale list:",
    "supplier list:",   "quality list:",   "institute list:",     "made up in:",
};

}  // namespace

std::array<std::string, kSections> Read(std::string_view text, const std::string& endOfLine)
{
    std::array<std::string, kSections> lists;
    std::string* current = nullptr;
    for (const std::string& line : fw::splitLines(text)) {
        const auto isHeader = [&](const char* header) { return fw::textEquals(line, header); };
        const auto header = std::find_if(kHeaders.begin(), kHeaders.end(), isHeader);
        if (header != kHeaders.end()) current = &lists[header - kHeaders.begin()];  // no value
        else if (current && !line.empty()) *current += endOfLine + line;
    }
    return lists;
}

}  // namespace OldPreferencesFile
