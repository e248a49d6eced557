#include "controls/buffered_canvas.h"

#include <QPainter>

namespace {

// Qt draws every widget through a backing store of its own, as the composited
// systems did, so the platform answers as one of those.
std::optional<int> platformVersion() { return BufferedCanvas::kCompositedSystemVersion; }

BufferedCanvas::VersionQuery& versionQuery()
{
    static BufferedCanvas::VersionQuery query;
    return query;
}

}  // namespace

void BufferedCanvas::setVersionQuery(VersionQuery query) { versionQuery() = std::move(query); }

BufferedCanvas::BufferedCanvas(QWidget* parent) : Canvas(parent) { Event_Open(); }

void BufferedCanvas::Event_Open()
{
    const std::optional<int> version = versionQuery() ? versionQuery()() : platformVersion();
    isBuffered = !(version && *version >= kCompositedSystemVersion);
}

bool BufferedCanvas::NewBuffer()
{
    mBuffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    if (mBuffer.isNull()) mBuffer = QImage(size(), QImage::Format_RGB16);
    if (mBuffer.isNull()) {
        isBuffered = false;
        update();
        return false;
    }
    mBuffer.fill(palette().color(backgroundRole()));
    QPainter g(&mBuffer);
    raisePaint(g);
    return true;
}

void BufferedCanvas::Refresh(bool)
{
    if (isBuffered) NewBuffer();
    update();
}

void BufferedCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    if (isBuffered && (mBuffer.isNull() || mBuffer.size() != size())) NewBuffer();
    if (isBuffered)
        g.drawImage(0, 0, mBuffer);
    else
        raisePaint(g);  // also when no buffer could be made just now
}
