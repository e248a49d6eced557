/*
 * Shows rows of text cells in a table, either from a model of its own, which the row methods
 * change, or from a document's model shown by ShowModel, which only its owner changes. A delegate
 * paints each cell and offers the text to the CellTextPaint handler first. Columns take their
 * widths from parsed width entries, widened where they fit their cells. Sorting keeps a sorted
 * column, a direction for each column and whether the heading's arrow shows; any change to the
 * rows' order hides the arrow until Sort runs again. Handlers for clicks, changes, painting, drags
 * and drops run inside a guard named after their event.
 */
#include "controls/listbox.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "controls/listbox_header.h"
#include "framework/controls_base.h"
#include "framework/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/text.h"
#include "framework/window.h"
#include "settings/module_errors.h"

namespace {

// Splits at every tab and keeps empty cells: "a\t\tb" gives "a", "", "b", a line with no tab gives
// itself as one cell, and an empty line gives one empty cell. The views point into `line`'s
// characters.
std::vector<std::string_view> splitTabs(std::string_view line)
{
    std::vector<std::string_view> cells;
    for (;;) {
        const auto tab = line.find('\t');
        cells.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return cells;
        line.remove_prefix(tab + 1);
    }
}

// Gives the local paths of the URLs converted to std::string. Other URLs are passed over, and a
// null payload or one without URLs gives none.
std::vector<std::string> localFiles(const QMimeData* mime)
{
    std::vector<std::string> files;
    if (!mime || !mime->hasUrls()) return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) files.push_back(fw::fromQt(url.toLocalFile()));
    return files;
}

}  // namespace

// Runs a handler's call through Module_Errors::Guard under "Listbox.EventHandlers." plus the
// event's name and returns what Guard returns, so a handler's bool reaches the caller.
template <class F>
auto Listbox::guarded(const char* event, F&& body) const
{
    return Module_Errors::Guard("Listbox.EventHandlers." + std::string(event),
                                std::forward<F>(body));
}

// Draws each cell: the list's background, the selection, then the text in the
// colour the CellTextPaint handler leaves, shifted by the column's offset.
class Listbox::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(Listbox* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const int row = index.row();
        const int column = index.column();
        // Saved here and restored at the end, so the font and pen set below never reach the next
        // cell.
        painter->save();
        // Painted first, under the selection panel and the text.
        list_->paintCellBackground(*painter, option.rect, row, column);

        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The text is cleared so the style draws the item's panel (the selection's highlight)
        // without it; the text is drawn below with its margin and offset.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

        // Text starts one pixel beyond the style's focus-frame margin, then the column's offset (0
        // for columns with none set). cellsWidth adds the same room, so a fitted column's widest
        // text is not cut.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const int offset = column < static_cast<int>(list_->offsets_.size())
                               ? list_->offsets_[column] : 0;
        const QRect textRect = opt.rect.adjusted(margin + offset, 0, -margin, 0);
        const QPalette::ColorGroup group =
            (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        const bool selected = opt.state & QStyle::State_Selected;

        bool drawn = false;
        // ForeColor starts as the palette's text colour. The handler gets `g` by reference, so a
        // colour it sets is used for the default text when it returns false.
        CellGraphics g{*painter, opt.rect, opt.palette.color(group, QPalette::Text)};
        if (list_->cellTextPaint_) {
            const QFontMetrics metrics(opt.font);
            // Centres the text's baseline in the cell: a 20-pixel row with ascent 12 and descent 4
            // puts it at (20 + 12 - 4) / 2 = 14.
            const int baseline = (opt.rect.height() + metrics.ascent() - metrics.descent()) / 2;
            // True from the handler means it drew the text itself; false leaves the text to the
            // default drawing below.
            drawn = list_->guarded("CellTextPaint", [&] {
                return list_->cellTextPaint_(g, row, column, margin + offset, baseline);
            });
        }
        if (!drawn && !text.isEmpty()) {
            painter->setFont(opt.font);
            // Selected rows use the highlighted-text colour, whatever colour the handler set.
            painter->setPen(selected ? opt.palette.color(group, QPalette::HighlightedText)
                                     : g.ForeColor);
            // No character is narrower than a pixel: more than the width's count of
            // them never shows, and eliding the rest would only cost time.
            const int width = std::max(textRect.width(), 0);
            QString fitting = text;
            // For example, a 5,000-character cell in a 120-pixel column is cut to 120 characters
            // plus "…" before elidedText measures it.
            if (fitting.size() > width) {
                // A cut right after a high surrogate would split one character in two, so the cut
                // moves back by one.
                const qsizetype cut = width > 0 && fitting[width - 1].isHighSurrogate() ? width - 1
                                                                                        : width;
                fitting = fitting.left(cut) + QChar(0x2026);
            }
            const QString shown =
                QFontMetrics(opt.font).elidedText(fitting, Qt::ElideRight, width);
            painter->drawText(textRect, static_cast<int>(opt.displayAlignment), shown);
        }
        painter->restore();
    }

private:
    Listbox* list_;
};

// The list's own model has the list as its Qt parent. The row-changing methods change only this
// model.
Listbox::Listbox(int columns, QWidget* parent)
    : QTableView(parent), ownModel_(new ListboxModel(columns, this))
{
    fw::setControlKind(this, fw::ControlKind::Listbox);
    setHorizontalHeader(new ListboxHeader(this));  // before the model: it shows it too
    attachModel(ownModel_);
    setItemDelegate(new CellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control, as from any field: it never walks the cells.
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setStretchLastSection(false);
    // A heading click runs the HeaderPressed handler, then sorts by that column unless the handler
    // returned true.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded("HeaderPressed", [&] { headerClicked(column); }); });
    // The heading turns its arrow on a click by itself, before the list has sorted
    // (or refused to): the arrow is put back over the rows' order at once.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this] { showSortArrow(); });
    // Every column starts out ascending.
    directions_.assign(model_->columns(), SortDirection::Ascending);
    applyRowHeight();
}

// Shows `model` and ties its signals to the list. Each handler first checks that `model` is still
// the one shown, so signals from a model shown earlier change nothing.
void Listbox::attachModel(ListboxModel* model)
{
    model_ = model;
    setModel(model_);
    // setModel makes a new selection model, so the Change handler is connected to each new one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (change_) guarded("Change", [&] { change_(); });
    });
    // A reset (a wider file's rows imported widen the list) forgets the highlight:
    // the highlighted row, when it is still there, stays highlighted and in view.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this, model] {
        const int row = ListIndex();
        // The row is kept by its ID, not its index, because a reset may move or drop it; 0 stands
        // for none.
        rowKeptThroughReset_ = model_ == model && row >= 0 ? RowID(row) : 0;
    });
    // A document's rows may change width (a wider file opened): the columns'
    // sort directions, modes and widths follow.
    connect(model_, &QAbstractItemModel::modelReset, this, [this, model] {
        if (model_ != model) return;
        if (static_cast<int>(directions_.size()) != model_->columns()) followColumns();
        // A reset may reorder the rows, so the arrow is hidden.
        rowsUnsorted();
        const int kept = rowKeptThroughReset_ != 0 ? RowWithID(rowKeptThroughReset_) : -1;
        rowKeptThroughReset_ = 0;
        if (kept < 0) return;
        SetListIndex(kept);
        scrollTo(currentIndex());
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this, model] {
        if (model_ == model) rowsUnsorted();
    });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this, model] {
        if (model_ == model && model_->rows() == 0) rowsUnsorted();  // no rows, no order
    });
    // A column that fits its cells follows what they hold: rows added are measured
    // alone, any other change measures the column again.
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this, model](const QModelIndex&, int first, int last) {
                if (model_ == model) cellsAdded(first, last);
            });
    const auto changed = [this, model] {
        if (model_ == model) cellsChanged();
    };
    connect(model_, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model_, &QAbstractItemModel::modelReset, this, changed);
    connect(model_, &QAbstractItemModel::dataChanged, this, changed);
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this, model](const QModelIndex& from, const QModelIndex& to,
                          const QList<int>& roles) {
                // An empty roles list means every role changed. Only a change of display text in a
                // range that covers the sorted column can put the rows out of order.
                const bool texts = roles.isEmpty() || roles.contains(Qt::DisplayRole);
                if (model_ == model && texts && from.column() <= sortedColumn_ &&
                    sortedColumn_ <= to.column())
                    rowsUnsorted();
            });
}

// Shows a document's rows, which the list only reads from now on: rowsToChange refuses to change
// them, and Sort leaves the ordering to `sort`.
void Listbox::ShowModel(ListboxModel& model, RowSorter sort)
{
    attachModel(&model);
    sortShown_ = std::move(sort);
    // If the shown document's model is deleted, the list goes back to its own model and drops the
    // sorter. A model that is already replaced is ignored.
    connect(&model, &QObject::destroyed, this, [this, gone = &model] {
        if (model_ != gone) return;
        sortShown_ = nullptr;
        attachModel(ownModel_);
    });
    // lastIndex_ becomes the last row's index, or -1 with no rows.
    lastIndex_ = model_->rows() - 1;
    followColumns();
}

// Brings the per-column state up to the model's column count. New columns sort ascending, a sorted
// column past the end is dropped, and modes and widths are applied again.
void Listbox::followColumns()
{
    directions_.resize(model_->columns(), SortDirection::Ascending);
    if (sortedColumn_ >= model_->columns()) SetSortedColumn(-1);
    applyColumnModes();
    applyColumnWidths();
}

// Every method that changes rows or cells goes through here, so each of them throws while a
// document's model is shown.
ListboxModel& Listbox::rowsToChange()
{
    if (model_ != ownModel_)
        throw fw::RuntimeException("the list shows rows of a document, which changes them");
    return *model_;
}

Listbox::~Listbox() = default;

// --- rows and cells --------------------------------------------------------

int Listbox::ListCount() const { return model_->rows(); }
int Listbox::ColumnCount() const { return model_->columns(); }

void Listbox::SetColumnCount(int columns)
{
    rowsToChange().setColumns(columns);
    followColumns();
}

std::string Listbox::Cell(int row, int column) const
{
    return std::string(model_->cellView(row, column));
}

void Listbox::SetCell(int row, int column, std::string_view text)
{
    rowsToChange().setCell(row, column, text);
}

void Listbox::AddRow(std::string_view firstCell)
{
    lastIndex_ = rowsToChange().appendRow(std::span<const std::string_view>(&firstCell, 1));
}

void Listbox::AddRow(std::initializer_list<std::string_view> cells)
{
    lastIndex_ = rowsToChange().appendRow(
        std::span<const std::string_view>(cells.begin(), cells.size()));
}

void Listbox::AddRow(std::span<const std::string> cells)
{
    // appendRow takes views, so views of the strings are made; they point into `cells`.
    std::vector<std::string_view> views(cells.begin(), cells.end());
    lastIndex_ = rowsToChange().appendRow(views);
}

void Listbox::AddRows(ListboxRows rows)
{
    // With no rows there is no change, and lastIndex_ keeps its value.
    if (rows.size() == 0) return;
    rowsToChange().appendRows(std::move(rows));
    lastIndex_ = model_->rows() - 1;
}

void Listbox::ReserveRows(int rows)
{
    // A negative count reserves nothing.
    rowsToChange().reserveRows(static_cast<std::size_t>(std::max(rows, 0)));
}

void Listbox::FitRows() { rowsToChange().fitRows(); }

void Listbox::RemoveRow(int row) { rowsToChange().removeRow(row); }

void Listbox::DeleteAllRows() { rowsToChange().removeAllRows(); }

void Listbox::RemoveRowsWithIDs(const std::unordered_set<std::uint32_t>& ids)
{
    rowsToChange().removeRowsWithIds(ids);
}

std::uint32_t Listbox::RowID(int row) const { return model_->rowId(row); }
int Listbox::RowWithID(std::uint32_t id) const { return model_->rowWithId(id); }

// --- headings and columns --------------------------------------------------

bool Listbox::HasHeading() const { return !horizontalHeader()->isHidden(); }
void Listbox::SetHasHeading(bool shown) { horizontalHeader()->setVisible(shown); }

std::string Listbox::Heading(int column) const { return std::string(model_->heading(column)); }

// Headings are set on whichever model is shown, a document's too, because they do not go through
// rowsToChange.
void Listbox::SetHeading(int column, std::string_view text) { model_->setHeading(column, text); }

// With a heading shown, the first line holds the tab-separated headings: "Name\tSize\na\t1" gives
// the headings Name and Size and one row a, 1. Without a heading, every line is a row.
void Listbox::SetInitialValue(std::string_view text)
{
    const std::vector<std::string> lines = fw::splitLines(text);
    std::size_t first = 0;
    if (HasHeading() && !lines.empty()) {
        std::vector<std::string> headings;
        for (std::string_view h : splitTabs(lines[0])) headings.emplace_back(h);
        model_->setHeadings(std::move(headings));
        first = 1;
    }
    ListboxRows rows;
    for (std::size_t i = first; i < lines.size(); ++i) rows.add(splitTabs(lines[i]));
    AddRows(std::move(rows));
}

void Listbox::SetColumnWidths(std::string_view text)
{
    // The text is kept as given, beside its parsed entries, which applyColumnWidths resolves.
    widthsText_ = text;
    widths_ = ColumnWidths::Parse(text);
    applyColumnWidths();
}

int Listbox::ColumnWidth(int column) const
{
    if (column < 0 || column >= ColumnCount())
        throw fw::OutOfBoundsException("column " + std::to_string(column));
    // A hidden column (one whose width resolved to 0 or less) reports 0, not its last width.
    return isColumnHidden(column) ? 0 : columnWidth(column);
}

Listbox::Alignment Listbox::ColumnAlignment(int column) const
{
    return model_->alignment(column);
}

void Listbox::SetColumnAlignment(int column, Alignment alignment)
{
    model_->setAlignment(column, alignment);
}

void Listbox::SetColumnType(int column, CellType type) { model_->setCellType(column, type); }

Listbox::CellType Listbox::ColumnType(int column) const { return model_->cellType(column); }

// Any non-empty text counts as checked; SetCellCheck writes "1" or an empty cell.
bool Listbox::CellCheck(int row, int column) const { return !model_->cellView(row, column).empty(); }

void Listbox::SetCellCheck(int row, int column, bool checked)
{
    rowsToChange().setCell(row, column, checked ? "1" : "");
}

void Listbox::SetColumnAlignmentOffset(int column, int pixels)
{
    if (column < 0 || column >= ColumnCount())
        throw fw::OutOfBoundsException("column " + std::to_string(column));
    // Columns with no offset so far get 0, so offsets_ may be shorter than the column count.
    if (static_cast<int>(offsets_.size()) <= column) offsets_.resize(column + 1, 0);
    offsets_[column] = pixels;
    viewport()->update();
}

void Listbox::SetColumnsResizable(bool resizable)
{
    // Sets the same mode for each column present now. Columns added later stay fixed until they
    // are set.
    resizable_.assign(ColumnCount(), resizable);
    applyColumnModes();
}

void Listbox::SetColumnResizable(int column, bool resizable)
{
    if (column < 0 || column >= ColumnCount())
        throw fw::OutOfBoundsException("column " + std::to_string(column));
    if (static_cast<int>(resizable_.size()) <= column) resizable_.resize(column + 1, false);
    resizable_[column] = resizable;
    applyColumnModes();
}

void Listbox::applyColumnModes()
{
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < ColumnCount(); ++c) {
        const bool resizable = c < static_cast<int>(resizable_.size()) && resizable_[c];
        header->setSectionResizeMode(c, resizable ? QHeaderView::Interactive
                                                  : QHeaderView::Fixed);
    }
}

void Listbox::SetColumnFitsCells(int column)
{
    if (column < 0 || column >= ColumnCount())
        throw fw::OutOfBoundsException("column " + std::to_string(column));
    // -1 marks a width still to be measured. emplace leaves a column that already fits its cells
    // with the width it has.
    fitted_.emplace(column, -1);
    applyColumnWidths();
}

void Listbox::cellsChanged()
{
    // Every fitted width is forgotten, then measured anew over all rows by widestCell.
    if (fitted_.empty()) return;
    for (auto& [column, width] : fitted_) width = -1;
    applyColumnWidths();
}

void Listbox::cellsAdded(int first, int last)
{
    if (fitted_.empty()) return;
    // Only widths already known grow with the new rows' cells. A width still at -1 is measured
    // over every row when the widths are applied.
    for (auto& [column, width] : fitted_)
        if (width >= 0) width = std::max(width, cellsWidth(column, first, last));
    applyColumnWidths();
}

int Listbox::cellsWidth(int column, int first, int last) const
{
    if (column >= model_->columns()) return 0;
    // A column that fits its cells holds numbers: its longest cells are its widest.
    std::size_t longest = 0;
    for (int r = first; r <= last; ++r)
        longest = std::max(longest, model_->cellView(r, column).size());
    if (longest == 0) return 0;
    // Measured exactly: the cell painter elides a text that is wider than its room by
    // any fraction of a pixel, which a width rounded to whole pixels hides (a font
    // hinted lightly, as on most X displays, has advances of fractions of a pixel).
    const QFontMetricsF metrics(font());
    qreal text = 0;
    // Only the cells of the longest length are measured: of rows "7", "12" and "305", only "305"
    // is.
    for (int r = first; r <= last; ++r) {
        const std::string_view cell = model_->cellView(r, column);
        if (cell.size() == longest)
            text = std::max(text, metrics.horizontalAdvance(fw::toQt(cell)));
    }
    // The room the cell painter leaves on either side, and the column's offset.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int offset = column < static_cast<int>(offsets_.size()) ? offsets_[column] : 0;
    // For example, text 37.2 pixels wide, a margin of 3 and no offset give 38 + 6 = 44 pixels.
    return static_cast<int>(std::ceil(text)) + 2 * margin + offset;
}

int Listbox::widestCell(int column)
{
    // The width is cached in fitted_ until cellsChanged resets it to -1.
    int& width = fitted_[column];
    if (width < 0) width = cellsWidth(column, 0, model_->rows() - 1);
    return width;
}

void Listbox::applyColumnWidths()
{
    // Pixel columns grow with the layout of their window, as the list does.
    std::vector<ColumnWidths::Entry> entries = widths_;
    if (const auto* w = qobject_cast<const fw::Window*>(window()))
        for (ColumnWidths::Entry& e : entries)
            if (e.kind == ColumnWidths::Entry::Kind::Pixels) e.value *= w->layoutScale();
    // A fitted column widens its pixel entry to its widest cell but never narrows it. Entries of
    // other kinds are left as they are.
    for (auto& [column, width] : fitted_)
        if (column < static_cast<int>(entries.size()) &&
            entries[column].kind == ColumnWidths::Entry::Kind::Pixels)
            entries[column].value = std::max<double>(entries[column].value, widestCell(column));
    const std::vector<int> widths =
        ColumnWidths::Resolve(entries, ColumnCount(), viewport()->width());
    for (int c = 0; c < ColumnCount(); ++c) {
        // A column that resolves to 0 or less is hidden rather than given that width.
        setColumnHidden(c, widths[c] <= 0);
        if (widths[c] > 0) setColumnWidth(c, widths[c]);
    }
}

int Listbox::HeightShowingRows(int rows) const
{
    // For example, a 24-pixel heading, 5 rows of 20 pixels and a 1-pixel frame give 24 + 100 + 2 =
    // 126.
    const int heading = HasHeading() ? horizontalHeader()->sizeHint().height() : 0;
    return heading + rows * verticalHeader()->defaultSectionSize() + 2 * frameWidth();
}

void Listbox::applyRowHeight()
{
    // One height for every row: the view then never measures rows.
    const int height = fontMetrics().height() + 4;
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void Listbox::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Widths are resolved again against the new viewport width.
    applyColumnWidths();
}

void Listbox::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        applyRowHeight();
        cellsChanged();  // measured anew in the new font
    }
}

// Draws no background of its own; the cell delegate calls it before anything else for each cell.
void Listbox::paintCellBackground(QPainter&, const QRect&, int, int) {}

// --- selection -------------------------------------------------------------

int Listbox::ListIndex() const
{
    // Gives the first selected row, or -1 when none is selected.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void Listbox::SetListIndex(int row)
{
    // -1 clears the selection; any other value out of range throws.
    if (row == -1) {
        selectionModel()->clearSelection();
        return;
    }
    if (row < 0 || row >= ListCount())
        throw fw::OutOfBoundsException("ListIndex " + std::to_string(row) + " of a list of " +
                                       std::to_string(ListCount()) + " rows");
    // The current cell lies in a column that shows: from a hidden one the arrow
    // keys move nowhere.
    selectionModel()->setCurrentIndex(model_->index(row, firstShownColumn()),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
}

// Gives the first column that is not hidden. With every column hidden it gives the last one, and
// with no columns it gives 0.
int Listbox::firstShownColumn() const
{
    int column = 0;
    while (column + 1 < ColumnCount() && isColumnHidden(column)) ++column;
    return column;
}

int Listbox::SelCount() const { return static_cast<int>(selectionModel()->selectedRows().size()); }

bool Listbox::Selected(int row) const
{
    if (row < 0 || row >= ListCount())
        throw fw::OutOfBoundsException("row " + std::to_string(row));
    return selectionModel()->isRowSelected(row, QModelIndex());
}

std::string Listbox::Text() const
{
    const int row = ListIndex();
    // The first column's text of the highlighted row; empty with no row highlighted or with no
    // columns.
    return row < 0 || ColumnCount() == 0 ? std::string() : Cell(row, 0);
}

// --- sorting ---------------------------------------------------------------

void Listbox::SetSortedColumn(int column)
{
    // -1 means no sorted column.
    if (column < -1 || column >= ColumnCount())
        throw fw::OutOfBoundsException("sorted column " + std::to_string(column));
    // The arrow shows only over the column the rows are sorted by: Sort puts it
    // on a new column once it has sorted the rows.
    if (column != sortedColumn_) arrowShown_ = false;
    sortedColumn_ = column;
    showSortArrow();
}

void Listbox::showSortArrow()
{
    QHeaderView* header = horizontalHeader();
    const bool shown = arrowShown_ && sortedColumn_ >= 0;
    header->setSortIndicatorShown(shown);
    if (!shown) return;
    const Qt::SortOrder order = directions_[sortedColumn_] == SortDirection::Descending
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    // setSortIndicator emits sortIndicatorChanged, which calls this method again. This check makes
    // that second call set nothing and return.
    if (header->sortIndicatorSection() != sortedColumn_ || header->sortIndicatorOrder() != order)
        header->setSortIndicator(sortedColumn_, order);
}

void Listbox::SetColumnSortDirection(int column, SortDirection direction)
{
    if (column < 0 || column >= ColumnCount())
        throw fw::OutOfBoundsException("column " + std::to_string(column));
    // Changing the sorted column's direction hides the arrow until Sort orders the rows that way.
    if (column == sortedColumn_ && direction != directions_[column]) arrowShown_ = false;
    directions_[column] = direction;
    showSortArrow();
}

bool Listbox::sortsAfter(int row1, int row2, int column) const
{
    int result = 0;
    // The CompareRows handler decides first: returning true means it set `result`, which is
    // positive when row1 goes after row2. Otherwise the cell texts are compared, ignoring case.
    if (compareRows_ && compareRows_(row1, row2, column, result)) return result > 0;
    return fw::compareNoCase(model_->cellView(row1, column), model_->cellView(row2, column)) > 0;
}

void Listbox::rowsUnsorted()
{
    if (!arrowShown_) return;
    arrowShown_ = false;
    showSortArrow();
}

void Listbox::Sort()
{
    const int column = sortedColumn_;
    if (column < 0 || column >= ColumnCount()) return;
    const SortDirection direction = directions_[column];
    // A column whose direction is None is never sorted.
    if (direction == SortDirection::None) return;
    if (model_ != ownModel_) {
        // The rows are the owner's: it alone puts them in order.
        if (!sortShown_) return;
        sortShown_(column, direction == SortDirection::Ascending ? Qt::AscendingOrder
                                                                 : Qt::DescendingOrder);
    } else if (direction == SortDirection::Ascending) {
        // sortRows takes a less-than test. For ascending, a comes before b when b sorts after a.
        ownModel_->sortRows([&](int a, int b) { return sortsAfter(b, a, column); });
    } else {
        // Descending swaps the test: a comes first when a sorts after b.
        ownModel_->sortRows([&](int a, int b) { return sortsAfter(a, b, column); });
    }
    arrowShown_ = ListCount() > 0;  // an empty list shows no arrow
    showSortArrow();
    // The highlighted row stays in sight wherever the sort took it.
    if (const int row = ListIndex(); row >= 0)
        scrollTo(model_->index(row, firstShownColumn()));
}

void Listbox::headerClicked(int column)
{
    // A HeaderPressed handler that returns true takes the click, and nothing is sorted.
    if (headerPressed_ && headerPressed_(column)) return;
    if (directions_[column] == SortDirection::None) return;
    // A click on the sorted column turns its direction. A click on another column sorts the rows
    // in that column's stored direction.
    if (column == sortedColumn_)
        SetColumnSortDirection(column, directions_[column] == SortDirection::Ascending
                                           ? SortDirection::Descending
                                           : SortDirection::Ascending);
    SetSortedColumn(column);
    Sort();
}

// --- events ----------------------------------------------------------------

void Listbox::onCellClick(std::function<bool(int, int, int, int)> handler)
{
    cellClick_ = std::move(handler);
}
void Listbox::onDoubleClick(std::function<void()> handler) { doubleClick_ = std::move(handler); }
void Listbox::onChange(std::function<void()> handler) { change_ = std::move(handler); }
void Listbox::onHeaderPressed(std::function<bool(int)> handler)
{
    headerPressed_ = std::move(handler);
}
void Listbox::onCompareRows(std::function<bool(int, int, int, int&)> handler)
{
    compareRows_ = std::move(handler);
}
void Listbox::onCellTextPaint(std::function<bool(CellGraphics&, int, int, int, int)> handler)
{
    cellTextPaint_ = std::move(handler);
    viewport()->update();
}
void Listbox::onDragRow(std::function<bool(int)> handler)
{
    dragRow_ = std::move(handler);
    // Rows can be dragged only while a DragRow handler is set.
    setDragEnabled(static_cast<bool>(dragRow_));
}
void Listbox::onDropObject(std::function<void(const std::vector<std::string>&)> handler)
{
    dropObject_ = std::move(handler);
}

void Listbox::AcceptFileDrop(std::string_view fileType)
{
    // Each call adds a type. The list takes drops once any type is added, on its viewport too,
    // where item views receive them.
    dropTypes_.emplace_back(fileType);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void Listbox::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (cellClick_ && index.isValid() && event->button() == Qt::LeftButton) {
        // The handler gets coordinates relative to the cell's top-left corner.
        const QPoint inCell = pos - visualRect(index).topLeft();
        const bool consumed = guarded("CellClick", [&] {
            return cellClick_(index.row(), index.column(), inCell.x(), inCell.y());
        });
        // A consumed click never reaches the table view, so the selection stays as it was.
        if (consumed) {
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void Listbox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The view handles the click first, so the selection has moved to the clicked row before the
    // handler runs.
    QTableView::mouseDoubleClickEvent(event);
    if (doubleClick_) guarded("DoubleClick", [&] { doubleClick_(); });
}

void Listbox::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is dropped, so the keypad's Enter counts as plain Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // Ctrl+Tab leaves the list as Tab does, forward or (with Shift) back.
    if (tab && (modifiers & Qt::ControlModifier)) {
        focusNextPrevChild(event->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        event->accept();
        return;
    }
    // Return or Enter on a selected row does what a double-click on it does; with
    // none selected, or in a list without a double-click, it goes on to the window.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && modifiers == Qt::NoModifier && doubleClick_ && ListIndex() >= 0) {
        // While the handler runs, DoubleClickRow reports this row, not the one under the mouse.
        keyedRow_ = ListIndex();
        guarded("DoubleClick", [&] { doubleClick_(); });
        keyedRow_ = -1;
        event->accept();
        return;
    }
    // With no row selected the first arrow selects an end of the list: the first
    // row for Down, the last for Up. (Qt would step from the row it made current
    // when the list took the focus, or from a hidden column, and select nothing.)
    const bool down = event->key() == Qt::Key_Down, up = event->key() == Qt::Key_Up;
    if ((down || up) && modifiers == Qt::NoModifier && ListIndex() < 0 && ListCount() > 0) {
        const int row = down ? 0 : ListCount() - 1;
        SetListIndex(row);
        scrollTo(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

int Listbox::DoubleClickRow() const
{
    if (keyedRow_ >= 0) return keyedRow_;
    // Gives the row under the pointer, or -1 where there is no row.
    return rowAt(viewport()->mapFromGlobal(QCursor::pos()).y());
}

void Listbox::startDrag(Qt::DropActions)
{
    const int row = currentIndex().row();
    // There is no drag without a current row, or when the DragRow handler refuses it.
    if (row < 0 || !dragRow_ || !guarded("DragRow", [&] { return dragRow_(row); })) return;
    std::string text;
    // The row's cells are joined by tabs, the way SetInitialValue splits them.
    for (int c = 0; c < ColumnCount(); ++c) {
        if (c > 0) text += '\t';
        text += model_->cellView(row, c);
    }
    auto* mime = new QMimeData;
    mime->setText(fw::toQt(text));
    QDrag drag(this);
    // The drag takes ownership of the MIME data; exec runs until the drop or the cancel.
    drag.setMimeData(mime);
    drag.exec(Qt::CopyAction);
}

// Which files count as "text" is left to the readers, which refuse what is not.
bool Listbox::takesDrop(const QMimeData* mime) const
{
    return !dropTypes_.empty() && !localFiles(mime).empty();
}

void Listbox::dragEnterEvent(QDragEnterEvent* event)
{
    takesDrop(event->mimeData()) ? event->acceptProposedAction() : event->ignore();
}

void Listbox::dragMoveEvent(QDragMoveEvent* event)
{
    takesDrop(event->mimeData()) ? event->acceptProposedAction() : event->ignore();
}

void Listbox::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> files = localFiles(event->mimeData());
    // The handler gets the files found above; this check is the same one the drag-enter and
    // drag-move events made.
    if (!takesDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (dropObject_) guarded("DropObject", [&] { dropObject_(files); });
}

namespace Global_Methods {

// Sets to `replacement` each cell of `column` whose text fw::textEquals `find`, inside a guard
// named for this method. A bad column throws inside that guard, and so does SetCell while a
// document's rows are shown.
void Replace_in_Listbox(Listbox& list, int column, std::string_view find,
                        std::string_view replacement)
{
    Module_Errors::Guard("Global_Methods.Methods.Replace_in_Listbox", [&] {
        if (column < 0 || column >= list.ColumnCount())
            throw fw::OutOfBoundsException("column " + std::to_string(column));
        const int count = list.ListCount();
        for (int row = 0; row < count; ++row)
            if (fw::textEquals(list.Cell(row, column), find))
                list.SetCell(row, column, replacement);
    });
}

}  // namespace Global_Methods
