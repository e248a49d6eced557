#pragma once
// What a folder holds, by name, for a test that checks nothing else is left there.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The names in a folder (hidden ones too), sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
