/*
 * Checks the text a table is copied as: the title, an empty line, an optional tab-separated
 * heading line, then one line per row, each line ended by a newline. Also checks that a list
 * reaches the clipboard in the order its view shows, with or without headings.
 */
#include <gtest/gtest.h>

#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <algorithm>

#include "framework/clipboard.h"
#include "framework/core/text.h"
#include "settings/table_copy.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Headings = std::optional<std::vector<std::string>>;

TEST(TableCopy, TitleEmptyLineHeadingsAndEveryRowEachEndedByAnEndOfLine)
{
    Rows rows(20, std::vector<std::string>(9, "cell"));
    const std::string text =
        Global_Methods::TableText("Amino Acids", std::vector<std::string>(9, "head"), rows);
    const std::vector<std::string> lines = fw::splitLines(text);
    // The 23 lines are the title, the empty line, the headings and the 20 rows.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0], "Amino Acids");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].substr(0, 9), "head\thead");
    for (std::size_t i = 2; i < lines.size(); ++i)
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 8) << i;
    EXPECT_TRUE(text.ends_with("cell\n"));
}

TEST(TableCopy, EdgeShapes)
{
    const struct {
        const char* name;
        std::string title;
        Headings headings;
        Rows rows;
        std::string text;
    } cases[] = {
        {"empty, no heading", "T", std::nullopt, {}, "T\n\n"},
        {"empty, heading", "T", std::vector<std::string>{"A", "B"}, {}, "T\n\nA\tB\n"},
        {"one column", "T", std::nullopt, {{"x"}, {"y"}}, "T\n\nx\ny\n"},
        {"empty title", "", std::nullopt, {{"x", "y"}}, "\n\nx\ty\n"},
        {"cells as they are", "T", std::nullopt, {{" a\tb", "c\nd", ""}}, "T\n\n a\tb\tc\nd\t\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Global_Methods::TableText(c.title, c.headings, c.rows), c.text) << c.name;
}

TEST(TableCopy, AListIsCopiedToTheClipboardInItsDisplayedOrder)
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Name", "Tm"});
    for (const auto& [name, tm] : {std::pair{"Taq", "72"}, {"Pfu", "75"}, {"KOD", "68"}})
        model.appendRow({new QStandardItem(name), new QStandardItem(tm)});
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&model);
    // Ascending by Tm, the values 68, 72 and 75 put the rows in the order KOD, Taq, Pfu.
    sorted.sort(1);  // as the user sorted the list by its second column

    // The copy must replace the text already on the clipboard.
    fw::setClipboardText("earlier");
    Global_Methods::CopyListboxToClipboard("Polymerases", sorted, true);
    EXPECT_EQ(fw::clipboardText(),
              "Polymerases\n\nName\tTm\nKOD\t68\nTaq\t72\nPfu\t75\n");
    // With false the heading line is left out, and the unsorted model keeps the order the rows
    // were added in.
    Global_Methods::CopyListboxToClipboard("Polymerases", model, false);
    EXPECT_EQ(fw::clipboardText(), "Polymerases\n\nTaq\t72\nPfu\t75\nKOD\t68\n");
}

}  // namespace
