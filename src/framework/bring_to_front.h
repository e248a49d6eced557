#pragma once
// A window brought to the user at the request of another start of the program, as
// the user asked for the program there: onto the workspace the user is on, and
// given the focus with the time of the user's request (a launcher's startup
// notification id carries it), so that the window manager's focus-stealing
// prevention lets it through. Through the X11 window manager (EWMH); elsewhere
// Qt's raise and activate are all there is.
#include <QByteArray>

#include <cstdint>
#include <optional>

class QWidget;

namespace fw {

// Moves the shown top-level `window` to the workspace the user is on. Called before
// the window is un-minimized and raised: a manager un-minimizes a window on its own
// workspace. A window on every workspace stays so.
void moveToCurrentWorkspace(QWidget& window);

// Asks the window manager to raise `window` and give it the focus for the start
// whose startup notification id (DESKTOP_STARTUP_ID) is `startupId`, "" when that
// start had none: the request bears the time of the launch the id tells, as an
// application's request, which the manager weighs against what the user did since;
// without one, it is the user's own request, as a task bar's is. Qt's own
// activation elsewhere than on X11.
void activateForStart(QWidget& window, const QByteArray& startupId);

// Tells the launcher that made the start of `startupId` that the start is done, so
// that its busy pointer and other feedback end (the startup notification
// protocol's "remove" message): the start that asked for `window` ends without a
// window of its own, which is when Qt would tell it. Nothing for an empty id.
void endStartupFeedback(const QWidget& window, const QByteArray& startupId);

// The text of that message, without its terminating NUL: the id quoted where it
// holds a blank, a quote or a backslash.
QByteArray startupDoneMessage(const QByteArray& startupId);

// The time of the user's action that a startup notification id tells ("…_TIME1234":
// the X server's time in milliseconds), none when it tells none.
std::optional<uint32_t> startupTime(const QByteArray& startupId);

}  // namespace fw
