#pragma once
// The platform's converter between binary and XML property lists, `plistutil`,
// run with an argument list. It exits 0 even when it fails (and may copy its input
// through unchanged), so a conversion counts only when its output file exists and
// has the form asked for.
#include <filesystem>
#include <string_view>

namespace PlistConverter {

// Converts `input` into an XML property list at `output`.
bool ToXml(const std::filesystem::path& input, const std::filesystem::path& output);
// Converts `input` into a binary property list at `output`.
bool ToBinary(const std::filesystem::path& input, const std::filesystem::path& output);
// The bytes hold a binary property list whose header and trailer are sound.
bool IsBinaryPlist(std::string_view bytes);

}  // namespace PlistConverter
