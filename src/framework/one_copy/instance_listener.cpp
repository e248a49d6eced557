#include "framework/one_copy/instance_listener.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/one_copy/instance_lock.h"

namespace fw {

namespace {

Q_LOGGING_CATEGORY(listenerLog, "strandwright.instance", QtWarningMsg)

// The request line and the longest id line, each with its line end.
constexpr qsizetype kLongestRequest =
    qsizetype(sizeof(instance_request::kLine)) + instance_request::kLongestStartupId + 1;

QString systemReason(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

// 0 for no socket there.
unsigned long long socketInode(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return 0;
    return info.st_ino;
}

constexpr int kBacklog = 50;

// Bound beside `name` under a name of the same length, then renamed over a socket a killed
// copy left: closing it never removes what stands at `name` then (the socket of a copy that
// took the folder over). Anything but a killed copy's socket at `name` stays, and is named in
// `why`: a live one is another copy's (another folder bound at this path, say).
int listeningSocketAt(const QString& name, QString& why)
{
    const QByteArray path = QFile::encodeName(name);
    struct stat there {};
    const bool stands = ::lstat(path.constData(), &there) == 0;
    QLocalSocket live;
    if (stands && S_ISSOCK(there.st_mode)) live.connectToServer(name);
    if (stands && (!S_ISSOCK(there.st_mode) || live.waitForConnected(0))) {
        why = S_ISSOCK(there.st_mode)
                  ? QStringLiteral("another process listens at its socket %1").arg(name)
                  : QStringLiteral("something other than its socket stands at %1").arg(name);
        return -1;
    }
    QByteArray beside = path;
    beside[path.lastIndexOf('/') + 1] = '.';
    ::unlink(beside.constData());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, beside.constData(), static_cast<size_t>(beside.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(beside.constData(), 0600) != 0 || ::listen(fd, kBacklog) != 0 ||
        ::rename(beside.constData(), path.constData()) != 0) {
        why = QStringLiteral("it cannot listen at %1 (%2)").arg(name, systemReason(errno));
        if (fd >= 0) ::close(fd);
        ::unlink(beside.constData());
        return -1;
    }
    return fd;
}

}  // namespace

bool instance_request::peer(qintptr descriptor, uid_t& user, pid_t& process)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &size) != 0)
        return false;
    user = credentials.uid;
    process = credentials.pid;
    return true;
}

QString notUsersAlone(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return systemReason(errno);
    if (S_ISLNK(info.st_mode)) return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(info.st_mode)) return QStringLiteral("it is not a folder");
    if (info.st_uid != ::getuid()) return QStringLiteral("it belongs to another user");
    if ((info.st_mode & 07777) != 0700)
        return QStringLiteral("others may use it (its mode is %1)")
            .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

QString makeUsersOwnFolder(const QString& folder)
{
    QString why;
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        why = systemReason(errno);
    else why = notUsersAlone(folder);
    if (why.isEmpty()) return {};
    return QStringLiteral("the folder %1 for its socket cannot be used: %2").arg(folder, why);
}

InstanceListener::InstanceListener(InstanceLock& lock, const QString& name, int requestWaitMs)
    : lock_(lock), name_(name), requestWaitMs_(requestWaitMs)
{
}

InstanceListener::~InstanceListener()
{
    // Its own socket goes with it; one another copy put there stays.
    if (socketInode_ != 0 && socketInode(name_) == socketInode_)
        ::unlink(QFile::encodeName(name_).constData());
}

QString InstanceListener::listen()
{
    if (!server_) {
        // Made in the listener's thread, where their events run.
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &InstanceListener::takeConnections);
        places_ = new QFileSystemWatcher(this);
        connect(places_, &QFileSystemWatcher::directoryChanged, this,
                &InstanceListener::keepSocket);
    }
    QString failure = makeUsersOwnFolder(QFileInfo(name_).absolutePath());
    watchPlaces();
    if (!failure.isEmpty()) {
        tellLock(failure);
        return failure_;
    }
    // Only the lock's holder gets here: a socket of this name is a killed copy's.
    const int socket = listeningSocketAt(name_, failure);
    if (socket >= 0 && !server_->listen(socket)) {
        failure = QStringLiteral("it cannot listen at %1 (%2)").arg(name_, server_->errorString());
        ::close(socket);
    }
    if (!failure.isEmpty()) {
        tellLock(failure);
        return failure_;
    }
    socketInode_ = socketInode(name_);
    tellLock({});
    return failure_;
}

void InstanceListener::watchPlaces()
{
    // The folder, for its socket, and its parent, for the folder itself (it may go at any
    // moment, even between its making and the socket's).
    const QFileInfo folder(QFileInfo(name_).absolutePath());
    for (const QString& path : {folder.absolutePath(), folder.absoluteFilePath()})
        if (!places_->directories().contains(path) && QFileInfo(path).isDir())
            places_->addPath(path);
}

void InstanceListener::tellLock(const QString& failure)
{
    // Told once for each change: the lock file changes only when what it says does.
    if (told_ && failure == failure_) return;
    if (!failure.isEmpty())
        qCWarning(listenerLog).noquote() << "later starts cannot reach this copy:" << failure;
    failure_ = failure;
    told_ = true;
    if (failure.isEmpty()) lock_.tell(name_);
    else lock_.tell({}, failure);
}

void InstanceListener::stop()
{
    stopped_ = true;
    if (server_) {
        server_->close();
        // Closed unanswered now, not at their wait's end: their starts look again at once.
        for (QLocalSocket* connection : server_->findChildren<QLocalSocket*>()) drop(connection);
    }
    if (places_ && !places_->directories().isEmpty()) places_->removePaths(places_->directories());
}

void InstanceListener::keepSocket()
{
    // A copy that lost its lock leaves the socket to the copy that holds it now.
    if (stopped_) return;
    if (!lock_.keep()) return stop();
    watchPlaces();
    if (server_->isListening()) {
        if (socketInode(name_) == socketInode_) return;
        // Removed or replaced (a cleaner of old files): made again where the lock says.
        qCInfo(listenerLog) << "the socket was removed; listening again";
        server_->close();
    } else {
        struct stat there {};
        if (::lstat(QFile::encodeName(name_).constData(), &there) == 0 && !S_ISSOCK(there.st_mode))
            return;  // still in the way
    }
    listen();
}

void InstanceListener::takeConnections()
{
    while (QLocalSocket* connection = server_->nextPendingConnection()) {
        uid_t user = 0;
        pid_t process = 0;
        if (connections_ >= kMostConnections ||
            !instance_request::peer(connection->socketDescriptor(), user, process) ||
            user != ::getuid()) {
            connection->abort();
            connection->deleteLater();
            continue;
        }
        ++connections_;
        // Qt reads no more than a request can be.
        connection->setReadBufferSize(kLongestRequest + 1);
        auto* wait = new QTimer(connection);
        wait->setSingleShot(true);
        connect(wait, &QTimer::timeout, this, [this, connection] { drop(connection); });
        wait->start(requestWaitMs_);
        connect(connection, &QLocalSocket::disconnected, this, [this, connection] { drop(connection); });
        connect(connection, &QLocalSocket::readyRead, this, [this, connection] { read(connection); });
        read(connection);
    }
}

void InstanceListener::drop(QLocalSocket* connection)
{
    if (connection->property("dropped").toBool()) return;
    connection->setProperty("dropped", true);
    --connections_;
    connection->disconnect(this);
    connection->abort();
    connection->deleteLater();
}

void InstanceListener::read(QLocalSocket* connection)
{
    using instance_request::sendable;
    const QByteArray got = connection->peek(kLongestRequest + 1);
    const qsizetype lineEnd = got.indexOf('\n');
    const qsizetype idEnd = lineEnd < 0 ? -1 : got.indexOf('\n', lineEnd + 1);
    const QByteArray line = lineEnd < 0 ? got : got.left(lineEnd);
    const bool partOfTheRequest = QByteArray(instance_request::kLine).startsWith(line);
    if (!partOfTheRequest || (lineEnd >= 0 && line != instance_request::kLine) ||
        got.size() > kLongestRequest) {
        drop(connection);
        return;
    }
    if (idEnd < 0) {
        if (lineEnd >= 0 && !sendable(got.mid(lineEnd + 1))) drop(connection);
        return;  // the rest has yet to come
    }
    const QByteArray idLine = got.mid(lineEnd + 1, idEnd - lineEnd - 1);
    if (!sendable(idLine) || got.size() != idEnd + 1) {
        drop(connection);
        return;
    }
    connection->read(got.size());
    connection->disconnect(this);
    --connections_;
    connection->setProperty("dropped", true);
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    QByteArray startupId;
    LockPlace theirs;
    instance_request::readIdLine(idLine, startupId, theirs);
    // Answered at once with this copy's file; the window comes forward only for a start on
    // that file (a copied folder lends its lines, and so this socket, to a start on the copy).
    const LockPlace own = lock_.heldPlace();
    const bool forThisCopy = instance_request::asksForThisCopy(theirs, own);
    connection->write((forThisCopy ? QByteArray(instance_request::kAnswer)
                                   : QByteArray(instance_request::kAnotherFolder)) +
                      instance_request::fileText(own) + '\n');
    connection->disconnectFromServer();
    if (forThisCopy) emit frontRequested(startupId);
    else
        qCInfo(listenerLog).noquote()
            << "a start on another folder's lock file" << instance_request::fileText(theirs)
            << "was told so";
}

}  // namespace fw
