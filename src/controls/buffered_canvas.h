#pragma once
// Canvases that can paint through an off-screen picture of their own size: the
// window's Paint handler draws into the picture when it is made anew (a Refresh,
// a change of size) and an ordinary repaint only copies it. Whether to buffer is
// decided when the canvas opens, by the system version query: a system that
// answers 0x1000 or more composites windows itself, and the canvas then paints
// straight onto the screen.
#include <QImage>
#include <QRect>
#include <QRegion>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "controls/canvas.h"

class QPaintDevice;

class BufferedCanvas : public Canvas {
    Q_OBJECT

public:
    // The system version query ("sysv"): the version, or nothing when it does not
    // answer. Versions from this one on composite windows themselves.
    static constexpr int kCompositedSystemVersion = 0x1000;
    using VersionQuery = std::function<std::optional<int>()>;
    // Replaces the query for the canvases opened from now on; an empty function
    // puts the platform's back.
    static void setVersionQuery(VersionQuery query);

    explicit BufferedCanvas(QWidget* parent = nullptr);

    // The window's Open handler of the canvas: runs once buffering is decided.
    void onOpen(std::function<void()> handler) { open_ = std::move(handler); }
    // The canvas's Open: decides buffering, then raises Open. A window that places
    // the canvas runs it with its controls' Opens; a canvas on no window is
    // opened by calling it.
    void Event_Open();

    // Redraws the whole canvas: when buffered, the window's Paint handler first
    // draws into a new buffer. Qt repaints a widget through its paint event, which
    // erases the background first, so the erase flag only decides whether the
    // new buffer is shown by a repaint or by a copy (Update).
    void Refresh(bool eraseBackground = true);
    // The same for the rectangle (x, y, width, height) in canvas coordinates. The
    // whole buffer is remade even so: the window's Paint handler draws it whole.
    void RefreshRect(int x, int y, int width, int height, bool eraseBackground = true);
    // Show the existing buffer again, whole or the rectangle, without asking the
    // window to paint; with no buffer yet they refresh instead.
    void Update();
    void UpdateRect(int x, int y, int width, int height);

    // Where to draw: the buffer (made when missing) while buffered; otherwise the
    // canvas itself, which Qt lets be painted on only during its paint event.
    QPaintDevice* Buffer();
    // The buffer's mask, or nullptr when unbuffered or without a buffer: a grey
    // picture of the buffer's size, black (the buffer shows) when the buffer is
    // made; white lets the background show through, greys in between.
    QImage* Mask();
    bool RequiresBuffering() const { return isBuffered; }

protected:
    bool event(QEvent* event) override;
    // A new picture of the size and format, null when none can be had.
    virtual QImage newPicture(QSize size, QImage::Format format) const;
    void paintEvent(QPaintEvent* event) override;

    // The off-screen picture, remade by every Refresh and whenever the canvas's
    // size differs from it.
    QImage mBuffer;
    // Set when the canvas opens; cleared for good when a buffer cannot be made.
    bool isBuffered = false;

private:
    // Makes a new buffer of the canvas's size and lets the window draw into it;
    // false when no buffer could be made (the canvas is then unbuffered for good).
    bool NewBuffer();
    // Makes a new buffer and lets the window's Paint handler draw into it.
    void paintIntoNewBuffer();
    // The buffer as shown: with the mask applied once the mask was asked for.
    QImage shownBuffer() const;

    std::function<void()> open_;
    bool openBound_ = false;
    QImage mMask;
    bool maskInUse_ = false;
    // Areas the next paint copies from the buffer as it is (Update, UpdateRect).
    QRegion copyOnly_;
};

// The gel view: the DNA size marker's band sizes and the fragments to show.
class MW_Canvas_Gel : public BufferedCanvas {
    Q_OBJECT

public:
    using BufferedCanvas::BufferedCanvas;

    std::vector<int> Fragments;
    std::vector<int> Markers;

    // Draws one band of the gel view. A run-time error in the drawing is reported
    // with this operation's location.
    void DrawBand(int size, int lane);

protected:
    // The band drawing of the gel view to come: draws nothing yet.
    virtual void drawBand(int /*size*/, int /*lane*/) {}
};

// A primer binding site as the PCR view will show it; it holds nothing yet.
struct PCR_PrimerBindingSite {};

// The PCR view; it draws nothing of its own yet.
class MW_Canvas_PCR : public BufferedCanvas {
    Q_OBJECT

public:
    using BufferedCanvas::BufferedCanvas;

    std::vector<PCR_PrimerBindingSite> ListOfForwardBindingSites;
    int PCR_Temperature = 0;
    std::shared_ptr<PCR_PrimerBindingSite> ListOfReversePrimerBindingSites;
};
