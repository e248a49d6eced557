#pragma once
// Rows of text cells as lists keep them and the oligo database file is read into
// them. A lab's oligo list can hold 100,000 rows of 31 cells, so each row is kept
// as one string of length-prefixed cells (trailing empty cells left out) rather
// than as 31 separate strings.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PackedCells {

// A row's cells packed: each one a length (7 bits a byte, low bits first, the top
// bit saying another byte follows) and then its bytes. Cells after the last
// non-empty one are left out, so a short row costs only what it holds.
std::string pack(std::span<const std::string> cells);
std::string pack(std::span<const std::string_view> cells);
// Reads the cell at `pos` and moves `pos` past it.
std::string_view takeCell(std::string_view packed, std::size_t& pos);
// The cell of this column (from 0); empty beyond the row's last cell.
std::string_view cellOf(std::string_view packed, int column);
std::vector<std::string_view> unpack(std::string_view packed);

}  // namespace PackedCells

// One row: its cells packed into one string, and an identity that stays with the
// row through sorting and the removal of other rows.
struct ListboxRow {
    std::string cells;
    std::uint32_t id = 0;
};

// Rows built before a list takes them in one step (a file being read).
class ListboxRows {
public:
    void add(std::span<const std::string> cells);
    void add(std::span<const std::string_view> cells);
    void add(std::initializer_list<std::string_view> cells);
    // A row whose cells are packed already (PackedCells::pack).
    void addPacked(std::string packed) { rows_.push_back({std::move(packed), 0}); }
    void reserve(std::size_t rows) { rows_.reserve(rows); }
    std::size_t size() const { return rows_.size(); }
    std::span<const ListboxRow> rows() const { return rows_; }

private:
    friend class ListboxModel;  // takes the rows in whole
    std::vector<ListboxRow> rows_;
};
