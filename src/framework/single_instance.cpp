#include "framework/single_instance.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace fw {

namespace {

Q_LOGGING_CATEGORY(instanceLog, "strandwright.instance", QtWarningMsg)

// How often a later start looks again for the copy holding the lock while that
// copy has yet to listen: short against the start it waits for.
constexpr int kRetryMs = 20;

// A request: this line, then the start's startup id on a line of its own (empty
// for none), and nothing more.
constexpr char kRequestLine[] = "front";
// What the running copy answers a later start once its event loop has taken the
// request.
constexpr char kAnswer[] = "front\n";
// The most a connection may send: the request line and the longest startup id,
// each with its line end.
constexpr qsizetype kLongestRequest =
    qsizetype(sizeof(kRequestLine)) + SingleInstance::kLongestStartupId + 1;

// The longest path Qt makes a local socket at (sun_path less its closing NUL and
// one byte more).
constexpr qsizetype kLongestSocketPath = sizeof(sockaddr_un::sun_path) - 2;
// A socket's name in the user's folder: a prefix and 16 digits of a hash.
constexpr qsizetype kSocketNameLength = 13 + 16 + 1;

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

// Why the folder at `path` is not this user's alone, "" when it is.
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

bool roomForSocket(const QString& folder)
{
    return !folder.contains(QLatin1Char('\n')) &&
           QFile::encodeName(folder).size() + kSocketNameLength <= kLongestSocketPath;
}

// The user of the process at the other end of a connected local socket, and that
// process: false when the system does not tell.
bool peer(qintptr descriptor, uid_t& user, pid_t& process)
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

// Whether `id` can be sent as a startup id: one line of printable text, not too long.
bool sendable(const QByteArray& id)
{
    return id.size() <= SingleInstance::kLongestStartupId &&
           std::all_of(id.cbegin(), id.cend(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte >= 0x20 && byte != 0x7f;
           });
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, int answerWaitMs, int requestWaitMs)
    : lock_(folder), folder_(folder), answerWaitMs_(answerWaitMs), requestWaitMs_(requestWaitMs)
{
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::takeConnections);
    connect(&socketFolder_, &QFileSystemWatcher::directoryChanged, this,
            &SingleInstance::keepSocket);
}

SingleInstance::~SingleInstance()
{
    server_.disconnect(this);
    server_.close();
}

QString SingleInstance::userSocketFolder(const QString& runtime, const QString& temporary,
                                         QString& failure)
{
    if (QDir::isAbsolutePath(runtime) && roomForSocket(runtime) && notUsersAlone(runtime).isEmpty())
        return runtime;
    const QString own = QStringLiteral("strandwright-%1").arg(::getuid());
    QString folder = QDir(temporary).filePath(own);
    if (!QDir::isAbsolutePath(temporary) || !roomForSocket(folder))
        folder = QDir(QStringLiteral("/tmp")).filePath(own);
    // Made for this user alone; one that stands there already is used only when it
    // is this user's alone (another user may have made it first).
    const QByteArray path = QFile::encodeName(folder);
    QString why;
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) why = systemReason(errno);
    else why = notUsersAlone(folder);
    if (why.isEmpty()) return folder;
    failure = QStringLiteral("the folder %1 for its socket cannot be used: %2").arg(folder, why);
    return {};
}

QString SingleInstance::serverName(const QString& folder, QString& failure)
{
    const QString socketFolder = userSocketFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                                  QDir::tempPath(), failure);
    if (socketFolder.isEmpty()) return {};
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty()) path = QDir::cleanPath(QDir(folder).absolutePath());
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(socketFolder)
        .filePath(QStringLiteral("strandwright-") + QString::fromLatin1(hash.left(16)));
}

SingleInstance::Claim SingleInstance::claim()
{
    const QDeadlineTimer deadline(answerWaitMs_);
    for (;;) {
        switch (lock_.tryHold()) {
        case InstanceLock::State::Held:
            listen();
            return Claim::Runs;
        case InstanceLock::State::NoLock:
            lockFailure_ = lock_.failure();
            return Claim::Unguarded;
        case InstanceLock::State::HeldByAnother:
            break;
        }
        const InstanceLock::Holder holder = lock_.holder();
        runningProcess_ = holder.pid;
        runningHost_ = holder.host;
        // A lock held over a shared folder from another computer: no socket reaches it.
        if (holder.known() && holder.host != InstanceLock::thisHost()) return Claim::OnAnotherHost;
        if (!holder.noSocket.isEmpty()) {
            notReached_ = holder.noSocket;
            return Claim::NotReached;
        }
        if (holder.socket.isEmpty()) {
            notReached_ = QStringLiteral("it has not told where it listens");
        } else {
            switch (ask(holder.socket, deadline)) {
            case Asked::Answered:
                return Claim::Answered;
            case Asked::NoAnswer:
                // Reached, and its process still runs: stopped or hung.
                if (runningProcess_ > 0 && ::kill(static_cast<pid_t>(runningProcess_), 0) == 0)
                    return Claim::NotAnswered;
                break;
            case Asked::OtherUser:
                return Claim::NotReached;
            case Asked::Closed:  // quitting, or too busy with other connections
            case Asked::NotConnected:
                break;
            }
        }
        if (deadline.hasExpired()) return Claim::NotReached;
        QThread::msleep(static_cast<unsigned long>(std::min(remainingMs(deadline), kRetryMs)));
    }
}

SingleInstance::Asked SingleInstance::ask(const QString& socketName, const QDeadlineTimer& deadline)
{
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(remainingMs(deadline))) {
        notReached_ = QStringLiteral("its socket %1 takes no connection (%2)")
                          .arg(socketName, socket.errorString());
        return Asked::NotConnected;
    }
    uid_t user = 0;
    pid_t process = 0;
    if (!peer(socket.socketDescriptor(), user, process) || user != ::getuid()) {
        notReached_ = QStringLiteral("what listens at its socket %1 is a process of another user")
                          .arg(socketName);
        return Asked::OtherUser;
    }
    runningProcess_ = process;
    socket.write(kRequestLine);
    socket.write("\n" + (sendable(startupId_) ? startupId_ : QByteArray()) + '\n');
    socket.flush();
    // The request waits in the running copy's queue until its event loop takes it
    // and answers. A copy that closes the connection unanswered was quitting (its
    // lock goes a moment later) or had too many connections: asked again.
    while (socket.bytesAvailable() < qsizetype(sizeof(kAnswer) - 1) &&
           socket.state() == QLocalSocket::ConnectedState &&
           socket.waitForReadyRead(remainingMs(deadline))) {
    }
    if (socket.bytesAvailable() > 0)
        return socket.read(sizeof(kAnswer) - 1) == kAnswer ? Asked::Answered : Asked::Closed;
    notReached_ = QStringLiteral("it closed the connection unanswered");
    return socket.state() == QLocalSocket::ConnectedState ? Asked::NoAnswer : Asked::Closed;
}

void SingleInstance::listen()
{
    listenFailure_.clear();
    if (name_.isEmpty()) name_ = serverName(folder_, listenFailure_);
    if (name_.isEmpty()) {
        lock_.tell({}, listenFailure_);
        return;
    }
    // Only the holder of the lock gets here: a socket of this name is one a copy
    // left when it was killed, and goes (a listen would fail on it). Only a socket
    // goes: anything else there is named.
    if (socketInode(name_) != 0) QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    const QString folder = QFileInfo(name_).absolutePath();
    if (!socketFolder_.directories().contains(folder)) socketFolder_.addPath(folder);
    if (!server_.listen(name_)) {
        struct stat there {};
        listenFailure_ =
            ::lstat(QFile::encodeName(name_).constData(), &there) == 0
                ? QStringLiteral("something other than its socket stands at %1").arg(name_)
                : QStringLiteral("it cannot listen at %1 (%2)").arg(name_, server_.errorString());
        qCWarning(instanceLog).noquote() << "later starts cannot reach this copy:" << listenFailure_;
        lock_.tell({}, listenFailure_);
        return;
    }
    socketInode_ = socketInode(name_);
    lock_.tell(name_);
}

void SingleInstance::keepSocket()
{
    if (name_.isEmpty()) return;
    if (server_.isListening()) {
        if (socketInode(name_) == socketInode_) return;
        // Removed or replaced (a cleaner of old files): made again where the lock says.
        qCInfo(instanceLog) << "the socket was removed; listening again";
        server_.close();
    } else {
        struct stat there {};
        if (::lstat(QFile::encodeName(name_).constData(), &there) == 0 && !S_ISSOCK(there.st_mode))
            return;  // still in the way
    }
    listen();
}

void SingleInstance::takeConnections()
{
    while (QLocalSocket* connection = server_.nextPendingConnection()) {
        uid_t user = 0;
        pid_t process = 0;
        if (connections_ >= kMostConnections ||
            !peer(connection->socketDescriptor(), user, process) || user != ::getuid()) {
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

void SingleInstance::drop(QLocalSocket* connection)
{
    if (connection->property("dropped").toBool()) return;
    connection->setProperty("dropped", true);
    --connections_;
    connection->disconnect(this);
    connection->abort();
    connection->deleteLater();
}

void SingleInstance::read(QLocalSocket* connection)
{
    const QByteArray got = connection->peek(kLongestRequest + 1);
    const qsizetype lineEnd = got.indexOf('\n');
    const qsizetype idEnd = lineEnd < 0 ? -1 : got.indexOf('\n', lineEnd + 1);
    const QByteArray line = lineEnd < 0 ? got : got.left(lineEnd);
    const bool partOfTheRequest = QByteArray(kRequestLine).startsWith(line);
    if (!partOfTheRequest || (lineEnd >= 0 && line != kRequestLine) ||
        got.size() > kLongestRequest) {
        drop(connection);
        return;
    }
    if (idEnd < 0) {
        if (lineEnd >= 0 && !sendable(got.mid(lineEnd + 1))) drop(connection);
        return;  // the rest has yet to come
    }
    const QByteArray startupId = got.mid(lineEnd + 1, idEnd - lineEnd - 1);
    if (!sendable(startupId) || got.size() != idEnd + 1) {
        drop(connection);
        return;
    }
    connection->read(got.size());
    connection->disconnect(this);
    --connections_;
    connection->setProperty("dropped", true);
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    connection->write(kAnswer);
    connection->disconnectFromServer();
    emit frontRequested(startupId);
}

}  // namespace fw
