#include "controls/oligo_listbox.h"

#include <algorithm>

#include "science/dna_text.h"
#include "settings/module_errors.h"

namespace {
constexpr int kSequenceColumn = 3;
}

void OligoListbox::Update_OligoListBox_Properties()
{
    Module_Errors::Guard("OligoListBox.Methods.Update_OligoListBox_Properties", [&] {
        LengthOfLongestOligo = 0;
        NumberOfOligosInListbox = ListCount();
        for (int row = 0; row < NumberOfOligosInListbox; ++row) {
            const auto letters = static_cast<std::int32_t>(
                Bio_Module::KeepOnlyDNA(listModel().cellView(row, kSequenceColumn)).size());
            LengthOfLongestOligo = std::max(LengthOfLongestOligo, letters);
        }
    });
}
