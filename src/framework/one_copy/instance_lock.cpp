#include "framework/one_copy/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "framework/core/file_systems.h"
#include "framework/limit_clock.h"
#include "framework/one_copy/lock_file.h"
#include "framework/one_copy/lock_holders.h"
#include "framework/one_copy/system_view.h"

namespace fw {

using namespace lock_file;

namespace {

Q_LOGGING_CATEGORY(lockLog, "strandwright.instance", QtWarningMsg)

// Looks again while waiting on its place: a wait ends at its deadline even if nothing changes.
constexpr int kLookAgainMs = 20;

// On a disk that may mirror another (FUSE, a network disk), no watch here sees a change made
// by another road, such as lines another copy wrote over this one's at the same instant.
constexpr int kMirrorLookMs = 1000;

// SIGCONTs counted: a loss tells the user whether the copy was stopped meanwhile.
std::atomic<unsigned> continued{0};
// A signalfd, where every thread keeps SIGCONT blocked (see holdContinues).
int continues = -1;

void countContinues()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        sigset_t blocked;
        if (::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 &&
            sigismember(&blocked, SIGCONT) == 1) {
            sigset_t only;
            sigemptyset(&only);
            sigaddset(&only, SIGCONT);
            continues = ::signalfd(-1, &only, SFD_NONBLOCK | SFD_CLOEXEC);
            return;
        }
        struct sigaction now {};
        // Another handler of the program's own is left as it is.
        if (::sigaction(SIGCONT, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return;
        struct sigaction count {};
        count.sa_handler = [](int) { continued.fetch_add(1, std::memory_order_relaxed); };
        sigemptyset(&count.sa_mask);
        count.sa_flags = SA_RESTART;
        ::sigaction(SIGCONT, &count, nullptr);
    });
}

unsigned continuesSoFar()
{
    signalfd_siginfo info {};
    while (continues >= 0 && ::read(continues, &info, sizeof info) == sizeof info)
        continued.fetch_add(1, std::memory_order_relaxed);
    return continued.load();
}

void ownerOfSocket(const QString& socket, SocketFacts& facts)
{
    using Owner = SocketFacts::Owner;
    struct stat folder {};
    if (socket.isEmpty() ||
        systemView().stat(QFile::encodeName(QFileInfo(socket).absolutePath()), folder) != 0)
        return;
    facts.owner = folder.st_uid == systemView().uid() ? Owner::ThisUser : Owner::AnotherUser;
    if (facts.owner == Owner::AnotherUser) facts.ownerName = userName(folder.st_uid);
}

// This process's own lock, held while it reads the table, is no other holder's.
void dropOwnLock(std::vector<LockHolder>& table, bool exclusive)
{
    const qint64 self = systemView().pid();
    const auto own = std::ranges::find_if(table, [&](const LockHolder& holder) {
        return holder.onThisFile && holder.who.seen == self && holder.exclusive == exclusive;
    });
    if (own != table.end()) table.erase(own);
}

// The lines of `fd`, the lock table on it and the process they name, into `facts`; only the
// lines where this copy `held` the file and they are its own (seen at every look).
void readFile(int fd, OneCopyFacts& facts, bool held)
{
    facts.lines = linesOf(fd);
    const HolderLines& lines = facts.lines;
    if (held && lines.form == HolderLines::Form::Whole && lines.who.number == facts.self.number &&
        lines.who.started == facts.self.started &&
        lines.who.pidNamespace == facts.self.pidNamespace)
        return;
    facts.ours = lockPlaceOf(fd);
    facts.table = lockTable(fd, true);
    if (lines.who.number > 0) facts.named = namedProcess(lines.who.number);
}

// A look's own flock on `fd` first (shared where a file open to read takes no exclusive one),
// then what the file tells: the table read after it shows whoever refused it.
void lockAndRead(int fd, OneCopyFacts& facts)
{
    using Answer = LockFacts::Answer;
    LockFacts& lock = facts.lock;
    lock.exclusive = lockAnswer(fd, LOCK_EX, lock.lockWhy);
    if (lock.exclusive == Answer::NeedsWrite) lock.shared = lockAnswer(fd, LOCK_SH, lock.lockWhy);
    readFile(fd, facts, false);
    if (lock.exclusive == Answer::Locked) dropOwnLock(facts.table, true);
    else if (lock.shared == Answer::Locked) dropOwnLock(facts.table, false);
}

}  // namespace

// What one look found at the lock file's place: the file opened, or why none could be.
struct InstanceLock::PlaceLook {
    int fd = -1;
    struct stat there {};
    QString why;
    PlaceLook() = default;
    PlaceLook(const PlaceLook&) = delete;
    PlaceLook& operator=(const PlaceLook&) = delete;
    ~PlaceLook() { close(); }
    // Lets go of the file, and of the flock the look took on it.
    void close()
    {
        if (fd >= 0) systemView().close(release());
    }
    int release() { return std::exchange(fd, -1); }
};

void InstanceLock::holdContinues()
{
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGCONT);
    ::pthread_sigmask(SIG_BLOCK, &only, nullptr);
}

InstanceLock::InstanceLock(const QString& folder)
    : file_(QDir(folder).filePath(QStringLiteral("Strandwright.lock")))
{
    started_ = processStartTime(systemView().pid());
    countContinues();
    connect(&folder_, &QFileSystemWatcher::directoryChanged, this, &InstanceLock::look);
    connect(&folder_, &QFileSystemWatcher::fileChanged, this, &InstanceLock::look);
    lookAgain_.setSingleShot(true);
    lookAgain_.setInterval(kLookAgainMs);
    connect(&lookAgain_, &QTimer::timeout, this, &InstanceLock::look);
    mirrorLook_.setInterval(kMirrorLookMs);
    connect(&mirrorLook_, &QTimer::timeout, this, &InstanceLock::look);
}

InstanceLock::~InstanceLock()
{
    // The file stays; what it told is cleared, and closing lets the lock go.
    const QMutexLocker locked(&mutex_);
    if (held_) systemView().truncate(fd_, 0);
    closeFile();
}

LockPlace InstanceLock::heldPlace() const
{
    const QMutexLocker locked(&mutex_);
    return held_ ? lockPlaceOf(fd_) : LockPlace{};
}

QString InstanceLock::thisHost() { return QSysInfo::machineHostName(); }

ThisCopy InstanceLock::self() const { return thisCopy(thisHost(), started_); }

void InstanceLock::closeFile()
{
    if (fd_ >= 0) systemView().close(fd_);
    fd_ = -1;
    held_ = false;
}

OneCopyFacts InstanceLock::observe(const QByteArray& path, const QByteArray& lines,
                                   const Claiming& claiming)
{
    using Opened = LockFacts::Opened;
    OneCopyFacts facts;
    facts.self = self();
    facts.answerWaitOver = claiming.answerWaitOver;
    facts.endWaitOver = claiming.endWaitOver;
    facts.endWaitSeconds = claiming.endWaitSeconds;
    facts.folder = QFileInfo(file_).absolutePath();
    facts.lockFile = file_;
    LockFacts& lock = facts.lock;
    fd_ = openLockFile(path, lock.openWhy, lines);
    struct stat there {};
    if (fd_ >= 0) {
        lock.opened = writable(fd_) ? Opened::ReadWrite : Opened::ReadOnly;
        lockAndRead(fd_, facts);
        // Removed between open and lock, the file is one no other start finds: taken again.
        lock.atItsPlace = standsAt(fd_, path);
    } else if (errno == EACCES && systemView().lstat(path, there) == 0 &&
               S_ISREG(there.st_mode)) {
        // Only another member of the group may open it: the lock table says who holds it.
        lock.opened = Opened::NotPermitted;
        lock.owner = userName(there.st_uid);
        facts.table = locksOnPath(path.constData());
        const FileSystemKind kind = systemView().fileSystemAt(path.constData());
        facts.ours.locksListedHere = kind.locksSeenHere;
        facts.ours.ownFilesOnly = kind.showsOnlyItsOwn;
        facts.lines.form = HolderLines::Form::Unread;
        facts.lines.unread = lock.openWhy;
    } else {
        lock.opened = Opened::Refused;
    }
    // The last look's answer at the socket, believed only where these lines name it.
    facts.socket = claiming.socket;
    ownerOfSocket(facts.lines.socket, facts.socket);
    return facts;
}

InstanceLock::State InstanceLock::tryHold(const Claiming& claiming)
{
    using Step = StartDecision::Step;
    // Watched before the file is opened, so nothing put in its place meanwhile goes unseen.
    const QString folder = QFileInfo(file_).absolutePath();
    if (!folder_.directories().contains(folder)) folder_.addPath(folder);
    QMutexLocker locked(&mutex_);
    closeFile();
    const QByteArray path = QFile::encodeName(file_);
    owner_.clear();
    const QByteArray lines = linesOfThisCopy(self());
    for (int attempt = 0; attempt < 100; ++attempt) {
        OneCopyFacts facts = observe(path, lines, claiming);
        if (claiming.waits) {
            const std::int64_t now = limitClock().now();
            claiming.waits->heldAt(facts, now);
            facts.answerWaitOver = claiming.waits->answerOver(now);
            facts.endWaitOver = claiming.waits->endOver(now);
        }
        StartDecision decision = decideStart(facts);
        int own = -1;
        QByteArray replaced;
        if (decision.step == Step::TakeOver) {
            LockFacts& lock = facts.lock;
            lock.placed = putOwnFile(path, lines, fd_, own, replaced, lock.takeOverWhy);
            // Not placed, and no reason: the file it looked at was replaced meanwhile.
            if (!lock.placed && lock.takeOverWhy.isEmpty()) lock.atItsPlace = false;
            if (lock.placed) lock.replaced = heldByOthers(replaced);
            decision = decideStart(facts);
        }
        facts_ = facts;
        decision_ = decision;
        switch (decision.step) {
        case Step::OpenAgain:
            closeFile();
            continue;
        case Step::PutBack:
            if (exchange(replaced, path)) systemView().unlink(replaced);
            systemView().close(own);
            closeFile();
            continue;
        case Step::Unguarded:
            failure_ = decision.why.text();
            owner_ = decision.owner;
            closeFile();
            return State::NoLock;
        case Step::Hold:
            break;
        case Step::TakeOver:  // decided above
        case Step::Ask:
        case Step::AwaitEnd:
        case Step::End:
        case Step::Wait:
            if (own >= 0) systemView().close(own);
            closeFile();
            return State::HeldByAnother;
        }
        if (decision.namedHoldsAnother)
            qCInfo(lockLog).noquote() << "the lock file" << file_
                                      << "names a copy whose lock is on another file (this "
                                         "folder was copied from its folder); holding it";
        if (own >= 0) {
            if (!replaced.isEmpty()) systemView().unlink(replaced);
            closeFile();
            fd_ = own;
        }
        held_ = true;
        letMembersRead(fd_, folder);
        continuedSeen_ = continuesSoFar();
        locked.unlock();
        tell({});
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
    QByteArray where;
    if (!socket.isEmpty()) where += "socket=" + QFile::encodeName(socket) + '\n';
    if (!noSocket.isEmpty())
        where += "nosocket=" + QString(noSocket).replace('\n', ' ').toUtf8() + '\n';
    const QByteArray text = linesOfThisCopy(self(), where);
    told_ = QString::fromUtf8(text);
    write(text);
}

void InstanceLock::tellQuitting()
{
    const QMutexLocker locked(&mutex_);
    if (!held_) return;
    quitting_ = true;
    const QByteArray text = linesOfThisCopy(self(), "quitting=yes\n");
    told_ = QString::fromUtf8(text);
    write(text);
}

void InstanceLock::write(const QByteArray& text)
{
    // Written whole over the old lines, then cut to length, never cut first: a reader finds
    // them whole (an old tail past their ending empty line, for a moment), never none.
    const QByteArray whole = textOf(text);
    SystemView& view = systemView();
    const bool written = writable(fd_) ? view.pwrite(fd_, whole) == whole.size() &&
                                             view.truncate(fd_, whole.size()) == 0
                                       : takeByOwnFile(text);
    if (written) return;
    qCWarning(lockLog).noquote() << "the lock file" << file_ << "could not be written:"
                                 << QString::fromLocal8Bit(std::strerror(errno));
}


bool InstanceLock::putOwnFile(const QByteArray& path, const QByteArray& text, int held,
                              int& fd, QByteArray& replaced, QString& why)
{
    // The old file stays held until the new one is in place: no start finds the folder free.
    fd = makeOwnFile(path, text, replaced);
    SystemView& view = systemView();
    const auto failed = [&](int error) {
        why = QString::fromLocal8Bit(std::strerror(error));
        if (fd >= 0) view.close(fd);
        fd = -1;
        replaced.clear();
        return false;
    };
    if (fd < 0) return failed(errno);
    // Exchanged, not renamed over, so what it replaced can be looked at: another start may
    // have put its own file there in the same moment.
    if (exchange(replaced, path)) return true;
    int error = errno;
    // A file system that cannot exchange (a network disk): renamed over, but only while
    // `held` is still the file at the place; another start's put there is not replaced unseen.
    const bool cannotExchange = error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
    if (cannotExchange && held >= 0 && !standsAt(held, path)) {
        view.unlink(replaced);
        failed(0);
        why.clear();
        return false;
    }
    if (cannotExchange && view.rename(replaced, path, 0) == 0) {
        replaced.clear();
        return true;
    }
    if (cannotExchange) error = errno;
    view.unlink(replaced);
    return failed(error);
}

bool InstanceLock::takeByOwnFile(const QByteArray& text)
{
    int fd = -1;
    QByteArray replaced;
    QString why;
    const QByteArray path = QFile::encodeName(file_);
    if (!putOwnFile(path, text, fd_, fd, replaced, why)) {
        errno = EACCES;
        return false;
    }
    if (!heldByOthers(replaced).empty()) {
        // Another process took the place meanwhile: it keeps it (keep() finds that out).
        if (exchange(replaced, path)) systemView().unlink(replaced);
        systemView().close(fd);
        errno = EACCES;
        return false;
    }
    if (!replaced.isEmpty()) systemView().unlink(replaced);
    systemView().close(fd_);
    fd_ = fd;
    letMembersRead(fd_, QFileInfo(file_).absolutePath());
    return true;
}

void InstanceLock::look()
{
    if (!keep()) {
        mirrorLook_.stop();
        return;
    }
    {
        // Lines written over in place (by hand, a restored backup) are written back.
        const QMutexLocker locked(&mutex_);
        // A killed start changes nothing more to be watched: look again in a moment.
        if (waiting_) lookAgain_.start();
        // Not writable: a hold that could not move to a file of this user's stays as it is.
        if (!held_ || told_.isEmpty() || !writable(fd_)) return;
        const QByteArray told = textOf(told_.toUtf8());
        QByteArray there(told.size() + 1, '\0');
        const ssize_t got = systemView().pread(fd_, there);
        if (!waiting_ && (got != told.size() || there.left(got) != told)) write(told_.toUtf8());
    }
    watchFile();
}

void InstanceLock::watchFile()
{
    struct stat held {};
    bool tellsFilesApart = true;
    {
        const QMutexLocker locked(&mutex_);
        if (!held_ || systemView().fstat(fd_, held) != 0) return;
        const FileSystemKind kind = systemView().fileSystemOf(fd_);
        tellsFilesApart = kind.locksSeenHere && kind.showsOnlyItsOwn;
        mayMirror_ = !tellsFilesApart;
    }
    if (tellsFilesApart) mirrorLook_.stop();
    else if (!mirrorLook_.isActive()) mirrorLook_.start();
    if (held.st_ino == watched_ && folder_.files().contains(file_)) return;
    if (folder_.files().contains(file_)) folder_.removePath(file_);
    if (folder_.addPath(file_)) watched_ = held.st_ino;
}

InstanceLock::Loss InstanceLock::loss() const
{
    const QMutexLocker locked(&mutex_);
    return loss_;
}

bool InstanceLock::lose(QMutexLocker<QMutex>& locked, Loss loss)
{
    loss.stopped = continuesSoFar() != continuedSeen_;
    loss_ = std::move(loss);
    closeFile();
    lost_ = true;
    const bool inPlace = loss_.inPlace;
    locked.unlock();
    qCWarning(lockLog).noquote() << "the lock file" << file_
                                 << (inPlace ? QStringLiteral("names another copy now;")
                                             : QStringLiteral("was replaced by another copy's;"))
                                 << "this copy saves nothing more";
    emit lost();
    return false;
}

void InstanceLock::warnOnce(const QString& why)
{
    if (why == warned_) return;
    warned_ = why;
    qCWarning(lockLog).noquote() << "the lock file" << file_ << why;
}

void InstanceLock::holdAgain(int fd)
{
    systemView().close(fd_);
    fd_ = fd;
    letMembersRead(fd_, QFileInfo(file_).absolutePath());
    continuedSeen_ = continuesSoFar();
    warned_.clear();
    removedSeen_ = false;
    write(told_.toUtf8());
}

InstanceLock::Loss InstanceLock::lossTo(const HolderLines& lines, int fd,
                                        const KeepDecision& decision) const
{
    Loss loss;
    loss.to = lines.who;
    loss.removed = removedSeen_;
    // The user as the system shows the copy, else the file's owner.
    loss.to.seen = decision.holder.seen;
    struct stat taken {};
    if (decision.holder.seen > 0) loss.to.user = decision.holder.user;
    else if (systemView().fstat(fd, taken) == 0 && taken.st_uid != systemView().uid())
        loss.to.user = userName(taken.st_uid);
    return loss;
}

KeepLook::Own InstanceLock::ownStands(QByteArray& at) const
{
    if (standsAt(fd_, QFile::encodeName(file_))) return KeepLook::Own::AtItsPlace;
    // Exchanged out by a start, under the name it gives its own file: not removed.
    at = linkTarget(("/proc/self/fd/" + QByteArray::number(fd_)).constData());
    const QByteArray beside = '/' + QFile::encodeName(QFileInfo(file_).fileName()) + kBeside;
    return at.contains(beside) && !at.endsWith(" (deleted)") ? KeepLook::Own::ExchangedOut
                                                             : KeepLook::Own::Away;
}

void InstanceLock::lookAtThePlace(OneCopyFacts& facts, PlaceLook& place) const
{
    using Place = KeepLook::Place;
    const QByteArray path = QFile::encodeName(file_);
    if (systemView().lstat(path, place.there) != 0 && errno == ENOENT) {
        facts.keep.place = Place::Nothing;
        return;
    }
    place.fd = openLockFile(path, place.why);
    if (place.fd < 0) {
        facts.keep.place = errno == EACCES && S_ISREG(place.there.st_mode) ? Place::Unreadable
                           : errno == ENOENT                                ? Place::Vanished
                                                                            : Place::Unopened;
        facts.lock.openWhy = place.why;
        return;
    }
    facts.keep.place = Place::File;
    facts.lock = {};
    lockAndRead(place.fd, facts);
}

bool InstanceLock::putBack(const QByteArray& at, PlaceLook& place)
{
    const QByteArray path = QFile::encodeName(file_);
    if (place.fd < 0) {
        if (systemView().rename(at, path, RENAME_NOREPLACE) != 0) return false;
        qCInfo(lockLog).noquote() << "the lock file" << file_ << "was put back";
        return true;
    }
    if (!exchange(at, path)) return false;
    systemView().unlink(at);
    qCInfo(lockLog).noquote() << "the lock file" << file_
                              << "was left exchanged out by a start that has gone; put back";
    return true;
}

InstanceLock::Loss InstanceLock::lossAt(const OneCopyFacts& facts,
                                        const KeepDecision& decision,
                                        const PlaceLook& place) const
{
    if (decision.inPlace) {
        Loss loss = lossTo(facts.lines, fd_, decision);
        loss.inPlace = true;
        return loss;
    }
    if (facts.keep.place != KeepLook::Place::Unreadable)
        return lossTo(facts.lines, place.fd, decision);
    Loss loss;
    loss.unread = place.why;
    if (place.there.st_uid != systemView().uid()) loss.to.user = userName(place.there.st_uid);
    for (const LockHolder& holder : locksOnPath(QFile::encodeName(file_).constData())) {
        if (!holder.exclusive || holder.who.seen <= 0) continue;
        const QString owner = loss.to.user;
        loss.to = holder.who;
        loss.to.host = thisHost();
        if (loss.to.user.isEmpty()) loss.to.user = owner;
        break;
    }
    return loss;
}

bool InstanceLock::keep()
{
    using Step = KeepDecision::Step;
    QMutexLocker locked(&mutex_);
    if (lost_) return false;
    if (!held_) return true;
    waiting_ = false;
    // A file made again may meet another's made in that moment: then looked at at once.
    for (int look = 0; look < 2; ++look) {
        OneCopyFacts facts;
        facts.self = self();
        facts.keep.now = limitClock().now();
        facts.keep.wait = wait_;
        QByteArray at;
        facts.keep.own = ownStands(at);
        PlaceLook place;
        if (facts.keep.own == KeepLook::Own::AtItsPlace) {
            facts.lock.exclusive = LockFacts::Answer::Locked;
            // Through a mirror (a path-based FUSE one) the held descriptor may still reach
            // the file another road replaced beneath it, while stat shows the new one: the
            // lines are read through the place.
            if (mayMirror_) place.fd = openLockFile(QFile::encodeName(file_), place.why);
            readFile(place.fd >= 0 ? place.fd : fd_, facts, true);
            place.close();
        }
        KeepDecision decision = decideKeep(facts);
        if (decision.step == Step::LookAtThePlace) {
            lookAtThePlace(facts, place);
            decision = decideKeep(facts);
        }
        wait_ = decision.wait;
        switch (decision.step) {
        case Step::Keep:
            continuedSeen_ = continuesSoFar();
            return true;
        case Step::LookAtThePlace:  // not asked for once the place is looked at
        case Step::Wait:
            waiting_ = true;
            return true;
        case Step::PutOwnBack:
            waiting_ = !putBack(at, place);
            return true;
        case Step::MakeAgain: {
            removedSeen_ = true;
            const int made = placeNewFile(QFile::encodeName(file_), told_.toUtf8());
            if (made >= 0) {
                holdAgain(made);
                qCInfo(lockLog).noquote() << "the lock file" << file_
                                          << "was removed; made it again";
                return true;
            }
            if (errno == EEXIST) continue;  // another made it in that moment
            warnOnce(QStringLiteral("was removed and cannot be made again: ") +
                     QString::fromLocal8Bit(std::strerror(errno)));
            return true;
        }
        case Step::TakeBack:
            holdAgain(place.release());
            qCInfo(lockLog).noquote() << "the lock file" << file_
                                      << "was replaced by a file nobody holds or names; held it "
                                         "again";
            return true;
        case Step::GiveUp: {
            const Loss loss = lossAt(facts, decision, place);
            // Its message may stand a long while: no flock of this look outlives the loss.
            place.close();
            return lose(locked, loss);
        }
        case Step::CannotKeep:
            warnOnce(decision.why.text());
            return true;
        }
    }
    waiting_ = true;
    return true;
}

}  // namespace fw
