#pragma once
// The program's striped list box, and its two clearing operations.
#include <QColor>

#include "controls/listbox.h"

class MW_Listbox : public Listbox {
    Q_OBJECT

public:
    using Listbox::Listbox;

    // The row's stripe: RGB(245, 245, 245) for even rows, white for odd ones. The
    // row number alone decides: not the column, the selection or the row count.
    static QColor RowColor(int row);

    // Fills the cell with its row's stripe; answers false (the paint is not claimed,
    // the selection and text are drawn over it).
    bool Event_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column);

    // Empties every cell but those of column 0; every row stays.
    void ClearRows();
    // Asks "This can not be undone - are you sure you want to proceed?" under the
    // title "Clear " + the selected text of `titleFrom`, and deletes every row of
    // this list when the user chooses Clear.
    void untitled(const Listbox& titleFrom);

protected:
    void paintCellBackground(QPainter& painter, const QRect& cell, int row, int column) override;
};
