#pragma once
// The table behind every list box. Its rows are packed (formats/packed_rows.h),
// and a whole file is taken in with one notification to the view. Sorting
// reorders the rows here, so the row a view shows, the model's row and the order
// a save writes agree.
#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "formats/packed_rows.h"

class ListboxModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Alignment { Default, Left, Center, Right };
    // A check-box column shows a box per cell; its state is kept as the cell's
    // text ("1" checked, empty not), so it sorts, copies and stores like text.
    enum class CellType { Text, CheckBox };

    explicit ListboxModel(int columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows and columns count from 0. Every access below checks them and throws
    // fw::OutOfBoundsException for a row or column outside the table.
    int rows() const { return static_cast<int>(rows_.size()); }
    int columns() const { return columns_; }
    // Fewer columns hide the cells beyond them; more show empty cells.
    void setColumns(int columns);

    // The cell's text; the view is valid until the row next changes.
    std::string_view cellView(int row, int column) const;
    void setCell(int row, int column, std::string_view text);
    // Empties every cell but those of column 0, in every row.
    void clearCellsButFirst();

    // Appends one row; answers its index.
    int appendRow(std::span<const std::string_view> cells);
    // Appends every row, telling the view once.
    void appendRows(ListboxRows&& rows);
    void reserveRows(std::size_t rows) { rows_.reserve(rows); }
    void fitRows() { rows_.shrink_to_fit(); }
    // Every row in the order shown, as a file writer reads them.
    std::span<const ListboxRow> packedRows() const { return rows_; }
    void removeRow(int row);
    void removeAllRows();
    // Removes the rows with these identities in one pass: the view hears of a
    // single row as such, of more as one reset (so a list of any length empties
    // at the cost of one look at its rows).
    void removeRowsWithIds(const std::unordered_set<std::uint32_t>& ids);

    std::uint32_t rowId(int row) const;
    // The row that carries `id` now, or -1 when it was removed.
    int rowWithId(std::uint32_t id) const;

    // Headings beyond the columns are kept but not shown.
    void setHeadings(std::vector<std::string> headings);
    std::string_view heading(int column) const;
    void setHeading(int column, std::string_view text);

    Alignment alignment(int column) const;
    void setAlignment(int column, Alignment alignment);

    CellType cellType(int column) const;
    void setCellType(int column, CellType type);

    // Reorders the rows stably by `before` (true when row a belongs before row b;
    // it sees the rows as they stand before the sort). The view's selection and
    // current row follow their rows. If `before` throws, the rows keep their order.
    void sortRows(const std::function<bool(int a, int b)>& before);

private:
    void checkRow(int row) const;
    void checkColumn(int column) const;
    std::uint32_t nextId() { return ++lastId_; }

    std::vector<ListboxRow> rows_;
    std::vector<std::string> headings_;
    std::vector<Alignment> alignments_;
    std::vector<CellType> cellTypes_;
    int columns_ = 0;
    std::uint32_t lastId_ = 0;
};
