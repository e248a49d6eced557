#pragma once
// Byte tables of the DNA alphabets, built at compile time. Every filter, the
// complement and the chemistry look a byte up here instead of comparing it
// against lists of letters. Bytes of 128 and above (parts of non-ASCII
// characters) belong to no alphabet.
#include <array>
#include <cstdint>

namespace Bio_Module::alphabet {

// One bit per alphabet a byte belongs to.
enum LetterClass : std::uint8_t {
    kGATC = 1u << 0,           // G A T C, either case
    kIUPAC = 1u << 1,          // the fifteen IUPAC nucleotide codes, either case
    kExtendedIUPAC = 1u << 2,  // the IUPAC codes and the methylated bases 4, 5, 6
    kLettersAndDigits = 1u << 3,  // ASCII A-Z, a-z, 0-9
    kTemplateBases = 1u << 4,  // the IUPAC codes and U, either case: a template's bases
                               // under every alphabet
};

namespace detail {

constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

constexpr bool isIupacLetter(char c)
{
    switch (upper(c)) {
    case 'A': case 'C': case 'G': case 'T':  // the four bases
    case 'M':  // A or C (amino)
    case 'R':  // A or G (purine)
    case 'W':  // A or T (weak)
    case 'S':  // C or G (strong)
    case 'Y':  // C or T (pyrimidine)
    case 'K':  // G or T (keto)
    case 'B':  // not A: C, G or T
    case 'D':  // not C: A, G or T
    case 'H':  // not G: A, C or T
    case 'V':  // not T: A, C or G
    case 'N':  // any base
        return true;
    default:
        return false;
    }
}

constexpr std::array<std::uint8_t, 256> makeClasses()
{
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 128; ++b) {
        const char c = static_cast<char>(b);
        std::uint8_t bits = 0;
        const char u = upper(c);
        if (u == 'G' || u == 'A' || u == 'T' || u == 'C') bits |= kGATC;
        if (isIupacLetter(c)) bits |= kIUPAC | kExtendedIUPAC | kTemplateBases;
        if (u == 'U') bits |= kTemplateBases;
        // 4-methyl-cytosine, 5-methyl-cytosine, 6-methyl-adenine
        if (c == '4' || c == '5' || c == '6') bits |= kExtendedIUPAC;
        if ((c >= '0' && c <= '9') || (u >= 'A' && u <= 'Z')) bits |= kLettersAndDigits;
        t[static_cast<std::size_t>(b)] = bits;
    }
    return t;
}

constexpr std::array<char, 256> makeComplement()
{
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = static_cast<char>(b);
    // Pairs in upper case; the lower-case partner follows below.
    constexpr const char* pairs[] = {
        "GC", "CG", "AT", "TA",
        "MK", "KM",  // A/C pairs with G/T
        "RY", "YR",  // purine pairs with pyrimidine
        "BV", "VB",  // not-A pairs with not-T
        "DH", "HD",  // not-C pairs with not-G
        // N, S (C/G) and W (A/T) are their own complements; U is left alone.
    };
    for (const char* p : pairs) {
        t[static_cast<unsigned char>(p[0])] = p[1];
        t[static_cast<unsigned char>(p[0] - 'A' + 'a')] = static_cast<char>(p[1] - 'A' + 'a');
    }
    // The methylated bases become the plain base that pairs with them, for good:
    // complementing again gives the unmethylated base.
    t['4'] = 'G';  // 4-methyl-cytosine
    t['5'] = 'G';  // 5-methyl-cytosine
    t['6'] = 'T';  // 6-methyl-adenine
    return t;
}

}  // namespace detail

inline constexpr std::array<std::uint8_t, 256> kClasses = detail::makeClasses();
inline constexpr std::array<char, 256> kComplement = detail::makeComplement();

constexpr bool isIn(unsigned char byte, LetterClass cls) { return (kClasses[byte] & cls) != 0; }

}  // namespace Bio_Module::alphabet
