#include "framework/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include "framework/lock_holders.h"

namespace fw {

namespace {

Q_LOGGING_CATEGORY(lockLog, "strandwright.instance", QtWarningMsg)

// What the holder writes is a few short lines; a file longer than this is read no
// further.
constexpr qsizetype kLongestInfo = 4096;

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// A regular file at `path`, opened for reading and writing (or, where it may only
// be read, for reading), made where nothing stands: -1 with `why` and errno set
// otherwise (EACCES: a file this user may not open at all).
// Never follows a link, never waits on what is no file. A file it makes gets what
// the system gives any new file in the folder (the umask, or the folder's default
// access list, decides): a folder a group shares keeps the lock its members' too.
int openLockFile(const QByteArray& path, QString& why)
{
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | kOpenFlags, 0666);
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

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool writable(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

// The process holding the system's exclusive lock on the open file `fd` (see
// exclusiveLockOn), 0 when the system names none that runs here.
qint64 lockingProcess(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? exclusiveLockOn(info.st_dev, info.st_ino).process : 0;
}

// Whether the folder lies on a disk another computer may share (a network file
// system, or one of user space that may be one): there the system here does not
// list a lock taken from elsewhere.
bool onSharedDisk(const QByteArray& folder)
{
    struct statfs info {};
    if (::statfs(folder.constData(), &info) != 0) return true;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE (sshfs, ...)
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
    case 0x01161970:  // GFS2
    case 0x7461636F:  // OCFS2
    case 0x47504653:  // GPFS
    case 0x0BD00BD0:  // Lustre
        return true;
    default:
        return false;
    }
}

// The lines naming this process and its host, which the holder always writes.
QByteArray ownLines()
{
    return "pid=" + QByteArray::number(QCoreApplication::applicationPid()) +
           "\nhost=" + InstanceLock::thisHost().toUtf8() + '\n';
}

// What the holder of the open lock file `fd` wrote into it.
InstanceLock::Holder readHolder(int fd)
{
    InstanceLock::Holder holder;
    QByteArray text(kLongestInfo, '\0');
    const ssize_t got = ::pread(fd, text.data(), static_cast<size_t>(text.size()), 0);
    text.truncate(got > 0 ? got : 0);
    // Only whole lines: the last may be one being written.
    text.truncate(text.lastIndexOf('\n') + 1);
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype is = line.indexOf('=');
        if (is < 0) continue;
        const QByteArray key = line.left(is);
        const QByteArray value = line.mid(is + 1);
        if (key == "pid") holder.pid = value.toLongLong();
        else if (key == "host") holder.host = QString::fromUtf8(value);
        else if (key == "socket") holder.socket = QFile::decodeName(value);
        else if (key == "nosocket") holder.noSocket = QString::fromUtf8(value);
        else if (key == "quitting") holder.quitting = value == "yes";
    }
    holder.lockedBy = lockingProcess(fd);
    return holder;
}

}  // namespace

InstanceLock::InstanceLock(const QString& folder)
    : file_(QDir(folder).filePath(QStringLiteral("Strandwright.lock")))
{
    connect(&folder_, &QFileSystemWatcher::directoryChanged, this, &InstanceLock::look);
    connect(&folder_, &QFileSystemWatcher::fileChanged, this, &InstanceLock::look);
}

InstanceLock::~InstanceLock()
{
    // What it told is no longer true; the file itself stays, and the system lets go
    // of its lock as it is closed.
    const QMutexLocker locked(&mutex_);
    if (held_ && ::ftruncate(fd_, 0) != 0) {
    }
    closeFile();
}

QString InstanceLock::thisHost() { return QSysInfo::machineHostName(); }

void InstanceLock::closeFile()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_ = false;
}

bool InstanceLock::holdsTheFileAtItsPlace() const
{
    struct stat held {}, there {};
    return fd_ >= 0 && ::fstat(fd_, &held) == 0 &&
           ::lstat(QFile::encodeName(file_).constData(), &there) == 0 && sameFile(held, there);
}

InstanceLock::State InstanceLock::tryHold()
{
    QMutexLocker locked(&mutex_);
    closeFile();
    const QByteArray path = QFile::encodeName(file_);
    // The file may be removed between its open and its lock (by the user): the lock
    // then holds a file no other start finds, and is taken again.
    unopened_ = Holder();
    owner_.clear();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fd_ = openLockFile(path, failure_);
        if (fd_ < 0 && errno == EACCES) {
            const State state = holdUnopenable(path);
            if (state != State::Held) return state;
        }
        if (fd_ < 0) return State::NoLock;
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return State::HeldByAnother;
            failure_ = QStringLiteral("the file system keeps no lock on it (%1)")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
            closeFile();
            return State::NoLock;
        }
        if (!holdsTheFileAtItsPlace()) {
            closeFile();
            continue;
        }
        held_ = true;
        locked.unlock();
        tell({});
        const QString folder = QFileInfo(file_).absolutePath();
        if (!folder_.directories().contains(folder)) folder_.addPath(folder);
        watchFile();
        return State::Held;
    }
    failure_ = QStringLiteral("it was replaced at every try");
    closeFile();
    return State::NoLock;
}

void InstanceLock::tell(const QString& socket, const QString& noSocket)
{
    const QMutexLocker locked(&mutex_);
    if (!held_ || quitting_) return;
    QByteArray text = ownLines();
    if (!socket.isEmpty()) text += "socket=" + QFile::encodeName(socket) + '\n';
    if (!noSocket.isEmpty()) text += "nosocket=" + QString(noSocket).replace('\n', ' ').toUtf8() + '\n';
    told_ = QString::fromUtf8(text);
    write(text);
}

void InstanceLock::tellQuitting()
{
    const QMutexLocker locked(&mutex_);
    if (!held_) return;
    quitting_ = true;
    const QByteArray text = ownLines() + "quitting=yes\n";
    told_ = QString::fromUtf8(text);
    write(text);
}

void InstanceLock::write(const QByteArray& text)
{
    // Cut first, then written in one call: a later start reading meanwhile finds no
    // lines yet (and looks again) or these lines whole, never an old tail after them.
    const auto size = static_cast<size_t>(text.size());
    const bool written = writable(fd_) ? ::ftruncate(fd_, 0) == 0 &&
                                             ::pwrite(fd_, text.constData(), size, 0) == text.size()
                                       : takeByOwnFile(text);
    if (written) return;
    qCWarning(lockLog).noquote() << "the lock file" << file_ << "could not be written:"
                                 << QString::fromLocal8Bit(std::strerror(errno));
}

namespace {

// A file of this user's holding `text`, made beside `path`, locked and written
// whole, then renamed into its place: its descriptor, or -1 with errno set.
int putOwnFile(const QByteArray& path, const QByteArray& text)
{
    const QByteArray beside =
        path + ".new-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const int fd = ::open(beside.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
    if (fd < 0) return -1;
    const auto size = static_cast<size_t>(text.size());
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::pwrite(fd, text.constData(), size, 0) != text.size() ||
        ::rename(beside.constData(), path.constData()) != 0) {
        const int why = errno;
        ::unlink(beside.constData());
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

}  // namespace

bool InstanceLock::takeByOwnFile(const QByteArray& text)
{
    // Another member of a group sharing the folder made the file, and the system's
    // rule let only them write it. This copy holds it, and moves that hold to a file
    // of its own, renamed into its place while the old one is still held, so no
    // start finds the folder free.
    const int fd = putOwnFile(QFile::encodeName(file_), text);
    if (fd < 0) return false;
    ::close(fd_);
    fd_ = fd;
    return true;
}

InstanceLock::State InstanceLock::holdUnopenable(const QByteArray& path)
{
    // Another member of a group sharing the folder made the file, and the system's
    // rule lets only them open it: the system's lock table says whether a copy holds
    // it, since this user can neither lock it nor read its lines.
    const int openError = errno;
    struct stat there {};
    if (::lstat(path.constData(), &there) != 0 || !S_ISREG(there.st_mode)) {
        errno = openError;
        return State::NoLock;
    }
    const QString unopened = failure_;
    const LockTableEntry entry = exclusiveLockOn(there.st_dev, there.st_ino);
    if (entry.listed) {
        unopened_ = {};
        unopened_.lockedBy = entry.process;
        unopened_.unread = unopened;
        return State::HeldByAnother;
    }
    owner_ = userName(there.st_uid);
    // A copy on another computer holding it over a network disk is not listed here.
    if (onSharedDisk(QFile::encodeName(QFileInfo(file_).absolutePath()))) {
        failure_ = QStringLiteral("it is the user %1's, this user may not open it, and on a "
                                  "disk other computers share the system here cannot tell "
                                  "whether a copy holds it")
                       .arg(owner_);
        errno = openError;
        return State::NoLock;
    }
    // Held by none: this user's own file takes its place, as for one it cannot write.
    const int fd = putOwnFile(path, ownLines());
    if (fd < 0) {
        failure_ = QStringLiteral("it is the user %1's, this user may not open it, and no "
                                  "file of this user's can be put in its place (%2)")
                       .arg(owner_, QString::fromLocal8Bit(std::strerror(errno)));
        errno = openError;
        return State::NoLock;
    }
    // Another start may have taken the file replaced in the same moment (its owner's):
    // that copy is the one to run, and takes the folder back once this file is gone.
    if (const LockTableEntry raced = exclusiveLockOn(there.st_dev, there.st_ino); raced.listed) {
        struct stat own {}, now {};
        if (::fstat(fd, &own) == 0 && ::lstat(path.constData(), &now) == 0 &&
            own.st_dev == now.st_dev && own.st_ino == now.st_ino)
            ::unlink(path.constData());
        ::close(fd);
        unopened_ = {};
        unopened_.lockedBy = raced.process;
        unopened_.unread = unopened;
        return State::HeldByAnother;
    }
    owner_.clear();
    fd_ = fd;
    return State::Held;
}

void InstanceLock::look()
{
    if (!keep()) return;
    {
        // Lines written over in place (by hand, or a tool restoring an old copy of
        // the file): what this copy told is written back, so a later start reads it.
        const QMutexLocker locked(&mutex_);
        // A hold that could not be moved to a file of this user's stays as it is.
        if (!held_ || told_.isEmpty() || !writable(fd_)) return;
        const QByteArray told = told_.toUtf8();
        QByteArray there(told.size() + 1, '\0');
        const ssize_t got = ::pread(fd_, there.data(), static_cast<size_t>(there.size()), 0);
        if (got != told.size() || there.left(got) != told) write(told);
    }
    watchFile();
}

void InstanceLock::watchFile()
{
    // The file held, in the window's thread that watches: a file made or taken
    // again is another file to watch.
    struct stat held {};
    {
        const QMutexLocker locked(&mutex_);
        if (!held_ || ::fstat(fd_, &held) != 0) return;
    }
    if (held.st_ino == watched_ && folder_.files().contains(file_)) return;
    if (folder_.files().contains(file_)) folder_.removePath(file_);
    if (folder_.addPath(file_)) watched_ = held.st_ino;
}

InstanceLock::Holder InstanceLock::holder() const
{
    const QMutexLocker locked(&mutex_);
    if (fd_ < 0) return unopened_;
    return readHolder(fd_);
}

InstanceLock::Holder InstanceLock::takenBy() const
{
    const QMutexLocker locked(&mutex_);
    return takenBy_;
}

bool InstanceLock::lose(QMutexLocker<QMutex>& locked, const Holder& by)
{
    takenBy_ = by;
    closeFile();
    lost_ = true;
    locked.unlock();
    qCWarning(lockLog).noquote() << "the lock file" << file_ << "was taken by another process";
    emit lost();
    return false;
}

bool InstanceLock::keep()
{
    QMutexLocker locked(&mutex_);
    if (lost_) return false;
    if (!held_ || holdsTheFileAtItsPlace()) return true;
    // Removed or replaced while this copy runs: made and locked again at once, so
    // that no later start finds the folder free.
    QString why;
    const QByteArray path = QFile::encodeName(file_);
    const int fd = openLockFile(path, why);
    struct stat there {};
    if (fd < 0 && errno == EACCES && ::lstat(path.constData(), &there) == 0) {
        // Another user's file this user may not open: held, that user's copy took the
        // folder.
        if (const LockTableEntry entry = exclusiveLockOn(there.st_dev, there.st_ino);
            entry.process > 0) {
            Holder by;
            by.pid = by.lockedBy = entry.process;
            by.host = thisHost();
            by.unread = why;
            return lose(locked, by);
        }
    }
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            // Another copy took the new file while this one could not keep its own
            // (it was stopped): that copy holds the folder now, for good.
            const Holder by = readHolder(fd);
            ::close(fd);
            return lose(locked, by);
        }
        why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
    } else if (fd >= 0) {
        ::close(fd_);
        fd_ = fd;
        write(told_.toUtf8());
        qCInfo(lockLog).noquote() << "the lock file" << file_ << "was removed; made it again";
        return true;
    }
    qCWarning(lockLog).noquote() << "the lock file" << file_
                                 << "was removed and cannot be made again:" << why;
    return true;
}

}  // namespace fw
