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
        OligoListbox& list = oligoList();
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
        OligoListbox& list = oligoList();
        rememberRow(list, row);

        if (auto* calculator = Window_CalculateOligoConcentration::existing())
            calculator->FollowClickedOligo(fw::toQt(list.Cell(row, col(OligoColumn::Name))),
                                           fw::toQt(list.Cell(row, col(OligoColumn::Sequence))));
        return false;
    });
}

int Window_Strandwright::RememberedRow::in(const Listbox& list) const
{
    return id != 0 ? list.RowWithID(id) : before;
}

void Window_Strandwright::RememberedRow::set(const Listbox& list, int row)
{
    before = row;
    id = row >= 0 && row < list.ListCount() ? list.RowID(row) : 0;
}

void Window_Strandwright::rememberRow(Listbox& list, int row)
{
    (&list == &oligoList() ? oligoRow_ : resultRow_).set(list, row);
}

Listbox* Window_Strandwright::Selected_Listbox() const
{
    auto* suitable = control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
    const QWidget* focused = fw::focusedControl();
    if (focused && (focused == suitable || suitable->isAncestorOf(focused))) return suitable;
    return &oligoList();
}

const Window_Strandwright::RememberedRow& Window_Strandwright::selectedRow() const
{
    return Selected_Listbox() == &oligoList() ? oligoRow_ : resultRow_;
}

int Window_Strandwright::Selected_Row() const
{
    const Listbox& list = *Selected_Listbox();
    const int row = selectedRow().id != 0 ? list.RowWithID(selectedRow().id) : -1;
    return row >= 0 && list.Selected(row) ? row : -1;
}

int Window_Strandwright::Strandwright_OligoListBox_Selected_Row() const
{
    return oligoRow_.in(oligoList());
}

void Window_Strandwright::SetStrandwright_OligoListBox_Selected_Row(int row)
{
    oligoRow_.set(oligoList(), row);
}

int Window_Strandwright::Strandwright_ResultBox_Selected_Row() const
{
    return resultRow_.in(*control<Listbox>(QStringLiteral("LB_Suitable_Oligos")));
}

void Window_Strandwright::SetStrandwright_ResultBox_Selected_Row(int row)
{
    resultRow_.set(*control<Listbox>(QStringLiteral("LB_Suitable_Oligos")), row);
}

std::optional<std::string> Window_Strandwright::SelectedOligoSequence() const
{
    // The remembered row by its identity: after a sort it is where the row moved.
    const int row = Strandwright_OligoListBox_Selected_Row();
    const OligoListbox& list = oligoList();
    if (row < 0 || row >= list.ListCount() || !list.Selected(row)) return std::nullopt;
    return list.Cell(row, col(OligoColumn::Sequence));
}

bool Window_Strandwright::Strandwright_OligoBox_DoubleClicked() const
{
    return Window_Oligo::Editing();
}

bool Window_Strandwright::OligoListChanged() const { return OligoList().changed(); }

QString Window_Strandwright::CurrentOligoDataBase() const { return OligoList().file(); }

void Window_Strandwright::LB_Oligos_Change()
{
    Module_Errors::Guard("Window_Strandwright.Controls.LB_Oligos.Change", [&] {
        OligoListbox& list = oligoList();
        if (list.ListIndex() >= 0) rememberRow(list, list.ListIndex());
    });
}

void Window_Strandwright::LB_Suitable_Oligos_Change()
{
    Module_Errors::Guard("Window_Strandwright.Controls.LB_Suitable_Oligos.Change", [&] {
        auto& list = *control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
        if (list.ListIndex() >= 0) rememberRow(list, list.ListIndex());
    });
}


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
        // The clicked row, found by its identity: a sort since the click moves it.
        const int row = Strandwright_OligoListBox_Selected_Row();
        if (row < 0 || row >= OligoList().rowCount()) return;  // no such oligo: nothing to edit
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
        // The remembered row, by identity: a row removed or moved since the click is
        // never mistaken for another one. It follows the highlight (click or
        // keyboard), and only a row the user sees highlighted is deleted.
        const int row = Selected_Row();
        if (row < 0) return false;
        // The oligo list's rows go through its document (which marks the change).
        if (&list == &oligoList()) OligoList().removeRow(selectedRow().id);
        else list.RemoveRow(row);
        // The view would move the selection to a neighbour; a removed oligo leaves
        // no row selected, so the next Delete needs a new choice.
        list.SetListIndex(-1);
        rememberRow(list, -1);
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
            [this](std::uint32_t id, bool highlight) { oligoRowShown(id, highlight); });
    // A wider file widens the list in one step, as it replaces the rows.
    connect(&document.model(), &QAbstractItemModel::modelReset, this,
            [this] { fitOligoColumnWidths(); });
}

void Window_Strandwright::keepOligoListOrder(bool opened)
{
    OligoListbox& list = oligoList();
    // An opened file shows as the file holds it (so Open then Save writes it back
    // unchanged), and the sort arrow goes; rows added to the list or edited in it
    // take their places in the order the user sorted it by, under the arrow.
    if (opened) list.SetSortedColumn(-1);
    else list.Sort();
}

void Window_Strandwright::oligoRowShown(std::uint32_t id, bool highlight)
{
    OligoListbox& list = oligoList();
    const int row = list.RowWithID(id);
    if (row < 0) return;
    if (highlight) {
        const int previousRow = oligoRow_.id != 0 ? list.RowWithID(oligoRow_.id) : -1;
        if (previousRow >= 0 && list.Selected(previousRow)) list.SetListIndex(-1);
    }
    oligoRow_.set(list, row);
    if (highlight) {
        list.scrollTo(list.model()->index(row, col(OligoColumn::Number)),
                      QAbstractItemView::PositionAtTop);
        list.SetListIndex(row);
        // The highlighted row is the one the Oligo menu's Delete acts on, as after a click.
        rememberRow(list, row);
    }
}

void Window_Strandwright::writeCountLine(bool withLongest)
{
    OligoListbox& list = oligoList();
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
