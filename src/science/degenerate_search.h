#pragma once
// The degenerate binding search: an oligo's 3'-most 20 bases are laid on every
// offset of both template strands and scored base by base through base masks, so
// IUPAC codes in the oligo or the template match every base they stand for; the
// oligo's blanks are no bases (Bio_Module::OligoBases). The
// template's masks are made once per check (SetData); each oligo that binds comes
// back as an Oligo record, which the check appends to its list.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/cancel_token.h"
#include "science/oligo.h"

namespace PCR {

// The score an oligo must reach to be listed. The highest is 60: 20 bases of 3.
inline constexpr int MinimumBindingStrength = 34;
// Bases of the oligo's 3' end laid on the template.
inline constexpr std::size_t kDegenerateTailLength = 20;

// Keeps the template's base masks for the searches that follow, and where its
// records start: `templateText` is the sequence the checks read, whose record
// boundaries (Bio_Module::kRecordBoundary) take no position, and no placement
// spans two records. An empty template, or one there is no memory for, shows a
// message, keeps no template and answers false.
bool SetData(std::string_view templateText);
// The kept template's base masks; null while none is kept.
const std::vector<std::uint8_t>* DNA_as_MemoryBlock();
// The bases of the template given to the last SetData.
std::size_t Length_of_DNA_sequence();

// One oligo row (cells in the oligo list's order): its record with the best
// placement when it reaches MinimumBindingStrength; nothing when it does not,
// while no template is kept, or when `cancel` stopped it. The kept template is
// only read: rows may be searched on several threads at once.
std::optional<Oligo> checkPrimerDegenerate(
    const std::vector<std::string>& oligoRow,
    const fw::CancelToken& cancel = fw::CancelToken::never());

// Scores every placement of the oligo's 3' end on both strands into its best
// placement; answers whether that reaches MinimumBindingStrength. A placement
// scoring as much as the best so far replaces it, and the reverse strand is
// scored after the forward one, offsets from the last to the first: of equal
// scores the lowest offset on the reverse strand wins, else on the forward one.
// A cancel stops it part way, with a meaningless answer.
bool MatchOligo(Oligo& oligo, const fw::CancelToken& cancel = fw::CancelToken::never());

// Scores one placement of `tail` (base masks) at `offset` of the kept template and
// makes it the oligo's best when it scores at least its BindingStrength. A
// placement that does not fit on the template, or spans two records, is not scored.
void TryBindOne(Oligo& oligo, std::span<const std::uint8_t> tail, std::size_t offset,
                std::string_view strand);

}  // namespace PCR
