/*
 * Draws PictureToDraw scaled to fit, either inside the window's paint handler or after it. While
 * raisePaint runs, paintEvent exposes its painter through painting_, so a PaintScaled call from
 * the handler draws at once and marks the paint as drawn. Otherwise PaintScaled only schedules a
 * repaint.
 */
#include "controls/mw_canvas.h"

#include <QPainter>

#include <algorithm>

QRect MW_Canvas::ScaledRect(QSize canvas, QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0) return {};
    // Example: a 200x100 canvas and a 400x100 picture give ratios 0.5 and 1.0, so the scale is 0.5
    // and the picture lands in a 200x50 rectangle at (0, 0).
    const double scale =
        std::min(static_cast<double>(canvas.width()) / picture.width(),
                 static_cast<double>(canvas.height()) / picture.height());
    // A canvas of zero width or height gives a scale of 0, so nothing is drawn.
    if (scale <= 0) return {};
    return QRect(0, 0, static_cast<int>(picture.width() * scale),
                 static_cast<int>(picture.height() * scale));
}

void MW_Canvas::PaintScaled(const QPixmap& p)
{
    PictureToDraw = p;
    if (painting_) {
        drawScaled(*painting_);
        drawnInThisPaint_ = true;
    } else {
        update();
    }
}

void MW_Canvas::drawScaled(QPainter& g) const
{
    const QRect target = ScaledRect(size(), PictureToDraw.size());
    if (PictureToDraw.isNull() || target.isEmpty()) return;
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawPixmap(target, PictureToDraw, PictureToDraw.rect());
    g.restore();
}

void MW_Canvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    painting_ = &g;
    drawnInThisPaint_ = false;
    raisePaint(g);
    // A paint the window's handler did not draw the picture in still shows it.
    if (!drawnInThisPaint_) drawScaled(g);
    // Cleared so that a PaintScaled call after this paint schedules an update instead of using a
    // painter that no longer exists.
    painting_ = nullptr;
}
