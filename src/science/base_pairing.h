#pragma once
// How bases pair, for every place that pairs them (the binding search and its
// index, the alignment text, the PCR product and its other strand): letter case
// ignored; U is the RNA form of T, in the template and in an oligo, and pairs as T
// does; a template's N is an unknown base that pairs with no letter of an oligo
// (N included), so no oligo binds across or into a gap; every other code is
// matched exactly. Each code table gives a byte the code it is compared by: an
// oligo's byte and a template's byte pair when their codes are equal.
#include <array>
#include <cstdint>

#include "science/dna_alphabet.h"

namespace PCR::pairing {

// A code no template byte has: an oligo's N.
inline constexpr std::uint8_t kNever = 0xFF;
// A code no oligo byte has: a template's N.
inline constexpr std::uint8_t kUnknown = 0;

namespace detail {

constexpr char folded(char c)
{
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return c == 'u' ? 't' : c;
}

constexpr std::array<char, 256> makePartners()
{
    std::array<char, 256> t = Bio_Module::alphabet::kComplement;
    t['U'] = 'A';
    t['u'] = 'a';
    return t;
}

}  // namespace detail

// The base that stands opposite each byte on the other strand, letter case kept:
// the complement, and A for U (the complement keeps a U as it is). What is no
// base stands for itself.
inline constexpr std::array<char, 256> kPartner = detail::makePartners();

namespace detail {

enum class Reading { Oligo, Template, Paired };

constexpr bool isBase(char c)
{
    using namespace Bio_Module::alphabet;
    return isIn(static_cast<unsigned char>(c),
                static_cast<LetterClass>(kTemplateBases | kExtendedIUPAC));
}

constexpr std::array<std::uint8_t, 256> makeCodes(Reading reading)
{
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const char c = folded(reading == Reading::Paired ? kPartner[static_cast<std::size_t>(b)]
                                                         : byte);
        std::uint8_t code = static_cast<unsigned char>(c);
        // What is no base pairs with nothing, as an N does.
        if (c == 'n' || !isBase(byte)) code = reading == Reading::Oligo ? kNever : kUnknown;
        t[static_cast<std::size_t>(b)] = code;
    }
    return t;
}

}  // namespace detail

// An oligo's bytes.
inline constexpr std::array<std::uint8_t, 256> kOligo = detail::makeCodes(detail::Reading::Oligo);
// A template's bytes on its own strand ("+").
inline constexpr std::array<std::uint8_t, 256> kTemplate =
    detail::makeCodes(detail::Reading::Template);
// A template's bytes read on the other strand ("-"): the base each pairs with.
inline constexpr std::array<std::uint8_t, 256> kPaired = detail::makeCodes(detail::Reading::Paired);

// Whether an oligo's byte pairs with a template's byte: on the template's own
// strand ("+"), or on the other strand ("-").
constexpr bool pairs(char oligo, char templateByte, bool otherStrand)
{
    const auto t = static_cast<unsigned char>(templateByte);
    return kOligo[static_cast<unsigned char>(oligo)] == (otherStrand ? kPaired[t] : kTemplate[t]);
}

static_assert(kPartner['U'] == 'A' && kPartner['a'] == 't' && kPartner['N'] == 'N');
static_assert(kOligo['U'] == kTemplate['t'] && kTemplate['u'] == kOligo['T']);
static_assert(kPaired['U'] == kOligo['A'] && kPaired['a'] == kOligo['u']);
static_assert(kTemplate['N'] != kOligo['N'] && kPaired['n'] != kOligo['N']);
static_assert(kPaired['4'] == kOligo['G'] && kTemplate['4'] == kOligo['4']);

}  // namespace PCR::pairing
