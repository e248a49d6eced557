#pragma once
// A system a test describes, seen from one start: its processes (their numbers here
// and in their own namespaces, start, user, program, state, the files they hold open
// with their flocks), the mount table, the boot's id, and a /proc mounted with hidepid.
// The lock table and each process's /proc files are made from that description as the
// kernel makes them: a flock is listed only while its process runs and is in this
// start's namespace, another user's open files and executable are hidden, and under
// hidepid all of another user's /proc/PID is, while pidfd_open and kill(pid, 0) still
// find the process. The start's own flock is refused exactly where another process
// holds the same file (stat's device and inode); taken, it is listed as its own. A
// kernel without pidfds may be described.
// Installed as the system view for its lifetime; `calls` records the start's calls, in
// order: each read by its path ("/proc/locks", "/proc/4711/stat"), "flock", a look at
// /proc by call and path ("stat /proc/4711/exe"), a pidfd's life ("openPidfd 4711",
// "pidfdEnded 4711", "closePidfd 4711"), and each lock file call by its name ("open").
// With `realFiles`, the files opened are a real folder's: each is known by its real
// inode on the disk of the start's road, and the program's own flocks are the kernel's
// (two open files of one process refuse each other as two processes' do), each listed
// under the process `self` was when it took it, by its number as the start looking
// sees it.
// Several starts may look in turn (lookAs): a process with a namespace of its own is
// process 1 there and sees only itself; the others see it by its number here, NSpid
// giving both. A start's road may be a FUSE mirror of the folder (bindfs): the same
// real files, on the mirror's device and of its kind, and flocks the mirror keeps
// itself, which conflict only with flocks taken through it and are listed on its device.
// A mirror whose daemon reaches each file by its path (libfuse 2, as bindfs) refuses
// renameat2's flags (EINVAL), and a descriptor opened through it reads and writes the file
// it opened while its stat (fstat, statx of it) is that of the file now at its path: see
// nodes_.
// Each start is its process's user (lookAs). A file a start makes is that user's, with the
// modes `umask` leaves, and another start opens it only as the kernel lets another member
// of the file's group (its group's bits): one that may only read it is refused writing
// (EACCES), and fchmod is its owner's alone. The folder is the group's: every member may
// make, rename and remove files in it. A file the test makes itself is the looking start's.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QList>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "framework/one_copy/lock_holders.h"
#include "framework/one_copy/system_view.h"

namespace gathertest {

// A file as the system knows it: stat's device and inode (what one flock conflicts
// with), and how /proc/locks names it ("fe:00:42": the file system's own device).
struct FakeFile {
    unsigned major = 0, minor = 0;
    quint64 inode = 0;
    QByteArray where = {};
    bool operator==(const FakeFile& o) const
    {
        return major == o.major && minor == o.minor && inode == o.inode;
    }
};

struct FakeProcess {
    qint64 pid = 0;          // its number in the namespace `pidNamespace` names
    QList<qint64> nspid = {};  // NSpid, from this start's namespace inward ({pid} where empty)
    qint64 started = 0;
    uid_t uid = 0;
    QByteArray comm = {};
    FakeFile exe = {};       // the program it runs
    // What /proc/PID/exe reads, "" for the path of `exe`; "<path> (deleted)" where the
    // file it runs was replaced at its path after it started.
    QByteArray exeLink = {};
    bool zombie = false;     // ended, its parent yet to reap it: no files open
    bool gone = false;       // reaped
    bool inView = true;      // seen from a start without a namespace of its own
    // A namespace of its own (its /proc/self/ns/pid inode), where it is process 1;
    // 0: it runs in the namespace `pidNamespace` names.
    quint64 space = 0;
    // The files it holds open, each with the flock it holds there ("WRITE", "READ", "").
    struct Open {
        int fd = 3;
        FakeFile file;
        QByteArray flock = "WRITE";
    };
    std::vector<Open> open = {};
    int holdsUntilEnd = 0;   // ends (reaped) as it is held by a pidfd this many times; 0: never
    int held = 0;
};

// The way a start reaches the lock file's folder: the disk as stat (major, minor) and
// /proc/locks ("00:29") name it, its mount's id and its kind; a mirror keeps its flocks
// itself.
struct FakeRoad {
    unsigned major = 0, minor = 0;
    QByteArray device = {};
    unsigned long long mount = 0;
    fw::FileSystemKind kind = {};
    bool ownFlocks = false;
    bool byPath = false;  // a path-based FUSE mirror (see above)
};

class FakeSystemView : public fw::SystemView {
public:
    FakeSystemView() { fw::setSystemView(this); }
    ~FakeSystemView() override { fw::setSystemView(nullptr); }
    FakeSystemView(const FakeSystemView&) = delete;
    FakeSystemView& operator=(const FakeSystemView&) = delete;

    // This start: its number (the test process's own, which the lock's code takes from
    // Qt), user, namespace; and the file it opens as the lock file, its mount and kind.
    qint64 self = QCoreApplication::applicationPid();
    uid_t user = 1000;
    quint64 pidNamespace = 0;
    FakeFile lockFile;
    unsigned long long lockMount = 0;
    fw::FileSystemKind lockKind;
    // A start's road where it is not lockFile's (by its number here, as `self`).
    std::map<qint64, FakeRoad> roads;
    QByteArray bootId;
    QList<QByteArray> mountInfo;
    std::map<uid_t, QString> users;
    bool hidepid = false;
    bool pidfds = true;  // the kernel gives pidfds (5.3 and later)
    std::map<qint64, FakeProcess> processes;
    // Runs after each flock the start tries (a copy ending just then).
    std::function<void()> afterFlock;
    // See above: what the starts asked, in order.
    QList<QByteArray> calls;
    // Runs as each call to the view begins, before it is answered.
    std::function<void()> beforeEachCall;
    bool realFiles = false;
    mode_t umask = 022;  // every start's, for the real files it makes

    // Where the program `exe` lies, as /proc/PID/exe reads while it stands there.
    static QByteArray exePath(const FakeFile& exe)
    {
        return "/usr/bin/program-" + QByteArray::number(exe.inode);
    }

    FakeProcess& add(FakeProcess process) { return processes[process.pid] = std::move(process); }
    void end(qint64 pid)
    {
        if (const auto p = processes.find(pid); p != processes.end()) p->second.gone = true;
    }
    // Looks as the start `start` (its number here), as its process's user, from now on.
    // What the lock reads once for a view (the namespace, the boot's id, the user's name)
    // is read again for it now, not amid a call another start is making.
    void lookAs(qint64 start)
    {
        self = start;
        if (const auto p = processes.find(start); p != processes.end()) user = p->second.uid;
        fw::setSystemView(this);
        const bool was = std::exchange(quiet_, true);
        fw::thisCopy({}, 0);
        quiet_ = was;
    }
    // The starts (by number here) whose flocks hold the real file `inode`, through
    // either road, in the order they took them.
    std::vector<qint64> flocksOn(quint64 inode) const
    {
        std::vector<qint64> holders;
        for (const auto& [fd, lock] : flocks_)
            if (lock.file.inode == inode && (lock.mirror || kernelHolds(fd)))
                holders.push_back(lock.owner);
        return holders;
    }
    // Whether the start `start` holds any flock at all.
    bool holdsAFlock(qint64 start) const
    {
        for (const auto& [fd, lock] : flocks_)
            if (lock.owner == start && (lock.mirror || kernelHolds(fd))) return true;
        return false;
    }

    std::optional<QByteArray> read(const QString& path) override
    {
        called();
        record(path.toUtf8());
        if (path == QLatin1String("/proc/locks")) return lockTable();
        if (path == QLatin1String("/proc/self/mountinfo")) return mountInfo.join('\n') + '\n';
        if (path == QLatin1String("/proc/sys/kernel/random/boot_id")) return bootId + '\n';
        QList<QByteArray> parts;
        FakeProcess* p = processAt(path, parts);
        if (!p || !shown(*p)) return std::nullopt;
        const QByteArray& file = parts.value(3);
        if (file == "stat") return statOf(*p);
        if (file == "comm") return p->comm + '\n';
        if (file == "status") return statusOf(*p);
        if (file == "fdinfo" && parts.size() == 5 && filesShown(*p)) {
            for (const FakeProcess::Open& open : openOf(*p))
                if (QByteArray::number(open.fd) == parts[4]) return fdinfoOf(*p, open);
        }
        return std::nullopt;
    }
    QStringList filesIn(const QString& path) override
    {
        called();
        record("filesIn " + path.toUtf8());
        QList<QByteArray> parts;
        FakeProcess* p = processAt(path, parts);
        QStringList fds;
        if (!p || !shown(*p) || !filesShown(*p) || parts.value(3) != "fdinfo") return fds;
        for (const FakeProcess::Open& open : openOf(*p)) fds.append(QString::number(open.fd));
        return fds;
    }
    QByteArray readLink(const QByteArray& link) override
    {
        called();
        record("readLink " + link);
        if (link == "/proc/self/ns/pid")
            return "pid:[" + QByteArray::number(spaceSeen() ? spaceSeen() : pidNamespace) + ']';
        if (realFiles && link.startsWith("/proc/self/fd/")) {
            // Through a mirror the kernel names the file as the mirror last showed it.
            const auto node = nodes_.find(link.mid(14).toInt());
            if (node != nodes_.end())
                return node->second.path + (node->second.hidden ? " (deleted)" : "");
            char target[4096];
            const ssize_t size = ::readlink(link.constData(), target, sizeof target);
            return size > 0 ? QByteArray(target, size) : QByteArray();
        }
        QList<QByteArray> parts;
        FakeProcess* p = processAt(QString::fromUtf8(link), parts);
        if (p && parts.value(3) == "exe" && shown(*p) && filesShown(*p) && !p->zombie)
            return p->exeLink.isEmpty() ? exePath(p->exe) : p->exeLink;
        return {};
    }
    int stat(const QByteArray& path, struct stat& info) override
    {
        called();
        if (!path.startsWith("/proc/"))
            return ::stat(path.constData(), &info) == 0 ? owned(info) : errno;
        record("stat " + path);
        QList<QByteArray> parts;
        FakeProcess* p = processAt(QString::fromUtf8(path), parts);
        if (!p || !shown(*p)) return ENOENT;
        if (!filesShown(*p)) return EACCES;
        const auto fill = [&](const FakeFile& file) {
            info = {};
            info.st_dev = makedev(file.major, file.minor);
            info.st_ino = file.inode;
            return 0;
        };
        if (parts.value(3) == "exe" && !p->zombie) return fill(p->exe);
        if (parts.value(3) == "fd")
            for (const FakeProcess::Open& open : openOf(*p))
                if (QByteArray::number(open.fd) == parts.value(4)) return fill(open.file);
        return ENOENT;
    }
    int statx(int folder, const char* at, int flags, unsigned mask, struct statx& info) override
    {
        called();
        record("statx");
        struct statx real {};
        const auto node =
            (flags & AT_EMPTY_PATH) && *at == '\0' ? nodes_.find(folder) : nodes_.end();
        const bool byPath = node != nodes_.end() && !node->second.hidden;
        if (realFiles && (byPath ? ::statx(AT_FDCWD, node->second.path.constData(),
                                           AT_SYMLINK_NOFOLLOW, mask, &real)
                                 : ::statx(folder, at, flags, mask, &real)) != 0)
            return errno;
        const FakeRoad way = road();
        info = {};
        info.stx_mask = STATX_INO | (way.mount ? STATX_MNT_ID : 0u);
        info.stx_dev_major = way.major;
        info.stx_dev_minor = way.minor;
        info.stx_ino = realFiles ? real.stx_ino : lockFile.inode;
        info.stx_mnt_id = way.mount;
        return 0;
    }
    fw::FileSystemKind fileSystemOf(int) override
    {
        called();
        record("fileSystemOf");
        return road().kind;
    }
    fw::FileSystemKind fileSystemAt(const char*) override
    {
        called();
        record("fileSystemAt");
        return road().kind;
    }
    int flock(int fd, int how) override
    {
        called();
        record("flock");
        const bool exclusive = (how & LOCK_EX) != 0;
        const FakeRoad way = road();
        const FakeFile file = realFiles ? fileOf(fd) : onRoad(lockFile.inode);
        bool refused = false;
        for (auto& [pid, p] : processes)
            for (const FakeProcess::Open& open : openOf(p))
                refused = refused || (pid != self && open.file == file && !open.flock.isEmpty() &&
                                      (exclusive || open.flock == "WRITE"));
        // A mirror's flocks: another open file's refuses this one as the kernel's would.
        if (realFiles && way.ownFlocks)
            for (const auto& [other, lock] : flocks_)
                refused = refused || (other != fd && lock.mirror && lock.file == file &&
                                      (exclusive || lock.exclusive));
        int error = refused ? EWOULDBLOCK : 0;
        if (realFiles && !refused && way.ownFlocks) {
            flocks_[fd] = {self, file, exclusive, true};
        } else if (realFiles && !refused) {
            error = ::flock(fd, how) == 0 ? 0 : errno;
            if (error == 0) flocks_[fd] = {self, file, exclusive, false};
        } else if (!refused) {
            // Its one lock file's flock, on whichever descriptor it took it last.
            FakeProcess& own = processes[self];
            std::erase_if(own.open, [&](const FakeProcess::Open& o) { return o.file == file; });
            own.open.push_back({fd, file, exclusive ? "WRITE" : "READ"});
        }
        if (afterFlock) afterFlock();
        return error;
    }
    // The lock file's own calls are the real system's, each a moment another start may
    // run in; a descriptor closed lets go of the flock taken through it.
    int open(const QByteArray& path, int flags, mode_t mode) override
    {
        called();
        record("open");
        struct stat there {};
        const bool stood = ::lstat(path.constData(), &there) == 0;
        if (realFiles && stood && S_ISREG(there.st_mode) && !mayOpen(there, flags)) {
            errno = EACCES;
            return -1;
        }
        const int fd = ::open(path.constData(), flags, mode);
        if (fd < 0) return -1;
        nodes_.erase(fd);
        if (road().byPath) nodes_[fd] = {path, false};
        if (realFiles && !stood) {
            ::fchmod(fd, mode & ~umask & 07777);
            ::fstat(fd, &there);
            madeBy_[there.st_ino] = user;
        }
        return fd;
    }
    void close(int fd) override
    {
        called();
        record("close");
        flocks_.erase(fd);
        nodes_.erase(fd);
        ::close(fd);
    }
    int fstat(int fd, struct stat& info) override
    {
        called();
        record("fstat");
        if (const auto node = nodes_.find(fd); node != nodes_.end() && !node->second.hidden)
            return ::lstat(node->second.path.constData(), &info) == 0 ? owned(info) : -1;
        return ::fstat(fd, &info) == 0 ? owned(info) : -1;
    }
    int lstat(const QByteArray& path, struct stat& info) override
    {
        called();
        record("lstat");
        return ::lstat(path.constData(), &info) == 0 ? owned(info) : -1;
    }
    int rename(const QByteArray& from, const QByteArray& to, unsigned flags) override
    {
        called();
        record("rename");
        const bool byPath = road().byPath;
        if (byPath && flags != 0) {
            errno = EINVAL;
            return -1;
        }
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags) != 0)
            return -1;
        if (byPath) {
            hide(to);
            for (auto& [fd, node] : nodes_)
                if (!node.hidden && node.path == from) node.path = to;
        }
        return 0;
    }
    int link(const QByteArray& from, const QByteArray& to) override
    {
        called();
        record("link");
        return ::link(from.constData(), to.constData());
    }
    int unlink(const QByteArray& path) override
    {
        called();
        record("unlink");
        if (::unlink(path.constData()) != 0) return -1;
        if (road().byPath) hide(path);
        return 0;
    }
    ssize_t pread(int fd, QByteArray& text) override
    {
        called();
        record("pread");
        return ::pread(fd, text.data(), static_cast<size_t>(text.size()), 0);
    }
    ssize_t pwrite(int fd, const QByteArray& text) override
    {
        called();
        record("pwrite");
        return ::pwrite(fd, text.constData(), static_cast<size_t>(text.size()), 0);
    }
    int truncate(int fd, off_t size) override
    {
        called();
        record("truncate");
        return ::ftruncate(fd, size);
    }
    int fchmod(int fd, mode_t mode) override
    {
        called();
        record("fchmod");
        struct stat file {};
        if (realFiles && ::fstat(fd, &file) == 0 && owned(file) == 0 && file.st_uid != user) {
            errno = EPERM;
            return -1;
        }
        return ::fchmod(fd, mode);
    }
    int openPidfd(pid_t process, int& error) override
    {
        called();
        record("openPidfd " + QByteArray::number(process));
        FakeProcess* p = found(process);
        if (p && ++p->held == p->holdsUntilEnd) p->gone = true;
        if (!p || !pidfds) {
            error = pidfds ? ESRCH : ENOSYS;
            return -1;
        }
        pidfds_.push_back({process, p->pid});
        return kPidfds + static_cast<int>(pidfds_.size()) - 1;
    }
    bool pidfdEnded(int pidfd) override
    {
        called();
        const auto& [number, pid] = pidfds_.at(static_cast<size_t>(pidfd - kPidfds));
        record("pidfdEnded " + QByteArray::number(number));
        const FakeProcess& p = processes.at(pid);
        return p.gone || p.zombie;
    }
    void closePidfd(int pidfd) override
    {
        called();
        record("closePidfd " +
               QByteArray::number(pidfds_.at(static_cast<size_t>(pidfd - kPidfds)).first));
    }
    int signalZero(pid_t process) override
    {
        called();
        record("signalZero " + QByteArray::number(process));
        const FakeProcess* p = found(process);
        return !p ? ESRCH : p->uid == user ? 0 : EPERM;
    }
    std::optional<QString> userNamed(uid_t uid) override
    {
        called();
        record("userNamed");
        const auto named = users.find(uid);
        return named == users.end() ? std::nullopt : std::optional<QString>(named->second);
    }
    uid_t uid() override { return user; }
    qint64 pid() override { return spaceSeen() ? 1 : self; }

private:
    static constexpr int kPidfds = 100000;

    // A flock the test's own process holds for a start: the kernel's, or a mirror's.
    struct Flock {
        qint64 owner = 0;
        FakeFile file;
        bool exclusive = true;
        bool mirror = false;
    };

    // What a descriptor opened through a path-based mirror is to the mirror's daemon: a
    // path, which follows renames made through the mirror (not another road's), each call
    // answered at it; reads and writes go to the daemon's own descriptor, the file first
    // opened. One the mirror removed, or renamed another over, while open the daemon keeps
    // under a hidden name of its own (libfuse's .fuse_hidden*): still that very file.
    struct Node {
        QByteArray path;
        bool hidden = false;
    };

    // The real folder's files are their maker's user's, else this start's.
    int owned(struct stat& info) const
    {
        if (const auto made = madeBy_.find(info.st_ino); made != madeBy_.end())
            info.st_uid = made->second;
        else if (info.st_uid == ::getuid())
            info.st_uid = user;
        return 0;
    }
    // The kernel's check of `flags` on `file` for the start looking: its owner's bits for
    // its maker, its group's for another member.
    bool mayOpen(const struct stat& file, int flags) const
    {
        const auto made = madeBy_.find(file.st_ino);
        if (made == madeBy_.end() || made->second == user) return true;
        const int access = flags & O_ACCMODE;
        return (access == O_WRONLY || (file.st_mode & S_IRGRP)) &&
               (access == O_RDONLY || (file.st_mode & S_IWGRP));
    }
    void hide(const QByteArray& path)
    {
        for (auto& [fd, node] : nodes_)
            if (node.path == path) node.hidden = true;
    }
    void called()
    {
        if (beforeEachCall && !quiet_) beforeEachCall();
    }
    void record(const QByteArray& call)
    {
        if (!quiet_) calls.append(call);
    }
    // The road of the start looking.
    FakeRoad road() const
    {
        if (const auto way = roads.find(self); way != roads.end()) return way->second;
        const QByteArray device = lockFile.where.left(lockFile.where.lastIndexOf(':'));
        return {lockFile.major, lockFile.minor, device, lockMount, lockKind, false};
    }
    // The namespace of its own the start looking runs in, 0 for none.
    quint64 spaceSeen() const
    {
        const auto p = processes.find(self);
        return p == processes.end() ? 0 : p->second.space;
    }
    // The number `p` has in the namespace of the start looking, 0 where it has none there.
    qint64 numberSeen(const FakeProcess& p) const
    {
        if (const quint64 space = spaceSeen()) return p.space == space ? 1 : 0;
        return p.inView ? p.pid : 0;
    }
    // The file `inode` on the disk of the road of the start looking.
    FakeFile onRoad(quint64 inode) const
    {
        const FakeRoad way = road();
        return {way.major, way.minor, inode, way.device + ':' + QByteArray::number(inode)};
    }
    // The real file open as `fd`, on that disk.
    FakeFile fileOf(int fd) const
    {
        struct stat info {};
        ::fstat(fd, &info);
        return onRoad(info.st_ino);
    }
    // Whether the kernel's flock of `fd` is held: its fdinfo shows a lock only while
    // that very open file holds it.
    bool kernelHolds(int fd) const { return !kernelLock(fd).isEmpty(); }
    // "WRITE" or "READ", "" where `fd` holds no flock of the kernel's.
    static QByteArray kernelLock(int fd)
    {
        QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
        if (!info.open(QIODevice::ReadOnly)) return {};
        for (const QByteArray& line : info.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 7 && fields[0] == "lock:" && fields[2] == "FLOCK")
                return fields[4];
        }
        return {};
    }
    // The flocks held for the starts, as the table lists them to the start looking:
    // each under its owner's number there, none of an owner it cannot see.
    QByteArray heldLockLines(int& place) const
    {
        QByteArray table;
        for (const auto& [fd, lock] : flocks_) {
            const QByteArray mode = lock.mirror ? QByteArray(lock.exclusive ? "WRITE" : "READ")
                                                : kernelLock(fd);
            const auto owner = processes.find(lock.owner);
            const qint64 shown = owner == processes.end() ? lock.owner : numberSeen(owner->second);
            if (mode.isEmpty() || shown == 0) continue;
            table += QByteArray::number(++place) + ": " + lockLine(shown, {fd, lock.file, mode});
            table += '\n';
        }
        return table;
    }

    // The process a path of /proc names ("/proc/self/..." this start), split at '/'.
    FakeProcess* processAt(const QString& path, QList<QByteArray>& parts)
    {
        parts = path.toUtf8().split('/');  // "", "proc", "4711", "stat"
        if (parts.size() < 4 || parts[1] != "proc") return nullptr;
        if (parts[2] == "self") {
            const auto p = processes.find(self);
            return p == processes.end() || p->second.gone ? nullptr : &p->second;
        }
        bool number = false;
        const qint64 pid = parts[2].toLongLong(&number);
        return number ? found(pid) : nullptr;
    }
    // The process of number `pid` in the namespace of the start looking.
    FakeProcess* found(qint64 pid)
    {
        for (auto& [key, p] : processes)
            if (!p.gone && numberSeen(p) == pid) return &p;
        return nullptr;
    }
    // This start's /proc shows the process's files: its own user's, or all without hidepid.
    bool shown(const FakeProcess& p) const { return !hidepid || p.uid == user; }
    // Its open files and executable: its own user's only.
    bool filesShown(const FakeProcess& p) const { return p.uid == user; }
    static std::vector<FakeProcess::Open> openOf(const FakeProcess& p)
    {
        return p.zombie || p.gone ? std::vector<FakeProcess::Open>{} : p.open;
    }
    static QByteArray lockLine(qint64 pid, const FakeProcess::Open& open)
    {
        return "FLOCK  ADVISORY  " + open.flock + ' ' + QByteArray::number(pid) + ' ' +
               open.file.where + " 0 EOF";
    }
    QByteArray lockTable() const
    {
        QByteArray table;
        int place = 0;
        for (const auto& [pid, p] : processes)
            for (const FakeProcess::Open& open : openOf(p))
                if (numberSeen(p) != 0 && !open.flock.isEmpty())
                    table += QByteArray::number(++place) + ": " + lockLine(numberSeen(p), open) +
                             '\n';
        return table + heldLockLines(place);
    }
    QByteArray statOf(const FakeProcess& p) const
    {
        return QByteArray::number(numberSeen(p)) + " (" + p.comm + ") " + (p.zombie ? "Z" : "S") +
               " 1 1 1 0 -1 4194560 0 0 0 0 0 0 0 0 20 0 1 0 " + QByteArray::number(p.started) +
               " 1000 100\n";
    }
    // NSpid from the namespace of the start looking inward.
    QList<qint64> nspidOf(const FakeProcess& p) const
    {
        if (spaceSeen()) return {1};
        if (p.space) return {p.pid, 1};
        return p.nspid.isEmpty() ? QList<qint64>{p.pid} : p.nspid;
    }
    QByteArray statusOf(const FakeProcess& p) const
    {
        QByteArray nspid;
        for (const qint64 number : nspidOf(p)) nspid += '\t' + QByteArray::number(number);
        const QByteArray uid = QByteArray::number(p.uid);
        return "Name:\t" + p.comm + "\nState:\t" + (p.zombie ? "Z (zombie)" : "S (sleeping)") +
               "\nUid:\t" + uid + '\t' + uid + '\t' + uid + '\t' + uid + "\nNSpid:" + nspid + '\n';
    }
    QByteArray fdinfoOf(const FakeProcess& p, const FakeProcess::Open& open) const
    {
        QByteArray info = "pos:\t0\nflags:\t02\nino:\t" + QByteArray::number(open.file.inode) + '\n';
        if (!open.flock.isEmpty()) info += "lock:\t1: " + lockLine(numberSeen(p), open) + '\n';
        return info;
    }

    std::vector<std::pair<qint64, qint64>> pidfds_;  // each pidfd's number asked, and process
    std::map<int, Flock> flocks_;  // the flocks the starts' open files hold, by descriptor
    std::map<int, Node> nodes_;    // the descriptors opened through a path-based mirror
    std::map<quint64, uid_t> madeBy_;  // the user of the start that made each real file
    bool quiet_ = false;  // lookAs reads what is read once: no call of a start's
};

}  // namespace gathertest
