#pragma once
// The headings of a list box. A sorted heading shows its whole text: the style
// would take the arrow's room from the text and cut a narrow heading ("lumbe"
// for "Number"), so the text keeps its room and the arrow goes beside it, into
// the room the text leaves (the text moves to the left edge when that is the
// only way to leave the arrow room).
#include <QHeaderView>

class ListboxHeader : public QHeaderView {
public:
    explicit ListboxHeader(QWidget* parent = nullptr);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    struct SortedLayout {
        Qt::Alignment textAlignment;
        QRect arrow;
    };
    // Where the text and the arrow of the sorted heading `option` (drawn without
    // its arrow, in `option.rect`) go.
    SortedLayout sortedLayout(const QStyleOptionHeader& option) const;
    bool sorted(int logicalIndex) const
    {
        return isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
    }
};
