#include "controls/listbox_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

ListboxHeader::ListboxHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

ListboxHeader::SortedLayout ListboxHeader::sortedLayout(const QStyleOptionHeader& option) const
{
    QStyleOptionHeader withArrow(option);
    withArrow.sortIndicator = QStyleOptionHeader::SortDown;
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    const QRect arrow = style()->subElementRect(QStyle::SE_HeaderArrow, &withArrow, this);
    const QSize text(option.fontMetrics.horizontalAdvance(option.text), label.height());
    const auto textBox = [&](Qt::Alignment alignment) {
        return QStyle::alignedRect(layoutDirection(), alignment, text, label);
    };
    // Where the style puts it, when the text leaves that room.
    if (!textBox(option.textAlignment).intersects(arrow))
        return {option.textAlignment, arrow};
    // A narrow heading: its text at the start, the arrow in the room after it,
    // no wider than the style draws it.
    const Qt::Alignment start =
        (option.textAlignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    const QRect shown = textBox(start);
    const int gap = style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);
    const int left = shown.right() + 1 + gap / 2;
    const int right = std::min(option.rect.right() - gap / 2, left + arrow.width() - 1);
    return {start, QRect(QPoint(left, arrow.top()), QPoint(right, arrow.bottom()))};
}

void ListboxHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (!sorted(logicalIndex)) return;
    // The style would draw the arrow and shorten the text's room by its width:
    // paintSection draws it instead.
    option->sortIndicator = QStyleOptionHeader::None;
    option->rect = QRect(0, 0, sectionSize(logicalIndex), height());
    option->textAlignment = sortedLayout(*option).textAlignment;
}

void ListboxHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();  // the style leaves its clip behind
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!sorted(logicalIndex) || !rect.isValid()) return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    option.rect = sortedLayout(option).arrow;
    // The style's arrows: ascending draws its "down" arrow, as Qt's own headers do.
    option.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder
                               ? QStyleOptionHeader::SortDown
                               : QStyleOptionHeader::SortUp;
    style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &option, painter, this);
}
