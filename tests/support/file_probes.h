#pragma once
// What a test asks of a file on disk outside the code it tests: its inode, and whether
// some open file holds its flock.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QString>

#include <cerrno>

namespace testsupport {

// The inode of the file at `file`, 0 where none stands.
inline ino_t inodeOf(const QString& file)
{
    struct stat there {};
    return ::stat(QFile::encodeName(file).constData(), &there) == 0 ? there.st_ino : 0;
}

// Whether a process holds the file's lock (this test's own try finds it taken), this
// process too through another open file.
inline bool lockedByAProcess(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return taken;
}

}  // namespace testsupport
