#pragma once
// Rows put into an oligo list's document the way a test sets a list up: through
// the document's operations (its signals reach the views), as rows the list's
// file holds, so the changed mark stays as it was.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "oligolist/oligo_list_document.h"
#include "science/oligo_columns.h"

namespace oligolisttest {

// The cells in column order, as the document's operations take them.
inline OligoCells cellsInOrder(std::span<const std::string> cells)
{
    OligoCells out;
    for (std::size_t c = 0; c < cells.size(); ++c)
        out.emplace_back(static_cast<OligoColumn>(c), cells[c]);
    return out;
}

inline std::uint32_t addRow(OligoListDocument& list, std::span<const std::string> cells)
{
    const bool changed = list.changed();
    const std::uint32_t id = list.appendRow(cellsInOrder(cells));
    list.setChanged(changed);
    return id;
}

inline std::uint32_t addRow(OligoListDocument& list, std::initializer_list<std::string> cells)
{
    const std::vector<std::string> row(cells);
    return addRow(list, std::span<const std::string>(row));
}

inline void setCell(OligoListDocument& list, int row, OligoColumn column, const std::string& text)
{
    const bool changed = list.changed();
    list.writeRow(list.rowId(row), {{column, text}});
    list.setChanged(changed);
}

// Every row removed; the list's file stays.
inline void removeAllRows(OligoListDocument& list)
{
    const bool changed = list.changed();
    while (list.rowCount() > 0) list.removeRow(list.rowId(list.rowCount() - 1));
    list.setChanged(changed);
}

}  // namespace oligolisttest
