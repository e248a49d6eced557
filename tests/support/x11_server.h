#pragma once
// An Xvfb and a window manager managing its screen, for the X-server tests.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace x11test {

// The window managers the tests run under (SW_X11_WM; openbox when unset), each
// with its command line.
struct Manager {
    const char* name;
    std::vector<std::string> command;
    bool panel;  // it keeps a task bar off the work area
};

// The manager called `name`, nullptr for one these tests do not know.
const Manager* managerNamed(const std::string& name);

// How long a server may take to answer a look at it: generous for a busy machine.
inline constexpr int kAnswerMs = 10000;

// Whether `manager` manages the screen of `display` (":12"): it names its check
// window on the root window and tells the work area. A server that gives no answer
// within `ms` (held by a hung client's grab) counts as not managed.
bool managing(const Manager& manager, const std::string& display, int ms);

// One Xvfb with its window manager. start() returns once the manager manages the
// screen; a manager that has not done so within a generous wait, or ended, is a
// failed start: it is started once more on a new server on another display, and
// then start() fails with error() naming the manager, what it and Xvfb printed, and
// what the server showed. Both end with this object
// or with the process that started them.
class ManagedServer {
public:
    ManagedServer() = default;
    ManagedServer(const ManagedServer&) = delete;
    ManagedServer& operator=(const ManagedServer&) = delete;
    ~ManagedServer() { stop(); }

    // `screen` is "1600x1000".
    bool start(const Manager& manager, const std::string& screen);
    void stop();
    // Whether the X server still runs.
    bool running();

    // The server's display, ":12".
    std::string display() const;
    const std::string& error() const { return error_; }

private:
    bool startXvfb(const std::string& screen);
    bool startManager(const Manager& manager);
    // What a failed start needs told: whether Xvfb still runs, whether its display's
    // socket and lock file exist, and what Xvfb printed.
    std::string serverState();

    pid_t xvfb_ = 0;
    pid_t wm_ = 0;
    int display_ = -1;
    std::chrono::steady_clock::time_point told_;  // when Xvfb told its display
    std::string logDir_;  // what the server and the manager print
    std::string error_;
};

}  // namespace x11test
