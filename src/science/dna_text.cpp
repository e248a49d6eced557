#include "science/dna_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "framework/core/text.h"
#include "science/base_pairing.h"
#include "science/dna_alphabet.h"

namespace Bio_Module {

std::string AllowedDNAcharacters = "GATC";

namespace {

using alphabet::LetterClass;

// Copies the text and compacts the bytes of `cls` to its front in place.
std::string keepOnly(std::string_view text, LetterClass cls)
{
    std::string out(text);
    std::size_t write = 0;
    for (const char c : out)
        if (alphabet::isIn(static_cast<unsigned char>(c), cls)) out[write++] = c;
    out.resize(write);
    return out;
}

// Bytes a UTF-8 character starting at `pos` takes; 1 for anything malformed, so
// stray bytes are moved one by one and nothing is lost.
std::size_t charLength(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t len = 1;
    if (lead >= 0xF0 && lead <= 0xF7) len = 4;
    else if (lead >= 0xE0) len = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC0) len = 2;
    if (pos + len > text.size()) return 1;
    for (std::size_t i = 1; i < len; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
    return len;
}

constexpr std::array<char, 256> makeIdentity()
{
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = static_cast<char>(b);
    return t;
}
constexpr std::array<char, 256> kIdentity = makeIdentity();

// The characters of `text` from last to first, each ASCII byte replaced on the
// way by its entry in `table`; one pass, writing from the back of the result. A
// run of ASCII bytes (every byte of a sequence) costs one table lookup per byte; a
// multi-byte UTF-8 character is moved whole.
void reversed(std::string_view text, const std::array<char, 256>& table, char* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    char* back = out + n;
    for (std::size_t pos = 0; pos < n;) {
        // Eight bytes at a time while none of them starts or continues a character.
        for (std::uint64_t word; pos + 8 <= n; pos += 8) {
            std::memcpy(&word, in + pos, 8);
            if (word & 0x8080808080808080u) break;
            back -= 8;
            for (int k = 0; k < 8; ++k) back[7 - k] = table[in[pos + k]];
        }
        for (; pos < n && in[pos] < 0x80; ++pos) *--back = table[in[pos]];
        if (pos == n) break;
        const std::size_t len = charLength(text, pos);
        back -= len;
        text.copy(back, len, pos);
        pos += len;
    }
}

std::string reversed(std::string_view text, const std::array<char, 256>& table)
{
    std::string out(text.size(), '\0');
    reversed(text, table, out.data());
    return out;
}

}  // namespace

alphabet::LetterClass AlphabetInUse()
{
    if (fw::textEquals(AllowedDNAcharacters, "IUPAC")) return alphabet::kIUPAC;
    if (fw::textEquals(AllowedDNAcharacters, "extendedIUPAC")) return alphabet::kExtendedIUPAC;
    return alphabet::kGATC;
}

std::string KeepOnlyDNA(std::string_view sequence)
{
    return keepOnly(sequence, AlphabetInUse());
}

std::string KeepOnlyGATC(std::string_view sequence)
{
    return keepOnly(sequence, alphabet::kGATC);
}

std::string KeepOnlyIUPAC(std::string_view sequence)
{
    return keepOnly(sequence, alphabet::kIUPAC);
}

std::string KeepOnlyExtendedIUPAC(std::string_view sequence)
{
    return keepOnly(sequence, alphabet::kExtendedIUPAC);
}

std::string KeepOnlyAtoZandNumbers(std::string_view text)
{
    return keepOnly(text, alphabet::kLettersAndDigits);
}

std::vector<std::string> LeftOutCharacters(std::string_view sequence)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i < sequence.size();) {
        std::size_t end = i + 1;
        while (end < sequence.size() && (static_cast<unsigned char>(sequence[end]) & 0xC0) == 0x80)
            ++end;
        const std::string_view character = sequence.substr(i, end - i);
        i = end;
        if (static_cast<unsigned char>(character[0]) <= ' ') continue;
        if (!KeepOnlyDNA(character).empty()) continue;
        if (std::find(found.begin(), found.end(), character) == found.end())
            found.emplace_back(character);
    }
    return found;
}

std::string ReverseSequence(std::string_view sequence)
{
    return reversed(sequence, kIdentity);
}

std::string ComplementDNASequence(std::string_view sequence)
{
    std::string out(sequence);
    for (char& c : out) c = alphabet::kComplement[static_cast<unsigned char>(c)];
    return out;
}

std::string InvertDNASequence(std::string_view sequence)
{
    return reversed(sequence, alphabet::kComplement);
}

void InvertDNASequence(std::string_view sequence, char* out)
{
    reversed(sequence, alphabet::kComplement, out);
}

std::string PairedStrand(std::string_view sequence)
{
    return reversed(sequence, PCR::pairing::kPartner);
}

int NumberOf(std::string_view letter, std::string_view sequence)
{
    if (letter.empty() || sequence.empty()) return 0;
    int count = 0;
    if (letter.size() == 1) {
        const char wanted = fw::toLowerAscii(letter[0]);
        for (const char c : sequence)
            if (fw::toLowerAscii(c) == wanted) ++count;
        return count;
    }
    for (std::size_t at = fw::findNoCase(sequence, letter); at != std::string_view::npos;
         at = fw::findNoCase(sequence, letter, at + letter.size()))
        ++count;
    return count;
}

std::string OligoBases(std::string_view sequence)
{
    std::string bases;
    bases.reserve(sequence.size());
    for (const char c : sequence)
        if (!IsOligoBlank(c)) bases += c;
    return bases;
}

std::string StringOfSpaces(int count)
{
    return count > 0 ? std::string(static_cast<std::size_t>(count), ' ') : std::string();
}

}  // namespace Bio_Module
