#include "science/degenerate_search.h"

#include <algorithm>
#include <new>

#include "framework/core/dialogs.h"
#include "science/base_masks.h"
#include "science/dna_text.h"
#include "science/template_sequence.h"

namespace PCR {

namespace {

std::optional<std::vector<std::uint8_t>> keptTemplate;
std::size_t keptLength = 0;
// Where each record of the kept template starts: no placement spans two.
std::vector<std::size_t> keptStarts{0};

// One past the last base of the record that holds the base at `offset`.
std::size_t recordEnd(std::size_t offset)
{
    const auto next = std::upper_bound(keptStarts.begin(), keptStarts.end(), offset);
    return next == keptStarts.end() ? keptTemplate->size() : *next;
}

// A position whose masks share a base scores 3 when the shared bases include C or
// T, and 2 when they are only A or G.
constexpr std::uint8_t kPyrimidines = kC | kT;

int points(std::uint8_t shared)
{
    if (shared == 0) return 0;
    return (shared & kPyrimidines) ? 3 : 2;
}

struct Placement {
    int score = -1;
    std::size_t offset = 0;
};

// The best score over every offset of the record [start, end) and the lowest
// offset reaching it, kept in `best` where it scores more. Scores of a block of
// offsets are summed one tail base at a time, which the compiler turns
// into byte-wide vector code; 20 bases of at most 3 points fit in a byte.
// Stops early, with a placement of no meaning, when `cancel` is set (looked at
// every few microseconds).
void bestInRecord(const std::vector<std::uint8_t>& dna, std::size_t start, std::size_t end,
                  std::span<const std::uint8_t> tail, const fw::CancelToken& cancel,
                  Placement& best)
{
    constexpr std::size_t kBlock = 4096;
    std::uint8_t score[kBlock];
    const std::size_t offsets = end - tail.size() + 1;
    for (std::size_t from = start; from < offsets && !cancel.cancelled(); from += kBlock) {
        const std::size_t count = std::min(kBlock, offsets - from);
        std::fill_n(score, count, std::uint8_t{0});
        for (std::size_t i = 0; i < tail.size(); ++i) {
            const std::uint8_t mask = tail[i];
            if (mask == 0) continue;
            const std::uint8_t* bases = dna.data() + from + i;
            for (std::size_t o = 0; o < count; ++o) {
                const std::uint8_t shared = bases[o] & mask;
                score[o] = static_cast<std::uint8_t>(score[o] + (shared != 0) + (shared != 0)
                                                     + ((shared & kPyrimidines) != 0));
            }
        }
        for (std::size_t o = 0; o < count; ++o)
            if (score[o] > best.score) best = {score[o], from + o};
    }
}

// Only the placements that lie inside one record are scored.
Placement bestPlacement(const std::vector<std::uint8_t>& dna, std::span<const std::uint8_t> tail,
                        const fw::CancelToken& cancel)
{
    Placement best;
    for (std::size_t r = 0; r < keptStarts.size(); ++r) {
        const std::size_t start = keptStarts[r];
        const std::size_t end = r + 1 < keptStarts.size() ? keptStarts[r + 1] : dna.size();
        if (end - start >= tail.size()) bestInRecord(dna, start, end, tail, cancel, best);
    }
    return best;
}

void keep(Oligo& oligo, int score, std::size_t offset, std::size_t n, std::string_view strand)
{
    if (oligo.BindingStrength > score) return;
    oligo.BindingStrength = score;
    oligo.BindingPosition = static_cast<std::int32_t>(offset + n);
    oligo.Strand = std::string(strand);
}

}  // namespace

bool SetData(std::string_view templateText)
{
    keptTemplate.reset();
    keptStarts = {0};
    if (templateText.empty()) {
        keptLength = 0;
        fw::MsgBox("You seem to have forgotten to provide a template DNA sequence \u2026");
        return false;
    }
    try {
        Bio_Module::SequenceRecords records = Bio_Module::SplitRecords(templateText);
        keptLength = records.bases.size();
        keptStarts = std::move(records.starts);
        keptTemplate = DNAintoHex(records.bases);
    } catch (const std::bad_alloc&) {
        fw::MsgBox("Not enough memory left to process the DNA sequence");
        return false;
    }
    return true;
}

const std::vector<std::uint8_t>* DNA_as_MemoryBlock()
{
    return keptTemplate ? &*keptTemplate : nullptr;
}

std::size_t Length_of_DNA_sequence() { return keptLength; }

std::optional<Oligo> checkPrimerDegenerate(const std::vector<std::string>& oligoRow,
                                           const fw::CancelToken& cancel)
{
    if (!keptTemplate) return std::nullopt;
    Oligo oligo;
    oligo.OligoBox_Number = rowCell(oligoRow, OligoColumn::Number);
    oligo.Quality = rowCell(oligoRow, OligoColumn::Quality);
    oligo.Name = rowCell(oligoRow, OligoColumn::Name);
    oligo.Sequence = rowCell(oligoRow, OligoColumn::Sequence);
    oligo.Length = static_cast<std::int32_t>(oligo.Sequence.size());
    if (!MatchOligo(oligo, cancel) || cancel.cancelled()) return std::nullopt;
    return oligo;
}

bool MatchOligo(Oligo& oligo, const fw::CancelToken& cancel)
{
    const std::string bases = Bio_Module::OligoBases(oligo.Sequence);
    const std::string_view sequence = bases;
    const std::string_view tail =
        sequence.substr(sequence.size() - std::min(sequence.size(), kDegenerateTailLength));
    if (keptTemplate && tail.size() <= keptTemplate->size()) {
        const std::vector<std::uint8_t> forward = DNAintoHex(tail);
        const Placement f = bestPlacement(*keptTemplate, forward, cancel);
        keep(oligo, f.score, f.offset, tail.size(), "+");
        const std::vector<std::uint8_t> reverse = DNAintoHex(Bio_Module::InvertDNASequence(tail));
        const Placement r = bestPlacement(*keptTemplate, reverse, cancel);
        keep(oligo, r.score, r.offset, tail.size(), "-");
    }
    return oligo.BindingStrength >= MinimumBindingStrength;
}

void TryBindOne(Oligo& oligo, std::span<const std::uint8_t> tail, std::size_t offset,
                std::string_view strand)
{
    if (!keptTemplate || offset > keptTemplate->size() || tail.size() > recordEnd(offset) - offset)
        return;
    int score = 0;
    for (std::size_t i = 0; i < tail.size(); ++i)
        score += points((*keptTemplate)[offset + i] & tail[i]);
    keep(oligo, score, offset, tail.size(), strand);
}

}  // namespace PCR
