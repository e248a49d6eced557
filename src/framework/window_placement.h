#pragma once
// Where the program's windows go on the screen: the main window that others open
// beside, the screen's available area, and the part of each window that tells its
// placement machine (placement_machine.h, which holds every rule) what happened to
// the window and carries out its answers.
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

#include "framework/placement_machine.h"

class QWidget;
class QWindow;

namespace fw {

class Window;

// The program's main window, beside which a window opening for the first time is
// placed; the main window registers itself. nullptr when there is none.
Window* mainWindow();
void setMainWindow(Window* window);
// Whether the window manager framed the widget (it is shown and has its frame).
bool framed(const QWidget* window);

// Whether the screen bounds the windows: not on platforms without a window
// manager (offscreen, minimal), whose screen is nominal and which draw windows of
// any size, so there no window is shrunk or its layout held back for the screen.
bool screenBoundsWindows();
// The available area of the screen that holds most of `frame`, else the primary
// screen's (empty when there is no screen).
QRect availableAreaFor(const QRect& frame);

// The placement of one window: it feeds the window's events to its
// PlacementMachine (placement_machine.h), which holds the rules, and carries out
// the machine's answers. Moves and resizes tell whether the window manager made
// them; an exposure tells that it mapped the window in its frame.
class WindowPlacement : public QObject {
public:
    explicit WindowPlacement(Window& window);  // a child of the window, watching it

    // The program asks for the placement's rule again (its layout grew).
    void keepOnScreen();
    // The program shows the window or brings it to the front: a minimized one
    // comes back.
    void broughtToFront();
    // The program puts the window's client area at `client` (Window::setBounds).
    void placedAt(const QRect& client);
    // The program gives the window the client area `client` it stored: the
    // placement puts it on the screen with the window's frame round it.
    void storedPlace(const QRect& client);
    // The layout asks for the client size of `client` and the size limits `limits`
    // (held while the window is maximized).
    void layoutResized(const QRect& client, const PlacementMachine::Limits& limits);
    // Where the window manager can tell the frame of the main window before it first
    // shows, asks it and returns true: `show` runs once it has told it (and the
    // stored place is measured with it), so the window maps once, where it stays,
    // or after a short wait without it. False where the window is to show at once.
    bool showOnceFrameKnown(std::function<void()> show);
    // The frame the window's room on the screen is measured with (the normal one
    // while maximized).
    QMargins frameForRoom() const;
    // The size limits the window has, or holds until it is restored.
    PlacementMachine::Limits limits() const;
    // The client size it comes back at once restored, while maximized (if known).
    std::optional<QSize> sizeWhenRestored() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window as it is, and with the frame the program's other windows have.
    PlacementMachine::Window own() const;
    PlacementMachine::Window told() const;
    void feed(PlacementMachine::Kind kind, bool fromWindowManager = false);
    void feed(PlacementMachine::Event e);
    void carryOut(const PlacementMachine::Answer& answer);
    void log(const PlacementMachine::Event& e, const PlacementMachine::Answer& answer) const;

    Window& window_;
    QPointer<QWindow> watchedHandle_;
    PlacementMachine machine_;
    bool frameAsked_ = false;    // asked once, before the first show
    bool showPending_ = false;   // a show waits for the frame's answer
};

}  // namespace fw
