#pragma once
// Base masks: four bits naming the bases a letter stands for (A 1, T 2, C 4, G 8).
// Two letters can pair on a position when their masks share a bit, so IUPAC codes
// on either side match every base they stand for.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace PCR {

enum BaseMask : std::uint8_t { kA = 1, kT = 2, kC = 4, kG = 8 };

namespace detail {

constexpr std::array<std::uint8_t, 256> makeHexLookUpTable()
{
    std::array<std::uint8_t, 256> t{};
    const auto both = [&t](char upper, int mask) {
        t[static_cast<unsigned char>(upper)] = static_cast<std::uint8_t>(mask);
        t[static_cast<unsigned char>(upper - 'A' + 'a')] = static_cast<std::uint8_t>(mask);
    };
    both('A', kA);
    both('T', kT);
    both('C', kC);
    both('G', kG);
    both('W', kA | kT);            // weak
    both('M', kA | kC);            // amino
    both('R', kA | kG);            // purine
    both('Y', kC | kT);            // pyrimidine
    both('K', kG | kT);            // keto
    both('S', kC | kG);            // strong
    both('B', kC | kG | kT);       // not A
    both('V', kA | kC | kG);       // not T
    both('D', kA | kG | kT);       // not C
    both('H', kA | kC | kT);       // not G
    both('N', kA | kC | kG | kT);  // any base
    t['6'] = kA;  // 6-methyl-adenine
    t['4'] = kC;  // 4-methyl-cytosine
    t['5'] = kC;  // 5-methyl-cytosine
    // U, every other letter or digit, blanks and line ends stay 0: they never pair.
    return t;
}

}  // namespace detail

// The base mask of every byte value.
inline constexpr std::array<std::uint8_t, 256> HexLookUpTable = detail::makeHexLookUpTable();

// The base masks of a text, one byte per byte.
std::vector<std::uint8_t> DNAintoHex(std::string_view text);

}  // namespace PCR
