// Preloaded into the program by a test: holds the program's exclusive lock call on
// its lock file until the test opens the gate (the file SW_FLOCK_GATE names exists),
// so that the test decides what another start does meanwhile. On entering the wait
// it makes the file SW_FLOCK_GATE names with ".waiting" added. With SW_FLOCK_GATE_OWN
// set, the call held is the one on the start's own file, made beside the lock file to
// take its place.
//
// With SW_LOCKED_GATE set it holds the program right after the first exclusive lock
// on its lock file that the system grants, until the file SW_LOCKED_GATE names
// exists, making that file with ".waiting" added as the hold begins: a new copy that
// holds the lock and has not yet written its lines, for as long as the test decides.
//
// With SW_REFUSED_MARK set it adds a byte to the file SW_REFUSED_MARK names at each
// exclusive lock call on the lock file that another's lock refuses: the test counts
// a start's looks at a held file.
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
//
// With SW_PLACE_GATE set it holds every call that makes a file stand at the lock
// file's place (made there, renamed or linked there) while the file SW_PLACE_GATE
// names is missing, making that file with ".waiting" added as the hold begins: a
// loaded machine leaving the copy right after its lock file took its place, so that
// the test reads what the file holds then.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The path of the file open at `fd`, "" when the system does not tell.
std::string pathOf(int fd)
{
    char link[4096];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = ::readlink(proc.c_str(), link, sizeof link - 1);
    return size <= 0 ? std::string() : std::string(link, static_cast<size_t>(size));
}

// Its name, "" when the system does not tell.
std::string nameOf(int fd)
{
    const std::string path = pathOf(fd);
    return path.substr(path.rfind('/') + 1);
}

bool isTheLockFile(int fd) { return nameOf(fd) == "Strandwright.lock"; }

bool namesTheLockFile(const char* path)
{
    const std::string name(path);
    return name.substr(name.rfind('/') + 1) == "Strandwright.lock";
}

bool isTheGatedFile(int fd)
{
    if (!std::getenv("SW_FLOCK_GATE_OWN")) return isTheLockFile(fd);
    return nameOf(fd).rfind("Strandwright.lock.new-", 0) == 0;
}

// The file open at `fd` lies in the preferences folder.
bool inThePreferencesFolder(int fd)
{
    const std::string path = pathOf(fd);
    const char* folder = std::getenv("STRANDWRIGHT_PREFS_DIR");
    struct stat there {}, preferences {};
    if (path.empty() || !folder) return false;
    return ::stat(path.substr(0, path.rfind('/')).c_str(), &there) == 0 &&
           ::stat(folder, &preferences) == 0 && there.st_dev == preferences.st_dev &&
           there.st_ino == preferences.st_ino;
}

// The preferences file, or the temporary file a save of it writes in its folder:
// one without a name ("#<inode> (deleted)") or under the save's own short name.
bool isThePreferences(int fd)
{
    const std::string name = nameOf(fd);
    if (name.find("Strandwright3Prefs.plist") != std::string::npos) return true;
    const bool unnamed = name.rfind('#', 0) == 0 && name.find(" (deleted)") != std::string::npos;
    const bool temporary = unnamed || name.rfind(".strandwright-", 0) == 0;
    return temporary && inThePreferencesFolder(fd);
}

void holdWhileTheHoldStands(const char* hold)
{
    const std::string waiting = std::string(hold) + ".waiting";
    ::close(::open(waiting.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    // Bounded: a test that never lets go has failed already.
    for (int ms = 0; ms < 120000 && ::access(hold, F_OK) == 0; ++ms) ::usleep(1000);
}

void holdUntilTheGateOpens(const char* gate)
{
    const std::string waiting = std::string(gate) + ".waiting";
    ::close(::open(waiting.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    // Bounded: a test that never opens the gate has failed already.
    for (int ms = 0; ms < 120000 && ::access(gate, F_OK) != 0; ++ms) ::usleep(1000);
}

// After a call that made `path` stand (`done` its answer).
int placed(const char* path, int done)
{
    const char* gate = std::getenv("SW_PLACE_GATE");
    if (gate && done >= 0 && namesTheLockFile(path) && ::access(gate, F_OK) != 0)
        holdUntilTheGateOpens(gate);
    return done;
}

int openGated(const char* path, int flags, va_list more)
{
    using Open = int (*)(const char*, int, ...);
    static const auto real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "open"));
    const bool moded = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = moded ? va_arg(more, mode_t) : 0;
    const bool stood = !(flags & O_CREAT) || ::access(path, F_OK) == 0 || errno != ENOENT;
    const int done = real(path, flags, mode);
    return stood ? done : placed(path, done);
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
    static bool locked = false;
    const char* gate = std::getenv("SW_FLOCK_GATE");
    if (gate && !opened && (operation & LOCK_EX) && isTheGatedFile(fd)) {
        holdUntilTheGateOpens(gate);
        opened = true;
    }
    const int done = real(fd, operation);
    const int error = errno;
    const char* mark = std::getenv("SW_REFUSED_MARK");
    const char* lockedGate = std::getenv("SW_LOCKED_GATE");
    const bool exclusive = (mark || lockedGate) && (operation & LOCK_EX) && isTheLockFile(fd);
    if (mark && exclusive && done != 0 && error == EWOULDBLOCK) {
        const int marks = ::open(mark, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (marks >= 0) {
            (void)!::write(marks, "x", 1);
            ::close(marks);
        }
    }
    if (lockedGate && !locked && exclusive && done == 0) {
        locked = true;
        holdUntilTheGateOpens(lockedGate);
    }
    errno = error;
    return done;
}

extern "C" int ftruncate(int fd, off_t length)
{
    using Ftruncate = int (*)(int, off_t);
    static const auto real = reinterpret_cast<Ftruncate>(::dlsym(RTLD_NEXT, "ftruncate"));
    const int done = real(fd, length);
    const char* gate = std::getenv("SW_CUT_GATE");
    if (gate && length == 0 && ::access(gate, F_OK) != 0 && isTheLockFile(fd))
        holdUntilTheGateOpens(gate);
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

extern "C" int open(const char* path, int flags, ...)
{
    va_list more;
    va_start(more, flags);
    const int done = openGated(path, flags, more);
    va_end(more);
    return done;
}

// The same call where files are opened with 64-bit offsets.
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to,
                         unsigned int flags) noexcept
{
    using Renameat2 = int (*)(int, const char*, int, const char*, unsigned int);
    static const auto real = reinterpret_cast<Renameat2>(::dlsym(RTLD_NEXT, "renameat2"));
    return placed(to, real(fromDir, from, toDir, to, flags));
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return placed(to, real(from, to));
}

extern "C" int link(const char* from, const char* to) noexcept
{
    using Link = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Link>(::dlsym(RTLD_NEXT, "link"));
    return placed(to, real(from, to));
}
