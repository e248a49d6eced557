#pragma once
// The list box the windows place: a table view over our own ListboxModel, with
// the cell access, headings, column widths, selection, sorting and events the
// windows expect of a list. Rows have one fixed height and columns of width 0 are
// hidden, so a list of 100,000 rows scrolls as fast as a short one.
//
// Rows and columns count from 0; a row or column outside the list throws
// fw::OutOfBoundsException. Texts are UTF-8.
#include <QColor>
#include <QRect>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <map>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "controls/listbox_model.h"
#include "formats/column_widths.h"

class QMimeData;
class QPainter;

class Listbox : public QTableView {
    Q_OBJECT

public:
    using Alignment = ListboxModel::Alignment;
    using CellType = ListboxModel::CellType;
    // None: a press on the column's heading does not sort.
    enum class SortDirection { None, Ascending, Descending };

    // What a CellTextPaint handler gets: the painter, the cell's rectangle (view
    // coordinates) and the colour the list draws the text in, which it may change.
    struct CellGraphics {
        QPainter& painter;
        QRect cell;
        QColor ForeColor;
    };

    explicit Listbox(int columns = 1, QWidget* parent = nullptr);
    ~Listbox() override;

    // The height that shows the heading (when shown) and `rows` rows whole.
    int HeightShowingRows(int rows) const;

    // Rows and cells.
    int ListCount() const;
    int ColumnCount() const;
    void SetColumnCount(int columns);
    std::string Cell(int row, int column) const;
    void SetCell(int row, int column, std::string_view text);
    // Appends a row with this first cell, or with these cells.
    void AddRow(std::string_view firstCell);
    void AddRow(std::initializer_list<std::string_view> cells);
    void AddRow(std::span<const std::string> cells);
    // Appends many rows at once (a file being opened): the view hears of them once.
    void AddRows(ListboxRows rows);
    // Room for `rows` rows in all, made once, when about that many are to come in
    // batches: the row table then need not grow by copying itself. FitRows gives
    // back the room the rows do not use.
    void ReserveRows(int rows);
    void FitRows();
    // The row added last, -1 before any.
    int LastIndex() const { return lastIndex_; }
    void RemoveRow(int row);
    void DeleteAllRows();
    // Removes the rows with these identities at once; the highlight stays on its
    // row when that row stays.
    void RemoveRowsWithIDs(const std::unordered_set<std::uint32_t>& ids);
    // A row's identity, kept through sorting and the removal of other rows; a
    // window that must find its row again later holds this rather than the index.
    std::uint32_t RowID(int row) const;
    int RowWithID(std::uint32_t id) const;  // -1 when the row is gone

    // Headings and columns.
    bool HasHeading() const;
    void SetHasHeading(bool shown);
    std::string Heading(int column) const;
    void SetHeading(int column, std::string_view text);
    // The first line gives the headings (cells separated by TAB) when the list has
    // a heading row; every further line is a row.
    void SetInitialValue(std::string_view text);
    std::string ColumnWidths() const { return widthsText_; }
    void SetColumnWidths(std::string_view text);
    int ColumnWidth(int column) const;  // pixels now; 0 for a hidden column
    Alignment ColumnAlignment(int column) const;
    void SetColumnAlignment(int column, Alignment alignment);
    // A column's cell type; a check-box column's cells are read and set as checks.
    void SetColumnType(int column, CellType type);
    CellType ColumnType(int column) const;
    bool CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, bool checked);
    // Moves the column's text this many pixels in from its edge.
    void SetColumnAlignmentOffset(int column, int pixels);
    // The column grows to show its widest cell whole in the list's font (never
    // narrower than its given pixel width), as cells, the font or the window's
    // text size change. For a column of numbers: its longest cells are measured.
    void SetColumnFitsCells(int column);
    void SetColumnsResizable(bool resizable);
    void SetColumnResizable(int column, bool resizable);

    // Selection (one row at most).
    int ListIndex() const;       // -1 when no row is selected
    void SetListIndex(int row);  // -1 clears the selection
    int SelCount() const;
    bool Selected(int row) const;
    // Column 0 of the selected row; empty when none is selected.
    std::string Text() const;

    // Sorting. A press on a heading sorts by that column (a second press on the
    // same heading reverses the order), unless the HeaderPressed handler refuses
    // or the column's direction is None. Sorting is stable: rows that compare
    // equal keep their order.
    // The column the rows are sorted by (-1: none); its heading shows the arrow
    // once Sort has sorted them, and only while the rows are in its order: rows
    // added, replaced or changed in that column, or a list emptied, take it away
    // until Sort sorts them again. Another column (or -1) takes it away too.
    int SortedColumn() const { return sortedColumn_; }
    void SetSortedColumn(int column);
    void SetColumnSortDirection(int column, SortDirection direction);
    // Sorts the rows by the sorted column in its direction: the list's own rows
    // itself, through the CompareRows handler; a shown model's by asking its
    // owner. The highlighted row is then scrolled into view, wherever it went.
    void Sort();

    // Accepts files dropped on the list; they reach the DropObject handler.
    void AcceptFileDrop(std::string_view fileType);

    // Events the window handles; each replaces the handler set before.
    // CellClick answers true to consume the click (no selection follows).
    void onCellClick(std::function<bool(int row, int column, int x, int y)> handler);
    // A double-click on a row, or Return or Enter while a row is selected.
    void onDoubleClick(std::function<void()> handler);
    // The row a double-click acts on: the row under the mouse pointer, or, while
    // Return or Enter raises the double-click, the selected row. -1: none.
    int DoubleClickRow() const;
    // The selected row changed.
    void onChange(std::function<void()> handler);
    // Answers true to refuse the sort.
    void onHeaderPressed(std::function<bool(int column)> handler);
    // Answers true when it set `result` (> 0: row1 sorts after row2); false leaves
    // the pair to the list, which compares the cells as text ignoring case. Only
    // "row1 after row2" (result > 0) is taken from it, so a handler that answers
    // -1 for equal rows still gives a well-defined, stable order. It orders the
    // list's own rows; a shown model's owner sorts by its own rule.
    void onCompareRows(std::function<bool(int row1, int row2, int column, int& result)> handler);
    // Runs before a cell's text is drawn; answers true when it drew the text itself.
    // x and y give where the text would start (its left edge and baseline, relative
    // to the cell).
    void onCellTextPaint(
        std::function<bool(CellGraphics& g, int row, int column, int x, int y)> handler);
    // Answers true to let the row be dragged out (as its cells joined by TAB).
    void onDragRow(std::function<bool(int row)> handler);
    // Files dropped on the list, in the order of the drop.
    void onDropObject(std::function<void(const std::vector<std::string>& files)> handler);

    // The rows as a Qt model (for a clipboard copy of the table, for instance).
    const ListboxModel& listModel() const { return *model_; }
    // How the owner of a shown model sorts its rows: stably, by `column`, in `order`.
    using RowSorter = std::function<void(int column, Qt::SortOrder order)>;
    // Shows the rows of a model owned elsewhere (a document's) in place of the
    // list's own; the list goes back to its own, empty, if that model goes away.
    // The headings, alignments and cell types are the model's. The list sets how
    // the rows look, but never changes a cell, their order or the number of rows
    // or columns: the owner does (each such call throws), and a heading press
    // asks the owner, through `sort`, to sort its rows.
    void ShowModel(ListboxModel& model, RowSorter sort);

protected:
    // The rows, to change them; throws while they belong to another owner.
    ListboxModel& rowsToChange();

    // Paints one cell's background before its selection and text. The plain list
    // leaves the view's base colour.
    virtual void paintCellBackground(QPainter& painter, const QRect& cell, int row, int column);

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class CellDelegate;
    friend class CellDelegate;

    void applyRowHeight();
    void applyColumnWidths();
    // The cells of the columns that fit them changed: measured again when applied.
    void cellsChanged();
    // Rows first..last came: measured alone.
    void cellsAdded(int first, int last);
    // The width rows first..last of `column` need.
    int cellsWidth(int column, int first, int last) const;
    // The width `column`'s widest cell needs, measured once per change.
    int widestCell(int column);
    void applyColumnModes();
    void headerClicked(int column);
    bool sortsAfter(int row1, int row2, int column) const;
    // The heading's arrow over the column the rows are sorted by, in their order.
    void showSortArrow();
    // The rows may have left the arrow's order (rows came in or changed).
    void rowsUnsorted();
    // The first column that shows (0 when none does).
    int firstShownColumn() const;
    bool takesDrop(const QMimeData* mime) const;
    // A guard for the framework's own event code: nothing escapes into Qt.
    template <class F>
    auto guarded(const char* event, F&& body) const;

    // Shows `model` and follows its selection.
    void attachModel(ListboxModel* model);
    // The per-column state follows the model's column count.
    void followColumns();

    ListboxModel* ownModel_ = nullptr;
    ListboxModel* model_ = nullptr;
    RowSorter sortShown_;  // the shown model's owner sorts its rows
    int lastIndex_ = -1;
    int keyedRow_ = -1;  // the selected row while Return raises the double-click
    std::uint32_t rowKeptThroughReset_ = 0;  // the highlighted row's identity, 0 for none
    int sortedColumn_ = -1;
    bool arrowShown_ = false;  // the rows are sorted by sortedColumn_
    std::string widthsText_;
    std::vector<ColumnWidths::Entry> widths_;
    std::vector<SortDirection> directions_;
    std::vector<int> offsets_;
    std::vector<bool> resizable_;
    std::map<int, int> fitted_;  // columns that fit their cells: the width needed, -1 unknown
    std::vector<std::string> dropTypes_;

    std::function<bool(int, int, int, int)> cellClick_;
    std::function<void()> doubleClick_;
    std::function<void()> change_;
    std::function<bool(int)> headerPressed_;
    std::function<bool(int, int, int, int&)> compareRows_;
    std::function<bool(CellGraphics&, int, int, int, int)> cellTextPaint_;
    std::function<bool(int)> dragRow_;
    std::function<void(const std::vector<std::string>&)> dropObject_;
};

namespace Global_Methods {

// In `column` of the list, every cell equal to `find` (ignoring letter case)
// becomes `replacement`; other cells stay. A column the list lacks is reported
// and changes nothing. (Replace_in_Rows does the same for rows held as text.)
void Replace_in_Listbox(Listbox& list, int column, std::string_view find,
                        std::string_view replacement);

}  // namespace Global_Methods
