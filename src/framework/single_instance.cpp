#include "framework/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <climits>

namespace fw {

namespace {

Q_LOGGING_CATEGORY(instanceLog, "strandwright.instance", QtWarningMsg)

// How often a later start looks again for the socket of the copy holding the lock
// while that copy has yet to listen: short against the start it waits for.
constexpr int kRetryMs = 20;

// What the running copy answers a later start once its event loop has taken the
// request.
constexpr char kAnswer[] = "front\n";
// The longest request taken: a startup id is far shorter.
constexpr qint64 kRequestMax = 4096;

int remainingMs(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX));
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, int answerWaitMs)
    : lock_(QDir(folder).filePath(QStringLiteral("Strandwright.lock"))),
      name_(serverName(folder)),
      answerWaitMs_(answerWaitMs)
{
    // A lock is taken over only when its process is gone (or the machine started
    // again since): the running copy holds it for hours, never "too long".
    lock_.setStaleLockTime(0);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* later = server_.nextPendingConnection()) {
            connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
            // The request is one line: the later start's startup id.
            const auto take = [this, later] {
                if (!later->canReadLine()) return;
                disconnect(later, &QLocalSocket::readyRead, this, nullptr);
                const QByteArray startupId = later->readLine(kRequestMax).trimmed();
                later->write(kAnswer);
                later->disconnectFromServer();
                emit frontRequested(startupId);
            };
            connect(later, &QLocalSocket::readyRead, this, take);
            take();
        }
    });
}

QString SingleInstance::serverName(const QString& folder)
{
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty()) path = QDir::cleanPath(QDir(folder).absolutePath());
    // The socket lies in the shared temporary folder: the user's id keeps two users
    // of one folder apart, and a hash keeps the name within a socket path's length.
    const QByteArray id = QByteArray::number(static_cast<qulonglong>(::getuid())) + '\n' +
                          path.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("strandwright-") + QString::fromLatin1(hash.left(16));
}

bool SingleInstance::claim()
{
    const QDeadlineTimer deadline(answerWaitMs_);
    for (;;) {
        if (lock_.tryLock(0)) {
            listen();
            return true;
        }
        if (lock_.error() != QLockFile::LockFailedError) {
            qCInfo(instanceLog) << "the preferences folder takes no lock file; running unguarded";
            return true;
        }
        if (askRunningCopy(deadline) || deadline.hasExpired()) return false;
        QThread::msleep(static_cast<unsigned long>(std::min(remainingMs(deadline), kRetryMs)));
    }
}

void SingleInstance::listen()
{
    // Only the holder of the lock gets here: a socket of that name is one a copy
    // left when it was killed, and goes (a plain listen would fail on it). Only
    // this user may connect.
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name_))
        qCWarning(instanceLog).noquote()
            << "later starts cannot reach this copy:" << server_.errorString();
}

bool SingleInstance::askRunningCopy(const QDeadlineTimer& deadline)
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(remainingMs(deadline))) return false;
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
