#pragma once
// The fixed catalogue of oligo end modifications offered in the modification
// pop-ups, and the description of each.
#include <string>
#include <string_view>

namespace Bio_Module {

// The answer of Explanation_Modification for an entry that has nothing to show.
inline constexpr std::string_view kNoMessageBox = "No MessageBox";

// The 57 entry names, "none" first, separated by fw::EndOfLine() (no separator
// before the first or after the last). An entry's position is its pop-up row.
const std::string& ModificationCatalogue();

// The description of a catalogue entry (letter case ignored); kNoMessageBox for an
// entry without one; "" for "Spacer 18", "Spacer 9" and any name not catalogued.
std::string Explanation_Modification(std::string_view name);

}  // namespace Bio_Module
