#include "science/binding_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "framework/core/parallel_rows.h"
#include "science/base_pairing.h"
#include "science/dna_text.h"
#include "science/oligo.h"
#include "science/template_sequence.h"
#include "science/template_index.h"

namespace PCR {

namespace {

// The shortest 3'-end piece worth reporting; an oligo of one base less that
// occurs whole is reported with its own length.
constexpr std::size_t kMinimumMatch = TemplateIndex::kWordLength;

// A pass over a strand looks at the cancel every this many bases (about 0.1 ms of
// scanning), and the extension of an index's sites every this many sites: a
// check stops within a millisecond however long the template.
constexpr std::size_t kBasesBetweenCancelLooks = std::size_t{1} << 16;
constexpr std::size_t kSitesBetweenCancelLooks = std::size_t{1} << 12;
// The record boundaries are looked for in blocks of this many bytes (well under
// a millisecond each), the cancel looked at before each.
constexpr std::size_t kBoundaryBlock = std::size_t{1} << 20;

// The extension of the sites the index names costs at most about one pass over
// the strand, and never fewer than this many sites are taken from it.
constexpr std::size_t kFewSites = std::size_t{1} << 16;

struct Match {
    std::size_t length;  // bases of the 3' end
    std::size_t start;   // 0-based start of its first occurrence
};

// What the search of one strand found: a match, none, or nothing as the cancel
// came before the strand was searched through.
struct StrandResult {
    std::optional<Match> match;
    bool cancelled = false;

    // Keeps the longer piece, and of equals the first.
    void offer(std::size_t length, std::size_t start)
    {
        if (!match || length > match->length || (length == match->length && start < match->start))
            match = Match{length, start};
    }
};

// The last k characters, or all of s when it is not longer.
std::string_view lastBases(std::string_view s, std::size_t k)
{
    return k >= s.size() ? s : s.substr(s.size() - k);
}

using Codes = std::array<std::uint8_t, 256>;

// One strand to search: a text as given, or the reverse complement of a text, read
// from it base by mirrored base (the partner of its last byte first). Each byte
// reads as the code it pairs by (science/base_pairing.h).
class Strand {
public:
    Strand(std::string_view text, const Codes& codes, bool mirrored)
        : text_(text), codes_(codes), mirrored_(mirrored)
    {
    }
    std::size_t size() const { return text_.size(); }
    bool mirrored() const { return mirrored_; }
    std::uint8_t operator[](std::size_t i) const
    {
        return codes_[static_cast<unsigned char>(mirrored_ ? text_[text_.size() - 1 - i]
                                                           : text_[i])];
    }
    // The code of the byte `at` of the text itself (not of the strand).
    std::uint8_t textCode(std::size_t at) const
    {
        return codes_[static_cast<unsigned char>(text_[at])];
    }

private:
    std::string_view text_;
    const Codes& codes_;
    bool mirrored_;
};

// An oligo as the search pairs it: its codes from the 3' end, up to the first
// that pairs with nothing (an N: no piece reaches past it), the failure links of
// that word for the pass over a strand, and the shortest piece reported.
struct ThreePrimeEnd {
    std::vector<std::uint8_t> codes;
    std::vector<std::size_t> border;  // border[q]: longest proper border of codes[0, q)
    std::size_t minimum = 0;          // 0: the oligo is too short to be reported

    explicit ThreePrimeEnd(std::string_view oligo)
    {
        // The 12-base end, or an 11-base oligo whole.
        minimum = oligo.size() >= kMinimumMatch ? kMinimumMatch
                  : oligo.size() + 1 == kMinimumMatch ? oligo.size()
                                                     : 0;
        for (std::size_t i = oligo.size(); i-- > 0;) {
            const std::uint8_t code = pairing::kOligo[static_cast<unsigned char>(oligo[i])];
            if (code == pairing::kNever) break;
            codes.push_back(code);
        }
        if (codes.size() < minimum) minimum = 0;
        if (minimum == 0) return;
        border.assign(codes.size() + 1, 0);
        for (std::size_t q = 1, b = 0; q < codes.size(); ++q) {
            while (b > 0 && codes[q] != codes[b]) b = border[b];
            if (codes[q] == codes[b]) ++b;
            border[q + 1] = b;
        }
    }
};

// One pass over the strand from its end to its start, following the oligo read
// from its 3' end: after each base the state is the longest 3'-end piece that
// starts there, so every site of the 3' end is seen once, however many there are.
template <class CodeAt>
StrandResult scanPass(const ThreePrimeEnd& end, std::size_t size, CodeAt codeAt,
                      const fw::CancelToken& cancel, std::size_t& basesRead)
{
    StrandResult result;
    const std::vector<std::uint8_t>& codes = end.codes;
    std::size_t q = 0;
    // Block by block from the strand's end, the cancel looked at before each.
    for (std::size_t blockEnd = size; blockEnd > 0;) {
        if (cancel.cancelled()) return {{}, true};
        const std::size_t blockStart =
            blockEnd > kBasesBetweenCancelLooks ? blockEnd - kBasesBetweenCancelLooks : 0;
        basesRead += blockEnd - blockStart;
        for (std::size_t j = blockEnd; j-- > blockStart;) {
            const std::uint8_t c = codeAt(j);
            if (q == 0 && c != codes[0]) continue;  // most bases: no piece starts here
            while (q > 0 && codes[q] != c) q = end.border[q];
            if (codes[q] == c) ++q;
            if (q >= end.minimum) result.offer(q, j);
            if (q == codes.size()) q = end.border[q];
        }
        blockEnd = blockStart;
    }
    return result;
}

StrandResult scanStrand(const ThreePrimeEnd& end, const Strand& strand,
                        const fw::CancelToken& cancel, std::size_t& basesRead)
{
    const std::size_t n = strand.size();
    // The strand read backwards: a mirrored one is its text read forwards.
    if (strand.mirrored())
        return scanPass(end, n, [&](std::size_t j) { return strand.textCode(n - 1 - j); },
                        cancel, basesRead);
    return scanPass(end, n, [&](std::size_t j) { return strand.textCode(j); }, cancel,
                    basesRead);
}

// From every place the index names for the oligo's 12-base 3' end, in the
// strand's order, extend the match toward its 5' end. Of equal pieces the first
// is kept, so a later site counts only with a longer piece than the best so far:
// one whose base just past that length does not pair is passed over at once (on
// an oligo-dT's end, nearly every site of a poly-A run).
StrandResult extendSites(const ThreePrimeEnd& end, const Strand& strand,
                         const std::vector<std::uint32_t>& starts, const fw::CancelToken& cancel,
                         std::size_t& basesRead)
{
    StrandResult result;
    std::size_t best = kMinimumMatch - 1;  // a site must give more
    for (std::size_t i = 0; i < starts.size() && best < end.codes.size(); ++i) {
        if (i % kSitesBetweenCancelLooks == kSitesBetweenCancelLooks - 1 && cancel.cancelled())
            return {{}, true};
        const std::size_t last = starts[i] + kMinimumMatch - 1;  // the 3'-end base's place
        if (last >= strand.size() || best > last) continue;
        ++basesRead;
        if (end.codes[best] != strand[last - best]) continue;
        std::size_t k = 0;
        while (k < end.codes.size() && k <= last && end.codes[k] == strand[last - k]) ++k;
        basesRead += k + (k < end.codes.size() && k <= last ? 1 : 0);
        if (k > best) {
            best = k;
            result.match = Match{k, last + 1 - k};
        }
    }
    return result;
}

// Builds the rows of one oligo row from the search of each strand.
template <class Search>
std::vector<SuitableOligoRow> rowsFor(const std::vector<std::string>& oligoRow,
                                      const ExactTemplate& templ, Search&& search)
{
    // The row shows the sequence as stored; the search pairs its bases only.
    const std::string_view stored = TrimmedSequence(rowCell(oligoRow, OligoColumn::Sequence));
    const std::string bases = Bio_Module::OligoBases(stored);
    const ThreePrimeEnd end(bases);
    std::vector<SuitableOligoRow> rows;
    if (end.minimum == 0) return rows;
    for (const bool reverse : {false, true}) {
        const StrandResult found = search(end, bases, reverse);
        if (found.cancelled) return {};
        const std::optional<Match>& m = found.match;
        if (!m) continue;
        SuitableOligoRow row;
        row.Number = rowCell(oligoRow, OligoColumn::Number);
        row.Quality = rowCell(oligoRow, OligoColumn::Quality);
        row.Sequence = stored;
        row.Name = rowCell(oligoRow, OligoColumn::Name);
        row.Strand = std::string(reverse ? "-" : "+");
        // "+": the template position of the 3'-end base. "-": the template bases
        // left of the site, which is where the product code expects it.
        const std::size_t n = templ.templateText().size();
        row.Position = static_cast<int>(
            reverse ? templ.basesBefore(n - m->start - m->length)
                    : templ.basesBefore(m->start + m->length - 1) + 1);
        row.MatchLength = static_cast<int>(m->length);
        row.Tm = rowCell(oligoRow, OligoColumn::Tm50mM);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::string_view TrimmedSequence(std::string_view cell)
{
    const std::size_t first = cell.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return cell.substr(first, cell.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> SuitableOligoRow::cells() const
{
    return {Number, Quality, Sequence, Name, Strand, std::to_string(Position),
            std::to_string(MatchLength), Tm};
}

ExactTemplate::ExactTemplate(std::shared_ptr<const std::string> templateText, Method method,
                             const fw::CancelToken& cancel, unsigned threads)
    : text_(templateText ? std::move(templateText) : std::make_shared<const std::string>())
{
    // Found block by block, the cancel looked at before each.
    const std::string_view text = *text_;
    for (std::size_t from = 0; from < text.size(); from += kBoundaryBlock) {
        if (cancel.cancelled()) {
            cancelled_ = true;
            return;
        }
        const std::string_view block = text.substr(from, kBoundaryBlock);
        for (std::size_t at = block.find(Bio_Module::kRecordBoundary);
             at != std::string_view::npos; at = block.find(Bio_Module::kRecordBoundary, at + 1))
            boundaries_.push_back(from + at);
    }
    const bool wanted =
        method == Method::Indexed
        || (method == Method::Automatic && text_->size() >= kIndexMinimumLength);
    if (wanted && text_->size() <= TemplateIndex::kMaxLength)
        index_ = std::make_unique<TemplateIndex>(*text_, cancel, threads);
    // Stopped by the cancel: a check asks no oligo of it (a search without the
    // index would still be right).
    if (index_ && index_->cancelled()) {
        index_.reset();
        cancelled_ = true;
    }
}

ExactTemplate::ExactTemplate(std::string_view templateText, Method method,
                             const fw::CancelToken& cancel, unsigned threads)
    : ExactTemplate(std::make_shared<const std::string>(templateText), method, cancel, threads)
{
}

std::size_t ExactTemplate::basesBefore(std::size_t at) const
{
    return at - static_cast<std::size_t>(
                    std::lower_bound(boundaries_.begin(), boundaries_.end(), at) -
                    boundaries_.begin());
}

ExactTemplate::~ExactTemplate() = default;
ExactTemplate::ExactTemplate(ExactTemplate&&) noexcept = default;
ExactTemplate& ExactTemplate::operator=(ExactTemplate&&) noexcept = default;

std::vector<SuitableOligoRow> checkPrimerGATC(const std::vector<std::string>& oligoRow,
                                              const ExactTemplate& templ,
                                              const fw::CancelToken& cancel, SearchReads* reads)
{
    std::vector<std::uint32_t> starts;
    const std::size_t n = templ.text_->size();
    SearchReads counted;
    std::vector<SuitableOligoRow> rows = rowsFor(
        oligoRow, templ, [&](const ThreePrimeEnd& end, std::string_view oligo, bool reverse) {
        const Strand strand(templ.templateText(),
                            reverse ? pairing::kPaired : pairing::kTemplate, reverse);
        std::size_t& bases = counted.bases[reverse ? 1 : 0];
        if (!templ.index_ || end.codes.size() < kMinimumMatch)
            return scanStrand(end, strand, cancel, bases);
        // The index's sites while extending them costs less than a pass.
        const std::size_t maxSites =
            std::max(kFewSites, n / (end.codes.size() - kMinimumMatch + 1));
        if (templ.index_->candidates(lastBases(oligo, kMinimumMatch), reverse, maxSites, starts,
                                     cancel, counted.entries[reverse ? 1 : 0]))
            return extendSites(end, strand, starts, cancel, bases);
        return scanStrand(end, strand, cancel, bases);
    });
    if (reads) *reads = counted;
    return rows;
}

ExactCheck checkEveryOligo(std::shared_ptr<const std::string> templateText,
                           std::size_t oligoCount,
                           const std::function<std::vector<std::string>(std::size_t)>& oligoRow,
                           const fw::CancelToken& cancel, unsigned threads,
                           const std::function<void(std::size_t)>& progress,
                           const KeepRows& keep)
{
    ExactCheck check;
    const ExactTemplate templ(std::move(templateText), ExactTemplate::Method::Automatic, cancel,
                              threads);
    if (templ.cancelled()) return check;
    std::vector<std::vector<SuitableOligoRow>> found(keep ? 0 : oligoCount);
    check.checked = fw::CheckRowsInOrder(oligoCount, threads, cancel, [&](std::size_t i) {
        std::vector<SuitableOligoRow> rows = checkPrimerGATC(oligoRow(i), templ, cancel);
        if (cancel.cancelled()) return false;
        if (keep) keep(i, std::move(rows));
        else found[i] = std::move(rows);
        return true;
    }, progress);
    if (keep) return check;
    for (std::size_t i = 0; i < check.checked; ++i)
        for (SuitableOligoRow& row : found[i]) check.rows.push_back(std::move(row));
    return check;
}

}  // namespace PCR
