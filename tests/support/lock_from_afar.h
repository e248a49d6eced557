#pragma once
// A lock file held as a computer elsewhere holds it over a shared disk: the system
// here lists the lock, but names no process of this computer that runs as its
// holder. The lock is taken on `fd`'s open file by a child that ends at once; the
// caller keeps holding it through `fd` until it closes it.
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline bool lockFromAfar(int fd)
{
    const pid_t child = ::fork();
    // Only calls a child of a threaded process may make.
    if (child == 0) ::_exit(::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
