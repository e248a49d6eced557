#pragma once
// CanvasSmartSplitterDebugger: an overlay a window may place to see how a
// SmartSplitter works. While a splitter's debug mode is on, it draws over the
// whole window the splitter's box, its travel zone between the two limits, the
// edges of the snap zones with their values, and a box around every attached
// control, crossed out when the control is hidden. The marks go into an
// off-screen picture whose transparency lets the controls show through; the
// splitter drives it, the overlay does nothing by itself. It never takes the
// mouse: the controls under it stay usable.
#include <QColor>
#include <QImage>
#include <QString>

#include "controls/canvas.h"

class SmartSplitter;

class CanvasSmartSplitterDebugger : public Canvas {
    Q_OBJECT

public:
    explicit CanvasSmartSplitterDebugger(QWidget* parent = nullptr);

    QImage p;              // the overlay picture, as large as the main screen
    int lastWidth = 0;     // the overlay's size at the last paint
    int lastHeight = 0;
    bool debug = false;    // a splitter in debug mode uses this overlay
    int boxHeight = 0;     // height of a label box; 11 once opened
    int minXdrawn = 0;     // the region drawn since the last clear
    int minYdrawn = 0;
    int maxXdrawn = 0;
    int maxYdrawn = 0;
    bool alreadyWarned = false;  // the out-of-memory message was shown

    // Covers the window and follows its size.
    void Event_Open();
    void Event_Paint(QPainter& g);

    void clearP();
    void markControl(QWidget* control);
    void markSplitter(SmartSplitter* splitter, int minLimit, int maxLimit, bool vertical);

    // Makes the picture once; true when there is none.
    bool createP();
    // alignment 0: the box starts at x; 1: centred on x; 2: ends at x.
    void drawBoxedString(const QString& text, int x, int y, int alignment);
    void drawBox(QWidget* control);
    void drawX(QWidget* control);
    void drawLine(int x1, int y1, int x2, int y2);
    void drawRect(int x, int y, int width, int height);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;  // the picture's current colour
    bool opened_ = false;
    bool openBound_ = false;  // the framework runs Event_Open when the window opens
};
