#pragma once
// The count of the single-base mutation calculator, apart from its window: the
// coding sequence a text gives and what the substitutions of its codons do to the
// protein. It runs on a worker thread over a snapshot of the text (or a copy of
// it) and the alphabet, and stops at the next codon once asked to.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "controls/sequence_document.h"
#include "framework/core/cancel_token.h"
#include "science/dna_alphabet.h"

namespace MutationCount {

// The bases of `text` as the codons are read: the text's sequence as the template
// reader takes it (header lines, ORIGIN, SQ and // lines and position labels left
// out), every U read as T (an mRNA keeps its frame), then only the letters of
// `letters` (the alphabet in use), in their case and order. Nothing once `cancel`
// is cancelled.
std::optional<std::string> CodingSequence(std::string_view text,
                                          Bio_Module::alphabet::LetterClass letters,
                                          const fw::CancelToken& cancel = fw::CancelToken::never());
// The same of a snapshot of a sequence field's text, read in place (a generated
// text block by block).
std::optional<std::string> CodingSequence(const SequenceDocument::Snapshot& text,
                                          Bio_Module::alphabet::LetterClass letters,
                                          const fw::CancelToken& cancel = fw::CancelToken::never());

struct Totals {
    int length = 0;       // bases of the coding sequence
    int allPossible = 0;  // 19 other amino acids per complete codon
    int changes = 0;
    int toStop = 0;
    int lostStop = 0;
    int singleAminoAcidChanges = 0;

    bool operator==(const Totals&) const = default;
};

// Runs before each codon on the counting thread, given the count's cancel token.
using CodonStep = std::function<void(const fw::CancelToken&)>;

// The totals of the codons of `bases`, read in threes from its first letter (a
// piece that is no codon of the table adds nothing); nothing once `cancel` is
// cancelled, which is looked at before every codon.
std::optional<Totals> Count(std::string_view bases, const fw::CancelToken& cancel = fw::CancelToken::never(),
                            const CodonStep& beforeCodon = {});

// Both: the totals of the coding sequence of `text`.
std::optional<Totals> CountText(std::string_view text, Bio_Module::alphabet::LetterClass letters,
                                const fw::CancelToken& cancel = fw::CancelToken::never(),
                                const CodonStep& beforeCodon = {});
std::optional<Totals> CountText(const SequenceDocument::Snapshot& text,
                                Bio_Module::alphabet::LetterClass letters,
                                const fw::CancelToken& cancel = fw::CancelToken::never(),
                                const CodonStep& beforeCodon = {});

}  // namespace MutationCount
