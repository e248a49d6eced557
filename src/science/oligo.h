#pragma once
// One oligo during a binding search. The degenerate search fills the number,
// quality, name, sequence and length from the oligo's row and its best placement;
// the oligo lists keep these records for the rows they show.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/styled_text.h"
#include "science/oligo_columns.h"

struct Oligo {
    std::string Sequence;          // as in the oligo row, not trimmed
    std::string Modification_5;
    std::string Modification_3;
    std::int32_t BindingStrength = 0;  // best degenerate score, 0 to 60
    std::int32_t BindingPosition = 0;  // 1-based template position of the placement's last byte
    std::string Name;
    std::int32_t Length = 0;           // bytes of Sequence
    std::string OligoBox_Number;
    std::string Quality;
    std::string Strand;                // "+" or "-"
    std::int32_t MatchLength = 0;
    std::int32_t Unique_ID = 0;
    fw::StyledText SequenceForDisplay;  // no runs: nothing to show yet
};

namespace PCR {

// A cell's text; empty for a cell the row does not have.
inline std::string_view rowCell(const std::vector<std::string>& row, OligoColumn column)
{
    const auto cell = static_cast<std::size_t>(column);
    return cell < row.size() ? std::string_view(row[cell]) : std::string_view();
}

}  // namespace PCR
