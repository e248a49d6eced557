#include "formats/oligo_database_file.h"

#include <algorithm>

#include "science/oligo_columns.h"

namespace OligoDatabaseFile {

namespace {

// The lines of the text, without their ends; a last line end adds no line, and a
// text of no bytes holds none.
std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            if (start < text.size()) out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        if (start == text.size()) break;
    }
    return out;
}

// A NUL (pasted from the clipboard, say) is dropped: a file holding one is refused
// as no text when it is opened again.
constexpr std::string_view kCellBreakers("\t\r\n\0", 4);

void appendStorable(std::string& out, std::string_view cell)
{
    if (cell.find_first_of(kCellBreakers) == std::string_view::npos) {
        out += cell;
        return;
    }
    for (const char c : cell) {
        if (c == '\0') continue;
        out += kCellBreakers.find(c) == std::string_view::npos ? c : ' ';
    }
}

}  // namespace

std::string StorableCell(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    appendStorable(out, text);
    return out;
}

ParsedLines ParseLines(std::string_view text, const std::vector<int>& fields,
                       const std::vector<int>& columns)
{
    ParsedLines parsed;
    int width = 1;
    for (int column : columns) width = std::max(width, column + 1);
    const std::vector<std::string_view> all = lines(text);
    parsed.rows.reserve(all.size());
    std::vector<std::string_view> split;
    std::vector<std::string_view> cells(static_cast<std::size_t>(width));
    for (std::string_view line : all) {
        split.clear();
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            split.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        const int fieldCount = static_cast<int>(split.size());
        parsed.widestLine = std::max(parsed.widestLine, fieldCount);
        if (!line.empty() && (parsed.narrowestLine == 0 || fieldCount < parsed.narrowestLine))
            parsed.narrowestLine = fieldCount;
        if (fields.empty()) {
            parsed.rows.add(std::span<const std::string_view>(split));
            continue;
        }
        std::fill(cells.begin(), cells.end(), std::string_view());
        for (std::size_t i = 0; i < columns.size() && i < fields.size(); ++i) {
            const int field = fields[i];
            if (field >= 1 && field <= static_cast<int>(split.size()))
                cells[static_cast<std::size_t>(columns[i])] =
                    split[static_cast<std::size_t>(field - 1)];
        }
        parsed.rows.add(std::span<const std::string_view>(cells));
    }
    parsed.columns = fields.empty() ? parsed.widestLine : width;
    return parsed;
}

bool HoldsOligoRows(const ParsedLines& parsed)
{
    constexpr int kNumberQualityNameSequence = col(OligoColumn::Sequence) + 1;
    return parsed.narrowestLine == 0 || parsed.narrowestLine >= kNumberQualityNameSequence;
}

std::string FormatRows(std::span<const ListboxRow> rows, int columns)
{
    // A row's packed cells are never shorter than its text, so one reserve holds the
    // whole file: a list of 100 MB is not copied again and again as the text grows.
    std::size_t size = 0;
    for (const ListboxRow& row : rows) size += row.cells.size() + static_cast<std::size_t>(columns);
    std::string text;
    text.reserve(size);
    for (const ListboxRow& row : rows) {
        std::size_t pos = 0;
        for (int column = 0; column < columns; ++column) {
            if (column > 0) text += '\t';
            // A row holds no cells after its last non-empty one.
            if (pos < row.cells.size()) appendStorable(text, PackedCells::takeCell(row.cells, pos));
        }
        text += '\n';
    }
    return text;
}

}  // namespace OligoDatabaseFile
