#include "checks/pcr_product.h"

#include <algorithm>

#include "science/alignment_text.h"
#include "science/dna_text.h"
#include "science/template_sequence.h"
#include "settings/global_preferences.h"
#include "settings/styled_sequence.h"

namespace checks {

namespace {

constexpr std::uint32_t kBlue = 0x0000FF, kBlack = 0x000000, kRed = 0xFF0000;

// Template positions from..to (1-based, inclusive), clipped to the template.
std::string_view segment(std::string_view text, long long from, long long to)
{
    from = std::max<long long>(from, 1);
    to = std::min<long long>(to, static_cast<long long>(text.size()));
    if (to < from) return {};
    return text.substr(static_cast<std::size_t>(from - 1),
                       static_cast<std::size_t>(to - from + 1));
}

}  // namespace

PcrProduct BuildPcrProduct(std::string_view sequence, const PrimerSite& upper,
                           const PrimerSite& lower, bool circular, bool addsTerminalA,
                           double fontSize)
{
    PcrProduct result;
    // Both sites lie in one record, which is the template the product is made on. A
    // template of one record (the usual one) is read in place: a genome is not copied.
    Bio_Module::SequenceRecords records;
    const bool oneRecord = sequence.find(Bio_Module::kRecordBoundary) == std::string_view::npos;
    if (!oneRecord) records = Bio_Module::SplitRecords(sequence);
    const std::string_view bases = oneRecord ? sequence : std::string_view(records.bases);
    const auto recordOf = [&](long long position) {
        return records.recordOf(static_cast<std::size_t>(
            std::clamp<long long>(position - 1, 0, static_cast<long long>(bases.size()))));
    };
    const std::size_t record = recordOf(upper.position);
    if (recordOf(lower.position + 1) != record) {
        result.failure = kPcrPrimersInTwoRecords;
        return result;
    }
    const std::size_t first = records.starts[record];
    const std::size_t end = oneRecord ? bases.size() : records.endOf(record);
    const std::string_view templateText = bases.substr(first, end - first);
    const auto shift = static_cast<long long>(first);
    const long long U = upper.position - shift, L = lower.position - shift;
    std::string middle;
    if (U < L) {
        middle = segment(templateText, U + 1, L);
    } else if (circular && records.starts.size() == 1) {
        middle = segment(templateText, U + 1, static_cast<long long>(templateText.size()));
        middle += segment(templateText, 1, L);
    } else {
        return result;
    }
    result.works = true;

    fw::TextStyle style;
    style.font = "Courier";
    style.size = fontSize;
    const auto styled = [&](std::uint32_t color, bool bold) {
        fw::TextStyle s = style;
        s.color = color;
        s.bold = bold;
        return s;
    };
    // The primers' blanks are no bases: the product and the alignment hold none.
    const std::string upperBases = Bio_Module::OligoBases(upper.sequence);
    const std::string lowerBases = Bio_Module::OligoBases(lower.sequence);
    const std::string lowerRun = Bio_Module::PairedStrand(lowerBases);
    result.product.append(upperBases, styled(kBlue, false));
    result.product.append(std::move(middle), styled(kBlack, false));
    result.product.append(lowerRun, styled(kBlue, false));
    if (addsTerminalA) result.product.append("A", styled(kRed, true));

    result.inverted = Global_Methods::InvertStyledText(result.product);

    const std::string& eol = GlobalPreferences::CR();
    std::size_t length = 0;
    for (const fw::StyleRun& run : result.product.runs) length += run.text.size();
    result.info.append("Length of PCR product: " + std::to_string(length) +
                           " bp" + eol + eol,
                       styled(kBlack, false));

    result.alignment.append(
        Bio_Module::Alignment(upperBases, templateText, static_cast<int>(U), "+") + eol + eol +
            eol,
        styled(kBlack, false));
    result.alignment.append(
        Bio_Module::Alignment(lowerBases, templateText,
                              static_cast<int>(L) + static_cast<int>(lowerRun.size()), "-"),
        styled(kBlack, false));
    return result;
}

}  // namespace checks
