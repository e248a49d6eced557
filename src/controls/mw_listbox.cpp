/*
 * Paints each cell's background with its row's stripe and provides the list's two clearing
 * operations, each run inside Module_Errors::Guard. ClearRows keeps column 0 of every row through
 * the model's clearCellsButFirst. untitled asks for confirmation in a caution dialog before
 * calling DeleteAllRows.
 */
#include "controls/mw_listbox.h"

#include <QPainter>

#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "settings/localization.h"
#include "settings/module_errors.h"

QColor MW_Listbox::RowColor(int row)
{
    // Rows 0 and 2 are grey and row 1 is white. A negative row gives a remainder of -1, so it is
    // white.
    return row % 2 == 0 ? QColor(245, 245, 245) : QColor(255, 255, 255);
}

bool MW_Listbox::Event_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int)
{
    return Module_Errors::Guard(
        "Window_Strandwright.Controls.LB_Suitable_Oligos.CellBackgroundPaint", [&] {
            g.fillRect(cell, RowColor(row));
            return false;
        });
}

void MW_Listbox::paintCellBackground(QPainter& painter, const QRect& cell, int row, int column)
{
    // The handler's answer is ignored here, so the stripe is filled for every cell.
    Event_CellBackgroundPaint(painter, cell, row, column);
}

void MW_Listbox::ClearRows()
{
    Module_Errors::Guard("CustomClasses.OligoListBox.Methods.ClearRows",
                         [&] { rowsToChange().clearCellsButFirst(); });
}

void MW_Listbox::untitled(const Listbox& titleFrom)
{
    Module_Errors::Guard("OligoListBox.Methods.ClearListBox", [&] {
        fw::MessageDialog dialog;
        dialog.icon = fw::MessageDialog::Icon::Caution;
        dialog.title = "Clear " + titleFrom.Text();
        dialog.message = "This can not be undone - are you sure you want to proceed?";
        dialog.actionCaption = fw::fromQt(Localization::kPB_Clear_Caption());
        dialog.cancelCaption = fw::fromQt(Localization::kPB_Cancel_Caption());
        dialog.cancelIsDefault = true;  // Return keeps the rows
        // Only the Action answer deletes the rows; Cancel or any other answer leaves them as they
        // are.
        if (fw::dialogs().messageDialog(dialog) == fw::DialogAnswer::Action) DeleteAllRows();
    });
}
