#pragma once
// Whether a list shows its cells whole, as its cell painter decides it.
#include <QFontMetrics>
#include <QStyle>

#include "controls/listbox.h"
#include "framework/convert.h"

namespace testsupport {

// Every cell of `column` fits the room the list's cell painter gives its text
// (the column less a margin on either side): the painter elides none of them.
inline bool columnShownWhole(const Listbox& list, int column)
{
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const int room = list.ColumnWidth(column) - 2 * margin;
    const QFontMetrics metrics(list.font());
    for (int r = 0; r < list.ListCount(); ++r) {
        const QString cell = fw::toQt(list.Cell(r, column));
        if (metrics.elidedText(cell, Qt::ElideRight, room) != cell) return false;
    }
    return true;
}

}  // namespace testsupport
