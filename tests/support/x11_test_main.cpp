// main() of the test programs that need a real X server and window manager: what
// a window manager does to frames, maximizing and placement does not happen on
// the offscreen platform. The program starts its own Xvfb (on a free display
// number) and openbox, waits until openbox manages the screen, runs its tests on
// Qt's xcb platform and stops both at the end. Listing the tests starts nothing.
// The screen is 1600x1000 pixels, or the size SW_X11_SCREEN gives ("1366x768").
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
#include <thread>
#include <vector>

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

void stop(pid_t pid)
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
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

// openbox runs its start-up command once it manages the screen: that command
// leaves a file behind, which this waits for.
pid_t startOpenbox(const QString& readyFile)
{
    const pid_t pid = spawn({"openbox", "--sm-disable", "--startup",
                             "touch " + readyFile.toStdString()});
    for (int waited = 0; waited < 20000; waited += 20) {
        if (access(readyFile.toLocal8Bit().constData(), F_OK) == 0) return pid;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return pid;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir prefsDir;
    setenv("STRANDWRIGHT_PREFS_DIR", prefsDir.path().toUtf8().constData(), 1);
    pid_t xvfb = 0, openbox = 0;
    if (!listingOnly(argc, argv)) {
        const int display = startXvfb(xvfb);
        if (display < 0) {
            std::fprintf(stderr, "Xvfb did not start (Debian package xvfb)\n");
            stop(xvfb);
            return 1;
        }
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        openbox = startOpenbox(prefsDir.filePath(QStringLiteral("openbox-ready")));
        if (openbox < 0) {
            std::fprintf(stderr, "openbox did not start (Debian package openbox)\n");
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
    stop(openbox);
    stop(xvfb);
    return result;
}
