/*
 * Builds the paired strand of a styled sequence by walking its runs from last to first, so the
 * last base comes first and each run keeps its style.
 */
#include "settings/styled_sequence.h"

#include "science/dna_text.h"
#include "settings/module_errors.h"

namespace Global_Methods {

fw::StyledText InvertStyledText(const fw::StyledText& source)
{
    return Module_Errors::Guard("GlobalMethods.InvertStyledText", [&] {
        fw::StyledText result;
        result.runs.reserve(source.runs.size());
        // Reverse iteration is what turns the order around; PairedStrand only replaces each run's
        // text.
        for (auto run = source.runs.rbegin(); run != source.runs.rend(); ++run)
            result.append(Bio_Module::PairedStrand(run->text), run->style);
        return result;
    });
}

}  // namespace Global_Methods
