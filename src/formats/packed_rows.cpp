/*
 * Packs a row's cells into one string, each a variable-length size followed by its bytes, and
 * reads them back by walking that string from its start with takeCell, which cellOf and unpack
 * both build on. ListboxRows turns each added cell list into such a string with id 0.
 */
#include "formats/packed_rows.h"

namespace PackedCells {

namespace {

void putCell(std::string& out, std::string_view cell)
{
    std::size_t n = cell.size();
    // A 300-byte cell writes 300 & 0x7F = 44 with the top bit set (0xAC), then 300 >> 7 = 2 as
    // 0x02.
    while (n >= 0x80) {
        out.push_back(static_cast<char>((n & 0x7F) | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
    out.append(cell);
}

template <class Cells>
std::string packCells(const Cells& cells)
{
    std::size_t used = 0;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string_view cell(cells[i]);
        // A row of only empty cells packs to no bytes.
        if (!cell.empty()) used = i + 1;
        bytes += cell.size() + 1;
    }
    std::string out;
    out.reserve(bytes);
    for (std::size_t i = 0; i < used; ++i) putCell(out, std::string_view(cells[i]));
    return out;
}

}  // namespace

std::string pack(std::span<const std::string> cells) { return packCells(cells); }
std::string pack(std::span<const std::string_view> cells) { return packCells(cells); }

std::string_view takeCell(std::string_view packed, std::size_t& pos)
{
    std::size_t n = 0;
    for (int shift = 0; pos < packed.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(packed[pos++]);
        n |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    // substr clips the length to what remains, so pos never passes the end of a cut-short string.
    const std::string_view cell = packed.substr(pos, n);
    pos += cell.size();
    return cell;
}

std::string_view cellOf(std::string_view packed, int column)
{
    std::size_t pos = 0;
    // Each lookup walks from the first cell, so its cost grows with the column.
    for (int c = 0; pos < packed.size(); ++c) {
        const std::string_view cell = takeCell(packed, pos);
        if (c == column) return cell;
    }
    return {};
}

std::vector<std::string_view> unpack(std::string_view packed)
{
    std::vector<std::string_view> cells;
    for (std::size_t pos = 0; pos < packed.size();) cells.push_back(takeCell(packed, pos));
    return cells;
}

}  // namespace PackedCells

void ListboxRows::add(std::span<const std::string> cells)
{
    rows_.push_back({PackedCells::pack(cells), 0});
}

void ListboxRows::add(std::span<const std::string_view> cells)
{
    rows_.push_back({PackedCells::pack(cells), 0});
}

void ListboxRows::add(std::initializer_list<std::string_view> cells)
{
    add(std::span<const std::string_view>(cells.begin(), cells.size()));
}
