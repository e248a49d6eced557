#pragma once
// The oligo database file: plain text, one list row per line, the row's cells
// joined by TAB, no header and no quoting. Reading maps field k of a line (counted
// from 1) to a column; writing joins every column of every row. Lines may end in
// CR, LF or CRLF.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/packed_rows.h"

namespace OligoDatabaseFile {

struct ParsedLines {
    ListboxRows rows;
    int widestLine = 0;  // the most TAB-separated fields on one line
    // The list columns the rows fill: the widest line's fields when lines are read
    // whole, the mapped columns when fields are picked (an Amplify list gives
    // only those, however many fields its lines hold).
    int columns = 0;
    // The fewest fields on a line that is not empty; 0 when every line is empty.
    int narrowestLine = 0;
};

// Whether lines read with the database's own mapping are oligo rows: every line
// that is not empty holds at least number, quality, name and sequence. A FASTA
// file, a plain list of sequences or an Amplify list does not, and a save must
// not rewrite such a file in the database format unasked.
bool HoldsOligoRows(const ParsedLines& parsed);

// One row per line: cell columns[i] holds field fields[i] of the line (empty
// beyond the line's last field); every other cell is empty. Empty `fields` and
// `columns` keep every field of the line, field k in column k-1 (the database's
// own layout, however wide). A text of no bytes is no row (a saved list of no
// rows reopens as one); a line end after the last line adds no row.
ParsedLines ParseLines(std::string_view text, const std::vector<int>& fields,
                       const std::vector<int>& columns);

// A cell as the file can hold it: each TAB, CR and LF becomes one blank, since
// either would split the cell or its row when the file is read again; a NUL is
// dropped.
std::string StorableCell(std::string_view text);

// The file's text for every row of a list with `columns` columns: its cells (as
// StorableCell makes them) joined by TAB, one line each, every line ended by LF.
std::string FormatRows(std::span<const ListboxRow> rows, int columns);

}  // namespace OligoDatabaseFile
