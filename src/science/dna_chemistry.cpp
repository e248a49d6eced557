#include "science/dna_chemistry.h"

#include <array>
#include <cstddef>

#include "framework/core/text.h"
#include "science/dna_alphabet.h"
#include "science/dna_text.h"

namespace Bio_Module {

bool AutoCalculate_Length = false;
bool AutoCalculate_MW = false;
bool AutoCalculate_PercentGC = false;
bool AutoCalculate_Extinction_Coefficient = false;
bool AutoCalculate_TM_1M_NaCl = false;
bool AutoCalculate_TM_50mM_NaCl = false;
std::string DNA_ladder_used;

namespace {

// Row of a letter in the nearest-neighbour tables: A C G T N, then one row of
// zeros for the other IUPAC codes (no published value), -1 for anything else.
constexpr int kNoValue = 5;

constexpr std::array<signed char, 256> makeNeighbourIndex()
{
    std::array<signed char, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        t[byte] = alphabet::isIn(byte, alphabet::kIUPAC) ? kNoValue : -1;
    }
    constexpr const char* letters = "ACGTN";
    for (int i = 0; i < 5; ++i) {
        t[static_cast<unsigned char>(letters[i])] = static_cast<signed char>(i);
        t[static_cast<unsigned char>(letters[i] - 'A' + 'a')] = static_cast<signed char>(i);
    }
    return t;
}
constexpr auto kNeighbourIndex = makeNeighbourIndex();

constexpr double kSingle[6] = {15400, 7400, 11500, 8700, 10700, 0};

// Row: the letter that comes first in the sequence; column: the one after it.
constexpr double kPair[6][6] = {
    //  A      C      G      T      N   other
    {13700, 10600, 12500, 11400, 12000, 0},  // A
    {10600, 7300, 9000, 7600, 8600, 0},      // C
    {12600, 8800, 10800, 10000, 10500, 0},   // G
    {11700, 8100, 9500, 8400, 9400, 0},      // T
    {12100, 8700, 9400, 9400, 9900, 0},      // N
    {0, 0, 0, 0, 0, 0},                      // other IUPAC codes
};

// Residue masses (g/mol) in the order they are summed; a degenerate code has the
// mean mass of the bases it stands for.
struct Residue {
    char letter;
    double mass;
};
constexpr Residue kResidues[] = {
    {'A', 313.209},     {'C', 289.184},     {'G', 329.208},     {'T', 304.196},
    {'M', 301.1965},    // A or C
    {'R', 321.2085},    // A or G
    {'W', 308.7025},    // A or T
    {'S', 309.196},     // C or G
    {'Y', 296.69},      // C or T
    {'K', 316.702},     // G or T
    {'B', 307.5293333}, // C, G or T
    {'D', 315.5376667}, // A, G or T
    {'H', 302.1963333}, // A, C or T
    {'V', 310.5336667}, // A, C or G
    {'N', 308.94925},   // any base
};
// Subtracted once from every sum: the chain has one phosphate fewer than residues.
constexpr double kEndCorrection = 61.964;

// Byte counts of a text, letter case folded (the upper-case slot holds both).
using Counts = std::array<std::size_t, 256>;

Counts countLetters(std::string_view text, alphabet::LetterClass keep, std::size_t& kept)
{
    Counts counts{};
    kept = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!alphabet::isIn(byte, keep)) continue;
        ++counts[static_cast<unsigned char>(fw::toUpperAscii(c))];
        ++kept;
    }
    return counts;
}

}  // namespace

double MolarExtinctionCoefficient(std::string_view key)
{
    if (key.empty() || key.size() > 2) return 0;
    const int first = kNeighbourIndex[static_cast<unsigned char>(key[0])];
    if (first < 0 || first == kNoValue) return 0;
    if (key.size() == 1) return kSingle[first];
    const int second = kNeighbourIndex[static_cast<unsigned char>(key[1])];
    if (second < 0 || second == kNoValue) return 0;
    return kPair[first][second];
}

double MolarExtinctionCoefficientOf_ssDNA(std::string_view sequence)
{
    // 2 x (sum of neighbour pairs) - (sum of the inner letters), over the IUPAC
    // letters only; a lone letter has its own value.
    double pairs = 0;
    double inner = 0;
    int previous = -1;
    int letters = 0;
    int first = -1;
    for (const char c : sequence) {
        const int index = kNeighbourIndex[static_cast<unsigned char>(c)];
        if (index < 0) continue;
        if (previous >= 0) {
            pairs += kPair[previous][index];
            if (letters >= 2) inner += kSingle[previous];
        } else {
            first = index;
        }
        previous = index;
        ++letters;
    }
    if (letters == 0) return 0;
    if (letters == 1) return kSingle[first];
    return 2 * pairs - inner;
}

double MolecularWeightOfssDNA(std::string_view sequence)
{
    std::size_t counted = 0;
    const Counts counts = countLetters(sequence, alphabet::kIUPAC, counted);
    if (counted == 0) return 0;  // nothing weighed: no chain to correct
    double total = 0;
    for (const Residue& r : kResidues)
        total += static_cast<double>(counts[static_cast<unsigned char>(r.letter)]) * r.mass;
    return total - kEndCorrection;
}

double CalculateFractionGC(std::string_view sequence)
{
    if (sequence.empty()) return -1;
    // An alphabet setting the program does not know reads as GATC, as the filters read it.
    const alphabet::LetterClass keep = AlphabetInUse();
    const bool ambiguous = keep != alphabet::kGATC;
    const bool methylated = keep == alphabet::kExtendedIUPAC;
    std::size_t length = 0;
    const Counts n = countLetters(sequence, keep, length);
    if (length == 0) return -1;  // nothing left to take a fraction of
    auto count = [&n](char c) { return static_cast<double>(n[static_cast<unsigned char>(c)]); };
    double w = count('G') + count('C');
    // The methylated cytosines 4 and 5 are a C each.
    if (methylated) w = w + count('4') + count('5');
    // Ambiguity codes add fixed weights: M, S and Y one half, B, H and V one third,
    // N one quarter. Summed in this order so the figures stay the ones users know.
    if (ambiguous)
        w = w + (count('M') + count('S') + count('Y')) / 2 +
            (count('B') + count('H') + count('V')) / 3 + count('N') / 4;
    return w / static_cast<double>(length);
}

double CalculateConcentration(double extinctionCoefficient, double absorbance)
{
    return absorbance / extinctionCoefficient;
}

}  // namespace Bio_Module
