// SmartSplitter: its look (bar colours, the handle of grip lines or dimples) and
// its mouse cursor.
#include <QPainter>

#include <algorithm>

#include "controls/smart_splitter.h"
#include "controls/smart_splitter_geometry.h"

using namespace splitter_geometry;

namespace {

QColor grey(double brightness)
{
    // Saturation 0 gives a neutral grey; out-of-range brightness is clamped, so table values
    // scaled above 1 still draw as white.
    return QColor::fromHsvF(0, 0, std::clamp(brightness, 0.0, 1.0));
}

// Brightness of the large dimple's pixels in percent, [row][column] from the top
// left; -1 leaves the pixel untouched (the rounded corners).
constexpr int kDimple[5][5] = {
    {-1, 49, 9, 48, -1}, {48, 2, 22, 29, 56}, {11, 37, 64, 75, 65},
    {57, 64, 100, 100, 83}, {-1, 75, 96, 84, -1},
};
constexpr int kDimpleDisabled[5][5] = {
    {-1, 62, 42, 62, -1}, {61, 38, 48, 51, 65}, {44, 57, 71, 76, 72},
    {67, 70, 88, 89, 80}, {-1, 77, 87, 81, -1},
};

}  // namespace

void SmartSplitter::setColours()
{
    // Each colour has a paler disabled twin, and the pair is picked by usable() when drawing.
    const bool dark = backgroundDark;
    colorLight = grey(dark ? 0.58 : 0.75);
    colorLightDisabled = grey(dark ? 0.63 : 0.87);
    colorMedium = grey(dark ? 0.50 : 0.62);
    colorMediumDisabled = grey(dark ? 0.55 : 0.82);
    colorDark = grey(dark ? 0.42 : 0.55);
    colorDarkDisabled = grey(dark ? 0.50 : 0.70);
}

void SmartSplitter::fillDimpleTables()
{
    // The light background takes the dimple a little brighter.
    const double factor = backgroundDark ? 1.0 : 1.1;
    // The tables are 1-based and indexed [column][row], transposed from kDimple's [row][column]. A
    // -1 entry scales to -1.1 and so stays negative, which drawDimple skips.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) {
            dimplePixelValue[c][r] = kDimple[r - 1][c - 1] / 100.0 * factor;
            dimplePixelValueDisabled[c][r] = kDimpleDisabled[r - 1][c - 1] / 100.0 * factor;
        }
}

void SmartSplitter::setHandleType(int type)
{
    initializeSmartSplitter();
    switch (type) {
    case 0: {
        // Type 0 picks a style from the bar's size. For example, on a light background a bar 14
        // thick and 200 long gets two large grip lines, while one 8 thick gets two small ones.
        handleDimple = onDarkBackground();
        handleLarge = false;
        const QRect bar = rectOf(this);
        const int thickness = isVertical ? bar.width() : bar.height();
        const int length = isVertical ? bar.height() : bar.width();
        handleCount = 3;
        if (handleDimple) {
            if (thickness > 5 && length > 20) {
                handleLarge = true;
                handleCount = 1;
            }
        } else if (thickness > 12 && length > 120) {
            handleLarge = true;
            handleCount = 2;
        } else if (thickness < 10) {
            handleCount = 2;
        }
        break;
    }
    case 1: handleDimple = false, handleLarge = false, handleCount = 3; break;
    case 2: handleDimple = false, handleLarge = true, handleCount = 2; break;
    case 3: handleDimple = true, handleLarge = false, handleCount = 3; break;
    case 4: handleDimple = true, handleLarge = true, handleCount = 1; break;
    // Any unknown type draws no handle, because drawHandle returns when handleCount is 0.
    default: handleCount = 0; break;  // no handle
    }
    update();
}

void SmartSplitter::setConceal(bool on)
{
    initializeSmartSplitter();
    conceal = on;
    update();
}

void SmartSplitter::assignCursor()
{
    if (conceal || !isEnabled()) unsetCursor();
    else setCursor(isVertical ? Qt::SplitHCursor : Qt::SplitVCursor);
}

bool SmartSplitter::usable() const
{
    // Before initialization the handle always draws in its enabled colours.
    return (isActiveWindow() && isEnabled()) || !initializedSmartSplitter;
}

void SmartSplitter::drawHandle(QPainter& g)
{
    if (conceal) return;
    g.setRenderHint(QPainter::Antialiasing, false);
    const int xc = width() / 2;
    const int yc = height() / 2;
    const int top = rectOf(this).top();
    const int topOffset = top < 0 ? top : 0;
    // The outline is drawn only while a drag with live drag disabled is under way.
    if (DisableLiveDrag && mouseDownTriggered) {
        // The outline that stands for the bar while it is dragged without the controls.
        g.fillRect(1, topOffset + 1, width() - 2, height() - topOffset - 2,
                   palette().color(backgroundRole()));
        g.setPen(colorMedium);
        g.setBrush(Qt::NoBrush);
        g.drawRect(0, topOffset, width() - 1, height() - topOffset - 1);
    }
    if (handleCount <= 0) return;
    const double spacing = handleDimple ? (handleLarge ? 5 : 3) : (handleLarge ? 1.5 : 1);
    const double last = handleCount * spacing;
    // Offsets run from spacing-last to last in steps of 2*spacing. Three small bars (spacing 1)
    // sit at -2, 0, 2; two large bars (spacing 1.5) at -1 and 2 after truncation; one large dimple
    // at 0.
    for (int k = toPixels(spacing - last); k <= last; k = toPixels(k + 2 * spacing)) {
        if (handleDimple) {
            if (isVertical) drawDimple(g, xc, yc - k);
            else drawDimple(g, xc - k, yc);
        } else {
            if (isVertical) drawBar(g, xc + k, yc);
            else drawBar(g, xc, yc + k);
        }
    }
}

void SmartSplitter::drawBar(QPainter& g, int x, int y)
{
    const bool on = usable();
    const int h = handleLarge ? 9 : 5;
    // A small bar is a single dark line of 2h+1 = 11 pixels.
    if (!handleLarge) {
        g.setPen(on ? colorDark : colorDarkDisabled);
        if (isVertical) g.drawLine(x, y - h, x, y + h);
        else g.drawLine(x - h, y, x + h, y);
        return;
    }
    g.setPen(on ? colorLight : colorLightDisabled);
    if (isVertical) g.drawLine(x, y - h, x, y + h);
    else g.drawLine(x - h, y, x + h, y);
    // A large bar adds a medium line one pixel before the light one, with one-pixel caps joining
    // them at both ends.
    g.setPen(on ? colorMedium : colorMediumDisabled);
    if (isVertical) {
        g.drawLine(x - 1, y - h, x - 1, y + h);
        g.drawLine(x - 1, y - h, x, y - h);
        g.drawLine(x - 1, y + h, x, y + h);
    } else {
        g.drawLine(x - h, y - 1, x + h, y - 1);
        g.drawLine(x - h, y - 1, x - h, y);
        g.drawLine(x + h, y - 1, x + h, y);
    }
}

void SmartSplitter::drawDimple(QPainter& g, int x, int y)
{
    const bool on = usable();
    if (handleLarge) {
        const auto& table = on ? dimplePixelValue : dimplePixelValueDisabled;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                if (table[c][r] >= 0) {
                    g.setPen(grey(table[c][r]));
                    // The 5x5 pattern covers x-2..x+2 and y-2..y+2; negative entries leave the
                    // corner pixels untouched.
                    g.drawPoint(x - 3 + c, y - 3 + r);
                }
        return;
    }
    // Small dimple: a 3x3 square with darker and lighter diagonal edges and a dark centre, all
    // raised 0.2 in brightness while usable.
    const double lift = on ? 0.2 : 0.0;
    g.fillRect(x - 1, y - 1, 3, 3, grey((backgroundDark ? 0.68 : 0.80) + lift));
    g.setPen(grey(0.44 + lift));
    g.drawLine(x - 1, y, x, y - 1);
    g.setPen(grey(0.60 + lift));
    g.drawLine(x, y + 1, x + 1, y);
    g.setPen(grey(0.30 + lift));
    g.drawPoint(x, y);
}
