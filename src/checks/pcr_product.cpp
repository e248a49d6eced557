#include "checks/pcr_product.h"

#include <algorithm>
#include <string_view>

#include "framework/convert.h"
#include "science/alignment_text.h"
#include "science/base_pairing.h"
#include "science/dna_text.h"
#include "science/template_sequence.h"
#include "settings/global_preferences.h"

namespace checks {

namespace {

constexpr std::uint32_t kBlue = 0x0000FF, kRed = 0xFF0000;

// Template positions from..to (1-based, inclusive), clipped to the template.
std::string_view segment(std::string_view text, long long from, long long to)
{
    from = std::max<long long>(from, 1);
    to = std::min<long long>(to, static_cast<long long>(text.size()));
    if (to < from) return {};
    return text.substr(static_cast<std::size_t>(from - 1),
                       static_cast<std::size_t>(to - from + 1));
}

fw::TextStyle colour(std::uint32_t color, bool bold = false)
{
    fw::TextStyle style;
    style.color = color;
    style.bold = bold;
    return style;
}

SequenceDocument::Run textRun(const std::string& text, const fw::TextStyle& style = {})
{
    return SequenceDocument::textRun(fw::toQt(text), style);
}

// A piece of the template read in place, `owner` held with it: its bases as they
// stand or, `paired`, the strand that pairs with them, read from their end back.
// The template reader keeps bases alone (no line end), each one byte of ASCII, so
// a byte is a character.
SequenceDocument::Run templateRun(const std::shared_ptr<const std::string>& owner,
                                  std::string_view bases, bool paired)
{
    const auto length = static_cast<qsizetype>(bases.size());
    SequenceDocument::Run run{length, {}, {}, true, bases.data(), paired ? 1 : 0};
    if (!paired)
        run.write = [owner, bases](qsizetype from, qsizetype count, QChar* out) {
            const char* in = bases.data() + from;
            for (qsizetype i = 0; i < count; ++i) out[i] = QLatin1Char(in[i]);
        };
    else
        run.write = [owner, bases, length](qsizetype from, qsizetype count, QChar* out) {
            const char* in = bases.data() + (length - from);  // after the first one read
            for (qsizetype i = 0; i < count; ++i)
                out[i] = QLatin1Char(PCR::pairing::kPartner[static_cast<unsigned char>(*--in)]);
        };
    return run;
}

}  // namespace

PcrProduct BuildPcrProduct(std::shared_ptr<const std::string> sequence, const PrimerSite& upper,
                           const PrimerSite& lower, bool circular, bool addsTerminalA)
{
    PcrProduct result;
    // Both sites lie in one record, which is the template the product is made on.
    // The records are read in place: a genome is not copied.
    const std::vector<std::string_view> records = Bio_Module::RecordsOf(*sequence);
    std::vector<std::size_t> starts;  // each record's first base, 0-based among all bases
    std::size_t bases = 0;
    for (const std::string_view r : records) {
        starts.push_back(bases);
        bases += r.size();
    }
    const auto recordOf = [&](long long position) {
        const auto index = static_cast<std::size_t>(
            std::clamp<long long>(position - 1, 0, static_cast<long long>(bases)));
        return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), index) -
                                        starts.begin()) - 1;
    };
    const std::size_t record = recordOf(upper.position);
    if (recordOf(lower.position + 1) != record) {
        result.failure = kPcrPrimersInTwoRecords;
        return result;
    }
    const std::string_view templateText = records[record];
    const auto shift = static_cast<long long>(starts[record]);
    const long long U = upper.position - shift, L = lower.position - shift;
    // The template between the primers: one piece, or two across a circular end.
    std::vector<std::string_view> middle;
    if (U < L) {
        middle = {segment(templateText, U + 1, L)};
    } else if (circular && records.size() == 1) {
        middle = {segment(templateText, U + 1, static_cast<long long>(templateText.size())),
                  segment(templateText, 1, L)};
    } else {
        return result;
    }
    result.works = true;

    // The primers' blanks are no bases: the product and the alignment hold none.
    const std::string upperBases = Bio_Module::OligoBases(upper.sequence);
    const std::string lowerBases = Bio_Module::OligoBases(lower.sequence);
    const std::string lowerRun = Bio_Module::PairedStrand(lowerBases);
    const fw::TextStyle blue = colour(kBlue), redBold = colour(kRed, true);
    result.product.push_back(textRun(upperBases, blue));
    for (const std::string_view piece : middle)
        result.product.push_back(templateRun(sequence, piece, false));
    result.product.push_back(textRun(lowerRun, blue));
    if (addsTerminalA) result.product.push_back(textRun("A", redBold));
    // The inverted product: the product's runs from last to first, each the strand
    // that pairs with it, in its colours.
    if (addsTerminalA) result.inverted.push_back(textRun(Bio_Module::PairedStrand("A"), redBold));
    result.inverted.push_back(textRun(Bio_Module::PairedStrand(lowerRun), blue));
    for (auto piece = middle.rbegin(); piece != middle.rend(); ++piece)
        result.inverted.push_back(templateRun(sequence, *piece, true));
    result.inverted.push_back(textRun(Bio_Module::PairedStrand(upperBases), blue));

    const std::string& eol = GlobalPreferences::CR();
    std::size_t length = upperBases.size() + lowerRun.size() + (addsTerminalA ? 1 : 0);
    for (const std::string_view piece : middle) length += piece.size();
    result.info.push_back(
        textRun("Length of PCR product: " + std::to_string(length) + " bp" + eol + eol));

    result.alignment.push_back(textRun(
        Bio_Module::Alignment(upperBases, templateText, static_cast<int>(U), "+") + eol + eol +
        eol +
        Bio_Module::Alignment(lowerBases, templateText,
                              static_cast<int>(L) + static_cast<int>(lowerRun.size()), "-")));
    return result;
}

}  // namespace checks
