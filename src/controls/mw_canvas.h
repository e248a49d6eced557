#pragma once
// A canvas that draws a picture scaled to fit (the structure pictures of the
// information windows) and keeps showing the last one.
#include <QPixmap>
#include <QRect>
#include <QSize>

#include "controls/canvas.h"

class MW_Canvas : public Canvas {
    Q_OBJECT

public:
    using Canvas::Canvas;

    // The picture of the last PaintScaled; a null pixmap when there is none.
    QPixmap PictureToDraw;

    // Keeps p as PictureToDraw and draws it at the top-left corner, as large as
    // the canvas allows without changing its aspect ratio (enlarged or reduced).
    // Called from the window's Paint handler it draws at once; called elsewhere it
    // repaints the canvas. A null picture, or one of zero width or height, draws
    // nothing.
    void PaintScaled(const QPixmap& p);

    // Where a picture of `picture` size lands on a canvas of `canvas` size: at
    // (0, 0), scaled by the smaller of the two ratios, fractions of a pixel
    // dropped; empty for a picture of zero width or height.
    static QRect ScaledRect(QSize canvas, QSize picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawScaled(QPainter& g) const;

    QPainter* painting_ = nullptr;  // the painter while a paint runs
    bool drawnInThisPaint_ = false;
};
