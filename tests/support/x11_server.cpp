#include "support/x11_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>

#include <xcb/xcb.h>

namespace x11test {
namespace {

// How long a server or manager may take to start: generous, as a correct start
// takes a few seconds, xfwm4's up to 15 s on a machine loaded five times over, and
// Xvfb's longer where it tries the numbers of a dozen running servers first.
constexpr int kStartDeadlineMs = 60000;

// SW_X11_MANAGER_SECONDS shortens the manager's for the test of a failed start.
int managerDeadlineMs()
{
    const char* seconds = getenv("SW_X11_MANAGER_SECONDS");
    return seconds && std::atoi(seconds) > 0 ? std::atoi(seconds) * 1000 : kStartDeadlineMs;
}
// How often a start looks again.
constexpr int kLookMs = 50;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string sinceMs(std::chrono::steady_clock::time_point from,
                    std::chrono::steady_clock::time_point to)
{
    return std::to_string(
        std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

// A file descriptor closed with its owner.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            if (fd_ >= 0) close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd()
    {
        if (fd_ >= 0) close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// Runs `argv` as a child in a process group of its own (so stop() ends what it
// starts in turn: xfwm4's D-Bus session and its bus) that dies with this process,
// so a crashed or killed test leaves no server behind. What it prints goes to
// `log` (and to stderr as well with SW_X11_VERBOSE set); `keepFd` stays open in it.
pid_t spawn(const std::vector<std::string>& argv, const std::string& log, int keepFd = -1)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) {
        if (pid > 0) setpgid(pid, pid);  // also here: stop() may come before the child runs
        return pid;
    }
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    const int null = open("/dev/null", O_RDWR);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, STDIN_FILENO);
    dup2(out >= 0 ? out : null, STDOUT_FILENO);
    if (!getenv("SW_X11_VERBOSE")) dup2(out >= 0 ? out : null, STDERR_FILENO);
    if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::fprintf(stdout, "%s: %s\n", args[0], std::strerror(errno));
    _exit(127);
}

// Whether the child `pid` ended within `ms` milliseconds; `status` tells how.
bool endedWithin(pid_t pid, int ms, int* status = nullptr)
{
    for (int waited = 0;; waited += 10) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        if (waited >= ms) return false;
        pause(10);
    }
}

// Asks the child's group to end, and ends it where it does not: a server or
// manager stuck at its end never holds the tests past their result.
void stopGroup(pid_t& pid)
{
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    if (!endedWithin(pid, 5000)) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = 0;
}

// The last lines a child printed, " nothing" when it printed none.
std::string printed(const std::string& log)
{
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (text.empty()) return " nothing";
    constexpr size_t kTail = 2000;
    if (text.size() > kTail) text = "..." + text.substr(text.size() - kTail);
    return ":\n" + text;
}

std::string how(int status)
{
    return WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                               : "exit code " + std::to_string(WEXITSTATUS(status));
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The 32-bit values of a property of the root window (none while it is not set).
std::vector<uint32_t> rootProperty(xcb_connection_t* c, xcb_window_t root, const char* name)
{
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
        &std::free);
    if (!atom) return {};
    Reply<xcb_get_property_reply_t> value(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_ANY, 0, 64),
                               nullptr),
        &std::free);
    if (!value || value->format != 32) return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(value.get()));
    return {data, data + xcb_get_property_value_length(value.get()) / 4};
}

// Runs `look` in a child process and tells its answer, false when it has none
// within `ms`: a server held by a hung client's grab answers nobody, and the
// looking process must not hang with it.
bool answersWithin(const std::function<bool()>& look, int ms)
{
    const pid_t pid = fork();
    if (pid == 0) _exit(look() ? 0 : 1);
    if (pid < 0) return false;
    int status = 0;
    if (endedWithin(pid, ms, &status)) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

bool reachable(const std::string& display, int ms)
{
    return answersWithin(
        [&] {
            xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
            const bool reached = !xcb_connection_has_error(c);
            xcb_disconnect(c);
            return reached;
        },
        ms);
}

// Keeps `number` from the next Xvfb to start while the result lives: binds the
// abstract socket name an X server listens on first, and an Xvfb choosing its display
// (-displayfd) passes over a number whose name is taken. Empty when it is taken
// already, which keeps our Xvfb off it just as well.
UniqueFd holdDisplay(int number)
{
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    std::memcpy(name.sun_path + 1, path.data(), path.size());  // sun_path[0] '\0': abstract
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (number < 0 || !fd || bind(fd.get(), reinterpret_cast<sockaddr*>(&name), length) != 0)
        return UniqueFd();
    return fd;
}

std::string exists(const std::string& path)
{
    return path + (access(path.c_str(), F_OK) == 0 ? " exists" : " is missing");
}

}  // namespace

const Manager* managerNamed(const std::string& name)
{
    // xfwm4 needs a D-Bus session of its own; metacity takes the screen over from
    // any manager before it.
    static const std::vector<Manager> list{
        {"openbox", {"openbox", "--sm-disable"}, false},
        {"metacity", {"metacity", "--replace", "--sm-disable"}, false},
        {"xfwm4",
         {"env", "NO_AT_BRIDGE=1", "dbus-run-session", "--", "xfwm4", "--compositor=off",
          "--sm-client-disable"},
         false},
        {"icewm", {"icewm"}, true},
    };
    for (const Manager& m : list)
        if (name == m.name) return &m;
    return nullptr;
}

bool managing(const Manager& manager, const std::string& display, int ms)
{
    return answersWithin(
        [&] {
            xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
            bool ready = false;
            if (!xcb_connection_has_error(c)) {
                const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
                const std::vector<uint32_t> area =
                    rootProperty(c, screen->root, "_NET_WORKAREA");
                // A manager keeping a task bar tells a work area smaller than the screen.
                ready = !rootProperty(c, screen->root, "_NET_SUPPORTING_WM_CHECK").empty() &&
                        area.size() >= 4 &&
                        (!manager.panel || area[3] < screen->height_in_pixels);
            }
            xcb_disconnect(c);
            return ready;
        },
        ms);
}

bool ManagedServer::start(const Manager& manager, const std::string& screen)
{
    stop();
    char dir[] = "/tmp/sw-x11-XXXXXX";
    if (!mkdtemp(dir)) {
        error_ = std::string("no folder for the X server's output: ") + std::strerror(errno);
        return false;
    }
    logDir_ = dir;
    error_.clear();
    // A manager that does not manage the screen is started once more, on a new
    // server and another display number than the one it failed on.
    std::string failures;
    UniqueFd failedDisplay;
    for (const char* attempt : {"first start: ", "second start: "}) {
        if (startXvfb(screen) && startManager(manager)) return true;
        stopGroup(wm_);
        stopGroup(xvfb_);
        failures += attempt + error_ + "\n";
        failedDisplay = holdDisplay(display_);
    }
    error_ = failures;
    return false;
}

bool ManagedServer::startXvfb(const std::string& screen)
{
    display_ = -1;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const std::string log = logDir_ + "/Xvfb.log";
    // -noreset: without it the server resets when its last client leaves, and drops
    // each client that connected meanwhile. Its first client, the look below, leaves
    // just before the manager connects: a manager connecting then was refused the
    // display ("Failed to open the display") on a busy machine.
    xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen + "x24",
                   "-nolisten", "tcp", "-noreset"},
                  log, fds[1]);
    close(fds[1]);
    // Xvfb picks a free display and writes its number once it accepts clients.
    std::string number;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartDeadlineMs);
    for (char c = 0; c != '\n';) {
        pollfd p{fds[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0 || read(fds[0], &c, 1) != 1)
            break;
        if (c != '\n') number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb (Debian package xvfb) did not start and printed" + printed(log);
        return false;
    }
    display_ = std::atoi(number.c_str());
    told_ = std::chrono::steady_clock::now();
    if (!reachable(display(), kAnswerMs)) {
        error_ = "Xvfb told display " + display() + " but no client reaches it" + serverState();
        return false;
    }
    return true;
}

bool ManagedServer::startManager(const Manager& manager)
{
    const std::string shown = display();
    std::vector<std::string> command{"env", "DISPLAY=" + shown};
    command.insert(command.end(), manager.command.begin(), manager.command.end());
    const std::string log = logDir_ + "/" + manager.name + ".log";
    const auto started = std::chrono::steady_clock::now();
    wm_ = spawn(command, log);
    // When it fails: how long after Xvfb told its display the manager started.
    const std::string after = sinceMs(told_, started) + " ms after Xvfb told " + shown;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(managerDeadlineMs());
    while (std::chrono::steady_clock::now() < deadline) {
        if (managing(manager, shown, kAnswerMs)) return true;
        int status = 0;
        if (waitpid(wm_, &status, WNOHANG) == wm_) {
            wm_ = 0;
            const std::string lasted = sinceMs(started, std::chrono::steady_clock::now());
            error_ = std::string(manager.name) + " ended at its start on " + shown + " (" +
                     how(status) + ") " + lasted + " ms after its start, " + after +
                     ", and printed" + printed(log) + serverState();
            return false;
        }
        pause(kLookMs);
    }
    stopGroup(wm_);
    error_ = std::string(manager.name) + " did not manage the screen of " + shown + " within " +
             std::to_string(managerDeadlineMs() / 1000) + " s, started " + after + ", and printed" +
             printed(log) + serverState();
    return false;
}

std::string ManagedServer::serverState()
{
    const std::string number = std::to_string(display_);
    std::string state = "\n  then Xvfb ";
    int status = 0;
    if (xvfb_ > 0 && waitpid(xvfb_, &status, WNOHANG) == xvfb_) {
        xvfb_ = 0;
        state += "had ended (" + how(status) + ")";
    } else {
        state += "still ran";
    }
    // An Xvfb choosing its display (-displayfd) writes no lock file; another server's
    // start on the number may have left one.
    return state + ", " + exists("/tmp/.X11-unix/X" + number) + ", " +
           exists("/tmp/.X" + number + "-lock") + "; Xvfb printed" +
           printed(logDir_ + "/Xvfb.log");
}

std::string ManagedServer::display() const
{
    std::string shown = ":";
    return shown.append(std::to_string(display_));
}

bool ManagedServer::running() { return xvfb_ > 0 && waitpid(xvfb_, nullptr, WNOHANG) == 0; }

void ManagedServer::stop()
{
    // The manager ends with its X server.
    if (xvfb_ > 0) {
        kill(-xvfb_, SIGTERM);
        if (!endedWithin(xvfb_, 5000)) stopGroup(xvfb_);
        xvfb_ = 0;
    }
    if (wm_ > 0 && !endedWithin(wm_, 10000)) stopGroup(wm_);
    wm_ = 0;
    if (!logDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(logDir_, ignored);
        logDir_.clear();
    }
}

}  // namespace x11test
