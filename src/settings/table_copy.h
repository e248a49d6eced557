#pragma once
// Tables copied to the clipboard as text: the title, an empty line, the headings
// (when the list shows them) and every row, cells separated by tabs and every line
// ended by the end-of-line. Cells go as they are: nothing is quoted or trimmed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractItemModel;

namespace Global_Methods {

// The clipboard text of a table; no headings line when `headings` is empty.
std::string TableText(std::string_view title,
                      const std::optional<std::vector<std::string>>& headings,
                      const std::vector<std::vector<std::string>>& rows);

// Replaces the clipboard's text (fw::clipboard()) by the clipboard text of every
// row of the model, in the model's row order; the headings are the model's horizontal header texts. A list
// shown sorted passes the model it displays (its sorting proxy).
void CopyListboxToClipboard(std::string_view title, const QAbstractItemModel& model,
                            bool withHeadings);

}  // namespace Global_Methods
