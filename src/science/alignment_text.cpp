#include "science/alignment_text.h"

#include <algorithm>

#include "framework/core/text.h"
#include "science/base_pairing.h"
#include "science/dna_text.h"

namespace Bio_Module {

namespace {

// The template bytes at the 1-based positions from..to that exist.
std::string_view templateBytes(std::string_view text, long long from, long long to)
{
    const long long first = std::max(from, 1LL);
    const long long last = std::min(to, static_cast<long long>(text.size()));
    if (first > last) return {};
    return text.substr(static_cast<std::size_t>(first - 1),
                       static_cast<std::size_t>(last - first + 1));
}

}  // namespace

std::string Alignment(std::string_view primer, std::string_view templateText, int position,
                      std::string_view strand)
{
    const bool forward = strand == "+";
    const auto length = static_cast<long long>(primer.size());
    const long long first = position - length + 1;

    // The template under the primer; a site that starts before the template is
    // padded in front so the segment still lines up with the primer.
    std::string segment(static_cast<std::size_t>(std::clamp(1 - first, 0LL, length)), ' ');
    segment += templateBytes(templateText, first, position);

    // A lower primer pairs with the other strand: its last base stands over the
    // segment's first, and the block shows the strand it pairs with.
    const std::string shown = forward ? std::string(primer) : PairedStrand(primer);
    std::string bars;
    int matches = 0;
    for (std::size_t i = 0; i < primer.size(); ++i) {
        const char base = forward ? primer[i] : primer[primer.size() - 1 - i];
        if (i < segment.size() && PCR::pairing::pairs(base, segment[i], !forward)) {
            bars += '|';
            ++matches;
        } else {
            bars += ' ';
        }
    }

    const std::string& eol = fw::EndOfLine();
    const std::string count = std::to_string(matches);
    const std::string indent13(13, ' ');
    if (forward) {
        return "Alignment forward primer:  " + count + " matches in total" + eol + eol
               + "      " + shown + eol + "      " + bars + eol + "   5'-" + segment
               + std::string(templateBytes(templateText, position + 1LL, position + 6LL)) + "-3'";
    }
    return "Alignment reverse primer:  " + count + " matches in total" + eol + eol + "   5'-"
           + std::string(templateBytes(templateText, first - 7, first - 1)) + segment + "-3'"
           + eol + indent13 + bars + eol + indent13 + shown;
}

}  // namespace Bio_Module
