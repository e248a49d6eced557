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

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "framework/lock_holders.h"

namespace fw {

namespace {

Q_LOGGING_CATEGORY(instanceLog, "strandwright.instance", QtWarningMsg)

// How often a later start looks again for the copy holding the lock while that
// copy has yet to listen: short against the start it waits for.
constexpr int kRetryMs = 20;

// The longest path Qt makes a local socket at (sun_path less its closing NUL and
// one byte more).
constexpr qsizetype kLongestSocketPath = sizeof(sockaddr_un::sun_path) - 2;
// A socket's name in the user's folder: a prefix and 16 digits of a hash.
constexpr qsizetype kSocketNameLength = 13 + 16 + 1;

int remainingMs(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX));
}

bool roomForSocket(const QString& folder)
{
    return !folder.contains(QLatin1Char('\n')) &&
           QFile::encodeName(folder).size() + kSocketNameLength <= kLongestSocketPath;
}

// The folder for this user's sockets, not yet made (see userSocketFolder).
QString chosenSocketFolder(const QString& runtime, const QString& temporary)
{
    if (QDir::isAbsolutePath(runtime) && roomForSocket(runtime) && notUsersAlone(runtime).isEmpty())
        return runtime;
    const QString own = QStringLiteral("strandwright-%1").arg(::getuid());
    const QString folder = QDir(temporary).filePath(own);
    if (!QDir::isAbsolutePath(temporary) || !roomForSocket(folder))
        return QDir(QStringLiteral("/tmp")).filePath(own);
    return folder;
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder, int answerWaitMs, int requestWaitMs,
                               int endWaitMs)
    : lock_(folder),
      folder_(folder),
      answerWaitMs_(answerWaitMs),
      requestWaitMs_(requestWaitMs),
      endWaitMs_(endWaitMs)
{
    connect(&lock_, &InstanceLock::lost, this, [this] {
        stopListening();
        const InstanceLock::Holder now = lock_.takenBy();
        emit folderTaken(now.pid, now.host);
    });
}

SingleInstance::~SingleInstance()
{
    // The listener goes with its thread.
    listening_.quit();
    listening_.wait();
}

QString SingleInstance::userSocketFolder(const QString& runtime, const QString& temporary,
                                         QString& failure)
{
    const QString folder = chosenSocketFolder(runtime, temporary);
    failure = makeUsersOwnFolder(folder);
    return failure.isEmpty() ? folder : QString();
}

QString SingleInstance::socketPlace(const QString& folder)
{
    const QString socketFolder =
        chosenSocketFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty()) path = QDir::cleanPath(QDir(folder).absolutePath());
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(socketFolder)
        .filePath(QStringLiteral("strandwright-") + QString::fromLatin1(hash.left(16)));
}

QString SingleInstance::serverName(const QString& folder, QString& failure)
{
    const QString name = socketPlace(folder);
    failure = makeUsersOwnFolder(QFileInfo(name).absolutePath());
    return failure.isEmpty() ? name : QString();
}

SingleInstance::Claim SingleInstance::claim()
{
    // The wait for the holder's answer starts once the lock is found held: however
    // long the lock call itself took (a slow disk, a loaded machine), the holder has
    // its whole while to answer.
    QDeadlineTimer deadline(QDeadlineTimer::Forever);
    bool awaitsTheEnd = false;
    for (;;) {
        switch (lock_.tryHold()) {
        case InstanceLock::State::Held:
            listen();
            return Claim::Runs;
        case InstanceLock::State::NoLock:
            lockFailure_ = lock_.failure();
            return Claim::Unguarded;
        case InstanceLock::State::HeldByAnother:
            if (deadline.isForever()) deadline.setRemainingTime(answerWaitMs_);
            break;
        }
        const InstanceLock::Holder holder = lock_.holder();
        if (!holder.unread.isEmpty()) {
            // A lock file this user may not open: its lines unknown, the system's lock
            // table names the holder, and nothing more is to be learned by waiting.
            runningProcess_ = holder.lockedBy;
            runningHost_ = InstanceLock::thisHost();
            if (holder.lockedBy > 0) {
                notReached_ = QStringLiteral("its lock file cannot be read (%1)").arg(holder.unread);
                return heldBy(holder.lockedBy);
            }
            notReached_ = QStringLiteral("its lock file cannot be read (%1), and no process of "
                                         "this computer holds it")
                              .arg(holder.unread);
            return Claim::NotReached;
        }
        runningProcess_ = holder.pid;
        runningHost_ = holder.host;
        const bool here = holder.host == InstanceLock::thisHost();
        // A lock held over a shared folder from another computer (the system here
        // names no holder): no socket reaches it.
        if (holder.known() && !here && holder.lockedBy == 0) return Claim::OnAnotherHost;
        // What the system says of the lock outweighs the lines: they are not the
        // holder's where it names another process (or names one while they name
        // none), or this computer's while they name another (written over in place),
        // or where the copy named has ended. Believed only once the holder has had its
        // while to write what it tells (a copy that took the lock a moment ago, or
        // writes back lines written over).
        const bool notACopy = holder.lockedBy > 0
                                  ? holder.lockedBy != holder.pid || !here
                                  : holder.pid > 0 && !processRuns(holder.pid);
        uid_t user = 0;
        if (notACopy) {
            runningProcess_ = holder.lockedBy;
            runningHost_ = InstanceLock::thisHost();
            namedProcess_ = holder.pid;
            if (deadline.hasExpired()) {
                notReached_ =
                    holder.pid > 0
                        ? QStringLiteral("its lock file names process %1 on %2, not this copy "
                                         "(process %3), which has not written its own lines "
                                         "back (it may be stopped)")
                              .arg(QString::number(holder.pid), holder.host,
                                   QString::number(holder.lockedBy))
                        : QStringLiteral("it has not told where it listens (process %1, which "
                                         "may be stopped)")
                              .arg(holder.lockedBy);
                return heldBy(holder.lockedBy);
            }
        } else if (holder.quitting) {
            // Its quit has begun: it answers no more, and lets the lock go once its
            // last work is done. This start waits for the lock, and runs.
            if (!awaitsTheEnd) {
                awaitsTheEnd = true;
                deadline.setRemainingTime(endWaitMs_);
                qCInfo(instanceLog, "the copy holding the folder is quitting (process %lld); "
                                    "waiting for it to end", static_cast<long long>(holder.pid));
            }
            if (deadline.hasExpired()) {
                // Another user's copy: only that user can end it.
                if (userOfProcess(holder.pid, user) && user != ::getuid())
                    runningUser_ = userName(user);
                return Claim::StillQuitting;
            }
        } else if (holder.pid > 0 && userOfProcess(holder.pid, user) && user != ::getuid()) {
            // Its socket is that user's: only that user can quit it.
            runningUser_ = userName(user);
            return Claim::OfAnotherUser;
        } else if (!holder.noSocket.isEmpty()) {
            notReached_ = holder.noSocket;
            return Claim::NotReached;
        } else if (holder.socket.isEmpty()) {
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
            case Asked::Closed:  // too busy with other connections, or its quit began
            case Asked::NotConnected:
                break;
            }
        }
        if (deadline.hasExpired() && !notACopy) return Claim::NotReached;
        QThread::msleep(static_cast<unsigned long>(std::min(remainingMs(deadline), kRetryMs)));
    }
}

SingleInstance::Claim SingleInstance::heldBy(qint64 process)
{
    // What the system tells of the process outweighs the lines: another user's
    // process is named with its user, and a process of this program is a copy (one
    // of this user's that was never reached, stopped perhaps), never another tool.
    uid_t user = 0;
    const bool thisProgram = process > 0 && runsThisProgram(process);
    if (process > 0 && userOfProcess(process, user) && user != ::getuid()) {
        runningUser_ = userName(user);
        return thisProgram ? Claim::OfAnotherUser : Claim::NotACopyOfAnotherUser;
    }
    return thisProgram ? Claim::NotReached : Claim::NotACopy;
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
    if (!instance_request::peer(socket.socketDescriptor(), user, process) || user != ::getuid()) {
        notReached_ = QStringLiteral("what listens at its socket %1 is a process of another user")
                          .arg(socketName);
        return Asked::OtherUser;
    }
    runningProcess_ = process;
    socket.write(instance_request::kLine);
    socket.write("\n" + (instance_request::sendable(startupId_) ? startupId_ : QByteArray()) +
                 '\n');
    socket.flush();
    // The running copy's listener answers as it takes the request. A copy that
    // closes the connection unanswered had too many connections, or stopped
    // listening as its quit began (its lock file says so a moment later): asked
    // again, or waited for.
    while (socket.bytesAvailable() < qsizetype(sizeof(instance_request::kAnswer) - 1) &&
           socket.state() == QLocalSocket::ConnectedState &&
           socket.waitForReadyRead(remainingMs(deadline))) {
    }
    if (socket.bytesAvailable() > 0)
        return socket.read(sizeof(instance_request::kAnswer) - 1) == instance_request::kAnswer
                   ? Asked::Answered
                   : Asked::Closed;
    notReached_ = QStringLiteral("it closed the connection unanswered");
    return socket.state() == QLocalSocket::ConnectedState ? Asked::NoAnswer : Asked::Closed;
}

void SingleInstance::listen()
{
    listener_ = new InstanceListener(lock_, socketPlace(folder_), requestWaitMs_);
    listener_->moveToThread(&listening_);
    connect(&listening_, &QThread::finished, listener_, &QObject::deleteLater);
    connect(listener_, &InstanceListener::frontRequested, this, &SingleInstance::frontRequested);
    listening_.start();
    QMetaObject::invokeMethod(
        listener_, [listener = listener_] { return listener->listen(); },
        Qt::BlockingQueuedConnection, &listenFailure_);
}

void SingleInstance::quitBegins()
{
    if (!listener_ || quitting_) return;
    quitting_ = true;
    // Once stopped (the call waits for the listener), no start is answered: a
    // start that reads the socket's place from the lock meanwhile finds no one
    // there and reads the lock again.
    QMetaObject::invokeMethod(listener_, &InstanceListener::stop, Qt::BlockingQueuedConnection);
    lock_.tellQuitting();
}

void SingleInstance::stopListening()
{
    if (listener_) QMetaObject::invokeMethod(listener_, &InstanceListener::stop);
}

}  // namespace fw
