// Every kept input of every fuzzed reader, fed to the same entry point the fuzzer
// runs: the seed corpus and the inputs that once broke a reader (a broken rule
// aborts the test program). The sanitized build runs them under both sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "entry_points.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzInputs : public ::testing::TestWithParam<FuzzEntry::Target> {};

TEST_P(FuzzInputs, EveryKeptInputPassesItsReader)
{
    const FuzzEntry::Target& target = GetParam();
    const fs::path root(SW_FUZZ_DIR);
    const auto seeds = filesIn(root / "corpus" / target.name);
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << target.name;
    auto inputs = seeds;
    const auto regressions = filesIn(root / "regressions" / target.name);
    inputs.insert(inputs.end(), regressions.begin(), regressions.end());
    for (const fs::path& file : inputs) {
        SCOPED_TRACE(file.string());
        const std::string bytes = contents(file);
        EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzInputs, ::testing::ValuesIn(FuzzEntry::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
