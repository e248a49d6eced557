// The oligo list as a view (column set-up, sorting, clicks, menu enabling, help
// line) and its commands: edit on double-click, new oligo, delete.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "calculators/window_calculate_oligo_concentration.h"
#include "controls/edit_field.h"
#include "controls/oligo_listbox.h"
#include "editor/window_oligo.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "mainwindow/window_strandwright.h"
#include "science/oligo_columns.h"
#include "settings/global_preferences.h"
#include "settings/module_errors.h"
#include "settings/pick_lists.h"

namespace GP = GlobalPreferences;

void Window_Strandwright::LB_Oligos_Open()
{
    Module_Errors::Guard("Window_Strandwright.Controls.LB_Oligos.Open", [&] {
        OligoListbox& list = oligoListView();
        list.SetColumnAlignment(col(OligoColumn::Number), Listbox::Alignment::Center);
        list.SetColumnAlignment(col(OligoColumn::Quality), Listbox::Alignment::Center);
        list.SetColumnAlignment(col(OligoColumn::Name), Listbox::Alignment::Left);
        list.SetColumnAlignment(col(OligoColumn::Sequence), Listbox::Alignment::Left);
        list.AcceptFileDrop("text");
        list.SetColumnResizable(col(OligoColumn::Number), false);
        for (int column = col(OligoColumn::Sequence); column < list.ColumnCount(); ++column)
            list.SetColumnResizable(column, false);
    });
}

bool Window_Strandwright::LB_Oligos_HeaderPressed(int)
{
    if (!OligoList().editLocked()) return false;
    fw::MsgBox("The oligo list can not be sorted while oligos are open for editing - please "
               "close the open oligo window first.");
    return true;
}

bool Window_Strandwright::LB_Oligos_CellClick(int row, int, int, int)
{
    return Module_Errors::Guard("Window_Strandwright.Controls.LB_Oligos.CellClick", [&] {
        // The clicked row is the current one (the click goes on to highlight it).
        SetStrandwright_OligoListBox_Selected_Row(row);
        OligoListbox& list = oligoListView();
        if (auto* calculator = Window_CalculateOligoConcentration::existing())
            calculator->FollowClickedOligo(fw::toQt(list.Cell(row, col(OligoColumn::Name))),
                                           fw::toQt(list.Cell(row, col(OligoColumn::Sequence))));
        return false;
    });
}

namespace {

// Row `row` of `list` becomes its highlighted row; a row the list lacks leaves
// none highlighted.
void highlightRow(Listbox& list, int row)
{
    list.SetListIndex(row >= 0 && row < list.ListCount() ? row : -1);
}

}  // namespace

Listbox& Window_Strandwright::suitableListView() const
{
    return *control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
}

Listbox* Window_Strandwright::Selected_Listbox() const
{
    Listbox* suitable = &suitableListView();
    const QWidget* focused = fw::focusedControl();
    if (focused && (focused == suitable || suitable->isAncestorOf(focused))) return suitable;
    return &oligoListView();
}

int Window_Strandwright::Selected_Row() const { return Selected_Listbox()->ListIndex(); }

std::uint32_t Window_Strandwright::Selected_RowID() const
{
    const Listbox& list = *Selected_Listbox();
    const int row = list.ListIndex();
    return row >= 0 ? list.RowID(row) : 0;
}

int Window_Strandwright::Strandwright_OligoListBox_Selected_Row() const
{
    return oligoListView().ListIndex();
}

void Window_Strandwright::SetStrandwright_OligoListBox_Selected_Row(int row)
{
    highlightRow(oligoListView(), row);
}

int Window_Strandwright::Strandwright_ResultBox_Selected_Row() const
{
    return suitableListView().ListIndex();
}

void Window_Strandwright::SetStrandwright_ResultBox_Selected_Row(int row)
{
    highlightRow(suitableListView(), row);
}

std::optional<std::string> Window_Strandwright::SelectedOligoSequence() const
{
    const int row = Strandwright_OligoListBox_Selected_Row();
    if (row < 0) return std::nullopt;
    return OligoList().cell(OligoList().rowId(row), OligoColumn::Sequence);
}

bool Window_Strandwright::Strandwright_OligoBox_DoubleClicked() const
{
    return Window_Oligo::Editing();
}

bool Window_Strandwright::OligoListChanged() const { return OligoList().changed(); }

QString Window_Strandwright::CurrentOligoDataBase() const { return OligoList().file(); }

void Window_Strandwright::LB_Oligos_MouseEnter()
{
    SetHelpText(QStringLiteral(
        "Import your oligos into this field using the menu or by dropping the oligo list onto "
        "this field. Double click an oligo to edit it (will open in new window). Click on the "
        "column headers to sort the list ascending or descending."));
}

void Window_Strandwright::LB_Oligos_DoubleClick()
{
    Module_Errors::Guard("Window_Strandwright.Controls.LB_Oligos.DoubleClick", [&] {
        // The highlighted row: after a sort or a removal it is still the oligo shown.
        const int row = Strandwright_OligoListBox_Selected_Row();
        if (row < 0) return;  // no oligo highlighted: nothing to edit
        openEditor(OligoList().rowId(row));
    });
}

void Window_Strandwright::openEditor(std::uint32_t rowId, bool lock)
{
    Window_Oligo::instance().OpenOn(OligoList(), rowId, lock);
}

void Window_Strandwright::PB_New_Oligo_Action()
{
    Module_Errors::Guard("Window_Strandwright.Controls.PB_New_Oligo.Action",
                         [&] { openEditor(0); });
}

bool Window_Strandwright::Oligo_NewOligo_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.Oligo_NewOligo", [&] {
        openEditor(0, false);  // the menu command leaves the list sortable
        return false;
    });
}

bool Window_Strandwright::Oligo_Delete_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.Oligo_Delete", [&] {
        Listbox& list = *Selected_Listbox();
        // Only a row the user sees highlighted is deleted; none highlighted, none.
        const int row = list.ListIndex();
        if (row < 0) return false;
        // The oligo list's rows go through its document (which marks the change);
        // the count line above the suitable oligos speaks of those left.
        if (&list == &oligoListView()) {
            OligoList().removeRow(list.RowID(row));
        } else {
            list.RemoveRow(row);
            writeSuitableCount();
        }
        // The view would move the highlight to a neighbour; a removed oligo leaves
        // no row highlighted, so the next Delete needs a new choice.
        list.SetListIndex(-1);
        if (QAction* item = Oligo_Delete()) item->setEnabled(false);
        writeCountLine(true);
        return false;
    });
}

void Window_Strandwright::observeOligoList()
{
    OligoListDocument& document = OligoList();
    // An edit through the document (the editor's saves): the count line with the
    // longest oligo. The window's own file commands write their count line.
    connect(&document, &OligoListDocument::rowsEdited, this, [this] {
        keepOligoListOrder(false);
        writeCountLine(true);
    });
    connect(&document, &OligoListDocument::rowShown, this,
            [this](std::uint32_t id) { oligoRowShown(id); });
    // The results follow every change of the rows, by whatever road it comes (the
    // editor's saves, Delete, a replace, a list opened in place of this one).
    const ListboxModel& model = document.model();
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                followOligoList(from.row(), to.row(), false);
            });
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                followOligoList(first, last, true);
            });
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this, &model] { followOligoList(0, model.rows() - 1, true); });
    // A wider file widens the list in one step, as it replaces the rows.
    connect(&document.model(), &QAbstractItemModel::modelReset, this,
            [this] { fitOligoColumnWidths(); });
}

void Window_Strandwright::keepOligoListOrder(bool opened)
{
    OligoListbox& list = oligoListView();
    // An opened file shows as the file holds it (so Open then Save writes it back
    // unchanged), and the sort arrow goes; rows added to the list or edited in it
    // take their places in the order the user sorted it by, under the arrow.
    if (opened) list.SetSortedColumn(-1);
    else list.Sort();
}

void Window_Strandwright::oligoRowShown(std::uint32_t id)
{
    OligoListbox& list = oligoListView();
    const int row = list.RowWithID(id);
    if (row < 0) return;
    list.SetListIndex(row);
    list.scrollTo(list.model()->index(row, col(OligoColumn::Number)),
                  QAbstractItemView::PositionAtTop);
}

void Window_Strandwright::writeCountLine(bool withLongest)
{
    OligoListbox& list = oligoListView();
    QString line = kST_Oligos_in_List();
    if (withLongest) {
        list.Update_OligoListBox_Properties();
        line += QString::number(list.NumberOfOligosInListbox()) + Localization::k_LongestOligo() +
                QString::number(list.LengthOfLongestOligo) + QStringLiteral(" nts)");
    } else {
        line += QString::number(OligoList().rowCount());
    }
    control<QLabel>(QStringLiteral("ST_Oligos_in_List"))->setText(line);
}
