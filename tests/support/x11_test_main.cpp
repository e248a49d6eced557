// main() of the test programs that need a real X server and window manager: what
// a window manager does to frames, maximizing and placement does not happen on
// the offscreen platform. The program starts its own Xvfb (on a free display
// number) and window manager (openbox, or the one SW_X11_WM names: openbox,
// metacity, xfwm4 or icewm), waits until the manager manages the screen, runs its
// tests on Qt's xcb platform and stops both at the end. Listing the tests starts
// nothing. The screen is 1600x1000 pixels, or the size SW_X11_SCREEN gives
// ("1366x768") or the argument --x11-screen=1366x768.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

#include "framework/fonts.h"

// Read by LeakSanitizer in the sanitized build: the D-Bus library that Qt's X11
// platform loads keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace {

// Runs `argv` as a child that dies with this program, so a crashed or killed test
// leaves no server behind. `keepFd` stays open in the child.
pid_t spawn(const std::vector<std::string>& argv, int keepFd = -1)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    if (!getenv("SW_X11_VERBOSE")) dup2(null, STDERR_FILENO);
    if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Whether `pid` ended within `ms` milliseconds.
bool endedWithin(pid_t pid, int ms)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Asks the child to end, and ends it where it does not: a server or manager
// stuck at the end of a run never holds the test past its result.
void stop(pid_t pid)
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (endedWithin(pid, 5000)) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool listingOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    return false;
}

// Xvfb picks a free display and writes its number to a pipe once it accepts
// clients; -1 when it did not start.
int startXvfb(pid_t& pid)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    const char* size = getenv("SW_X11_SCREEN");
    const std::string screen = std::string(size && *size ? size : "1600x1000") + "x24";
    pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                 "-nolisten", "tcp"},
                fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    return number.empty() ? -1 : std::atoi(number.c_str());
}

// The window managers a test may ask for (SW_X11_WM; openbox when unset), each
// with its command line. xfwm4 needs a D-Bus session of its own; metacity takes
// the screen over from any manager before it.
struct Manager {
    const char* name;
    std::vector<std::string> command;
    bool panel;  // it keeps a task bar off the work area
};

const std::vector<Manager>& managers()
{
    static const std::vector<Manager> list{
        {"openbox", {"openbox", "--sm-disable"}, false},
        {"metacity", {"metacity", "--replace", "--sm-disable"}, false},
        {"xfwm4",
         {"env", "NO_AT_BRIDGE=1", "dbus-run-session", "--", "xfwm4", "--compositor=off",
          "--sm-client-disable"},
         false},
        {"icewm", {"icewm"}, true},
    };
    return list;
}

const Manager* managerAsked()
{
    const char* asked = getenv("SW_X11_WM");
    const std::string name = asked && *asked ? asked : "openbox";
    for (const Manager& m : managers())
        if (name == m.name) return &m;
    return nullptr;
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

// Whether the manager manages the screen: it names its check window on the root
// window and tells the work area, one smaller than the screen where it keeps a
// task bar.
bool managing(const Manager& manager, const std::string& display)
{
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    bool ready = false;
    if (!xcb_connection_has_error(c)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const std::vector<uint32_t> area = rootProperty(c, screen->root, "_NET_WORKAREA");
        ready = !rootProperty(c, screen->root, "_NET_SUPPORTING_WM_CHECK").empty() &&
                area.size() >= 4 &&
                (!manager.panel || area[3] < screen->height_in_pixels);
    }
    xcb_disconnect(c);
    return ready;
}

pid_t startManager(const Manager& manager, const std::string& display)
{
    // A manager may give up at its start on a busy machine (metacity, icewm now and
    // then): it is started again, a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const pid_t pid = spawn(manager.command);
        bool ended = false;
        for (int waited = 0; waited < 20000 && !ended; waited += 20) {
            if (managing(manager, display)) return pid;
            int status = 0;
            ended = waitpid(pid, &status, WNOHANG) == pid;
            if (ended)
                std::fprintf(stderr, "%s ended at its start (%s %d)\n", manager.name,
                             WIFSIGNALED(status) ? "signal" : "exit code",
                             WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!ended) return pid;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    // --x11-screen=WxH, as SW_X11_SCREEN (for ctest registrations that set another
    // variable already); taken out before the test framework reads the arguments.
    for (int i = 1; i < argc; ++i) {
        const char* kScreenArg = "--x11-screen=";
        if (std::strncmp(argv[i], kScreenArg, std::strlen(kScreenArg)) != 0) continue;
        setenv("SW_X11_SCREEN", argv[i] + std::strlen(kScreenArg), 1);
        for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    QTemporaryDir prefsDir;
    setenv("STRANDWRIGHT_PREFS_DIR", prefsDir.path().toUtf8().constData(), 1);
    pid_t xvfb = 0, wm = 0;
    if (!listingOnly(argc, argv)) {
        const Manager* manager = managerAsked();
        if (!manager) {
            std::fprintf(stderr, "SW_X11_WM names no window manager these tests know\n");
            return 1;
        }
        // A display number another test's server has just left may still be held by
        // that server's socket for a moment: no client reaches the new server there,
        // and the manager ends at its start. A new server then takes another number.
        for (int attempt = 0; attempt < 3 && wm <= 0; ++attempt) {
            stop(xvfb);
            const int display = startXvfb(xvfb);
            if (display < 0) {
                std::fprintf(stderr, "Xvfb did not start (Debian package xvfb)\n");
                stop(xvfb);
                return 1;
            }
            setenv("DISPLAY", (QByteArray(":") + QByteArray::number(display)).constData(), 1);
            wm = startManager(*manager, getenv("DISPLAY"));
        }
        if (wm <= 0) {
            std::fprintf(stderr, "%s did not start (its Debian package)\n", manager->name);
            stop(xvfb);
            return 1;
        }
    }
    // Whatever the caller asked for: these tests are about the real platform.
    setenv("QT_QPA_PLATFORM", listingOnly(argc, argv) ? "offscreen" : "xcb", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Strandwright"));
        fw::installProgramFont();
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    // The manager ends with its X server (xfwm4's D-Bus session with it).
    stop(xvfb);
    if (wm > 0 && !endedWithin(wm, 10000)) stop(wm);
    return result;
}
