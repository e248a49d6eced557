/*
 * Recomputes LengthOfLongestOligo by scanning the sequence column of every row and counting the
 * characters Bio_Module::KeepOnlyDNA keeps.
 */
#include "controls/oligo_listbox.h"

#include <algorithm>

#include "science/dna_text.h"
#include "science/oligo_columns.h"
#include "settings/module_errors.h"

void OligoListbox::Update_OligoListBox_Properties()
{
    Module_Errors::Guard("OligoListBox.Methods.Update_OligoListBox_Properties", [&] {
        // Reset first, so the length can fall and an empty list gives 0.
        LengthOfLongestOligo = 0;
        const int rows = ListCount();
        const int sequence = col(OligoColumn::Sequence);
        for (int row = 0; row < rows; ++row) {
            const auto letters = static_cast<std::int32_t>(
                Bio_Module::KeepOnlyDNA(listModel().cellView(row, sequence)).size());
            LengthOfLongestOligo = std::max(LengthOfLongestOligo, letters);
        }
    });
}
