/*
 * Keeps the list's rows as packed cell strings, each with an identity, and serves them to Qt views
 * as a flat table. Every change to the rows is wrapped in the matching begin/end or changed
 * signal, so attached views stay in step with rows_. Check-box cells are stored as text: empty is
 * unchecked, any other text is checked, and a view's toggle writes "1" or "". Reading or writing
 * one cell unpacks and repacks only that row. Sorting first works out the new order, then moves
 * the rows and remaps persistent indexes between the layout signals.
 */
#include "controls/listbox_model.h"

#include <algorithm>
#include <numeric>

#include "framework/convert.h"
#include "framework/core/exceptions.h"

namespace {

using PackedCells::cellOf;
using PackedCells::pack;
using PackedCells::takeCell;
using PackedCells::unpack;

// Each alignment is centred vertically; Default, and any value not listed, aligns left.
Qt::Alignment toQt(ListboxModel::Alignment alignment)
{
    switch (alignment) {
    case ListboxModel::Alignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ListboxModel::Alignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A cell as a view shows it. No column is wider than a screen, so a cell's first
// few thousand characters are all that can ever show: a longer cell (a genome
// pasted into a name) is cut there and ends in an ellipsis, and no paint lays out
// megabytes of text it cannot show.
constexpr std::size_t kShownBytes = 4096;

// The loop backs the cut off UTF-8 continuation bytes (10xxxxxx), so the cut lands on the first
// byte of a character. For example, if a three-byte character starts at byte 4095, text[4096] is a
// continuation byte, the cut moves to 4095, and the whole character is dropped before the
// ellipsis.
QString shownText(std::string_view text)
{
    if (text.size() <= kShownBytes) return fw::toQt(text);
    std::size_t cut = kShownBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fw::toQt(text.substr(0, cut)) + QChar(0x2026);
}

}  // namespace

ListboxModel::ListboxModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::max(columns, 0))
{
}

// A valid parent means a request for children, and a table's cells have none.
int ListboxModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows();
}

int ListboxModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant ListboxModel::data(const QModelIndex& index, int role) const
{
    // Views may ask about any index, so an out-of-range one gets an empty answer rather than the
    // exception that cellView would throw.
    if (!index.isValid() || index.row() >= rows() || index.column() >= columns_) return {};
    const bool box = cellType(index.column()) == CellType::CheckBox;
    const std::string_view text = cellOf(rows_[index.row()].cells, index.column());
    // A check-box cell shows no text, only its check state.
    if (role == Qt::DisplayRole) return box ? QVariant() : QVariant(shownText(text));
    if (role == Qt::CheckStateRole && box) return text.empty() ? Qt::Unchecked : Qt::Checked;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(toQt(alignment(index.column())));
    return {};
}

bool ListboxModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rows() || index.column() >= columns_) return false;
    if (role != Qt::CheckStateRole || cellType(index.column()) != CellType::CheckBox) return false;
    // Goes through setCell, so the bounds checks and the dataChanged signal are shared with text
    // edits.
    setCell(index.row(), index.column(), value.toInt() == Qt::Checked ? "1" : "");
    return true;
}

Qt::ItemFlags ListboxModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only check-box columns become user-checkable; other flags are the base class's.
    if (index.isValid() && index.column() < columns_ &&
        cellType(index.column()) == CellType::CheckBox)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ListboxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows have no headings, and only columns within columns_ are answered.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_) return {};
    if (role == Qt::DisplayRole) return fw::toQt(heading(section));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(toQt(alignment(section)));
    return {};
}

void ListboxModel::checkRow(int row) const
{
    if (row < 0 || row >= rows())
        throw fw::OutOfBoundsException("row " + std::to_string(row) + " of a list of " +
                                       std::to_string(rows()) + " rows");
}

void ListboxModel::checkColumn(int column) const
{
    if (column < 0 || column >= columns_)
        throw fw::OutOfBoundsException("column " + std::to_string(column) + " of a list of " +
                                       std::to_string(columns_) + " columns");
}

void ListboxModel::setColumns(int columns)
{
    columns = std::max(columns, 0);
    if (columns == columns_) return;
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

std::string_view ListboxModel::cellView(int row, int column) const
{
    checkRow(row);
    checkColumn(column);
    return cellOf(rows_[row].cells, column);
}

void ListboxModel::setCell(int row, int column, std::string_view text)
{
    checkRow(row);
    checkColumn(column);
    std::string& packed = rows_[row].cells;
    std::vector<std::string_view> cells = unpack(packed);
    // A row packed with fewer cells than `column` is padded with empty cells. For example, setting
    // column 3 of a two-cell row gives cells 0 and 1 as before, an empty cell 2, then the new
    // text.
    if (static_cast<int>(cells.size()) <= column) cells.resize(column + 1);
    cells[column] = text;
    packed = pack(cells);  // `text` may point into the old row: pack before replacing it
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void ListboxModel::clearCellsButFirst()
{
    // With fewer than two columns there is nothing beyond the first cell to clear.
    if (rows_.empty() || columns_ < 2) return;
    for (ListboxRow& row : rows_) {
        std::size_t pos = 0;
        // The first cell is copied out because row.cells is replaced by the repacked row.
        const std::string first(takeCell(row.cells, pos));
        row.cells = pack(std::span<const std::string>(&first, 1));
    }
    // One signal covers columns 1 through the last column of every row.
    emit dataChanged(index(0, 1), index(rows() - 1, columns_ - 1), {Qt::DisplayRole});
}

int ListboxModel::appendRow(std::span<const std::string_view> cells)
{
    const int row = rows();
    beginInsertRows(QModelIndex(), row, row);
    // Each appended row gets a fresh identity from nextId.
    rows_.push_back({pack(cells), nextId()});
    endInsertRows();
    return row;
}

void ListboxModel::appendRows(ListboxRows&& rows)
{
    if (rows.rows_.empty()) return;
    // Incoming rows are given new identities, so their ids cannot clash with rows already held.
    for (ListboxRow& r : rows.rows_) r.id = nextId();
    if (rows_.empty()) {
        // The usual case, a file read into an emptied list: the view starts afresh.
        // The rows come in whole, unless room was made for them beforehand.
        beginResetModel();
        // When no room was reserved, taking the whole vector avoids copying the rows. When room
        // was reserved, that buffer is kept and the rows are moved into it.
        if (rows_.capacity() < rows.rows_.size()) rows_ = std::move(rows.rows_);
        else rows_.assign(std::make_move_iterator(rows.rows_.begin()),
                          std::make_move_iterator(rows.rows_.end()));
        endResetModel();
    } else {
        const int first = this->rows();
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.rows_.size()) - 1);
        rows_.insert(rows_.end(), std::make_move_iterator(rows.rows_.begin()),
                     std::make_move_iterator(rows.rows_.end()));
        endInsertRows();
    }
    // The argument is left empty either way.
    rows.rows_.clear();
}

void ListboxModel::removeRow(int row)
{
    checkRow(row);
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void ListboxModel::removeAllRows()
{
    beginResetModel();
    rows_.clear();
    // Also frees the buffer, so an emptied list holds no memory for its old rows.
    rows_.shrink_to_fit();
    endResetModel();
}

void ListboxModel::removeRowsWithIds(const std::unordered_set<std::uint32_t>& ids)
{
    // Counts the matching rows and remembers the first. found++ == 0 is true only for the first
    // match.
    int found = 0;
    int first = -1;
    for (int row = 0; row < rows(); ++row)
        if (ids.contains(rows_[row].id) && found++ == 0) first = row;
    if (found == 0) return;
    // A single match keeps a plain row removal, and removing every row empties the list. Only two
    // or more matches among remaining rows reset the model.
    if (found == 1) return removeRow(first);
    if (found == rows()) return removeAllRows();
    beginResetModel();
    std::erase_if(rows_, [&ids](const ListboxRow& r) { return ids.contains(r.id); });
    endResetModel();
}

std::uint32_t ListboxModel::rowId(int row) const
{
    checkRow(row);
    return rows_[row].id;
}

// A linear search over the rows; identities are unique because nextId assigns them.
int ListboxModel::rowWithId(std::uint32_t id) const
{
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [id](const ListboxRow& r) { return r.id == id; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

void ListboxModel::setHeadings(std::vector<std::string> headings)
{
    headings_ = std::move(headings);
    // The headings are not checked against columns_. headerData and heading only ever read indexes
    // below columns_, and a shorter list reads as empty headings.
    if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

std::string_view ListboxModel::heading(int column) const
{
    checkColumn(column);
    return column < static_cast<int>(headings_.size()) ? std::string_view(headings_[column])
                                                       : std::string_view();
}

void ListboxModel::setHeading(int column, std::string_view text)
{
    checkColumn(column);
    if (static_cast<int>(headings_.size()) <= column) headings_.resize(column + 1);
    headings_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

ListboxModel::Alignment ListboxModel::alignment(int column) const
{
    checkColumn(column);
    return column < static_cast<int>(alignments_.size()) ? alignments_[column]
                                                         : Alignment::Default;
}

ListboxModel::CellType ListboxModel::cellType(int column) const
{
    checkColumn(column);
    return column < static_cast<int>(cellTypes_.size()) ? cellTypes_[column] : CellType::Text;
}

void ListboxModel::setCellType(int column, CellType type)
{
    checkColumn(column);
    // Cell types added by padding default to Text.
    if (static_cast<int>(cellTypes_.size()) <= column) cellTypes_.resize(column + 1, CellType::Text);
    cellTypes_[column] = type;
    // No roles are named: a column changing type switches between shown text and check state.
    if (rows() > 0) emit dataChanged(index(0, column), index(rows() - 1, column));
}

void ListboxModel::setAlignment(int column, Alignment alignment)
{
    checkColumn(column);
    if (static_cast<int>(alignments_.size()) <= column)
        alignments_.resize(column + 1, Alignment::Default);
    alignments_[column] = alignment;
    if (rows() > 0)
        emit dataChanged(index(0, column), index(rows() - 1, column), {Qt::TextAlignmentRole});
    // An alignment applies to both the cells and the column's heading, so both are told.
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListboxModel::sortRows(const std::function<bool(int a, int b)>& before)
{
    const int n = rows();
    if (n < 2) return;
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // `before` receives original row indices and reads rows_ while it is still in its old order.
    std::stable_sort(order.begin(), order.end(),  // rows_ stay untouched until here
                     [&before](int a, int b) { return before(a, b); });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<ListboxRow> sorted;
    sorted.reserve(n);
    // newRow maps each old row to its new position. For example, order [2,0,1] gives newRow[2]=0,
    // newRow[0]=1 and newRow[1]=2.
    std::vector<int> newRow(n);
    for (int i = 0; i < n; ++i) {
        sorted.push_back(std::move(rows_[order[i]]));
        newRow[order[i]] = i;
    }
    rows_.swap(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    // Persistent indexes, such as a view's current and selected rows, follow their rows to their
    // new positions.
    for (const QModelIndex& i : from) to.append(index(newRow[i.row()], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
