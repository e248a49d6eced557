#pragma once
// The list of the oligo lists (the oligo database, the suitable oligos, the primer
// pair): a striped list that also carries its longest oligo as of its last update,
// the primer-pair flags and the Oligo records of the last degenerate search. What
// a document owns (the oligo database's rows and their count, the editor's lock)
// it asks its rows or the document, and keeps no copy of.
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
    // A snapshot of the last Update_OligoListBox_Properties: the greatest number
    // of DNA letters in a sequence cell.
    std::int32_t LengthOfLongestOligo = 0;
    // The number of rows the list shows (its document's, when it shows one).
    std::int32_t NumberOfOligosInListbox() const { return ListCount(); }
    // The Oligo records of the last degenerate search (the suitable oligos).
    std::vector<Oligo> Oligos;

    // Finds the longest sequence anew, its letters filtered by the alphabet
    // setting (Bio_Module::KeepOnlyDNA); the length may fall as well as rise.
    void Update_OligoListBox_Properties();
};
