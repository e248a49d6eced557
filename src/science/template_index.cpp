#include "science/template_index.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

#include "framework/core/parallel_rows.h"
#include "science/base_pairing.h"

namespace PCR {

namespace {

// The index keys every 12-byte window by its bases, two bits each, as the search
// pairs them (U as T, letter case ignored). A window holding any other byte
// cannot pair with a word of bases and is left out (an N among them).
constexpr std::uint8_t kNoBase = 4;

constexpr std::uint8_t plainBaseCode(std::uint8_t pairingCode)
{
    switch (pairingCode) {
    case 'a': return 0;
    case 'c': return 1;
    case 'g': return 2;
    case 't': return 3;
    default: return kNoBase;
    }
}

// A byte's base; a byte whose partner is a plain base (the methylated 4, 5 and 6)
// gets the base it pairs like, so that every site on the reverse complement shows
// up as a window of the template. Windows the coarser key lets in are sorted out
// when the caller compares the bytes.
constexpr std::array<std::uint8_t, 256> makeCodes()
{
    std::array<std::uint8_t, 256> t{};
    for (std::size_t b = 0; b < 256; ++b) {
        std::uint8_t code = plainBaseCode(pairing::kTemplate[b]);
        const std::uint8_t partner = plainBaseCode(pairing::kPaired[b]);
        if (code == kNoBase && partner != kNoBase) code = static_cast<std::uint8_t>(3 - partner);
        t[b] = code;
    }
    return t;
}

constexpr std::array<std::uint8_t, 256> kCode = makeCodes();
// An oligo's word is keyed the same way.
static_assert(kCode['U'] == kCode['T'] && kCode['u'] == kCode['T'] && kCode['N'] == kNoBase);

// Two bytes' codes in one lookup, indexed by first byte * 256 + second byte: the
// two bases (first one high) in the low four bits, and which of the two bytes are
// bases in the next two. Reading the text in pairs halves the work of the scan.
// Filled when the program loads: 65,536 entries are more constant-evaluation steps
// than every compiler allows.
std::array<std::uint8_t, 65536> makePairCodes()
{
    std::array<std::uint8_t, 65536> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::uint8_t first = kCode[i >> 8], second = kCode[i & 255];
        t[i] = static_cast<std::uint8_t>(((first != kNoBase) << 5) | ((second != kNoBase) << 4)
                                         | ((first & 3u) << 2) | (second & 3u));
    }
    return t;
}

const std::array<std::uint8_t, 65536> kPairCode = makePairCodes();

// A base of the reverse complement is read from the template byte it mirrors; the
// reverse-strand lookup is exact only if pairing a byte complements its code.
constexpr bool complementFlipsCodes()
{
    for (std::size_t b = 0; b < 256; ++b) {
        const std::uint8_t partner = plainBaseCode(pairing::kPaired[b]);
        if (partner != kNoBase && partner != 3 - kCode[b]) return false;
    }
    return true;
}
static_assert(complementFlipsCodes());

// The index holds every fourth template position's 9-base word: a 12-base window
// contains exactly one word that starts on such a position, so looking up the
// window's four inner words finds every site, while building stays one pass over
// the template and a 1 MB table of 4^9 buckets (about 5 entries each for 5 Mb).
constexpr std::size_t kWord = 9;
constexpr std::size_t kStep = TemplateIndex::kWordLength - kWord + 1;
constexpr std::uint32_t kWordMask = (1u << (2 * kWord)) - 1;
constexpr std::size_t kBuckets = std::size_t{1} << (2 * kWord);
constexpr std::uint32_t kWindowMask = 0xFFFFFF;  // 12 bases

// Packing of one entry: word, context, start / kStep.
constexpr int kContextShift = 28;                 // below: start / kStep
constexpr int kWordShift = kContextShift + 18;    // below: the 18-bit context
constexpr std::uint64_t kSampleMask = (std::uint64_t{1} << kContextShift) - 1;
constexpr std::uint64_t kContextMask = (1u << 18) - 1;
static_assert(TemplateIndex::kMaxLength / kStep <= kSampleMask + 1);
constexpr int kDigitBits = static_cast<int>(kWord);  // the word sorted in two halves
constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;

// Each thread of the build looks at the cancel as it starts and then every this
// many samples or entries (some tens of microseconds of work), so a cancel stops
// the making of a genome's index at once.
constexpr std::size_t kBetweenCancelLooks = std::size_t{1} << 12;
constexpr std::size_t kEntriesBetweenCancelLooks = std::size_t{1} << 12;
// Entries in a page of the smallest size.
constexpr std::size_t kEntriesPerPage = 4096 / sizeof(std::uint64_t);
// A part of the build smaller than this is not worth a thread of its own.
constexpr std::size_t kSamplesPerThread = std::size_t{1} << 16;

using DigitCounts = std::array<std::uint32_t, kDigits>;

// The first of each part's share of `count` items, and `count` at the end.
std::vector<std::size_t> shares(std::size_t count, unsigned parts)
{
    std::vector<std::size_t> first(parts + 1);
    for (unsigned p = 0; p <= parts; ++p) first[p] = count * p / parts;
    return first;
}

// Where each part's entries of each digit go in a stable sort by that digit: the
// parts keep their order within a digit, so equal digits keep the template's.
std::vector<DigitCounts> scatterStarts(const std::vector<DigitCounts>& counts)
{
    std::vector<DigitCounts> starts(counts.size());
    std::uint32_t sum = 0;
    for (std::size_t d = 0; d < kDigits; ++d)
        for (std::size_t p = 0; p < counts.size(); ++p) {
            starts[p][d] = sum;
            sum += counts[p][d];
        }
    return starts;
}

}  // namespace

TemplateIndex::TemplateIndex(std::string_view text, const fw::CancelToken& cancel,
                             unsigned threads, const LookWatch& watch)
    : length_(text.size()), bucketStart_(kBuckets + 1, 0)
{
    const std::size_t n = text.size();
    const std::size_t samples = n >= kWord ? (n - kWord) / kStep + 1 : 0;
    const unsigned parts = static_cast<unsigned>(
        std::clamp<std::size_t>(samples / kSamplesPerThread, 1, std::max(1u, threads)));
    const std::vector<std::size_t> firstSample = shares(samples, parts);
    entries_ = BigArray<std::uint64_t>(samples);
    // The sort's second array, its pages touched while the entries are made, a
    // page between two looks at the cancel: the sort scatters over all of them at
    // once, and the system took 100 ms to give them all, on a busy machine,
    // before the next look.
    BigArray<std::uint64_t> scratch(samples);
    // Each part writes its entries from its first sample's place on.
    std::vector<std::size_t> partCount(parts, 0);
    std::vector<DigitCounts> lowCount(parts, DigitCounts{});
    std::atomic<bool> stopped{false};
    // A part's look at the cancel after `done` items of `phase`.
    const auto stopsHere = [&](int phase, std::size_t done) {
        if (done % kBetweenCancelLooks != 0) return false;
        if (watch) watch(phase, done);
        if (cancel.cancelled()) stopped.store(true, std::memory_order_relaxed);
        return stopped.load(std::memory_order_relaxed);
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto codeAt = [&](std::size_t i) {
        return i < n ? kCode[bytes[i]] : kNoBase;
    };
    const auto pairCode = [bytes](std::size_t i) {
        return kPairCode[static_cast<std::size_t>(bytes[i]) << 8 | bytes[i + 1]];
    };
    // Slide over the part's text four bytes at a time keeping the last 15: the word
    // at `start` with three bytes of context on each side, newest byte lowest. Each
    // indexed start becomes one entry: word, context and start / kStep.
    fw::RunParts(parts, [&](unsigned part) {
        std::uint32_t bases = 0;  // two bits per byte
        std::uint32_t known = 0;  // one bit per byte: it is a base
        // Shifts in the four bytes from `first` in one step.
        const auto take = [&](std::size_t first) {
            std::uint32_t chunk = 0, isBase = 0;
            for (std::size_t j = first; j < first + kStep; ++j) {
                const std::uint8_t c = codeAt(j);
                chunk = (chunk << 2) | (c & 3u);
                isBase = (isBase << 1) | (c != kNoBase ? 1u : 0u);
            }
            bases = ((bases << (2 * kStep)) | chunk) & 0x3FFFFFFF;
            known = ((known << kStep) | isBase) & 0x7FFF;
        };
        const std::size_t from = firstSample[part], to = firstSample[part + 1];
        // The bytes the sample before the first one ends with; none before the text.
        if (from == 0) {
            take(0);
            take(kStep);
        } else {
            for (std::size_t b = from * kStep - 2 * kStep; b <= from * kStep + kStep; b += kStep)
                take(b);
        }
        std::uint64_t* out = entries_.data() + from;
        DigitCounts& low = lowCount[part];
        for (std::size_t s = from; s < to; ++s) {
            if (stopsHere(0, s - from)) return;
            if (s % kEntriesPerPage == 0) scratch[s] = 0;
            const std::size_t newest = s * kStep + kWordLength - kStep;
            if (newest + kStep <= n) {
                static_assert(kStep == 4);
                const std::uint8_t front = pairCode(newest), back = pairCode(newest + 2);
                bases = ((bases << 8) | (front & 15u) << 4 | (back & 15u)) & 0x3FFFFFFF;
                known = ((known << 4) | (front >> 4) << 2 | (back >> 4)) & 0x7FFF;
            } else {
                take(newest);
            }
            if (((known >> 3) & 0x1FF) != 0x1FF) continue;
            const std::uint64_t word = (bases >> 6) & kWordMask;
            const std::uint64_t context = (bases & 63) | ((bases >> 24) << 6)  // after, before
                                          | ((known & 7) << 12) | ((known >> 12) << 15);
            *out++ = word << kWordShift | context << kContextShift | s;
            ++low[word & (kDigits - 1)];
        }
        partCount[part] = static_cast<std::size_t>(out - (entries_.data() + from));
    });
    if (cancel.cancelled() || stopped) {
        cancelled_ = true;
        return;
    }

    // Sort the entries by word, two digits of a small radix (each pass writes to
    // a few hundred places per thread only, which the caches hold); equal words
    // keep the template's order. The first pass gathers the parts' entries.
    std::size_t count = 0;
    for (const std::size_t c : partCount) count += c;
    const std::vector<DigitCounts> lowStarts = scatterStarts(lowCount);
    fw::RunParts(parts, [&](unsigned part) {
        DigitCounts next = lowStarts[part];
        const std::uint64_t* from = entries_.data() + firstSample[part];
        for (std::size_t e = 0; e < partCount[part]; ++e) {
            if (stopsHere(1, e)) return;
            scratch[next[(from[e] >> kWordShift) & (kDigits - 1)]++] = from[e];
        }
    });
    if (cancel.cancelled() || stopped) {
        cancelled_ = true;
        return;
    }
    entries_.shrink(count);
    const std::vector<std::size_t> firstEntry = shares(count, parts);
    std::vector<DigitCounts> highCount(parts, DigitCounts{});
    fw::RunParts(parts, [&](unsigned part) {
        for (std::size_t e = firstEntry[part]; e < firstEntry[part + 1]; ++e) {
            if (stopsHere(2, e - firstEntry[part])) return;
            ++highCount[part][scratch[e] >> (kWordShift + kDigitBits)];
        }
    });
    if (cancel.cancelled() || stopped) {
        cancelled_ = true;
        return;
    }
    const std::vector<DigitCounts> highStarts = scatterStarts(highCount);
    fw::RunParts(parts, [&](unsigned part) {
        DigitCounts next = highStarts[part];
        for (std::size_t e = firstEntry[part]; e < firstEntry[part + 1]; ++e) {
            if (stopsHere(3, e - firstEntry[part])) return;
            entries_[next[scratch[e] >> (kWordShift + kDigitBits)]++] = scratch[e];
        }
    });
    if (cancel.cancelled() || stopped) {
        cancelled_ = true;
        return;
    }

    // The words now come in order: each part marks where the words of its entries
    // begin, which no other part's entries begin.
    fw::RunParts(parts, [&](unsigned part) {
        const auto wordOf = [this](std::size_t e) {
            return static_cast<std::size_t>(entries_[e] >> kWordShift);
        };
        for (std::size_t e = firstEntry[part]; e < firstEntry[part + 1]; ++e) {
            if (stopsHere(4, e - firstEntry[part])) return;
            const std::size_t before = e == 0 ? 0 : wordOf(e - 1) + 1;
            for (std::size_t w = before; w <= wordOf(e); ++w)
                bucketStart_[w] = static_cast<std::uint32_t>(e);
        }
    });
    if (cancel.cancelled() || stopped) {
        cancelled_ = true;
        return;
    }
    const std::size_t after = count == 0 ? 0 : (entries_[count - 1] >> kWordShift) + 1;
    for (std::size_t w = after; w <= kBuckets; ++w)
        bucketStart_[w] = static_cast<std::uint32_t>(count);
}

bool TemplateIndex::candidates(std::string_view word, bool reverse, std::size_t maxSites,
                               std::vector<std::uint32_t>& starts, const fw::CancelToken& cancel,
                               std::size_t& entriesRead) const
{
    starts.clear();
    if (word.size() != kWordLength) return false;
    // The window to find in the template: the word itself, or for the reverse
    // strand the template bases it pairs with, read the other way.
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < kWordLength; ++i) {
        const std::uint8_t code = kCode[static_cast<unsigned char>(word[i])];
        if (code == kNoBase) return false;
        if (reverse) key |= std::uint32_t{3u - code} << (2 * i);
        else key = (key << 2) | code;
    }

    const auto innerWord = [key](std::size_t offset) {
        return (key >> (2 * (kStep - 1 - offset))) & kWordMask;
    };
    std::size_t sites = 0;
    for (std::size_t o = 0; o < kStep; ++o)
        sites += bucketStart_[innerWord(o) + 1] - bucketStart_[innerWord(o)];
    if (sites > maxSites) return false;

    // Each offset's entries come in the template's order; taken in turns, the
    // smallest place first, the sites come in the strand's order and the caller
    // reads the template once from one end to the other, not once per offset.
    // The reverse strand runs the other way: its entries are taken from the last.
    struct Cursor {
        std::uint32_t inner;
        std::uint32_t next, end;  // entries left, from next toward end
        std::size_t site;         // its current site on the strand; npos: none left
    };
    std::array<Cursor, kStep> cursors{};
    bool stopped = false;  // by the cancel
    // Moves a cursor to its next entry whose window pairs with the word.
    const auto advance = [&](Cursor& cur, std::size_t o) {
        cur.site = std::string_view::npos;
        while (cur.next != cur.end) {
            // Millions of entries (an oligo-dT's end on a genome rich in poly-A)
            // take a few hundred milliseconds: the cancel is looked at every few
            // thousand.
            if (++entriesRead % kEntriesBetweenCancelLooks == 0 && cancel.cancelled()) {
                stopped = true;
                return;
            }
            const std::uint32_t e = reverse ? --cur.next : cur.next++;
            // Put the 15 bytes around the entry back together and compare the
            // 12 of them where the window would stand.
            const auto c =
                static_cast<std::uint32_t>((entries_[e] >> kContextShift) & kContextMask);
            const std::uint32_t bases = ((c >> 6) & 63) << 24 | cur.inner << 6 | (c & 63);
            const std::uint32_t known = ((c >> 15) & 7) << 12 | 0x1FFu << 3 | ((c >> 12) & 7);
            if (((bases >> (2 * o)) & kWindowMask) != key) continue;
            if (((known >> o) & 0xFFF) != 0xFFF) continue;
            const std::size_t start = (entries_[e] & kSampleMask) * kStep - o;
            cur.site = reverse ? length_ - kWordLength - start : start;
            return;
        }
    };
    for (std::size_t o = 0; o < kStep; ++o) {
        const std::uint32_t inner = innerWord(o);
        const std::uint32_t first = bucketStart_[inner], last = bucketStart_[inner + 1];
        cursors[o] = reverse ? Cursor{inner, last, first, 0} : Cursor{inner, first, last, 0};
        advance(cursors[o], o);
    }
    starts.reserve(sites);
    for (;;) {
        std::size_t o = 0;
        for (std::size_t other = 1; other < kStep; ++other)
            if (cursors[other].site < cursors[o].site) o = other;
        if (cursors[o].site == std::string_view::npos) break;
        starts.push_back(static_cast<std::uint32_t>(cursors[o].site));
        advance(cursors[o], o);
    }
    if (stopped) starts.clear();
    return !stopped;
}

}  // namespace PCR
