#include "calculators/mutation_count.h"

#include "calculators/substitution_table.h"
#include "science/template_sequence.h"

namespace MutationCount {

namespace {

// Characters read between two looks at the cancel token: a few milliseconds of work.
constexpr std::size_t kCharactersBetweenStopChecks = std::size_t{1} << 16;

// The bases the reader took, ended, every U read as T, then only those of `letters`.
std::string CodonBases(Bio_Module::TemplateReader& reader, std::string bases,
                       Bio_Module::alphabet::LetterClass letters)
{
    reader.endInto(bases);
    std::size_t kept = 0;
    for (char c : bases) {
        if (c == 'U') c = 'T';
        else if (c == 'u') c = 't';
        if (Bio_Module::alphabet::isIn(static_cast<unsigned char>(c), letters)) bases[kept++] = c;
    }
    bases.resize(kept);
    return bases;
}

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
    return CodonBases(reader, std::move(bases), letters);
}

std::optional<std::string> CodingSequence(const SequenceDocument::Snapshot& text,
                                          Bio_Module::alphabet::LetterClass letters,
                                          const fw::CancelToken& cancel)
{
    using namespace Bio_Module;
    TemplateReader reader(TemplateLetters(letters));
    std::string bases;
    bases.reserve(static_cast<std::size_t>(text.size()));
    constexpr auto kBetween = static_cast<qsizetype>(kCharactersBetweenStopChecks);
    char16_t high = 0;  // the first half of a pair of surrogates, which a piece may end with
    const bool whole = text.read([&](QStringView piece) {
        for (qsizetype from = 0; from < piece.size(); from += kBetween) {
            if (cancel.cancelled()) return false;
            for (QChar c : piece.sliced(from, std::min(kBetween, piece.size() - from))) {
                const char16_t u = c.unicode();
                if (high != 0 && QChar::isLowSurrogate(u)) {
                    reader.takeInto(bases, QChar::surrogateToUcs4(high, u));
                    high = 0;
                    continue;
                }
                if (high != 0) reader.takeInto(bases, high);
                high = QChar::isHighSurrogate(u) ? u : 0;
                if (high == 0) reader.takeInto(bases, u);
            }
        }
        return true;
    });
    if (!whole) return std::nullopt;
    if (high != 0) reader.takeInto(bases, high);
    return CodonBases(reader, std::move(bases), letters);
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

std::optional<Totals> CountText(const SequenceDocument::Snapshot& text,
                                Bio_Module::alphabet::LetterClass letters,
                                const fw::CancelToken& cancel, const CodonStep& beforeCodon)
{
    const std::optional<std::string> bases = CodingSequence(text, letters, cancel);
    if (!bases) return std::nullopt;
    return Count(*bases, cancel, beforeCodon);
}

}  // namespace MutationCount
