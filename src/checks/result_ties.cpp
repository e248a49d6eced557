#include "checks/result_ties.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "controls/listbox.h"
#include "controls/listbox_model.h"
#include "science/binding_search.h"

namespace checks {

namespace {

std::string_view cellOf(const ListboxModel& oligos, int row, OligoColumn column)
{
    return col(column) < oligos.columns() ? oligos.cellView(row, col(column))
                                          : std::string_view();
}

// Sets the cell when it differs; answers whether it did.
bool copyInto(Listbox& list, int row, int column, std::string_view text)
{
    if (list.Cell(row, column) == text) return false;
    list.SetCell(row, column, text);
    return true;
}

int primerColumnOf(SuitableColumn from)
{
    for (const auto& [to, taken] : kPrimerTakes)
        if (taken == from) return col(to);
    return -1;
}

// Removes the rows with these identities, all in one step: a list emptied of
// thousands of oligos empties the results at the cost of one look at them. The
// highlight goes with its row rather than to a neighbour the user never chose.
void removeRows(Listbox& suitable, const std::unordered_set<std::uint32_t>& rows)
{
    if (rows.empty()) return;
    const int shown = suitable.ListIndex();
    const std::uint32_t highlighted = shown >= 0 ? suitable.RowID(shown) : 0;
    suitable.RemoveRowsWithIDs(rows);
    if (highlighted != 0 && suitable.RowWithID(highlighted) < 0) suitable.SetListIndex(-1);
}

}  // namespace

void ResultTies::tieRows(const Listbox& suitable, int first, std::vector<OligoTie> ties,
                         std::span<const CopiedCell> copied)
{
    const int rows = std::min(static_cast<int>(ties.size()), suitable.ListCount() - first);
    for (int k = 0; k < rows; ++k) {
        Found& found = found_[ties[k].oligo];
        found.sequence = std::move(ties[k].sequence);
        found.copied = copied;
        found.rows.push_back(suitable.RowID(first + k));
    }
}

void ResultTies::tiePrimer(int primer, std::uint32_t suitableRow)
{
    std::optional<Picked>& picked = primers_.at(primer);
    picked.reset();
    for (const auto& [oligo, found] : found_)
        if (std::ranges::find(found.rows, suitableRow) != found.rows.end())
            picked = Picked{oligo, found.sequence, found.copied};
}

Followed ResultTies::follow(const ListboxModel& oligos, int first, int last, bool leaving,
                            Listbox& suitable, Listbox& primers)
{
    Followed followed;
    if (found_.empty() && !primers_[0] && !primers_[1]) return followed;
    bool copied = false;
    std::unordered_set<std::uint32_t> gone;  // suitable rows whose oligo changed or left
    for (int row = first; row <= last; ++row) {
        const std::uint32_t id = oligos.rowId(row);
        // Its sequence as the search reads it; none for an oligo leaving the list.
        std::optional<std::string_view> sequence;
        if (!leaving) sequence = PCR::TrimmedSequence(cellOf(oligos, row, OligoColumn::Sequence));

        if (const auto it = found_.find(id); it != found_.end()) {
            const Found& found = it->second;
            if (sequence == found.sequence) {
                for (const std::uint32_t rowId : found.rows)
                    if (const int r = suitable.RowWithID(rowId); r >= 0)
                        for (const CopiedCell& cell : found.copied)
                            copied |= copyInto(suitable, r, col(cell.to),
                                               cellOf(oligos, row, cell.from));
            } else {
                gone.insert(found.rows.begin(), found.rows.end());
                found_.erase(it);
                followed.rowsRemoved = true;
            }
        }
        for (int p = 0; p < static_cast<int>(primers_.size()); ++p) {
            const std::optional<Picked>& picked = primers_[p];
            if (!picked || picked->oligo != id) continue;
            if (sequence != picked->sequence) {
                followed.pairGone = true;
                continue;
            }
            for (const CopiedCell& cell : picked->copied)
                if (const int column = primerColumnOf(cell.to); column >= 0)
                    copyInto(primers, p, column, cellOf(oligos, row, cell.from));
        }
    }
    removeRows(suitable, gone);
    // Changed cells take their places under the list's sort arrow, as edited oligo
    // rows do in the oligo list.
    if (copied) suitable.Sort();
    return followed;
}

}  // namespace checks
