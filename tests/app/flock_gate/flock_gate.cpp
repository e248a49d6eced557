// Preloaded into the program by a test: holds the program's exclusive lock call on
// its lock file until the test opens the gate (the file SW_FLOCK_GATE names exists),
// so that the test decides what another start does meanwhile. On entering the wait
// it makes the file SW_FLOCK_GATE names with ".waiting" added. With SW_FLOCK_GATE_OWN
// set, the call held is the one on the start's own file, made beside the lock file to
// take its place.
//
// With SW_BUSY_GATE set it holds the thread that SIGUSR1 is sent to (the test sends
// it to the main thread, the window's) busy until the file SW_BUSY_GATE names
// exists, making that file with ".busy" added once it is held: a window's thread
// busy with a long task, the program's other threads running.
//
// With SW_SYNC_HOLD set it holds a sync of the preferences file (or of its
// temporary) while the file SW_SYNC_HOLD names exists, making that file with
// ".waiting" added as the hold begins: a quit slow at its preferences write (a
// slow disk, a network folder), for as long as the test decides.
//
// With SW_CUT_GATE set it holds every cut of the lock file to nothing while the file
// SW_CUT_GATE names is missing, making that file with ".waiting" added as the hold
// begins: a loaded machine leaving the copy between such a cut and what it writes
// next, for as long as the test decides.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The name of the file open at `fd`, "" when the system does not tell.
std::string nameOf(int fd)
{
    char link[4096];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = ::readlink(proc.c_str(), link, sizeof link - 1);
    if (size <= 0) return {};
    const std::string path(link, static_cast<size_t>(size));
    return path.substr(path.rfind('/') + 1);
}

bool isTheLockFile(int fd) { return nameOf(fd) == "Strandwright.lock"; }

bool isTheGatedFile(int fd)
{
    if (!std::getenv("SW_FLOCK_GATE_OWN")) return isTheLockFile(fd);
    return nameOf(fd).rfind("Strandwright.lock.new-", 0) == 0;
}

// The preferences file, or the temporary it is written into (".<name>.XXXXXX").
bool isThePreferences(int fd)
{
    return nameOf(fd).find("Strandwright3Prefs.plist") != std::string::npos;
}

void holdWhileTheHoldStands(const char* hold)
{
    const std::string waiting = std::string(hold) + ".waiting";
    ::close(::open(waiting.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    // Bounded: a test that never lets go has failed already.
    for (int ms = 0; ms < 120000 && ::access(hold, F_OK) == 0; ++ms) ::usleep(1000);
}

char busyGate[4096];
char busyMark[4096 + 8];

// Only calls a signal handler may make.
void holdBusy(int)
{
    ::close(::open(busyMark, O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    // Bounded: a test that never opens the gate has failed already.
    for (int ms = 0; ms < 120000 && ::access(busyGate, F_OK) != 0; ++ms) ::usleep(1000);
}

__attribute__((constructor)) void installBusyGate()
{
    const char* gate = std::getenv("SW_BUSY_GATE");
    if (!gate || std::strlen(gate) >= sizeof busyGate) return;
    std::strcpy(busyGate, gate);
    std::strcpy(busyMark, gate);
    std::strcat(busyMark, ".busy");
    struct sigaction action {};
    action.sa_handler = holdBusy;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGUSR1, &action, nullptr);
}

}  // namespace

extern "C" int flock(int fd, int operation)
{
    using Flock = int (*)(int, int);
    static const auto real = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    static bool opened = false;
    const char* gate = std::getenv("SW_FLOCK_GATE");
    if (gate && !opened && (operation & LOCK_EX) && isTheGatedFile(fd)) {
        const std::string waiting = std::string(gate) + ".waiting";
        ::close(::open(waiting.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
        // Bounded: a test that never opens the gate has failed already.
        for (int ms = 0; ms < 120000 && ::access(gate, F_OK) != 0; ++ms) ::usleep(1000);
        opened = true;
    }
    return real(fd, operation);
}

extern "C" int ftruncate(int fd, off_t length)
{
    using Ftruncate = int (*)(int, off_t);
    static const auto real = reinterpret_cast<Ftruncate>(::dlsym(RTLD_NEXT, "ftruncate"));
    const int done = real(fd, length);
    const char* gate = std::getenv("SW_CUT_GATE");
    if (gate && length == 0 && ::access(gate, F_OK) != 0 && isTheLockFile(fd)) {
        const std::string waiting = std::string(gate) + ".waiting";
        ::close(::open(waiting.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
        // Bounded: a test that never opens the gate has failed already.
        for (int ms = 0; ms < 120000 && ::access(gate, F_OK) != 0; ++ms) ::usleep(1000);
    }
    return done;
}

extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    const char* hold = std::getenv("SW_SYNC_HOLD");
    if (hold && ::access(hold, F_OK) == 0 && isThePreferences(fd)) holdWhileTheHoldStands(hold);
    return real(fd);
}
