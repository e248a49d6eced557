#pragma once
// The list of the oligo lists (the oligo database, the suitable oligos, the primer
// pair): a striped list that also carries its oligo count and longest oligo as of
// its last update, the editor's lock, the primer-pair flags and the Oligo records
// of the last degenerate search.
#include <cstdint>
#include <vector>

#include "controls/mw_listbox.h"
#include "science/oligo.h"

class OligoListbox : public MW_Listbox {
    Q_OBJECT

public:
    using MW_Listbox::MW_Listbox;

    // A suitable oligo of strand "+" (forward) or of any other strand (reverse)
    // has been made a primer in this list.
    bool forward_oligo_selected = false;
    bool reverse_oligo_selected = false;
    // Snapshots of the last Update_OligoListBox_Properties: the greatest number of
    // DNA letters in a sequence cell (column 3), and the number of rows.
    std::int32_t LengthOfLongestOligo = 0;
    std::int32_t NumberOfOligosInListbox = 0;
    // True while a row of this list is open in the oligo editor.
    bool locked = false;
    std::vector<Oligo> Oligos;

    // Recounts the rows and the longest sequence, its letters filtered by the
    // alphabet setting (Bio_Module::KeepOnlyDNA); the length may fall as well as rise.
    void Update_OligoListBox_Properties();
};
