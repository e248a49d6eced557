#pragma once
// Column widths as the list layouts give them: one text of comma-separated
// entries, read in this one place. "45" is 45 pixels, "30%" that part of the
// list's width, "7*" seven shares of the width the pixel and percentage columns
// leave ("*" alone is one share), and "0" a column that exists but is hidden.
// Blanks around an entry don't count; an empty or unreadable entry, and a column
// the text gives no entry for, takes one share.
#include <string_view>
#include <vector>

namespace ColumnWidths {

struct Entry {
    enum class Kind { Pixels, Percent, Shares };
    Kind kind = Kind::Shares;
    double value = 1;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> Parse(std::string_view text);

// The pixel width of each of `columns` columns of a list `total` pixels wide.
// Shares split what is left exactly: the widths of the shared columns add up to
// the rest (nothing is lost to rounding); when pixel and percentage columns
// already fill the width, shared columns get 0.
std::vector<int> Resolve(const std::vector<Entry>& entries, int columns, int total);

}  // namespace ColumnWidths
