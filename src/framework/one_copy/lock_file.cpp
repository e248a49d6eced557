#include "framework/one_copy/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include "framework/one_copy/lock_holders.h"
#include "framework/one_copy/system_view.h"

namespace fw::lock_file {

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// Made as `name` where nothing stands, locked and written whole; -1 with errno set. Made
// `beside` the lock file it goes again on failure; at its place, it is left (EEXIST).
int madeWhole(const QByteArray& name, const QByteArray& lines, bool beside)
{
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
    if (fd < 0) return -1;
    // Readable before it takes the place: a copy whose file it replaces reads whose it is.
    letMembersRead(fd, QFileInfo(QFile::decodeName(name)).absolutePath());
    const QByteArray whole = textOf(lines);
    const auto size = static_cast<size_t>(whole.size());
    const int locked = systemView().flock(fd, LOCK_EX | LOCK_NB);
    if (locked != 0 || ::pwrite(fd, whole.constData(), size, 0) != whole.size()) {
        const int why = !beside ? EEXIST : locked != 0 ? locked : errno;
        if (beside) ::unlink(name.constData());
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

}  // namespace

HolderLines linesOf(int fd)
{
    QByteArray text(kLongestLines, '\0');
    const ssize_t got = ::pread(fd, text.data(), static_cast<size_t>(text.size()), 0);
    text.truncate(got > 0 ? got : 0);
    return linesOfText(text);
}

bool writable(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void letMembersRead(int fd, const QString& folder)
{
    struct stat file {}, entered {};
    if (::fstat(fd, &file) != 0 || file.st_uid != ::geteuid() ||
        ::stat(QFile::encodeName(folder).constData(), &entered) != 0)
        return;
    mode_t read = S_IRUSR;
    if (entered.st_mode & S_IXGRP) read |= S_IRGRP;
    if (entered.st_mode & S_IXOTH) read |= S_IROTH;
    if ((file.st_mode & read) != read && ::fchmod(fd, (file.st_mode & 07777) | read) != 0) {
    }
}

LockFacts::Answer lockAnswer(int fd, int how, QString& why)
{
    const int error = systemView().flock(fd, how | LOCK_NB);
    if (error == 0) return LockFacts::Answer::Locked;
    why = QString::fromLocal8Bit(std::strerror(error));
    if (error == EWOULDBLOCK) return LockFacts::Answer::Busy;
    // A network disk's POSIX lock is exclusive only through a file open for writing.
    return error == EBADF ? LockFacts::Answer::NeedsWrite : LockFacts::Answer::NotKept;
}

int makeOwnFile(const QByteArray& path, const QByteArray& lines, QByteArray& beside)
{
    beside = path + kBeside + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    return madeWhole(beside, lines, true);
}

int placeNewFile(const QByteArray& path, const QByteArray& lines)
{
    QByteArray beside;
    const int fd = makeOwnFile(path, lines, beside);
    if (fd < 0) return -1;
    const char* from = beside.constData();
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
        return fd;
    int error = errno;
    // A file system that cannot rename so: linked, which never replaces either.
    const bool cannot = error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
    if (cannot && ::link(from, path.constData()) == 0) {
        ::unlink(from);
        return fd;
    }
    if (cannot) error = errno;
    ::unlink(from);
    ::close(fd);
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) {
        errno = error;
        return -1;
    }
    // Nor links: made in its place, its lines written at once.
    return madeWhole(path, lines, false);
}

int openLockFile(const QByteArray& path, QString& why, const QByteArray& lines)
{
    int fd = ::open(path.constData(), O_RDWR | kOpenFlags);
    // Made by another in the moment its own failed to take the place: opened again.
    for (int made = 0; fd < 0 && errno == ENOENT && !lines.isEmpty() && made < 100; ++made) {
        fd = placeNewFile(path, lines);
        if (fd < 0 && errno == EEXIST) fd = ::open(path.constData(), O_RDWR | kOpenFlags);
    }
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        const int first = errno;
        fd = ::open(path.constData(), O_RDONLY | kOpenFlags);
        if (fd < 0 && errno == ENOENT) errno = first;
    }
    if (fd < 0) {
        const int error = errno;
        why = error == ELOOP    ? QStringLiteral("a symbolic link stands at its place")
              : error == EISDIR ? QStringLiteral("a folder stands at its place")
                                : QString::fromLocal8Bit(std::strerror(error));
        errno = error;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? QStringLiteral("a folder stands at its place")
                                    : QStringLiteral("it is not a file");
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool exchange(const QByteArray& a, const QByteArray& b)
{
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
}

std::vector<LockHolder> othersOf(const std::vector<LockHolder>& locks)
{
    std::vector<LockHolder> others;
    for (const LockHolder& holder : locks)
        if (holder.exclusive && holder.who.seen != systemView().pid())
            others.push_back(holder);
    return others;
}

std::vector<LockHolder> heldByOthers(const QByteArray& path)
{
    if (path.isEmpty()) return {};
    return othersOf(locksOnPath(path.constData()));
}

}  // namespace fw::lock_file
