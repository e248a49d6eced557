/*
 * Carries out the lock file's system calls, mostly through systemView() so they can be watched or
 * replaced. A new lock file is made under a random name beside the lock path, locked and written
 * whole, then moved into place without replacing anything. A file system that refuses that rename
 * is tried with a hard link, and one without links gets the file made in place. Opening takes only
 * a regular file, never through a link, and falls back to read-only where writing is refused.
 */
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

// O_NOFOLLOW makes a link at the place fail with ELOOP; O_NONBLOCK keeps opening a pipe from
// waiting for a writer.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// Made as `name` where nothing stands, locked and written whole; -1 with errno set. Made
// `beside` the lock file it goes again on failure; at its place, it is left (EEXIST).
int madeWhole(const QByteArray& name, const QByteArray& lines, bool beside)
{
    SystemView& view = systemView();
    // O_EXCL fails with EEXIST wherever anything already stands at `name`, so nothing is
    // overwritten.
    const int fd = view.open(name, O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
    if (fd < 0) return -1;
    // Readable before it takes the place: a copy whose file it replaces reads whose it is.
    letMembersRead(fd, QFileInfo(QFile::decodeName(name)).absolutePath());
    const QByteArray whole = textOf(lines);
    const int locked = view.flock(fd, LOCK_EX | LOCK_NB);
    if (locked != 0 || view.pwrite(fd, whole) != whole.size()) {
        // A file made at the lock's own place is left, since a start may already have read it;
        // every failure there reads as EEXIST, so openLockFile opens what stands instead. The
        // view's flock answers an error number, not -1.
        const int why = !beside ? EEXIST : locked != 0 ? locked : errno;
        if (beside) view.unlink(name);
        view.close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

}  // namespace

HolderLines linesOf(int fd)
{
    // At most kLongestLines bytes from offset 0; a failed or empty read gives empty text.
    QByteArray text(kLongestLines, '\0');
    const ssize_t got = systemView().pread(fd, text);
    text.truncate(got > 0 ? got : 0);
    return linesOfText(text);
}

bool writable(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    // O_RDWR or O_WRONLY count as writable; an fcntl failure counts as not.
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

bool standsAt(int fd, const QByteArray& path)
{
    struct stat held {}, there {};
    // lstat does not follow a link at `path`, so a link's own inode never matches the held file.
    return fd >= 0 && systemView().fstat(fd, held) == 0 && systemView().lstat(path, there) == 0 &&
           held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

void letMembersRead(int fd, const QString& folder)
{
    SystemView& view = systemView();
    struct stat file {}, entered {};
    // Only the file's owner may change its modes, so another user's file is left alone.
    if (view.fstat(fd, file) != 0 || file.st_uid != view.uid() ||
        view.stat(QFile::encodeName(folder), entered) != 0)
        return;
    mode_t read = S_IRUSR;
    // Example: a folder at 0750 lets its group in, so the file gets 0440 at least; the 07777 mask
    // keeps the file's other bits.
    if (entered.st_mode & S_IXGRP) read |= S_IRGRP;
    if (entered.st_mode & S_IXOTH) read |= S_IROTH;
    if ((file.st_mode & read) != read) view.fchmod(fd, (file.st_mode & 07777) | read);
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
    // A 64-bit random number in base 36 makes each start's name its own; a clash fails with EEXIST
    // rather than overwriting.
    beside = path + kBeside + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    return madeWhole(beside, lines, true);
}

int placeNewFile(const QByteArray& path, const QByteArray& lines)
{
    QByteArray beside;
    const int fd = makeOwnFile(path, lines, beside);
    if (fd < 0) return -1;
    SystemView& view = systemView();
    // RENAME_NOREPLACE fails with EEXIST where a file already stands.
    if (view.rename(beside, path, RENAME_NOREPLACE) == 0) return fd;
    int error = errno;
    // A file system that cannot rename so: linked, which never replaces either.
    const bool cannot = error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
    if (cannot && view.link(beside, path) == 0) {
        view.unlink(beside);
        return fd;
    }
    // From here `error` is the link's failure where a link was tried.
    if (cannot) error = errno;
    view.unlink(beside);
    view.close(fd);
    // Only a refusal of links falls through; EEXIST and any other failure are answered as they
    // are.
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) {
        errno = error;
        return -1;
    }
    // Nor links: made in its place, its lines written at once.
    return madeWhole(path, lines, false);
}

int openLockFile(const QByteArray& path, QString& why, const QByteArray& lines)
{
    SystemView& view = systemView();
    int fd = view.open(path, O_RDWR | kOpenFlags);
    // Made by another in the moment its own failed to take the place: opened again.
    for (int made = 0; fd < 0 && errno == ENOENT && !lines.isEmpty() && made < 100; ++made) {
        fd = placeNewFile(path, lines);
        if (fd < 0 && errno == EEXIST) fd = view.open(path, O_RDWR | kOpenFlags);
    }
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        const int first = errno;
        fd = view.open(path, O_RDONLY | kOpenFlags);
        // Where the read-only open finds nothing, the first refusal is what is reported.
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
    // Where fstat fails `info` stays zeroed and reads as "not a file".
    if (view.fstat(fd, info) != 0 || !S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? QStringLiteral("a folder stands at its place")
                                    : QStringLiteral("it is not a file");
        view.close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool exchange(const QByteArray& a, const QByteArray& b)
{
    // Both names must exist; the two files swap places in one step.
    return systemView().rename(a, b, RENAME_EXCHANGE) == 0;
}

std::vector<LockHolder> heldByOthers(const QByteArray& path)
{
    std::vector<LockHolder> others;
    // This process's own locks and shared locks are left out.
    for (const LockHolder& holder : path.isEmpty() ? others : locksOnPath(path.constData()))
        if (holder.exclusive && holder.who.seen != systemView().pid()) others.push_back(holder);
    return others;
}

}  // namespace fw::lock_file
