#pragma once
// Which oligo each result of a template check was found for. A row of the
// suitable-oligo list, and a primer of the pair picked from one, hold copies of
// cells of the oligo row the check read; each is tied to that row by its identity
// in the oligo list (never by its place or its name), so the results follow the
// list as it stands: an oligo whose sequence changes, or which leaves the list,
// takes its rows out of the suitable list and ends a pair using it; a change of
// the cells they copy only (number, quality, name, Tm) is copied into them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "science/oligo_columns.h"

class Listbox;
class ListboxModel;

namespace checks {

// The oligo a result row was found for: its row's identity in the oligo list and
// its sequence as the search read it (PCR::TrimmedSequence of its cell).
struct OligoTie {
    std::uint32_t oligo = 0;
    std::string sequence;
};

// A cell of a suitable row copied from its oligo row.
struct CopiedCell {
    SuitableColumn to;
    OligoColumn from;
};

// What following the oligo list did to the results.
struct Followed {
    bool rowsRemoved = false;  // suitable rows went: the count line says what is left
    bool pairGone = false;     // a primer's oligo changed its sequence or left the list
};

class ResultTies {
public:
    // The suitable list's rows from `first` on are a check's, tied in their order
    // to `ties`; each copies the cells `copied` of its oligo row.
    void tieRows(const Listbox& suitable, int first, std::vector<OligoTie> ties,
                 std::span<const CopiedCell> copied);
    // The suitable list was emptied.
    void untieRows() { found_.clear(); }
    // Primer row `primer` (0 upper, 1 lower) was copied from the suitable row with
    // this identity.
    void tiePrimer(int primer, std::uint32_t suitableRow);
    // The pair was emptied.
    void untiePrimers() { primers_ = {}; }

    // Rows `first` to `last` of the oligo list `oligos` changed cells, or are about
    // to leave it (`leaving`). The suitable rows of an oligo whose sequence changed
    // or that leaves go (the highlight with them, to no other row); those whose
    // copied cells changed show the new ones and take their places in the order
    // the list is sorted by; a primer's row shows them too. A pair that loses its
    // oligo is the caller's to clear.
    Followed follow(const ListboxModel& oligos, int first, int last, bool leaving,
                    Listbox& suitable, Listbox& primers);

private:
    struct Found {
        std::string sequence;
        std::span<const CopiedCell> copied;
        std::vector<std::uint32_t> rows;  // identities of suitable rows
    };
    struct Picked {
        std::uint32_t oligo = 0;
        std::string sequence;
        std::span<const CopiedCell> copied;
    };

    std::unordered_map<std::uint32_t, Found> found_;  // by the oligo's identity
    std::array<std::optional<Picked>, 2> primers_;
};

}  // namespace checks
