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

#include "framework/core/file_systems.h"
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

// Whose the socket `socket` a lock file's lines name is: the user owning its folder,
// which a copy makes for its user alone.
void ownerOfSocket(const QString& socket, ClaimFacts& facts)
{
    using Owner = ClaimFacts::SocketOwner;
    struct stat folder {};
    if (socket.isEmpty() ||
        ::stat(QFile::encodeName(QFileInfo(socket).absolutePath()).constData(), &folder) != 0)
        return;
    facts.socketOwner = folder.st_uid == ::getuid() ? Owner::ThisUser : Owner::AnotherUser;
    if (folder.st_uid != ::getuid()) facts.socketUser = userName(folder.st_uid);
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
    QDeadlineTimer endDeadline(QDeadlineTimer::Forever);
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
        ClaimFacts facts;
        facts.lines = holder;
        facts.holders = holder.locks;
        facts.thisHost = InstanceLock::thisHost();
        facts.thisUser = userName(::getuid());
        facts.linesOfAnotherNamespace = holder.host == facts.thisHost &&
                                        holder.pidNamespace != 0 && pidNamespace() != 0 &&
                                        holder.pidNamespace != pidNamespace();
        if (facts.linesOfAnotherNamespace) ownerOfSocket(holder.socket, facts);
        else if (holder.pid > 0 && holder.host == facts.thisHost) {
            // Lines that name their process exactly name it only where all they tell
            // is its own: a number handed on names no copy that runs.
            facts.namedRuns = processRuns(holder.pid) &&
                              (!holder.exact() || lock_.named(holder) == Named::ALiveCopy);
            facts.named = holderFacts(holder.pid, true);
        }
        facts.lockFree = holder.lockFree;
        facts.locksSeenHere = fileSystemAt(QFile::encodeName(folder_).constData()).locksSeenHere;
        facts.answerWaitOver = deadline.hasExpired();
        facts.endWaitOver = endDeadline.hasExpired();
        facts.folder = folder_;
        facts.lockFile = lock_.file();
        facts.endWaitSeconds = endWaitMs_ / 1000;
        ClaimDecision decision = decideClaim(facts);
        if (decision.step == ClaimDecision::Step::Ask) {
            facts.asked = ask(holder.socket, deadline, facts);
            facts.answerWaitOver = deadline.hasExpired();
            decision = decideClaim(facts);
        }
        if (decision.step == ClaimDecision::Step::AwaitEnd && endDeadline.isForever()) {
            endDeadline.setRemainingTime(endWaitMs_);
            qCInfo(instanceLog, "the copy holding the folder is quitting (process %lld); "
                                "waiting for it to end", static_cast<long long>(holder.pid));
        }
        if (decision.step == ClaimDecision::Step::End) {
            decision_ = decision;
            if (decision.claim == Claim::Unguarded) lockFailure_ = decision.why;
            return decision.claim;
        }
        const QDeadlineTimer& next =
            decision.step == ClaimDecision::Step::AwaitEnd ? endDeadline : deadline;
        QThread::msleep(static_cast<unsigned long>(std::min(remainingMs(next), kRetryMs)));
    }
}

ClaimFacts::Asked SingleInstance::ask(const QString& socketName, const QDeadlineTimer& deadline,
                                     ClaimFacts& facts)
{
    using Asked = ClaimFacts::Asked;
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (!socket.waitForConnected(remainingMs(deadline))) {
        facts.askedWhy = QStringLiteral("its socket %1 takes no connection (%2)")
                             .arg(socketName, socket.errorString());
        return Asked::NotReached;
    }
    uid_t user = 0;
    pid_t process = 0;
    if (!instance_request::peer(socket.socketDescriptor(), user, process) || user != ::getuid()) {
        facts.askedWhy =
            QStringLiteral("what listens at its socket %1 is a process of another user")
                .arg(socketName);
        return Asked::OtherUser;
    }
    facts.answeredBy = process;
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
                   : Asked::NotReached;
    facts.askedWhy = QStringLiteral("it closed the connection unanswered");
    // Reached, and its process still runs: stopped or hung. One in a process namespace
    // this start cannot see (0) holds the connection open while it runs.
    const bool runs = process == 0 || processRuns(process);
    return socket.state() == QLocalSocket::ConnectedState && runs ? Asked::NoAnswer
                                                                  : Asked::NotReached;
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
