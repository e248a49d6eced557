#include "framework/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace fw {

namespace {

Q_LOGGING_CATEGORY(instanceLog, "strandwright.instance", QtWarningMsg)

// How often a later start looks again for the socket of the copy holding the lock
// while that copy has yet to listen: short against the start it waits for.
constexpr int kRetryMs = 20;

// What a later start asks, one line: the request first; lines after it may carry
// what the request needs (to come to the front: the start's startup id, a line of
// its own, empty for none).
constexpr char kRequest[] = "front\n";
// The longest request taken: a startup id is far shorter.
constexpr qint64 kRequestMax = 4096;
// What the running copy answers a later start once its event loop has taken the
// request.
constexpr char kAnswer[] = "front\n";

// The longest path Qt makes a local socket at (sun_path less its closing NUL and
// one byte more).
constexpr qsizetype kLongestSocketPath = sizeof(sockaddr_un::sun_path) - 2;

int remainingMs(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX));
}

QString systemReason(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

// The inode of the socket at `path`, 0 for none there.
unsigned long long socketInode(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return 0;
    return info.st_ino;
}

// The user's own folder for sockets: XDG_RUNTIME_DIR, or where it is not set the
// shared temporary folder of the system (not TMPDIR, which two starts may set
// differently).
QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) return runtime;
    return QStringLiteral("/tmp");
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, int answerWaitMs)
    : lock_(QDir(folder).filePath(QStringLiteral("Strandwright.lock"))),
      name_(serverName(folder)),
      answerWaitMs_(answerWaitMs)
{
    // A lock is taken over when no running copy holds it (see holder()), never for
    // its age: the running copy holds it for hours.
    lock_.setStaleLockTime(0);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* later = server_.nextPendingConnection()) {
            connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
            // Taken once the request and the startup id's line have come.
            const auto take = [this, later] {
                if (later->peek(kRequestMax).count('\n') < 2) return;
                disconnect(later, &QLocalSocket::readyRead, this, nullptr);
                later->readLine(kRequestMax);
                const QByteArray startupId = later->readLine(kRequestMax).trimmed();
                later->write(kAnswer);
                later->disconnectFromServer();
                emit frontRequested(startupId);
            };
            connect(later, &QLocalSocket::readyRead, this, take);
            take();
        }
    });
    connect(&socketFolder_, &QFileSystemWatcher::directoryChanged, this,
            &SingleInstance::keepSocket);
}

QString SingleInstance::serverName(const QString& folder)
{
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty()) path = QDir::cleanPath(QDir(folder).absolutePath());
    // Beside the lock, where every start on the folder looks; where that path is too
    // long for a socket, in the user's runtime folder, the user's id keeping two users
    // of one folder apart and a hash of the folder keeping the name short.
    const QString beside = QDir(path).filePath(QStringLiteral("Strandwright.socket"));
    if (QFile::encodeName(beside).size() <= kLongestSocketPath) return beside;
    const QByteArray id = QByteArray::number(static_cast<qulonglong>(::getuid())) + '\n' +
                          path.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex();
    return QDir(runtimeFolder())
        .filePath(QStringLiteral("strandwright-") + QString::fromLatin1(hash.left(16)));
}

QString SingleInstance::folderFailure(const QString& otherwise) const
{
    const QByteArray folder = QFile::encodeName(QFileInfo(lockFile()).absolutePath());
    return ::access(folder.constData(), W_OK) != 0 ? systemReason(errno) : otherwise;
}

qint64 SingleInstance::runningProcess() const
{
    qint64 pid = 0;
    QString host, application;
    return lock_.getLockInfo(&pid, &host, &application) ? pid : 0;
}

SingleInstance::Claim SingleInstance::claim()
{
    const QDeadlineTimer deadline(answerWaitMs_);
    unsigned long long emptyFreeLock = 0;
    for (;;) {
        if (lock_.tryLock(0)) {
            listen();
            return Claim::Runs;
        }
        if (lock_.error() != QLockFile::LockFailedError) {
            lockFailure_ = folderFailure(QStringLiteral("it could not be written"));
            return Claim::Unguarded;
        }
        struct stat lockInfo {};
        switch (holder(lockInfo)) {
        case Holder::Gone:  // its copy has just quit: at once again
            if (deadline.hasExpired()) return Claim::NotAnswered;
            continue;
        case Holder::NoLock:
            return Claim::Unguarded;
        case Holder::Free:
            // A copy starting this instant makes its lock empty and takes the
            // system's lock on it a step later: an empty lock is taken over only
            // when it is still free, the same file, at a second look.
            if (lockInfo.st_size == 0 && emptyFreeLock != lockInfo.st_ino) {
                emptyFreeLock = lockInfo.st_ino;
                QThread::msleep(kRetryMs);
                continue;
            }
            if (takeOver()) continue;
            if (!lockFailure_.isEmpty()) return Claim::Unguarded;
            break;
        case Holder::Held:
        case Holder::CannotTell:
            if (askRunningCopy(deadline)) return Claim::Answered;
            break;
        }
        if (deadline.hasExpired()) return Claim::NotAnswered;
        QThread::msleep(static_cast<unsigned long>(std::min(remainingMs(deadline), kRetryMs)));
    }
}

SingleInstance::Holder SingleInstance::holder(struct stat& info)
{
    const QByteArray path = QFile::encodeName(lockFile());
    // Not blocking: something other than a file may stand there (a named pipe). A
    // link is never a lock: a lock file is made where nothing stands.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return Holder::Gone;
        lockFailure_ = errno == ELOOP ? QStringLiteral("a symbolic link stands at its place")
                                      : systemReason(errno);
        return Holder::NoLock;
    }
    Holder holder = Holder::CannotTell;
    if (::fstat(fd, &info) != 0) {
        lockFailure_ = systemReason(errno);
        holder = Holder::NoLock;
    } else if (!S_ISREG(info.st_mode)) {
        lockFailure_ = S_ISDIR(info.st_mode) ? QStringLiteral("a folder stands at its place")
                                             : QStringLiteral("it is not a file");
        holder = Holder::NoLock;
    } else if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        // A running copy holds an exclusive lock on its file for its whole run.
        holder = Holder::Free;
    } else if (errno == EWOULDBLOCK) {
        holder = Holder::Held;
    }
    ::close(fd);  // lets go of the shared lock too
    return holder;
}

bool SingleInstance::takeOver()
{
    // One start at a time removes a lock, so none removes the lock another start
    // has just made in place of the one both found.
    QLockFile guard(lockFile() + QStringLiteral(".rmlock"));
    if (!guard.tryLock(0)) {
        if (guard.error() != QLockFile::LockFailedError)
            lockFailure_ = folderFailure(QStringLiteral("it could not be replaced"));
        return false;
    }
    const QByteArray path = QFile::encodeName(lockFile());
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT;
    bool removed = false;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        removed = ::unlink(path.constData()) == 0;
        if (!removed) lockFailure_ = systemReason(errno);
    }
    ::close(fd);
    if (removed) qCInfo(instanceLog) << "took over a lock that no running copy held";
    return removed;
}

void SingleInstance::listen()
{
    // Only the holder of the lock gets here: a socket of that name is one a copy
    // left when it was killed, and goes (a plain listen would fail on it). Only
    // this user may connect.
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name_)) {
        qCWarning(instanceLog).noquote()
            << "later starts cannot reach this copy:" << server_.errorString();
        return;
    }
    socketInode_ = socketInode(name_);
    const QString folder = QFileInfo(name_).absolutePath();
    if (!socketFolder_.directories().contains(folder)) socketFolder_.addPath(folder);
}

void SingleInstance::keepSocket()
{
    if (!server_.isListening() || socketInode(name_) == socketInode_) return;
    // Removed or replaced (a cleaner of old files): made again where later starts look.
    qCInfo(instanceLog) << "the socket was removed; listening again";
    server_.close();
    listen();
}

bool SingleInstance::askRunningCopy(const QDeadlineTimer& deadline)
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(remainingMs(deadline))) return false;
    socket.write(kRequest);
    socket.write(startupId_ + '\n');
    socket.flush();
    // The request waits in the running copy's queue until its event loop takes it
    // and answers. A copy that closes the connection unanswered was quitting: its
    // lock goes a moment later, and this start may take the folder.
    while (socket.bytesAvailable() == 0 && socket.waitForReadyRead(remainingMs(deadline))) {
    }
    return socket.bytesAvailable() > 0;
}

}  // namespace fw
