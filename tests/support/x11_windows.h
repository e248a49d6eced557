#pragma once
// Waiting for the window manager in the X-server tests. A window manager frames,
// places, moves and maximizes a window a moment after the program asks, and Qt
// learns of it later still; a test that reads a window's frame before then reads
// a stale place. These waits end once the X server and Qt agree on where the
// window and its frame are, whatever the machine's load.
#include <gtest/gtest.h>

#include <QWidget>

#include <cstdint>

#include <functional>
#include <string>
#include <vector>

namespace x11test {

// Generous: a correct run on a busy machine never reaches it.
inline constexpr int kDeadlineMs = 10000;

// Why the window manager has not yet placed `w` as far as Qt knows, "" once it
// has: the window is mapped inside the manager's frame and exposed, and its
// geometry and frame geometry are those the X server holds.
std::string notPlaced(const QWidget* w);

// Lets events run until every window of `windows` is placed and `also` (when
// given) holds, at most `ms`; on failure says what was still missing.
::testing::AssertionResult waitPlaced(const std::vector<const QWidget*>& windows,
                                      const std::function<bool()>& also = {},
                                      int ms = kDeadlineMs);
inline ::testing::AssertionResult waitPlaced(const QWidget* w,
                                             const std::function<bool()>& also = {},
                                             int ms = kDeadlineMs)
{
    return waitPlaced(std::vector<const QWidget*>{w}, also, ms);
}

// The client rectangle of `w` as the X server holds it now, in root coordinates;
// null when the server cannot tell. Asks the server, whatever Qt has yet to learn.
QRect serverClient(const QWidget* w);

// The client rectangle of `w` as the X server shows it to the user, in root
// coordinates: null while the window is not mapped inside the manager's frame.
// Unlike Qt's geometry, it never holds a place Qt takes for a moment while the
// manager frames the window.
QRect shownClient(const QWidget* w);

// The frame of `w` as its window knows it, the X server's once `w` is placed.
// QWidget::frameGeometry() may lag far behind: it keeps the borders it first
// learned (none, or a maximized window's) until something else moves the widget.
QRect frame(const QWidget* w);

// "x,y wxh", as a failure names a rectangle.
std::string text(const QRect& r);

// Of `windows`, the one whose frame the X server stacks highest (shown and framed
// ones only), nullptr when none is.
const QWidget* topmost(const std::vector<const QWidget*>& windows);

// What a window is like just before it is maximized or restored, and so when the
// window manager has done it: the state alone may be told before the frame has
// moved, and the new frame before the new size (openbox restoring tells the normal
// frame at the maximized size; maximizing from the title bar, the thinner frame at
// the normal size). A window that goes to another size is done at another size; one
// already so, of a fixed size, or that keeps its size (as large as the work area or
// its largest size, or back to a normal size that is its maximized one) once its
// state and its frame or place are told.
class StateChange {
public:
    StateChange(const QWidget* w, bool maximized);
    // Whether the window manager has done it, as far as the window knows.
    bool done() const;
    // What the window is like now, as a failure tells it.
    std::string told() const;

private:
    const QWidget* w_;
    bool maximized_;
    QRect frame_;
    QRect content_;
    bool stays_;
    bool resizes_;
};

// Maximizes `w` (or restores it, `maximized` false) and waits, at most `ms`, until
// the window manager has done it (see StateChange).
::testing::AssertionResult showMaximized(QWidget* w, bool maximized, int ms = kDeadlineMs);

// Runs `ask`, which shows a question (a message box, in a loop of its own), and
// meanwhile every 20 ms calls `seen` with the box while it is the modal window in
// front, shown where the manager put it or not, and how many ms ago it first was;
// `seen` answers true once it is done with the box.
void whileAsking(const std::function<void()>& ask,
                 const std::function<bool(QWidget& box, std::int64_t ms)>& seen);

}  // namespace x11test
