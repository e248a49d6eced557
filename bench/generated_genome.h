#pragma once
// The generated genome the benchmarks share: five million random bases from a
// fixed seed, so every program measures against the same template.
#include <cstddef>
#include <random>
#include <string>

namespace benchdata {

inline constexpr std::size_t kTemplateLength = 5'000'000;
inline constexpr unsigned kSeed = 20240611;

// `n` random bases (A, C, G, T) drawn from `rng`.
inline std::string randomBases(std::mt19937& rng, std::size_t n)
{
    std::string s(n, 'A');
    for (char& c : s) c = "ACGT"[rng() & 3];
    return s;
}

inline const std::string& genome()
{
    static const std::string templ = [] {
        std::mt19937 rng(kSeed);
        return randomBases(rng, kTemplateLength);
    }();
    return templ;
}

}  // namespace benchdata
