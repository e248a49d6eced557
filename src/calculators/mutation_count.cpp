#include "calculators/mutation_count.h"

#include "calculators/substitution_table.h"
#include "science/template_sequence.h"

namespace MutationCount {

namespace {

// Characters read between two looks at the cancel token: a few milliseconds of work.
constexpr std::size_t kCharactersBetweenStopChecks = std::size_t{1} << 16;

}  // namespace

std::optional<std::string> CodingSequence(std::string_view text,
                                          Bio_Module::alphabet::LetterClass letters,
                                          const fw::CancelToken& cancel)
{
    using namespace Bio_Module;
    TemplateReader reader(TemplateLetters(letters));
    std::string bases;
    bases.reserve(text.size());
    std::size_t nextCheck = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (i >= nextCheck) {
            if (cancel.cancelled()) return std::nullopt;
            nextCheck = i + kCharactersBetweenStopChecks;
        }
        const Utf8Character at = CharacterAt(text, i);
        reader.takeInto(bases, at.c);
        i += at.length;
    }
    reader.endInto(bases);
    std::size_t kept = 0;
    for (char c : bases) {
        if (c == 'U') c = 'T';
        else if (c == 'u') c = 't';
        if (alphabet::isIn(static_cast<unsigned char>(c), letters)) bases[kept++] = c;
    }
    bases.resize(kept);
    return bases;
}

std::optional<Totals> Count(std::string_view bases, const fw::CancelToken& cancel,
                            const CodonStep& beforeCodon)
{
    Totals t;
    t.length = static_cast<int>(bases.size());
    t.allPossible = 19 * (t.length / 3);
    // Stop-to-stop substitutions of stop codons: the table counts them under "to
    // STOP", but they change nothing, so they are not taken off the single
    // amino-acid figure again (which would make it negative).
    int stopToStop = 0;
    for (std::size_t start = 0; start < bases.size(); start += 3) {
        if (beforeCodon) beforeCodon(cancel);
        if (cancel.cancelled()) return std::nullopt;
        const SubstitutionTable::SubstitutionCounts row =
            SubstitutionTable::Number_of_Possible_SingleBaseMutations(bases.substr(start, 3));
        t.changes += row.changes;
        t.toStop += row.toStop;
        t.lostStop += row.lostStop;
        if (row.lostStop > 0) stopToStop += row.toStop;
    }
    // Every change of a sense codon either gives a stop codon or another amino
    // acid; every change of a stop codon loses it.
    t.singleAminoAcidChanges = t.changes - t.toStop - t.lostStop + stopToStop;
    return t;
}

std::optional<Totals> CountText(std::string_view text, Bio_Module::alphabet::LetterClass letters,
                                const fw::CancelToken& cancel, const CodonStep& beforeCodon)
{
    const std::optional<std::string> bases = CodingSequence(text, letters, cancel);
    if (!bases) return std::nullopt;
    return Count(*bases, cancel, beforeCodon);
}

}  // namespace MutationCount
