// Preloaded into the program by a test: holds the program's exclusive lock call on
// its lock file until the test opens the gate (the file SW_FLOCK_GATE names exists),
// so that the test decides what another start does meanwhile. On entering the wait
// it makes the file SW_FLOCK_GATE names with ".waiting" added.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isTheLockFile(int fd)
{
    char link[4096];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = ::readlink(proc.c_str(), link, sizeof link - 1);
    if (size <= 0) return false;
    link[size] = '\0';
    const char* name = std::strrchr(link, '/');
    return name && std::strcmp(name, "/Strandwright.lock") == 0;
}

}  // namespace

extern "C" int flock(int fd, int operation)
{
    using Flock = int (*)(int, int);
    static const auto real = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    static bool opened = false;
    const char* gate = std::getenv("SW_FLOCK_GATE");
    if (gate && !opened && (operation & LOCK_EX) && isTheLockFile(fd)) {
        const std::string waiting = std::string(gate) + ".waiting";
        ::close(::open(waiting.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
        // Bounded: a test that never opens the gate has failed already.
        for (int ms = 0; ms < 120000 && ::access(gate, F_OK) != 0; ++ms) ::usleep(1000);
        opened = true;
    }
    return real(fd, operation);
}
