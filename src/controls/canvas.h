#pragma once
// The plain canvas the program's canvases build on: a control that paints
// through Qt's paint events and raises Paint(g) to the window that places it,
// with its background erased before each paint.
#include <QWidget>

#include <functional>

class QPainter;

class Canvas : public QWidget {
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);

    // The window's Paint handler: draws the canvas with g.
    void onPaint(std::function<void(QPainter& g)> handler);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Raises Paint with g, when the window handles it.
    void raisePaint(QPainter& g);

private:
    std::function<void(QPainter&)> paint_;
};
