#include "science/binding_search.h"

#include <cstdint>
#include <optional>

#include "framework/core/text.h"
#include "science/dna_alphabet.h"
#include "science/oligo.h"
#include "science/template_index.h"

namespace PCR {

namespace {

// The shortest 3'-end piece worth reporting; an oligo of one base less that
// occurs whole is reported with its own length.
constexpr std::size_t kMinimumMatch = TemplateIndex::kWordLength;

struct Match {
    std::size_t length;  // bases of the 3' end
    std::size_t start;   // 0-based start of its first occurrence
};

std::string_view trimBlanks(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The last k characters, or all of s when it is not longer.
std::string_view lastBases(std::string_view s, std::size_t k)
{
    return k >= s.size() ? s : s.substr(s.size() - k);
}

// One strand to search: a text as given, or the reverse complement of a text, read
// from it base by mirrored base (the complement of its last byte first).
class Strand {
public:
    Strand(std::string_view text, bool mirrored) : text_(text), mirrored_(mirrored) {}
    std::size_t size() const { return text_.size(); }
    char operator[](std::size_t i) const
    {
        return mirrored_ ? Bio_Module::alphabet::kComplement[static_cast<unsigned char>(
                               text_[text_.size() - 1 - i])]
                         : text_[i];
    }
    // Does `piece` stand at `at`, letter case ignored?
    bool matchesAt(std::size_t at, std::string_view piece) const
    {
        if (!mirrored_) return fw::textEquals(text_.substr(at, piece.size()), piece);
        for (std::size_t i = 0; i < piece.size(); ++i)
            if (fw::toLowerAscii((*this)[at + i]) != fw::toLowerAscii(piece[i])) return false;
        return true;
    }
    // The first place of `piece`, letter case ignored, or npos.
    std::size_t find(std::string_view piece) const
    {
        if (!mirrored_) return fw::findNoCase(text_, piece);
        if (piece.empty() || piece.size() > size()) return std::string_view::npos;
        const char first = fw::toLowerAscii(piece[0]);
        for (std::size_t i = 0; i + piece.size() <= size(); ++i)
            if (fw::toLowerAscii((*this)[i]) == first && matchesAt(i, piece)) return i;
        return std::string_view::npos;
    }

private:
    std::string_view text_;
    bool mirrored_;
};

// The 12-base 3' end first; then one halving step picks the upper or the lower
// half of the lengths, scanned downward. Every shorter piece of an occurring 3'
// end occurs too, so this finds the longest.
std::optional<Match> plainMatch(std::string_view oligo, const Strand& text)
{
    const auto find = [&](std::size_t k) { return text.find(lastBases(oligo, k)); };
    if (find(kMinimumMatch) == std::string_view::npos) return std::nullopt;
    const std::size_t mid = (oligo.size() + kMinimumMatch) / 2;
    const bool upperHalf = find(mid) != std::string_view::npos;
    const std::size_t top = upperHalf ? oligo.size() : mid;
    const std::size_t bottom = upperHalf ? mid : kMinimumMatch;
    for (std::size_t k = top; k >= bottom; --k) {
        const std::size_t p = find(k);
        if (p != std::string_view::npos) return Match{k, p};
    }
    return std::nullopt;
}

// From every place the oligo's 12-base 3' end stands, extend the match toward its
// 5' end; keep the longest, and of equals the first.
std::optional<Match> extendSites(std::string_view oligo, const Strand& text,
                                 const std::vector<std::uint32_t>& starts)
{
    const std::size_t n = oligo.size();
    const std::string_view end = lastBases(oligo, kMinimumMatch);
    std::optional<Match> best;
    for (const std::size_t site : starts) {
        if (site + kMinimumMatch > text.size()) continue;
        if (!text.matchesAt(site, end)) continue;
        std::size_t k = kMinimumMatch;
        while (k < n && k - kMinimumMatch < site
               && fw::toLowerAscii(oligo[n - k - 1])
                      == fw::toLowerAscii(text[site + kMinimumMatch - k - 1]))
            ++k;
        const std::size_t start = site + kMinimumMatch - k;
        if (!best || k > best->length || (k == best->length && start < best->start))
            best = Match{k, start};
    }
    return best;
}

// Builds the rows of one oligo row from the search of each strand.
template <class Search>
std::vector<SuitableOligoRow> rowsFor(const std::vector<std::string>& oligoRow,
                                      std::size_t invertedLength, Search&& search)
{
    const std::string_view oligo = trimBlanks(rowCell(oligoRow, OligoColumn::Sequence));
    std::vector<SuitableOligoRow> rows;
    for (const bool reverse : {false, true}) {
        const std::optional<Match> m = search(oligo, reverse);
        if (!m) continue;
        SuitableOligoRow row;
        row.Number = rowCell(oligoRow, OligoColumn::Number);
        row.Quality = rowCell(oligoRow, OligoColumn::Quality);
        row.Sequence = oligo;
        row.Name = rowCell(oligoRow, OligoColumn::Name);
        row.Strand = std::string(reverse ? "-" : "+");
        // "+": the template position of the 3'-end base. "-": the template bases
        // left of the site, which is where the product code expects it.
        row.Position = static_cast<int>(reverse ? invertedLength - m->start - m->length
                                                : m->start + m->length);
        row.MatchLength = static_cast<int>(m->length);
        row.Tm = rowCell(oligoRow, OligoColumn::Tm50mM);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::vector<std::string> SuitableOligoRow::cells() const
{
    return {Number, Quality, Sequence, Name, Strand, std::to_string(Position),
            std::to_string(MatchLength), Tm};
}

ExactTemplate::ExactTemplate(std::shared_ptr<const std::string> templateText, Method method)
    : text_(templateText ? std::move(templateText) : std::make_shared<const std::string>())
{
    const bool wanted =
        method == Method::Indexed
        || (method == Method::Automatic && text_->size() >= kIndexMinimumLength);
    if (wanted && text_->size() <= TemplateIndex::kMaxLength)
        index_ = std::make_unique<TemplateIndex>(*text_);
}

ExactTemplate::ExactTemplate(std::string_view templateText, Method method)
    : ExactTemplate(std::make_shared<const std::string>(templateText), method)
{
}

ExactTemplate::~ExactTemplate() = default;
ExactTemplate::ExactTemplate(ExactTemplate&&) noexcept = default;
ExactTemplate& ExactTemplate::operator=(ExactTemplate&&) noexcept = default;

std::vector<SuitableOligoRow> checkPrimerGATC(const std::vector<std::string>& oligoRow,
                                              std::string_view templateText,
                                              std::string_view invertedTemplate)
{
    return rowsFor(oligoRow, invertedTemplate.size(), [&](std::string_view oligo, bool reverse) {
        return plainMatch(oligo, Strand(reverse ? invertedTemplate : templateText, false));
    });
}

std::vector<SuitableOligoRow> checkPrimerGATC(const std::vector<std::string>& oligoRow,
                                              const ExactTemplate& templ)
{
    std::vector<std::uint32_t> starts;
    return rowsFor(oligoRow, templ.text_->size(), [&](std::string_view oligo, bool reverse) {
        const Strand text(templ.templateText(), reverse);
        if (templ.index_ && oligo.size() >= kMinimumMatch
            && templ.index_->candidates(lastBases(oligo, kMinimumMatch), reverse, starts))
            return extendSites(oligo, text, starts);
        return plainMatch(oligo, text);
    });
}

}  // namespace PCR
