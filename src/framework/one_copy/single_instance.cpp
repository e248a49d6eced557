#include "framework/one_copy/single_instance.h"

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
#include <utility>

#include "framework/core/file_systems.h"
#include "framework/limit_clock.h"
#include "framework/one_copy/holder_waits.h"
#include "framework/one_copy/lock_holders.h"

namespace fw {

namespace {

Q_LOGGING_CATEGORY(instanceLog, "strandwright.instance", QtWarningMsg)

// Short against the start of the copy a later start waits for.
constexpr int kRetryMs = 20;

// The longest path Qt makes a local socket at: sun_path less its NUL and one byte more.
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
        emit folderTaken(lock_.loss());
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

QString SingleInstance::socketPlace(const QString& folder, const LockPlace& held)
{
    const QString socketFolder =
        chosenSocketFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty()) path = QDir::cleanPath(QDir(folder).absolutePath());
    // The file as well as its path: two folders at one path (each seen in a mount namespace
    // of its own) are two lock files, whose copies listen at two sockets.
    const QByteArray file = '\n' + QByteArray::number(held.fileDevice) + ':' +
                            QByteArray::number(held.inode);
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8() + file, QCryptographicHash::Sha256).toHex();
    return QDir(socketFolder)
        .filePath(QStringLiteral("strandwright-") + QString::fromLatin1(hash.left(16)));
}

QString SingleInstance::serverName(const QString& folder, const LockPlace& held,
                                   QString& failure)
{
    const QString name = socketPlace(folder, held);
    failure = makeUsersOwnFolder(QFileInfo(name).absolutePath());
    return failure.isEmpty() ? name : QString();
}

SingleInstance::Claim SingleInstance::claim()
{
    using Step = StartDecision::Step;
    // On the limit clock, so a test controls them.
    const LimitClock& clock = limitClock();
    HolderWaits waits(answerWaitMs_, endWaitMs_);
    InstanceLock::Claiming claiming;
    claiming.endWaitSeconds = endWaitMs_ / 1000;
    claiming.waits = &waits;
    bool confirming = false;
    for (;;) {
        const InstanceLock::State state = lock_.tryHold(claiming);
        // An answer counts at the next look only: a copy not reached is asked again.
        const SocketFacts asked = std::exchange(claiming.socket, {});
        switch (state) {
        case InstanceLock::State::Held:
            listen();
            return Claim::Runs;
        case InstanceLock::State::NoLock:
            lockFailure_ = lock_.failure();
            return Claim::Unguarded;
        case InstanceLock::State::HeldByAnother:
            break;
        }
        const StartDecision& decision = lock_.decision();
        // Words come from a second look that reads the table and the lines again, with the
        // same answer: a holder that appeared meanwhile (half made) gets its own while.
        if (decision.step == Step::End && decision.claim != Claim::Answered && !confirming) {
            confirming = true;
            claiming.socket = asked;
            continue;
        }
        confirming = false;
        if (decision.step == Step::Ask) {
            // Each ask its whole while: one that had only what was left of the holder's
            // could call an answering copy silent.
            claiming.socket = ask(lock_.facts().lines.socket, QDeadlineTimer(answerWaitMs_));
            continue;
        }
        if (decision.step == Step::AwaitEnd && waits.quittingAt(clock.now()))
            qCInfo(instanceLog, "the copy holding the folder is quitting (process %lld); "
                                "waiting for it to end",
                    static_cast<long long>(lock_.facts().lines.who.number));
        if (decision.step == Step::End) {
            decision_ = decision;
            if (decision.claim == Claim::Unguarded) lockFailure_ = decision.why.text();
            return decision.claim;
        }
        const std::int64_t left = decision.step == Step::AwaitEnd ? waits.endLeft(clock.now())
                                                                  : waits.answerLeft(clock.now());
        QThread::msleep(static_cast<unsigned long>(std::clamp<std::int64_t>(left, 1, kRetryMs)));
    }
}

SocketFacts SingleInstance::ask(const QString& socketName, const QDeadlineTimer& deadline)
{
    using Asked = SocketFacts::Asked;
    using Failure = SocketFacts::Failure;
    SocketFacts facts;
    facts.socket = socketName;
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(remainingMs(deadline))) {
        using Error = QLocalSocket::LocalSocketError;
        const Error error = socket.error();
        facts.asked = Asked::NotReached;
        facts.failure = error == Error::ServerNotFoundError       ? Failure::NoSocket
                        : error == Error::ConnectionRefusedError ? Failure::NobodyListens
                        : error == Error::SocketAccessError      ? Failure::NoAccess
                        : error == Error::SocketTimeoutError     ? Failure::TimedOut
                        : error == Error::PeerClosedError        ? Failure::Closed
                                                                 : Failure::Other;
        return facts;
    }
    uid_t user = 0;
    pid_t process = 0;
    if (!instance_request::peer(socket.socketDescriptor(), user, process) || user != ::getuid()) {
        facts.asked = Asked::OtherUser;
        return facts;
    }
    if (process > 0) facts.peer = identityOf(process);
    socket.write(instance_request::kLine);
    socket.write("\n" + instance_request::idLine(startupId_, lock_.facts().ours) + '\n');
    socket.flush();
    // A copy that closes the connection unanswered had too many, or stopped listening as its
    // quit began (its lock file says so a moment later): asked again, or waited for.
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
           socket.waitForReadyRead(remainingMs(deadline))) {
    }
    if (socket.bytesAvailable() > 0) {
        const QByteArray answer = socket.readLine(sizeof(instance_request::kAnotherFolder));
        facts.asked = answer == instance_request::kAnswer          ? Asked::Answered
                      : answer == instance_request::kAnotherFolder ? Asked::AnotherFolder
                                                                   : Asked::NotReached;
        return facts;
    }
    facts.failure = Failure::Closed;
    // Reached, its process running: stopped or hung. One this start cannot see (0) holds the
    // connection open while it runs.
    const bool runs = process == 0 || fw::namedProcess(process).runs;
    facts.asked = socket.state() == QLocalSocket::ConnectedState && runs ? Asked::NoAnswer
                                                                         : Asked::NotReached;
    return facts;
}

void SingleInstance::listen()
{
    listener_ = new InstanceListener(lock_, socketPlace(folder_, lock_.heldPlace()), requestWaitMs_);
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
    // Stopped first (the call waits), so a start reading the old socket from the lock
    // meanwhile finds no one there and reads the lock again.
    QMetaObject::invokeMethod(listener_, &InstanceListener::stop, Qt::BlockingQueuedConnection);
    lock_.tellQuitting();
}

void SingleInstance::stopListening()
{
    if (listener_) QMetaObject::invokeMethod(listener_, &InstanceListener::stop);
}

}  // namespace fw
