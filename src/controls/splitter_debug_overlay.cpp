/*
 * Draws debug marks for a splitter into an off-screen, screen-sized ARGB picture and copies the
 * drawn part of it onto a see-through canvas that covers the window. Event_Open is bound through
 * the framework at the first placement event; it stretches the canvas over the window's content
 * area and raises it above the controls. clearP makes the picture when needed and empties it.
 * markSplitter and markControl set the shared current colour and draw through drawBox, drawRect,
 * drawLine and drawBoxedString, which all do nothing while the picture is null. drawRect widens
 * the bounds that Event_Paint copies, and a change of the canvas's size empties the picture.
 */
#include "controls/splitter_debug_overlay.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "controls/smart_splitter.h"
#include "controls/smart_splitter_geometry.h"
#include "framework/core/dialogs.h"
#include "framework/core/numbers.h"
#include "framework/window.h"

using namespace splitter_geometry;

namespace {

// Opacity of the marks: lines and boxes show almost opaque, label boxes a little more.
constexpr int kMarkAlpha = 0xFF - 0x44;
// Alpha 0xDD against the marks' 0xBB.
constexpr int kLabelAlpha = 0xFF - 0x22;
const QColor kRed(200, 0, 0);
const QColor kGreen(0, 150, 0);
const QColor kBlue(0, 0, 150);

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

QString labelled(const char* name, int value)
{
    return QString::fromLatin1(name) + QString::fromStdString(fw::Str(value));
}

}  // namespace

CanvasSmartSplitterDebugger::CanvasSmartSplitterDebugger(QWidget* parent) : Canvas(parent)
{
    // Without a background fill, the canvas stays see-through wherever the picture has nothing.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool CanvasSmartSplitterDebugger::event(QEvent* e)
{
    // openBound_ makes sure the open handler is bound only once, at the first placement event.
    if (!openBound_ && placementEvent(e))
        openBound_ = bindFrameworkOpen(this, [this] { Event_Open(); });
    return Canvas::event(e);
}

void CanvasSmartSplitterDebugger::Event_Open()
{
    // Even if the open event comes again, the lock and resize are done only once.
    if (opened_) return;
    opened_ = true;
    if (fw::Window* win = windowOf(this)) {
        win->setControlLocks(this, fw::LockLeft | fw::LockTop | fw::LockRight | fw::LockBottom);
        win->setControlRect(this, QRect(QPoint(0, 0), win->contentArea()->size()));
    }
    raise();  // over the window's controls
    // This is the label box height that drawBoxedString fills; its text baseline at y + 9 falls
    // inside it.
    boxHeight = 11;
}

void CanvasSmartSplitterDebugger::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Event_Paint(g);
    raisePaint(g);
}

void CanvasSmartSplitterDebugger::Event_Paint(QPainter& g)
{
    // Right after clearP the min bounds equal the size and the max bounds are 0, so a 400x300
    // canvas gives w = -400 until drawRect widens them.
    const int w = maxXdrawn - minXdrawn;
    const int h = maxYdrawn - minYdrawn;
    // An empty region (right after a clear) paints nothing.
    if (debug && !p.isNull() && w > 0 && h > 0)
        g.drawImage(QRect(minXdrawn, minYdrawn, w, h), p, QRect(minXdrawn, minYdrawn, w, h));
    // A resized window starts a fresh overlay.
    if (width() != lastWidth || height() != lastHeight) clearP();
    lastWidth = width();
    lastHeight = height();
}

bool CanvasSmartSplitterDebugger::createP()
{
    // The picture is made only in debug mode and only while none exists, sized to the primary
    // screen, so a window growing later does not remake it.
    if (debug && p.isNull()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize();
        if (!size.isEmpty()) p = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (p.isNull()) {
            // The message is shown once, and later failures return quietly.
            if (!alreadyWarned) {
                alreadyWarned = true;
                fw::MsgBox("CanvasSmartSplitterDebugger can not be initialized.   "
                           "Not enough available memory.");
            }
        } else {
            // A new QImage's pixels are undefined, so the picture starts fully transparent.
            p.fill(Qt::transparent);
        }
    }
    return p.isNull();
}

void CanvasSmartSplitterDebugger::clearP()
{
    if (createP()) return;
    QPainter g(&p);
    // Source mode writes the transparent pixels outright, where the default SourceOver would leave
    // the old marks in place.
    g.setCompositionMode(QPainter::CompositionMode_Source);
    // Only the canvas's own area is emptied, not the whole screen-sized picture.
    g.fillRect(0, 0, width(), height(), Qt::transparent);
    minXdrawn = width();
    minYdrawn = height();
    maxXdrawn = 0;
    maxYdrawn = 0;
}

void CanvasSmartSplitterDebugger::drawRect(int x, int y, int w, int h)
{
    if (p.isNull()) return;
    {
        QPainter g(&p);
        // Source mode replaces pixels with the mark colour at its alpha instead of blending it
        // over earlier marks.
        g.setCompositionMode(QPainter::CompositionMode_Source);
        g.setPen(QPen(withAlpha(colour_, kMarkAlpha), 2));
        g.setBrush(Qt::NoBrush);
        g.drawRect(x, y, w, h);
    }
    // For example, a 30x40 box at (10,20) raises the max bounds to at least (40,60).
    minXdrawn = std::min(minXdrawn, x);
    minYdrawn = std::min(minYdrawn, y);
    maxXdrawn = std::max(maxXdrawn, x + w);
    maxYdrawn = std::max(maxYdrawn, y + h);
}

void CanvasSmartSplitterDebugger::drawLine(int x1, int y1, int x2, int y2)
{
    if (p.isNull()) return;
    QPainter g(&p);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.setPen(QPen(withAlpha(colour_, kMarkAlpha), 2));
    g.drawLine(x1, y1, x2, y2);
}

void CanvasSmartSplitterDebugger::drawX(QWidget* control)
{
    const QRect r = rectOf(control);
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    drawLine(l, t, l + w - 2, t + h - 2);
    drawLine(l, t + h - 2, l + w - 2, t);
}

void CanvasSmartSplitterDebugger::drawBox(QWidget* control)
{
    const QRect r = rectOf(control);
    drawRect(r.left(), r.top(), r.width(), r.height());
    if (!visibleOf(control)) drawX(control);
}

void CanvasSmartSplitterDebugger::drawBoxedString(const QString& text, int x, int y,
                                                  int alignment)
{
    if (p.isNull()) return;
    QFont font(QStringLiteral("Geneva"));
    font.setPixelSize(9);
    font.setBold(true);
    const int w = QFontMetrics(font).horizontalAdvance(text) + 2;
    // For example, text 40 pixels wide gives w = 42, so centring on x = 100 starts the box at
    // toPixels(79).
    if (alignment == 1) x = toPixels(x - w / 2.0);
    else if (alignment == 2) x -= w;
    QPainter g(&p);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.fillRect(x, y, w, boxHeight, withAlpha(colour_, kLabelAlpha));
    // The text takes the box's transparency.
    g.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    g.setFont(font);
    g.setPen(QColor::fromHsvF(0, 0, 0.94));
    g.drawText(x + 1, y + 9, text);
}

void CanvasSmartSplitterDebugger::markControl(QWidget* control)
{
    if (p.isNull() || !control) return;
    // Every draw call reads colour_, so it must be set before drawing.
    colour_ = kRed;
    drawBox(control);
}

void CanvasSmartSplitterDebugger::markSplitter(SmartSplitter* s, int minLimit, int maxLimit,
                                               bool vertical)
{
    if (p.isNull() || !s) return;
    const QRect r = rectOf(s);
    const int L = r.left(), T = r.top(), W = r.width(), H = r.height();
    colour_ = kGreen;
    drawBox(s);
    colour_ = kBlue;
    if (vertical) {
        // For example, minLimit 50 and MinLimitOffset 10 put this line at x = 60, while the max
        // line sits MaxLimitOffset inside maxLimit.
        const int x1 = minLimit + s->MinLimitOffset;
        drawLine(x1, T, x1, T + H - 2);
        drawBoxedString(labelled("minLOffset=", s->MinLimitOffset), x1,
                        toPixels(T + H / 2.0 - boxHeight), 0);
        const int x2 = maxLimit - s->MaxLimitOffset;
        drawLine(x2, T, x2, T + H - 2);
        drawBoxedString(labelled("maxLOffset=", s->MaxLimitOffset), x2, toPixels(T + H / 2.0), 2);
        colour_ = kGreen;
        // The travel zone is drawn in green across the splitter's full height, from minLimit to
        // maxLimit, with a diagonal through it.
        drawRect(minLimit, T, maxLimit - minLimit, H);
        drawLine(minLimit + 20, T, maxLimit - 22, T + H - 2);
        drawBoxedString(labelled("minLimit=", minLimit), minLimit, T, 0);
        drawBoxedString(labelled("maxLimit=", maxLimit), maxLimit, T + H - boxHeight, 2);
    } else {
        // The same marks as the vertical case, with the limits taken as y values and the offset
        // labels centred across the width.
        const int y1 = minLimit + s->MinLimitOffset;
        drawLine(L, y1, L + W - 2, y1);
        drawBoxedString(labelled("minLOffset=", s->MinLimitOffset), toPixels(L + W / 2.0), y1, 1);
        const int y2 = maxLimit - s->MaxLimitOffset;
        drawLine(L, y2, L + W - 2, y2);
        drawBoxedString(labelled("maxLOffset=", s->MaxLimitOffset), toPixels(L + W / 2.0),
                        y2 - boxHeight + 2, 1);
        colour_ = kGreen;
        drawRect(L, minLimit, W, maxLimit - minLimit);
        drawLine(L + 20, minLimit, L + W - 22, maxLimit - 2);
        drawBoxedString(labelled("minLimit=", minLimit), L, minLimit, 0);
        drawBoxedString(labelled("maxLimit=", maxLimit), L + W, maxLimit - boxHeight, 2);
    }
}
