/*
 * Wraps a QWidget whose paintEvent hands a painter to the Paint handler that onPaint stores.
 * raisePaint runs that handler under Module_Errors::Guard with the Paint handler's location.
 */
#include "controls/canvas.h"

#include <QPainter>

#include "framework/controls_base.h"
#include "settings/module_errors.h"

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    fw::setControlKind(this, fw::ControlKind::Canvas);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::onPaint(std::function<void(QPainter&)> handler)
{
    paint_ = std::move(handler);
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    raisePaint(g);
}

void Canvas::raisePaint(QPainter& g)
{
    if (paint_) Module_Errors::Guard("Canvas.EventHandlers.Paint", [&] { paint_(g); });
}
