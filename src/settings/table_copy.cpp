/*
 * Turns a table into clipboard text. TableText lays out the title, an empty line, the optional
 * headings and the rows. CopyListboxToClipboard reads those cells from a Qt item model as display
 * text and hands the laid-out text to the clipboard.
 */
#include "settings/table_copy.h"

#include <QAbstractItemModel>

#include "framework/clipboard.h"
#include "framework/convert.h"
#include "settings/global_preferences.h"

namespace Global_Methods {

namespace {

void appendLine(std::string& text, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Tabs go only between cells, so a row with no cells still gives an empty line ended by
        // CR.
        if (i > 0) text += GlobalPreferences::Tab();
        text += cells[i];
    }
    text += GlobalPreferences::CR();
}

}  // namespace

std::string TableText(std::string_view title,
                      const std::optional<std::vector<std::string>>& headings,
                      const std::vector<std::vector<std::string>>& rows)
{
    // Title "Oligos" with headings {"a","b"} gives Oligos, CR, CR, a, Tab, b, CR: the first CR
    // ends the title line, the second makes the empty line.
    std::string text(title);
    text += GlobalPreferences::CR();
    text += GlobalPreferences::CR();
    if (headings) appendLine(text, *headings);
    for (const auto& row : rows) appendLine(text, row);
    return text;
}

void CopyListboxToClipboard(std::string_view title, const QAbstractItemModel& model,
                            bool withHeadings)
{
    // The column count is read once and used for the headings and for every row.
    const int columns = model.columnCount();
    std::optional<std::vector<std::string>> headings;
    if (withHeadings) {
        headings.emplace();
        for (int column = 0; column < columns; ++column)
            headings->push_back(fw::fromQt(model.headerData(column, Qt::Horizontal).toString()));
    }
    // Rows are sized up front so each row index fills its own vector; headers and cells are read
    // with the default display role.
    std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(model.rowCount()));
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < columns; ++column)
            rows[static_cast<std::size_t>(row)].push_back(
                fw::fromQt(model.index(row, column).data().toString()));
    fw::setClipboardText(TableText(title, headings, rows));
}

}  // namespace Global_Methods
