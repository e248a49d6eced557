#pragma once
// An index of a template's 12-base words for the exact binding search. Built once
// per check, it names the few places where an oligo's 3'-most 12 bases can stand,
// on either strand, so that each oligo costs a handful of comparisons instead of
// scans of the whole template.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "framework/core/cancel_token.h"
#include "science/big_array.h"

namespace PCR {

class TemplateIndex {
public:
    static constexpr std::size_t kWordLength = 12;
    // Longer templates are searched without an index.
    static constexpr std::size_t kMaxLength = std::size_t{1} << 30;

    // The build runs in this many phases, one after the other, each on every thread.
    static constexpr int kPhases = 5;
    // Hears each look at the cancel inside a phase, before the cancel is read, on
    // the thread of the part that looks: the phase (0 ... kPhases - 1) and the
    // items that part has done of it. For tests, which see where a cancel lands.
    using LookWatch = std::function<void(int phase, std::size_t done)>;

    // Indexes `templateText` (at most kMaxLength bytes) on up to `threads` threads.
    // The reverse strand is answered from the same index, for the reverse
    // complement that Bio_Module::InvertDNASequence makes of this text. The build
    // looks at `cancel` every few tens of microseconds of work in every phase and
    // stops there.
    TemplateIndex(std::string_view templateText, const fw::CancelToken& cancel, unsigned threads,
                  const LookWatch& watch = {});

    // Stopped by the cancel while it was made: such an index answers nothing and is
    // not to be used.
    bool cancelled() const { return cancelled_; }

    // Starts, in the template (reverse false) or in its reverse complement
    // (reverse true), of the 12-byte windows whose bases pair with `word` as the
    // binding search pairs them, in the order of that strand: every such window
    // is among them; callers compare the bytes. Answers false, with `starts`
    // empty, when the word is not 12 bytes of bases the index knows (A, C, G, T
    // or U, and the methylated 4, 5 and 6), when more than about `maxSites`
    // windows would have to be compared, or when `cancel` stopped the gathering.
    // `entriesRead` grows by the index entries looked at.
    bool candidates(std::string_view word, bool reverse, std::size_t maxSites,
                    std::vector<std::uint32_t>& starts, const fw::CancelToken& cancel,
                    std::size_t& entriesRead) const;

private:
    std::size_t length_;
    bool cancelled_ = false;
    std::vector<std::uint32_t> bucketStart_;  // per 9-base word: first entry, then the end
    // Per indexed 9-base word, sorted by word: the word, the 3 bases before and
    // after it with which of them exist, and its template position / 4.
    BigArray<std::uint64_t> entries_;
};

}  // namespace PCR
