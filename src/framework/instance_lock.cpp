#include "framework/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

#include "framework/core/file_systems.h"
#include "framework/lock_holders.h"

namespace fw {

namespace {

Q_LOGGING_CATEGORY(lockLog, "strandwright.instance", QtWarningMsg)

// What the holder writes is a few short lines; a file longer than this is read no
// further.
constexpr qsizetype kLongestInfo = 4096;

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// What a start's own file, made beside the lock file to take its place, has after
// the lock file's name.
constexpr char kBeside[] = ".new-";

// How often a copy looks again while it waits for what stands at its lock file's
// place to be told (or put back) by the start that put it there.
constexpr int kLookAgainMs = 20;
// How many looks a copy waits for a file without lines at its place to be given
// them: a start writes its lines at once after it made or took the file.
constexpr int kNoLinesLooks = 50;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Lets everyone who may enter the folder read the lock file this user owns (`fd`),
// whatever the umask it was made with: each member's start then tests the lock with
// flock on a descriptor of its own and reads its lines. Only read bits are added,
// for those the folder lets in (its group class, which its access list's mask is).
void letMembersRead(int fd, const QString& folder)
{
    struct stat file {}, entered {};
    if (::fstat(fd, &file) != 0 || file.st_uid != ::geteuid() ||
        ::stat(QFile::encodeName(folder).constData(), &entered) != 0)
        return;
    mode_t read = S_IRUSR;
    if (entered.st_mode & S_IXGRP) read |= S_IRGRP;
    if (entered.st_mode & S_IXOTH) read |= S_IROTH;
    if ((file.st_mode & read) != read && ::fchmod(fd, (file.st_mode & 07777) | read) != 0) {
    }
}

// How often this process was continued after a stop (SIGCONT), counted from the
// first lock made: a loss tells the user whether the copy was stopped meanwhile.
std::atomic<unsigned> continued{0};
// Where every thread keeps SIGCONT blocked (the program blocks it before its first
// thread), the signal waits for this descriptor, read before each count is taken:
// a handler might run on another thread just after the window's thread has looked.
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

// The continues so far, those waiting at the descriptor taken first.
unsigned continuesSoFar()
{
    signalfd_siginfo info {};
    while (continues >= 0 && ::read(continues, &info, sizeof info) == sizeof info)
        continued.fetch_add(1, std::memory_order_relaxed);
    return continued.load();
}

bool writable(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

// The lock's answer to `how` (LOCK_EX or LOCK_SH), tried without waiting.
LockFacts::Answer lockAnswer(int fd, int how, QString& why)
{
    if (::flock(fd, how | LOCK_NB) == 0) return LockFacts::Answer::Locked;
    const int error = errno;
    why = QString::fromLocal8Bit(std::strerror(error));
    if (error == EWOULDBLOCK) return LockFacts::Answer::Busy;
    // A network disk carries the lock as a POSIX lock, which is exclusive only
    // through a file open for writing.
    return error == EBADF ? LockFacts::Answer::NeedsWrite : LockFacts::Answer::NotKept;
}

// The lines naming this process and its host, which the holder always writes.
QByteArray ownLines()
{
    return "pid=" + QByteArray::number(QCoreApplication::applicationPid()) +
           "\nhost=" + InstanceLock::thisHost().toUtf8() + '\n';
}

// The lock file's text holding `lines`: an empty line ends them, so that a start
// reading a file rewritten in place (written whole, then cut to its length) never
// takes the old text's tail for lines.
QByteArray fileText(const QByteArray& lines) { return lines + '\n'; }

// What the holder of the open lock file `fd` wrote into it.
HolderLines linesOf(int fd)
{
    HolderLines holder;
    QByteArray text(kLongestInfo, '\0');
    const ssize_t got = ::pread(fd, text.data(), static_cast<size_t>(text.size()), 0);
    text.truncate(got > 0 ? got : 0);
    // Only whole lines: the last may be one being written.
    text.truncate(text.lastIndexOf('\n') + 1);
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty()) break;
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
    return holder;
}

// A file of this user's holding `text`, made as `name` where nothing stands, locked
// and written whole: its descriptor, or -1 with errno set. It gets what the system
// gives any new file in the folder (the umask, or the folder's default access list,
// decides): a folder a group shares keeps the lock its members' too. Made `beside`
// the lock file, it goes again where it fails; made at the lock file's place, a
// failure leaves it as a file that stands there (EEXIST).
int madeWhole(const QByteArray& name, const QByteArray& text, bool beside)
{
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
    if (fd < 0) return -1;
    // Readable before it takes the place: a copy whose file it replaces reads whose it is.
    letMembersRead(fd, QFileInfo(QFile::decodeName(name)).absolutePath());
    const QByteArray whole = fileText(text);
    const auto size = static_cast<size_t>(whole.size());
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::pwrite(fd, whole.constData(), size, 0) != whole.size()) {
        const int why = beside ? errno : EEXIST;
        if (beside) ::unlink(name.constData());
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

// A file of this user's holding `text`, made beside `path`, locked and written
// whole: its descriptor and name, or -1 with errno set.
int makeOwnFile(const QByteArray& path, const QByteArray& text, QByteArray& beside)
{
    beside = path + kBeside + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    return madeWhole(beside, text, true);
}

// A file holding `text` put at `path` where nothing stands: made beside it, locked
// and written whole first, so that no start or copy ever finds it there without its
// lines (and, through a mirror of the folder, without a lock it can see, free).
// Its descriptor, or -1 with errno set (EEXIST: a file stands there).
int placeNewFile(const QByteArray& path, const QByteArray& text)
{
    QByteArray beside;
    const int fd = makeOwnFile(path, text, beside);
    if (fd < 0) return -1;
    const char* from = beside.constData();
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
        return fd;
    int error = errno;
    // A file system that cannot rename so: linked to its place, which never replaces
    // either.
    const bool cannot = error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
    if (cannot && ::link(from, path.constData()) == 0) {
        ::unlink(from);
        return fd;
    }
    if (cannot) error = errno;
    ::unlink(from);
    ::close(fd);
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) {
        errno = error;
        return -1;
    }
    // Nor links: made in its place, its lines written at once.
    return madeWhole(path, text, false);
}

// A regular file at `path`, opened for reading and writing (or, where it may only
// be read, for reading); where nothing stands and `lines` are given, a file holding
// them is put there (see placeNewFile), this process holding its lock. -1 with `why`
// and errno set otherwise (EACCES: a file this user may not open at all; ENOENT:
// nothing stands there, and no lines were given).
// Never follows a link, never waits on what is no file.
int openLockFile(const QByteArray& path, QString& why, const QByteArray& lines = {})
{
    int fd = ::open(path.constData(), O_RDWR | kOpenFlags);
    // Made by another in the moment its own failed to take the place: opened again.
    for (int made = 0; fd < 0 && errno == ENOENT && !lines.isEmpty() && made < 100; ++made) {
        fd = placeNewFile(path, lines);
        if (fd < 0 && errno == EEXIST) fd = ::open(path.constData(), O_RDWR | kOpenFlags);
    }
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


InstanceLock::Holder readHolder(int fd)
{
    InstanceLock::Holder holder;
    static_cast<HolderLines&>(holder) = linesOf(fd);
    holder.locks = locksOn(fd);
    return holder;
}

// Whether `lines` name another copy of this program, of this user, that runs here:
// one that holds the folder whatever this process's own lock said (the system keeps
// the locks taken through a mirror of the folder apart).
bool nameALiveCopy(const HolderLines& lines)
{
    if (!lines.known() || lines.host != InstanceLock::thisHost() ||
        lines.pid == QCoreApplication::applicationPid() || !processRuns(lines.pid))
        return false;
    const LockHolder named = holderFacts(lines.pid, true);
    return named.thisProgram && named.user.isEmpty();
}

bool exchange(const QByteArray& a, const QByteArray& b)
{
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
}

// The exclusive locks of other processes among `locks`.
std::vector<LockHolder> othersOf(const std::vector<LockHolder>& locks)
{
    std::vector<LockHolder> others;
    for (const LockHolder& holder : locks)
        if (holder.exclusive && holder.process != QCoreApplication::applicationPid())
            others.push_back(holder);
    return others;
}

// The exclusive locks of other processes on the file at `path`.
std::vector<LockHolder> heldByOthers(const QByteArray& path)
{
    if (path.isEmpty()) return {};
    return othersOf(locksOnPath(path.constData()));
}

}  // namespace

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
    countContinues();
    connect(&folder_, &QFileSystemWatcher::directoryChanged, this, &InstanceLock::look);
    connect(&folder_, &QFileSystemWatcher::fileChanged, this, &InstanceLock::look);
    lookAgain_.setSingleShot(true);
    lookAgain_.setInterval(kLookAgainMs);
    connect(&lookAgain_, &QTimer::timeout, this, &InstanceLock::look);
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

LockFacts InstanceLock::observe(const QByteArray& path, const QByteArray& lines)
{
    LockFacts facts;
    fd_ = openLockFile(path, facts.openWhy, lines);
    struct stat there {};
    if (fd_ >= 0) {
        facts.opened = writable(fd_) ? LockFacts::Opened::ReadWrite : LockFacts::Opened::ReadOnly;
        facts.exclusive = lockAnswer(fd_, LOCK_EX, facts.lockWhy);
        if (facts.exclusive == LockFacts::Answer::NeedsWrite)
            facts.shared = lockAnswer(fd_, LOCK_SH, facts.lockWhy);
        // The file may be removed between its open and its lock (by the user): the lock
        // then holds a file no other start finds, and is taken again.
        facts.atItsPlace = holdsTheFileAtItsPlace();
        if (facts.exclusive == LockFacts::Answer::Locked ||
            facts.shared == LockFacts::Answer::Locked)
            facts.namesALiveCopy = nameALiveCopy(linesOf(fd_));
    } else if (errno == EACCES && ::lstat(path.constData(), &there) == 0 &&
               S_ISREG(there.st_mode)) {
        // Another member of a group sharing the folder made the file, and the system's
        // rule lets only them open it: the system's lock table says whether a copy
        // holds it, since this user can neither lock it nor read its lines.
        facts.opened = LockFacts::Opened::NotPermitted;
        facts.holders = locksOnPath(path.constData());
        facts.owner = userName(there.st_uid);
        facts.locksSeenHere =
            fileSystemAt(QFile::encodeName(QFileInfo(file_).absolutePath()).constData())
                .locksSeenHere;
    } else {
        facts.opened = LockFacts::Opened::Refused;
    }
    return facts;
}

InstanceLock::State InstanceLock::tryHold()
{
    // Watched from before the file is opened: whatever takes its place from then on
    // is looked at (see look), also in the moment between taking it and its watch.
    const QString folder = QFileInfo(file_).absolutePath();
    if (!folder_.directories().contains(folder)) folder_.addPath(folder);
    QMutexLocker locked(&mutex_);
    closeFile();
    const QByteArray path = QFile::encodeName(file_);
    unopened_ = Holder();
    owner_.clear();
    for (int attempt = 0; attempt < 100; ++attempt) {
        LockFacts facts = observe(path, ownLines());
        LockDecision decision = decideLock(facts);
        int own = -1;
        QByteArray replaced;
        if (decision.step == LockDecision::Step::TakeOver) {
            facts.placed = putOwnFile(path, ownLines(), fd_, own, replaced, facts.takeOverWhy);
            // Not placed, and no reason: the file it looked at was replaced meanwhile.
            if (!facts.placed && facts.takeOverWhy.isEmpty()) facts.atItsPlace = false;
            if (facts.placed) facts.replaced = heldByOthers(replaced);
            decision = decideLock(facts);
        }
        switch (decision.step) {
        case LockDecision::Step::OpenAgain:
            closeFile();
            continue;
        case LockDecision::Step::PutBack:
            // Put back, and this start's own file goes; its holder's lines are read at
            // the next look.
            if (exchange(replaced, path)) ::unlink(replaced.constData());
            ::close(own);
            closeFile();
            unopened_.locks = std::move(facts.replaced);
            return State::HeldByAnother;
        case LockDecision::Step::HeldByAnother:
            // Its lock, kept apart from the copy's, is no hold of the folder.
            if (facts.namesALiveCopy) ::flock(fd_, LOCK_UN);
            if (fd_ < 0) {
                unopened_.locks = facts.holders;
                unopened_.unread = facts.openWhy;
            }
            return State::HeldByAnother;
        case LockDecision::Step::Unguarded:
            failure_ = decision.why;
            owner_ = decision.owner;
            closeFile();
            return State::NoLock;
        case LockDecision::Step::TakeOver:  // decided above
        case LockDecision::Step::Hold:
            break;
        }
        if (own >= 0) {
            // The take-over holds: what it replaced goes, and its hold with it.
            if (!replaced.isEmpty()) ::unlink(replaced.constData());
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
    // Written whole in one call over what was there, then cut to its length: a start
    // or copy reading meanwhile finds these lines whole (the old tail, for a moment,
    // past the empty line that ends them), never a file without lines.
    const QByteArray whole = fileText(text);
    const auto size = static_cast<size_t>(whole.size());
    const bool written = writable(fd_) ? ::pwrite(fd_, whole.constData(), size, 0) ==
                                                 whole.size() &&
                                             ::ftruncate(fd_, whole.size()) == 0
                                       : takeByOwnFile(text);
    if (written) return;
    qCWarning(lockLog).noquote() << "the lock file" << file_ << "could not be written:"
                                 << QString::fromLocal8Bit(std::strerror(errno));
}


bool InstanceLock::putOwnFile(const QByteArray& path, const QByteArray& text, int held,
                              int& fd, QByteArray& replaced, QString& why)
{
    // Another member of a group sharing the folder made the file, and the system's
    // rule lets only them write it, or open it: a file of this user's takes its place,
    // while the old one is held where this user could lock it, so no start finds the
    // folder free meanwhile.
    fd = makeOwnFile(path, text, replaced);
    const auto failed = [&](int error) {
        why = QString::fromLocal8Bit(std::strerror(error));
        if (fd >= 0) ::close(fd);
        fd = -1;
        replaced.clear();
        return false;
    };
    if (fd < 0) return failed(errno);
    // Exchanged, not renamed over it, so that what this file replaced can be looked
    // at (it is then at `replaced`): another start may have put a file of its own
    // there in the same moment.
    if (exchange(replaced, path)) return true;
    int error = errno;
    // A file system that cannot exchange (a network disk): renamed over it, as the
    // file this start looked at is held, or free of any copy; only while that file
    // (`held`, where this start holds it) is still the one at the place: another
    // start's put there meanwhile is no file to replace unseen.
    const bool cannotExchange = error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
    struct stat mine {}, there {};
    if (cannotExchange && held >= 0 &&
        (::fstat(held, &mine) != 0 || ::lstat(path.constData(), &there) != 0 ||
         !sameFile(mine, there))) {
        ::unlink(replaced.constData());
        failed(0);
        why.clear();
        return false;
    }
    if (cannotExchange && ::rename(replaced.constData(), path.constData()) == 0) {
        replaced.clear();
        return true;
    }
    if (cannotExchange) error = errno;
    ::unlink(replaced.constData());
    return failed(error);
}

bool InstanceLock::takeByOwnFile(const QByteArray& text)
{
    // The file held cannot be written by this user: its hold moves to a file of this
    // user's, which holds `text`.
    int fd = -1;
    QByteArray replaced;
    QString why;
    const QByteArray path = QFile::encodeName(file_);
    if (!putOwnFile(path, text, fd_, fd, replaced, why)) {
        errno = EACCES;
        return false;
    }
    if (!heldByOthers(replaced).empty()) {
        // Another process took the place meanwhile: it keeps it, and this copy's hold
        // stays where it was (keep() finds that out).
        if (exchange(replaced, path)) ::unlink(replaced.constData());
        ::close(fd);
        errno = EACCES;
        return false;
    }
    if (!replaced.isEmpty()) ::unlink(replaced.constData());
    ::close(fd_);
    fd_ = fd;
    letMembersRead(fd_, QFileInfo(file_).absolutePath());
    return true;
}

void InstanceLock::look()
{
    if (!keep()) return;
    {
        // Lines written over in place (by hand, or a tool restoring an old copy of
        // the file): what this copy told is written back, so a later start reads it.
        const QMutexLocker locked(&mutex_);
        // What stands at the place is waited for: looked at again in a moment, as
        // nothing may change there any more (a start killed) to be watched.
        if (waiting_) lookAgain_.start();
        // A hold that could not be moved to a file of this user's stays as it is.
        if (!held_ || told_.isEmpty() || !writable(fd_)) return;
        const QByteArray told = fileText(told_.toUtf8());
        QByteArray there(told.size() + 1, '\0');
        const ssize_t got = ::pread(fd_, there.data(), static_cast<size_t>(there.size()), 0);
        if (got != told.size() || there.left(got) != told) write(told_.toUtf8());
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
    locked.unlock();
    qCWarning(lockLog).noquote() << "the lock file" << file_
                                 << "was replaced by another copy's; this copy saves nothing more";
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
    ::close(fd_);
    fd_ = fd;
    letMembersRead(fd_, QFileInfo(file_).absolutePath());
    continuedSeen_ = continuesSoFar();
    warned_.clear();
    removedSeen_ = false;
    write(told_.toUtf8());
}

InstanceLock::Loss InstanceLock::lossTo(const HolderLines& lines, int fd, bool removed) const
{
    Loss loss;
    loss.by = lines;
    loss.removed = removed || removedSeen_;
    struct stat taken {};
    uid_t user = 0;
    if (lines.host == thisHost() && lines.pid > 0 && userOfProcess(lines.pid, user)) {
        if (user != ::getuid()) loss.user = userName(user);
    } else if (::fstat(fd, &taken) == 0 && taken.st_uid != ::getuid()) {
        loss.user = userName(taken.st_uid);
    }
    return loss;
}

std::optional<bool> InstanceLock::putBack(QMutexLocker<QMutex>& locked, const QByteArray& now)
{
    // The start that exchanged this copy's file out has had its while to put it back
    // or take the folder, and has done neither (killed between the two): what it left
    // at the place decides. Nobody holding it, the start has gone: this copy's own file
    // goes back and the start's goes. Held, the start holds the folder now.
    const QByteArray path = QFile::encodeName(file_);
    QString why;
    const int fd = openLockFile(path, why);
    if (fd < 0 && errno == ENOENT &&
        ::renameat2(AT_FDCWD, now.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) ==
            0) {
        qCInfo(lockLog).noquote() << "the lock file" << file_ << "was put back";
        return true;
    }
    // Nothing to decide by: looked at as a file put in its place.
    if (fd < 0) return std::nullopt;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const bool back = exchange(now, path);
        if (back) ::unlink(now.constData());
        ::close(fd);
        if (!back) return std::nullopt;
        qCInfo(lockLog).noquote() << "the lock file" << file_
                                  << "was left exchanged out by a start that has gone; put back";
        return true;
    }
    const int refused = errno;
    if (refused != EWOULDBLOCK) {
        ::close(fd);
        return std::nullopt;
    }
    const Loss loss = lossTo(linesOf(fd), fd, false);
    ::close(fd);
    return lose(locked, loss);
}

bool InstanceLock::keep()
{
    QMutexLocker locked(&mutex_);
    if (lost_) return false;
    if (!held_) return true;
    waiting_ = false;
    if (holdsTheFileAtItsPlace()) {
        exchangedLooks_ = noLinesLooks_ = 0;
        // Lines written over this copy's in place by another copy that runs (a start
        // through a mirror of the folder, whose lock the system keeps apart): that
        // copy holds the folder.
        const HolderLines lines = linesOf(fd_);
        if (nameALiveCopy(lines)) return lose(locked, lossTo(lines, fd_, false));
        continuedSeen_ = continuesSoFar();
        return true;
    }
    // Exchanged out by a start taking the folder, which puts it back once it finds it
    // held (or removes it, having found it free): looked at again once it has, or
    // once the start has had its while.
    const QByteArray now = linkTarget("/proc/self/fd/" + QByteArray::number(fd_));
    const QByteArray besides = '/' + QFile::encodeName(QFileInfo(file_).fileName()) + kBeside;
    if (now.contains(besides) && !now.endsWith(" (deleted)")) {
        waiting_ = ++exchangedLooks_ < kExchangedOutLooks;
        if (waiting_) return true;
        exchangedLooks_ = 0;
        if (const std::optional<bool> kept = putBack(locked, now)) return *kept;
    }
    exchangedLooks_ = 0;
    QString why;
    const QByteArray path = QFile::encodeName(file_);
    struct stat there {};
    const bool removed = ::lstat(path.constData(), &there) != 0 && errno == ENOENT;
    if (removed) {
        // Removed: made again at once by this copy itself, locked and holding its lines
        // as it takes the place, so that no later start finds the folder free.
        const int made = placeNewFile(path, told_.toUtf8());
        if (made >= 0) {
            holdAgain(made);
            qCInfo(lockLog).noquote() << "the lock file" << file_ << "was removed; made it again";
            return true;
        }
        if (errno != EEXIST) {
            removedSeen_ = true;
            warnOnce(QStringLiteral("was removed and cannot be made again: ") +
                     QString::fromLocal8Bit(std::strerror(errno)));
            return true;
        }
        // Another made it in that moment: what stands there is looked at.
    }
    // Replaced: what stands there is opened to learn whose it is.
    const int fd = openLockFile(path, why);
    if (fd < 0) {
        if (errno == EACCES && !removed && S_ISREG(there.st_mode)) {
            // A file this user may not read: not this copy's, and what it tells unknown.
            Loss loss;
            loss.by.unread = why;
            if (there.st_uid != ::getuid()) loss.user = userName(there.st_uid);
            for (const LockHolder& holder : locksOnPath(path.constData())) {
                if (!holder.exclusive || holder.process <= 0) continue;
                loss.by.pid = holder.process;
                loss.by.host = thisHost();
                if (!holder.user.isEmpty()) loss.user = holder.user;
                break;
            }
            return lose(locked, loss);
        }
        removedSeen_ = removedSeen_ || removed;
        // Gone again meanwhile: looked at again in a moment.
        if (errno == ENOENT) {
            waiting_ = true;
            return true;
        }
        warnOnce(QStringLiteral("was replaced, and what stands there cannot be opened: ") + why);
        return true;
    }
    const HolderLines lines = linesOf(fd);
    // Lines of this copy's own: an old copy of its file put back (a backup tool).
    const bool own = lines.known() && lines.host == thisHost() &&
                     lines.pid == QCoreApplication::applicationPid();
    // Another's lines (of another process or computer), or held by another process (a
    // start writing it): another copy's file, the folder lost. Taken back only where
    // it is plainly nobody's: no lines, or this copy's own, and no holder.
    const bool shown = !othersOf(locksOn(fd)).empty();
    const int refused = shown || ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    if ((lines.known() && !own) || shown || refused == EWOULDBLOCK) {
        const Loss loss = lossTo(lines, fd, removed);
        ::close(fd);
        return lose(locked, loss);
    }
    if (refused != 0) {
        warnOnce(QStringLiteral("cannot be locked again: ") +
                 QString::fromLocal8Bit(std::strerror(refused)));
        ::close(fd);
        return true;
    }
    // Without lines: a start writes them at once, so a while without them is waited
    // for before the file is taken as nobody's.
    if (!own && ++noLinesLooks_ < kNoLinesLooks) {
        waiting_ = true;
        ::close(fd);
        return true;
    }
    noLinesLooks_ = 0;
    holdAgain(fd);
    qCInfo(lockLog).noquote() << "the lock file" << file_ << "was replaced by a file nobody "
                                                             "holds or names; held it again";
    return true;
}

}  // namespace fw
