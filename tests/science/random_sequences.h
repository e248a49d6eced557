#pragma once
// Seeded random numbers and texts for the property tests of the binding searches.
#include <random>
#include <string>
#include <string_view>

class RandomSequences {
public:
    explicit RandomSequences(unsigned seed) : rng_(seed) {}

    // 0 to n - 1.
    std::size_t below(std::size_t n)
    {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

    // n letters drawn from `letters`.
    std::string text(std::string_view letters, std::size_t n)
    {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += letters[below(letters.size())];
        return s;
    }

private:
    std::mt19937 rng_;
};
