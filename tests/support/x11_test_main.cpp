// main() of the test programs that need a real X server and window manager: what
// a window manager does to frames, maximizing and placement does not happen on
// the offscreen platform. The tests run on Qt's xcb platform, on an Xvfb whose
// screen a window manager (openbox, or the one SW_X11_WM names: openbox,
// metacity, xfwm4 or icewm) manages. Listing the tests starts nothing.
//
// Run by hand, the program starts its own server and manager for all its tests
// and stops both at the end; the screen is 1600x1000 pixels, or the size
// SW_X11_SCREEN or the argument --x11-screen=1366x768 gives. Under ctest one
// server serves all the cases of a fixture (see sw_x11_tests): its start test runs
// the program with --x11-serve=FILE, which leaves a keeper process holding the
// server and its manager and writes where they are to FILE; each case runs with
// --x11-server=FILE; the fixture's stop test runs it with --x11-stop=FILE. The
// keeper also ends when the ctest that started it has gone.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "framework/clipboard_serving.h"
#include "framework/fonts.h"
#include "framework/keyboard_rules.h"
#include "support/x11_server.h"

// Read by LeakSanitizer in the sanitized build: the D-Bus library that Qt's X11
// platform loads keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace {

using x11test::Manager;

// Takes the argument starting with `prefix` out of argv before the test framework
// reads it, and tells what follows the prefix.
std::optional<std::string> takeArgument(int& argc, char** argv, const char* prefix)
{
    std::optional<std::string> value;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0) continue;
        value = argv[i] + std::strlen(prefix);
        for (int j = i; j < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    return value;
}

bool listingOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    return false;
}

std::string variable(const char* name, const char* otherwise)
{
    const char* value = getenv(name);
    return value && *value ? value : otherwise;
}

// What a keeper writes to its file: the display, the manager and the keeper.
struct SharedServer {
    std::string display;
    std::string manager;
    pid_t keeper = 0;
};

std::optional<SharedServer> readShared(const std::string& file)
{
    std::ifstream in(file);
    SharedServer shared;
    if (!(in >> shared.display >> shared.manager >> shared.keeper)) return std::nullopt;
    return shared;
}

volatile sig_atomic_t stopAsked = 0;

// The keeper: holds `server` until the stop test asks it to end, the ctest
// `watched` has gone, or the server has ended.
[[noreturn]] void keep(x11test::ManagedServer& server, const std::string& file, pid_t watched)
{
    while (!stopAsked && kill(watched, 0) == 0 && server.running())
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.stop();
    unlink(file.c_str());
    _exit(0);
}

// --x11-serve=FILE: starts the server and its manager in a keeper process that
// outlives this one, and tells whether they started.
int serve(const std::string& file, const Manager& manager, const std::string& screen)
{
    const pid_t watched = getppid();
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return 1;
    const pid_t keeper = fork();
    if (keeper < 0) return 1;
    if (keeper == 0) {
        close(report[0]);
        setsid();
        // ctest waits for the end of a test's output until every process holding it
        // has closed it.
        const int null = open("/dev/null", O_RDWR);
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null, fd);
        struct sigaction onTerm {};
        onTerm.sa_handler = [](int) { stopAsked = 1; };
        sigaction(SIGTERM, &onTerm, nullptr);
        // A start test ended before the answer (ctest gone) leaves the keeper to end
        // its server in order, not to die of the broken pipe.
        signal(SIGPIPE, SIG_IGN);
        x11test::ManagedServer server;
        std::string answer = "started";
        if (server.start(manager, screen)) {
            const std::string written = file + ".new";
            std::ofstream(written) << server.display() << ' ' << manager.name << ' ' << getpid()
                                   << '\n';
            if (rename(written.c_str(), file.c_str()) != 0) answer = "cannot write " + file;
        } else {
            answer = server.error();
        }
        if (write(report[1], answer.data(), answer.size()) < 0) answer.clear();
        close(report[1]);
        if (answer == "started") keep(server, file, watched);
        server.stop();
        _exit(1);
    }
    close(report[1]);
    // Two starts of a server and a manager, each bounded (well within the start
    // test's time limit).
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    for (char c = 0;;) {
        pollfd p{report[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0 || read(report[0], &c, 1) != 1)
            break;
        answer += c;
    }
    close(report[0]);
    if (answer == "started") {
        const std::optional<SharedServer> shared = readShared(file);
        std::printf("%s manages %s (%s) for the tests that share it\n", manager.name,
                    shared ? shared->display.c_str() : "?", screen.c_str());
        return 0;
    }
    if (answer.empty()) {
        answer = "no answer from the X server's keeper within 4 minutes";
        kill(keeper, SIGKILL);  // its server and manager end with it
    }
    std::fprintf(stderr, "%s did not start for these tests (Debian packages xvfb and %s):\n%s\n",
                 manager.name, manager.name, answer.c_str());
    return 1;
}

// --x11-stop=FILE: ends the keeper that FILE names and waits until its server has
// ended.
int stopServing(const std::string& file)
{
    const std::optional<SharedServer> shared = readShared(file);
    if (!shared) {
        std::printf("no X server runs for %s\n", file.c_str());
        return 0;
    }
    // Only a keeper of this file: a keeper killed outright left its file behind,
    // and its process number may be another's now.
    std::ifstream cmdline("/proc/" + std::to_string(shared->keeper) + "/cmdline");
    const std::string command((std::istreambuf_iterator<char>(cmdline)),
                              std::istreambuf_iterator<char>());
    if (command.find("--x11-serve=" + file) == std::string::npos) {
        unlink(file.c_str());
        return 0;
    }
    kill(shared->keeper, SIGTERM);
    for (int waited = 0; access(file.c_str(), F_OK) == 0; waited += 20) {
        if (waited > 20000) {
            kill(shared->keeper, SIGKILL);  // its server and manager end with it
            unlink(file.c_str());
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// --x11-server=FILE: takes the server a keeper holds, whose manager must manage
// its screen still.
bool useShared(const std::string& file)
{
    const std::optional<SharedServer> shared = readShared(file);
    if (!shared) {
        std::fprintf(stderr, "no X server runs for these tests (%s): its fixture's start test "
                             "failed or did not run\n", file.c_str());
        return false;
    }
    const Manager* manager = x11test::managerNamed(shared->manager);
    if (!manager || !x11test::managing(*manager, shared->display, x11test::kAnswerMs)) {
        std::fprintf(stderr, "%s no longer manages the screen of %s, the X server these tests "
                             "share, or the server does not answer\n",
                     shared->manager.c_str(), shared->display.c_str());
        return false;
    }
    setenv("DISPLAY", shared->display.c_str(), 1);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const auto screen = takeArgument(argc, argv, "--x11-screen="))
        setenv("SW_X11_SCREEN", screen->c_str(), 1);
    const std::string screen = variable("SW_X11_SCREEN", "1600x1000");
    const std::optional<std::string> serveFile = takeArgument(argc, argv, "--x11-serve=");
    const std::optional<std::string> stopFile = takeArgument(argc, argv, "--x11-stop=");
    const std::optional<std::string> sharedFile = takeArgument(argc, argv, "--x11-server=");
    const Manager* manager = x11test::managerNamed(variable("SW_X11_WM", "openbox"));
    if (!manager) {
        std::fprintf(stderr, "SW_X11_WM names no window manager these tests know\n");
        return 1;
    }
    if (stopFile) return stopServing(*stopFile);
    if (serveFile) return serve(*serveFile, *manager, screen);

    QTemporaryDir prefsDir;
    setenv("STRANDWRIGHT_PREFS_DIR", prefsDir.path().toUtf8().constData(), 1);
    x11test::ManagedServer own;
    if (!listingOnly(argc, argv)) {
        if (sharedFile) {
            if (!useShared(*sharedFile)) return 1;
        } else if (own.start(*manager, screen)) {
            setenv("DISPLAY", own.display().c_str(), 1);
        } else {
            std::fprintf(stderr, "%s did not start (Debian packages xvfb and %s):\n%s\n",
                         manager->name, manager->name, own.error().c_str());
            return 1;
        }
    }
    // Whatever the caller asked for: these tests are about the real platform.
    setenv("QT_QPA_PLATFORM", listingOnly(argc, argv) ? "offscreen" : "xcb", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Strandwright"));
    fw::installProgramFont();
    fw::installKeyboardRules();
    fw::installClipboardServing();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
