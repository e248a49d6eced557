#include "controls/sequence_view.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The view's mouse selection, and the drag held past an edge that scrolls on.

// ---- mouse -------------------------------------------------------------------

void SequenceView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    goalColumn_ = -1;
    moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    selecting_ = true;
    dragScroll_.reset();  // a drag before it that never let go scrolls no more
}

void SequenceView::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
    dragTo(event->position().toPoint());
}

void SequenceView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        dragScroll_.reset();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

namespace {

// How fast a held drag scrolls on: as the platform's text fields do, d²/4.9 steps a
// second at d pixels past the edge (one per 100 ms just past it). Steps come at most
// once a frame; a faster pace takes several at a time.
struct ScrollPace {
    int intervalMs;
    int steps;
};

ScrollPace scrollPace(int pixelsPast)
{
    constexpr int kFrameMs = 16, kSlowestMs = 100;
    const int d = std::max(pixelsPast, 7);
    const double perSecond = d * d / 4.9;
    const int interval = std::clamp(static_cast<int>(1000 / perSecond), kFrameMs, kSlowestMs);
    return {interval, std::max(1, qRound(perSecond * interval / 1000))};
}

int farthest(const QPoint& past) { return std::max(std::abs(past.x()), std::abs(past.y())); }

}  // namespace

// The selection follows the mouse as far as the view shows; past an edge the
// timer scrolls on until the mouse comes back or lets go.
void SequenceView::dragTo(const QPoint& viewportPoint)
{
    dragPoint_ = viewportPoint;
    moveCursor(positionInSight(viewportPoint), true);
    const QPoint past = pastEdges(viewportPoint);
    if (past.isNull()) {
        dragScroll_.reset();
    } else if (!dragScroll_) {
        dragScroll_ = fw::limitClock().timer([this] { scrollOnHeldDrag(); });
        dragScroll_->start(scrollPace(farthest(past)).intervalMs);
    }
}

// A step of the held drag; it runs until the mouse comes back or lets go.
void SequenceView::scrollOnHeldDrag()
{
    const QPoint past = pastEdges(dragPoint_);
    const ScrollPace step = scrollPace(farthest(past));
    const auto toward = [](int pixels) { return pixels < 0 ? -1 : 1; };
    if (past.y() != 0) {
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() + toward(past.y()) * step.steps * bar->singleStep());
    }
    if (past.x() != 0) {
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() + toward(past.x()) * step.steps * bar->singleStep());
    }
    moveCursor(positionInSight(dragPoint_), true);
    if (dragScroll_) dragScroll_->start(step.intervalMs);  // unless let go meanwhile
}

QPoint SequenceView::pastEdges(const QPoint& p) const
{
    const QRect r = viewport()->rect();
    const auto past = [](int v, int first, int last) {
        return v < first ? v - first : v > last ? v - last : 0;
    };
    // Wrapped rows have nothing sideways to scroll to.
    return {wrapsLines_ ? 0 : past(p.x(), r.left(), r.right()), past(p.y(), r.top(), r.bottom())};
}

qsizetype SequenceView::positionInSight(QPoint p) const
{
    // The rows wholly in sight, and the columns ensureCursorVisible leaves in place,
    // so a point held past an edge moves nothing by itself.
    const int lastRow = kMargin + static_cast<int>(visibleRows()) * lineHeight_ - 1;
    p.setY(std::clamp(p.y(), kMargin, lastRow));
    if (!wrapsLines_) {
        const int across = horizontalScrollBar()->value();
        const qreal first = std::ceil(across / cellWidth_);
        const qreal last = std::floor((across + viewport()->width() - 2 * kMargin) / cellWidth_);
        const int left = qCeil(kMargin + first * cellWidth_ - across);
        const int right = std::max(left, qFloor(kMargin + last * cellWidth_ - across));
        p.setX(std::clamp(p.x(), left, right));
    }
    return positionAt(p);
}
