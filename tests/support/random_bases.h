#pragma once
// Seeded random bases for templates up to a genome's size. The generator's
// period (2^19937 - 1) lies far beyond any template, so no stretch of one repeats
// an earlier one by the generator's doing, and an oligo cut at a position binds
// there alone. (The low bits of a 32-bit linear congruential generator repeat
// after 2^18 bases: a wrong position on a later copy would pass for the right one.)
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace testsupport {

// The bases one by one: 32 from each 64-bit draw, the highest bits first.
class RandomBases {
public:
    explicit RandomBases(std::uint64_t seed) : rng_(seed) {}

    char operator()()
    {
        if (left_ == 0) {
            bits_ = rng_();
            left_ = 32;
        }
        --left_;
        const char base = "ACGT"[bits_ >> 62];
        bits_ <<= 2;
        return base;
    }

private:
    std::mt19937_64 rng_;
    std::uint64_t bits_ = 0;
    int left_ = 0;
};

// `length` bases from `seed`.
inline std::string randomTemplate(std::size_t length, std::uint64_t seed = 12345)
{
    std::string t(length, 'A');
    RandomBases next(seed);
    for (char& base : t) base = next();
    return t;
}

}  // namespace testsupport
