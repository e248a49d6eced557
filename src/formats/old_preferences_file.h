#pragma once
// The plain-text preferences file of earlier versions (a property list in name
// only): section header lines such as "purity list:", each followed by that pick
// list's values, one a line.
#include <array>
#include <string>
#include <string_view>

namespace OldPreferencesFile {

// The eight pick lists by their section headers, in this order: ordered by,
// purity, modifications, scale, supplier, quality, institute, made up in.
inline constexpr std::size_t kSections = 8;

// The values of each section in file order, each after `endOfLine`. A header line
// matches only as a whole line (letter case ignored) and may come more than once;
// lines before the first header and empty lines carry nothing.
std::array<std::string, kSections> Read(std::string_view text, const std::string& endOfLine);

}  // namespace OldPreferencesFile
