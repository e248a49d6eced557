/*
 * Keeps an off-screen picture for canvases that buffer. Event_Open sets isBuffered from the
 * version query. Refresh and RefreshRect remake the picture through raisePaint and then ask Qt to
 * repaint. Update and UpdateRect add their areas to copyOnly_, so the next paintEvent copies the
 * picture without calling the Paint handler. When no picture can be made, isBuffered is cleared
 * and painting goes straight onto the widget.
 */
#include "controls/buffered_canvas.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "controls/smart_splitter_geometry.h"
#include "settings/module_errors.h"

namespace {

// Qt draws every widget through a backing store of its own, as the composited
// systems did, so the platform answers as one of those.
std::optional<int> platformVersion() { return BufferedCanvas::kCompositedSystemVersion; }

BufferedCanvas::VersionQuery& versionQuery()
{
    // One query shared by every canvas; while it is empty, Event_Open falls back to
    // platformVersion.
    static BufferedCanvas::VersionQuery query;
    return query;
}

}  // namespace

void BufferedCanvas::setVersionQuery(VersionQuery query) { versionQuery() = std::move(query); }

BufferedCanvas::BufferedCanvas(QWidget* parent) : Canvas(parent) {}

bool BufferedCanvas::event(QEvent* e)
{
    using namespace splitter_geometry;
    // Bound only once: openBound_ stays true after the first event that placementEvent accepts.
    if (!openBound_ && placementEvent(e))
        openBound_ = bindFrameworkOpen(this, [this] { Event_Open(); });
    return Canvas::event(e);
}

void BufferedCanvas::Event_Open()
{
    const std::optional<int> version = versionQuery() ? versionQuery()() : platformVersion();
    // Example: 0x1000 or more, which platformVersion always gives, leaves isBuffered false; no
    // answer, or 0x0FFF, turns buffering on.
    isBuffered = !(version && *version >= kCompositedSystemVersion);
    if (open_) open_();
}

QImage BufferedCanvas::newPicture(QSize size, QImage::Format format) const
{
    return QImage(size, format);
}

bool BufferedCanvas::NewBuffer()
{
    // A canvas squeezed to nothing gets no picture; that is no failure.
    const QSize bufferSize = size().expandedTo({1, 1});
    mBuffer = QImage();
    // 32-bit premultiplied ARGB is tried first, then 16-bit RGB; a throw from newPicture counts as
    // a null picture.
    try {
        mBuffer = newPicture(bufferSize, QImage::Format_ARGB32_Premultiplied);
        if (mBuffer.isNull()) mBuffer = newPicture(bufferSize, QImage::Format_RGB16);
    } catch (const std::exception&) {
        mBuffer = QImage();
    }
    mMask = QImage();
    maskInUse_ = false;
    // Clearing isBuffered first sends Refresh down its unbuffered branch, which only schedules a
    // repaint, so NewBuffer is not re-entered.
    if (mBuffer.isNull()) {
        isBuffered = false;
        Refresh(true);
        return false;
    }
    mBuffer.fill(palette().color(backgroundRole()));
    return true;
}

void BufferedCanvas::paintIntoNewBuffer()
{
    if (!NewBuffer()) return;
    QPainter g(&mBuffer);
    raisePaint(g);
}

void BufferedCanvas::Refresh(bool eraseBackground)
{
    if (!isBuffered) {
        update();
        return;
    }
    paintIntoNewBuffer();
    if (!isBuffered) return;  // the failed buffer asked for its own refresh
    if (eraseBackground)
        update();
    else
        Update();
}

void BufferedCanvas::RefreshRect(int x, int y, int width, int height, bool eraseBackground)
{
    if (!isBuffered) {
        update(x, y, width, height);
        return;
    }
    paintIntoNewBuffer();
    if (!isBuffered) return;
    if (eraseBackground)
        update(x, y, width, height);
    else
        UpdateRect(x, y, width, height);
}

void BufferedCanvas::Update()
{
    if (mBuffer.isNull()) {
        Refresh(true);
        return;
    }
    // The whole widget is marked copy-only, so paintEvent shows the picture without redrawing it.
    copyOnly_ += rect();
    update();
}

void BufferedCanvas::UpdateRect(int x, int y, int width, int height)
{
    if (mBuffer.isNull()) {
        RefreshRect(x, y, width, height, true);
        return;
    }
    copyOnly_ += QRect(x, y, width, height);
    update(x, y, width, height);
}

QPaintDevice* BufferedCanvas::Buffer()
{
    if (isBuffered && mBuffer.isNull()) NewBuffer();
    if (isBuffered && !mBuffer.isNull()) return &mBuffer;
    return this;
}

QImage* BufferedCanvas::Mask()
{
    if (!isBuffered || mBuffer.isNull()) return nullptr;
    if (mMask.isNull()) {
        mMask = QImage(mBuffer.size(), QImage::Format_Grayscale8);
        mMask.fill(Qt::black);
    }
    maskInUse_ = true;
    return &mMask;
}

QImage BufferedCanvas::shownBuffer() const
{
    if (!maskInUse_ || mMask.isNull()) return mBuffer;
    // The ARGB32 conversion gives the picture an alpha channel, even when it is the RGB16 one.
    QImage shown = mBuffer.convertToFormat(QImage::Format_ARGB32);
    QImage alpha = mMask;
    alpha.invertPixels();  // white in the mask is transparent
    shown.setAlphaChannel(alpha);
    return shown;
}

void BufferedCanvas::paintEvent(QPaintEvent* e)
{
    // A paint that only Update or UpdateRect asked for copies the buffer as it is.
    const bool copyOnly = !mBuffer.isNull() && (e->region() - copyOnly_).isEmpty();
    // The region is cleared on every paint, so what Update marked counts for one paint only.
    // Example: after UpdateRect(0, 0, 10, 10), a whole-widget paint is not covered, so the picture
    // is remade.
    copyOnly_ = QRegion();
    if (isBuffered && !copyOnly && (mBuffer.isNull() || mBuffer.size() != size()))
        paintIntoNewBuffer();
    QPainter g(this);
    // When the canvas is unbuffered and the paint was not copy-only, the handler draws straight
    // onto the widget.
    if (!mBuffer.isNull() && (isBuffered || copyOnly))
        g.drawImage(0, 0, shownBuffer());
    else
        raisePaint(g);  // also when no buffer could be made just now
}

void MW_Canvas_Gel::DrawBand(int size, int lane)
{
    Module_Errors::Guard("MW_Canvas_Gel.Methods.DrawBand", [&] { drawBand(size, lane); });
}
