#pragma once
// Canvases that can paint through an off-screen picture of their own size: the
// window's Paint handler draws into the picture when it is made anew (a Refresh,
// a change of size) and an ordinary repaint only copies it. Whether to buffer is
// decided once, when the canvas is made, by the system version query: a system
// that answers 0x1000 or more composites windows itself, and the canvas then
// paints straight onto the screen.
#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "controls/canvas.h"

class BufferedCanvas : public Canvas {
    Q_OBJECT

public:
    // The system version query ("sysv"): the version, or nothing when it does not
    // answer. Versions from this one on composite windows themselves.
    static constexpr int kCompositedSystemVersion = 0x1000;
    using VersionQuery = std::function<std::optional<int>()>;
    // Replaces the query for the canvases made from now on; an empty function puts
    // the platform's back.
    static void setVersionQuery(VersionQuery query);

    explicit BufferedCanvas(QWidget* parent = nullptr);

    // Redraws the whole canvas: when buffered, the window's Paint handler first
    // draws into a new buffer. Qt always repaints a widget whole through its paint
    // event, so the erase flag changes nothing here.
    void Refresh(bool eraseBackground = true);
    bool RequiresBuffering() const { return isBuffered; }

protected:
    void paintEvent(QPaintEvent* event) override;

    // The off-screen picture, remade by every Refresh and whenever the canvas's
    // size differs from it.
    QImage mBuffer;
    // Set when the canvas is made; cleared for good when a buffer cannot be made.
    bool isBuffered = false;

private:
    void Event_Open();
    // Makes a new buffer of the canvas's size and lets the window draw into it;
    // false when no buffer could be made (the canvas is then unbuffered for good).
    bool NewBuffer();
};

// The gel view: the DNA size marker's band sizes and the fragments to show.
class MW_Canvas_Gel : public BufferedCanvas {
    Q_OBJECT

public:
    using BufferedCanvas::BufferedCanvas;

    std::vector<int> Fragments;
    std::vector<int> Markers;

    // The band drawing of the gel view to come: draws nothing yet.
    void DrawBand(int, int) {}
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
