// The oligo database file's line format, read and written without a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/oligo_database_file.h"
#include "formats/packed_rows.h"

namespace {

// Rows as a list holds them (packed), with the number of columns it shows.
struct Table {
    int columns;
    std::vector<ListboxRow> rows;

    void add(std::vector<std::string> cells) { rows.push_back({PackedCells::pack(cells), 0}); }
    std::string cell(int row, int column) const
    {
        return std::string(PackedCells::cellOf(rows.at(row).cells, column));
    }
};

Table table(int columns, const OligoDatabaseFile::ParsedLines& lines)
{
    Table t{columns, {}};
    for (const ListboxRow& row : lines.rows.rows()) t.rows.push_back(row);
    return t;
}

struct Parsed {
    int rows;
    int widest;
    std::vector<std::vector<std::string>> cells;  // columns 0 to 3 of each row
};

Parsed parse(std::string_view text, std::vector<int> fields = {}, std::vector<int> columns = {})
{
    const OligoDatabaseFile::ParsedLines lines = OligoDatabaseFile::ParseLines(text, fields, columns);
    const Table list = table(31, lines);
    const int count = static_cast<int>(list.rows.size());
    Parsed p{count, lines.widestLine, {}};
    for (int r = 0; r < count; ++r)
        p.cells.push_back({list.cell(r, 0), list.cell(r, 1), list.cell(r, 2), list.cell(r, 3)});
    return p;
}

// The file's text for a list's rows, as a save writes it.
std::string format(const Table& list)
{
    return OligoDatabaseFile::FormatRows(list.rows, list.columns);
}

using Row = std::vector<std::string>;

TEST(OligoDatabaseFile, ReadsLinesWhateverTheirEnds)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        // A saved list whose every row was deleted reopens as it was saved.
        {"file of no bytes: no row", "", {}},
        {"one line break: one empty row", "\n", {{"", "", "", ""}}},
        {"last line end adds no row", "1\tQ\tfw\tACGT\n", {{"1", "Q", "fw", "ACGT"}}},
        {"blank line in the middle",
         "1\n\n2\n",
         {{"1", "", "", ""}, {"", "", "", ""}, {"2", "", "", ""}}},
        {"CR and CRLF", "1\r2\r\n3", {{"1", "", "", ""}, {"2", "", "", ""}, {"3", "", "", ""}}},
        {"fewer fields than mapped", "7\t\tname", {{"7", "", "name", ""}}},
        {"blanks kept", " 7 \t\t n \t", {{" 7 ", "", " n ", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parse(c.text).cells, c.rows);
    }
}

TEST(OligoDatabaseFile, TheDatabaseKeepsEveryFieldAnotherMappingOnlyItsOwn)
{
    std::string line;
    for (int field = 1; field <= 40; ++field)
        line += std::to_string(field) + (field < 40 ? "\t" : "");
    const OligoDatabaseFile::ParsedLines all = OligoDatabaseFile::ParseLines(line, {}, {});
    EXPECT_EQ(all.widestLine, 40);
    EXPECT_EQ(all.columns, 40);
    const Table wide = table(40, all);
    EXPECT_EQ(wide.cell(0, 0), "1");
    EXPECT_EQ(wide.cell(0, 30), "31");
    EXPECT_EQ(wide.cell(0, 39), "40");
    EXPECT_EQ(format(wide), line + "\n");  // written back whole

    // An Amplify mapping: field 1 to the sequence, field 2 to the name.
    EXPECT_EQ(parse("ACGT\t#12 fw\tdesc", {1, 2}, {3, 2}).cells[0],
              (Row{"", "", "#12 fw", "ACGT"}));
    // Its rows fill the mapped columns only, however many fields the line holds.
    EXPECT_EQ(OligoDatabaseFile::ParseLines(line, {1, 2, 3}, {3, 2, 14}).columns, 15);
}

TEST(OligoDatabaseFile, WritesEveryColumnOfEveryRow)
{
    Table list{31, {}};
    list.add({"7", "", "test-fwd", "ACGTTGCA"});
    const std::string text = format(list);
    EXPECT_EQ(text, "7\t\ttest-fwd\tACGTTGCA" + std::string(27, '\t') + "\n");

    Table suitable{9, {}};
    suitable.add({"1", "", "ACG", "n", "+", "5", "100", "60", "1"});
    EXPECT_EQ(format(suitable), "1\t\tACG\tn\t+\t5\t100\t60\t1\n");

    // Written and read back, the rows come back row for row: a TAB, CR or LF inside
    // a cell is written as a blank, so it splits neither the cell nor the row.
    Table back{31, {}};
    back.add({"1", "Q", "a\tb", "GG"});
    back.add({"2", "", "first line\nsecond line", "CC", "x\r\ny\rz"});
    const Parsed p = parse(format(back));
    ASSERT_EQ(p.cells.size(), 2u);
    EXPECT_EQ(p.cells[0], (Row{"1", "Q", "a b", "GG"}));
    EXPECT_EQ(p.cells[1], (Row{"2", "", "first line second line", "CC"}));
    EXPECT_EQ(back.cell(1, 4), "x\r\ny\rz");  // the list itself is left as it is
    EXPECT_EQ(OligoDatabaseFile::StorableCell("x\r\ny\rz"), "x  y z");
    EXPECT_EQ(OligoDatabaseFile::StorableCell(std::string_view("a\0b", 3)), "ab");
}

}  // namespace
