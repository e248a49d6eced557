// The oligo list as a view (column set-up, sorting, clicks, menu enabling, help
// line) and its commands: edit on double-click, new oligo, delete.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "calculators/window_calculate_oligo_concentration.h"
#include "controls/edit_field.h"
#include "controls/oligo_listbox.h"
#include "editor/window_oligo.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/numbers.h"
#include "mainwindow/window_strandwright.h"
#include "science/oligo_columns.h"
#include "settings/global_preferences.h"
#include "settings/module_errors.h"
#include "settings/pick_lists.h"

namespace GP = GlobalPreferences;

namespace {

// Puts a text into whichever kind of text control the editor placed.
void setControlText(QWidget* control, const QString& text)
{
    if (auto* field = qobject_cast<MW_EditField*>(control)) field->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(control)) line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control)) rich->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
}

}  // namespace

void Window_Strandwright::LB_Oligos_Open()
{
    Module_Errors::Guard("Window_Strandwright.Controls.LB_Oligos.Open", [&] {
        OligoListbox& list = oligoList();
        list.SetColumnAlignment(col(OligoColumn::Number), Listbox::Alignment::Center);
        list.SetColumnAlignment(col(OligoColumn::Quality), Listbox::Alignment::Center);
        list.SetColumnAlignment(col(OligoColumn::Name), Listbox::Alignment::Left);
        list.SetColumnAlignment(col(OligoColumn::Sequence), Listbox::Alignment::Left);
        Selected_Row = -1;
        list.AcceptFileDrop("text");
        list.SetColumnResizable(col(OligoColumn::Number), false);
        for (int column = col(OligoColumn::Sequence); column < list.ColumnCount(); ++column)
            list.SetColumnResizable(column, false);
    });
}

bool Window_Strandwright::LB_Oligos_CompareRows(int row1, int row2, int column, int& result)
{
    return Module_Errors::Guard("Window_Strandwright.Controls.LB_Oligos.CompareRows", [&] {
        if (column != col(OligoColumn::Number)) return false;
        const OligoListbox& list = oligoList();
        // Numbers sort by value, not as text: 9 before 10 before 100.
        const int number = col(OligoColumn::Number);
        result = fw::Val(list.Cell(row1, number)) > fw::Val(list.Cell(row2, number)) ? 1 : -1;
        return true;
    });
}

bool Window_Strandwright::LB_Oligos_HeaderPressed(int)
{
    if (!oligoList().locked) return false;
    fw::MsgBox("The oligo list can not be sorted while oligos are open for editing - please "
               "close the open oligo window first.");
    return true;
}

bool Window_Strandwright::LB_Oligos_CellClick(int row, int, int, int)
{
    return Module_Errors::Guard("Window_Strandwright.Controls.LB_Oligos.CellClick", [&] {
        OligoListbox& list = oligoList();
        rememberRow(list, row);
        SetCurrentlySelectedOligo();

        auto& calculator = Window_CalculateOligoConcentration::instance();
        if (!calculator.isVisible()) return false;
        auto* autoUpdate = qobject_cast<QCheckBox*>(
            calculator.findControl(QStringLiteral("CB_AutoUpdate")));
        if (!autoUpdate || !autoUpdate->isChecked()) return false;
        setControlText(calculator.control(QStringLiteral("ST_OligoName")),
                       fw::toQt(list.Cell(row, col(OligoColumn::Name))));
        setControlText(calculator.control(QStringLiteral("EF_Sequence")),
                       fw::toQt(list.Cell(row, col(OligoColumn::Sequence))));
        calculator.DoCalculation();
        return false;
    });
}

void Window_Strandwright::rememberRow(Listbox& list, int row)
{
    Selected_Row = row;
    Selected_RowID = list.RowID(row);
    Selected_Listbox = &list;
    if (&list == &oligoList()) {
        Strandwright_OligoListBox_Selected_Row = row;
        Strandwright_OligoListBox_Selected_RowID = Selected_RowID;
    } else {
        Strandwright_ResultBox_Selected_Row = row;
    }
}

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

void Window_Strandwright::LB_Oligos_EnableMenuItems()
{
    if (oligoList().SelCount() > 0)
        if (QAction* item = Oligo_Delete()) item->setEnabled(true);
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
        OligoListbox& list = oligoList();
        // The clicked row, found by its identity: a sort since the click moves it.
        int row = Strandwright_OligoListBox_Selected_Row;
        if (Strandwright_OligoListBox_Selected_RowID != 0)
            row = list.RowWithID(Strandwright_OligoListBox_Selected_RowID);
        if (row < 0 || row >= list.ListCount()) return;  // no such oligo: nothing to edit
        Strandwright_OligoListBox_Selected_Row = row;

        list.locked = true;
        Window_Oligo& editor = Window_Oligo::instance();
        editor.showWindow();
        setControlText(editor.findControl(QStringLiteral("EF_OligoNumber")),
                       fw::toQt(list.Cell(row, col(OligoColumn::Number))));
        for (const Window_Oligo::FormColumn& c : Window_Oligo::FormColumns()) {
            QWidget* control = editor.findControl(QString::fromUtf8(c.control));
            if (!control) continue;
            const std::string cell = list.Cell(row, col(c.column));
            if (auto* popup = qobject_cast<QComboBox*>(control)) {
                // By the value itself: the editor's pop-ups keep the rows of the pick
                // lists as they were when it was made, and a value they lack must
                // come back unchanged on Save.
                Window_Oligo::ShowStoredValue(*popup, fw::toQt(cell));
            } else {
                setControlText(control, fw::toQt(cell));
            }
        }
        Strandwright_OligoBox_DoubleClicked = true;
        editor.EditedRowID = list.RowID(row);  // Save finds this oligo again by identity
        if (auto* close = qobject_cast<QPushButton*>(editor.findControl("PB_Close")))
            close->setText(Localization::kPB_Close_Caption());
        if (QWidget* save = editor.findControl(QStringLiteral("PB_SaveOligo")))
            save->setEnabled(false);
    });
}

void Window_Strandwright::PB_New_Oligo_Action()
{
    Module_Errors::Guard("Window_Strandwright.Controls.PB_Strandwright_New_Oligo.Action", [&] {
        Strandwright_OligoBox_DoubleClicked = false;
        Window_Oligo::instance().showWindow();
        oligoList().locked = true;
    });
}

bool Window_Strandwright::Oligo_NewOligo_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.Oligo_NewOligo", [&] {
        Strandwright_OligoBox_DoubleClicked = false;
        Window_Oligo::instance().showWindow();
        return false;
    });
}

bool Window_Strandwright::Oligo_Delete_Action()
{
    return Module_Errors::Guard("Window_Strandwright.MenuHandlers.Oligo_Delete", [&] {
        Listbox& list = *fw::checked(Selected_Listbox, "Selected_Listbox");
        // The remembered row, by identity: a row removed or moved since the click is
        // never mistaken for another one. It follows the highlight (click or
        // keyboard), and only a row the user sees highlighted is deleted.
        const int row = Selected_RowID != 0 ? list.RowWithID(Selected_RowID) : -1;
        if (row < 0 || !list.Selected(row)) return false;
        list.RemoveRow(row);
        // The view would move the selection to a neighbour; a removed oligo leaves
        // no row selected, so the next Delete needs a new choice.
        list.SetListIndex(-1);
        Selected_RowID = 0;
        if (list.SelCount() == 0)
            if (QAction* item = Oligo_Delete()) item->setEnabled(false);
        writeCountLine(true);
        if (&list == &oligoList()) OligoListChanged = true;
        return false;
    });
}

bool Window_Strandwright::ApplyEditedRow(std::uint32_t rowId, const OligoCells& cells)
{
    OligoListbox& list = oligoList();
    const int row = rowId != 0 ? list.RowWithID(rowId) : -1;
    if (row < 0) return false;
    for (const auto& [column, text] : cells) list.SetCell(row, col(column), text);
    oligoListEdited();
    return true;
}

std::uint32_t Window_Strandwright::AppendEditedRow(const OligoCells& cells, bool highlight)
{
    OligoListbox& list = oligoList();
    const std::uint32_t previous = Strandwright_OligoListBox_Selected_RowID;
    list.AddRow("");
    const int row = list.LastIndex();
    const std::uint32_t id = list.RowID(row);
    ApplyEditedRow(id, cells);
    if (highlight) {
        const int previousRow = previous != 0 ? list.RowWithID(previous) : -1;
        if (previousRow >= 0 && list.Selected(previousRow)) list.SetListIndex(-1);
    }
    Strandwright_OligoListBox_Selected_Row = row;
    Strandwright_OligoListBox_Selected_RowID = id;
    Strandwright_OligoBox_DoubleClicked = true;
    if (highlight) {
        list.scrollTo(list.model()->index(row, col(OligoColumn::Number)),
                      QAbstractItemView::PositionAtTop);
        list.SetListIndex(row);
        // The highlighted row is the one the Oligo menu's Delete acts on, as after a click.
        Selected_Listbox = &list;
        Selected_Row = row;
        Selected_RowID = id;
    }
    return id;
}

void Window_Strandwright::OligoEditorClosed() { oligoList().locked = false; }

void Window_Strandwright::oligoListEdited()
{
    writeCountLine(true);
    OligoListChanged = true;
}

void Window_Strandwright::writeCountLine(bool withLongest)
{
    OligoListbox& list = oligoList();
    QString line = kST_Oligos_in_List();
    if (withLongest) {
        list.Update_OligoListBox_Properties();
        line += QString::number(list.NumberOfOligosInListbox) + Localization::k_LongestOligo() +
                QString::number(list.LengthOfLongestOligo) + QStringLiteral(" nts)");
    } else {
        line += QString::number(list.ListCount());
    }
    control<QLabel>(QStringLiteral("ST_Oligos_in_List"))->setText(line);
}
