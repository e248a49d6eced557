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
// Installed as the system view for its lifetime; `calls` records the start's flocks
// and its reads, in order.
// With `realFiles`, the files opened are a real folder's: each is known by its real
// inode on the disk of `lockFile`, and the program's own flocks are the kernel's (two
// open files of one process refuse each other as two processes' do), each listed under
// the process `self` was when it took it; the process looking lists its own under the
// test process's number, as it knows itself by that.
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
#include <vector>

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
    qint64 pid = 0;          // its number in this start's namespace
    QList<qint64> nspid = {};  // NSpid, from this start's namespace inward ({pid} where empty)
    qint64 started = 0;
    uid_t uid = 0;
    QByteArray comm = {};
    FakeFile exe = {};       // the program it runs
    bool zombie = false;     // ended, its parent yet to reap it: no files open
    bool gone = false;       // reaped
    bool inView = true;      // in this start's process namespace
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
    QByteArray bootId;
    QList<QByteArray> mountInfo;
    std::map<uid_t, QString> users;
    bool hidepid = false;
    bool pidfds = true;  // the kernel gives pidfds (5.3 and later)
    std::map<qint64, FakeProcess> processes;
    // Runs after each flock the start tries (a copy ending just then).
    std::function<void()> afterFlock;
    // "flock", and each file read ("/proc/locks", "/proc/4711/stat"...), in order.
    QList<QByteArray> calls;
    // Runs as each call to the view begins, before it is answered.
    std::function<void()> beforeEachCall;
    bool realFiles = false;

    FakeProcess& add(FakeProcess process) { return processes[process.pid] = std::move(process); }
    void end(qint64 pid)
    {
        if (const auto p = processes.find(pid); p != processes.end()) p->second.gone = true;
    }

    std::optional<QByteArray> read(const QString& path) override
    {
        called();
        calls.append(path.toUtf8());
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
        if (link == "/proc/self/ns/pid")
            return "pid:[" + QByteArray::number(pidNamespace) + ']';
        if (realFiles && link.startsWith("/proc/self/fd/")) {
            char target[4096];
            const ssize_t size = ::readlink(link.constData(), target, sizeof target);
            return size > 0 ? QByteArray(target, size) : QByteArray();
        }
        QList<QByteArray> parts;
        FakeProcess* p = processAt(QString::fromUtf8(link), parts);
        if (p && parts.value(3) == "exe" && shown(*p) && filesShown(*p) && !p->zombie)
            return exeLink(p->exe);
        return {};
    }
    int stat(const QByteArray& path, struct stat& info) override
    {
        called();
        if (!path.startsWith("/proc/"))
            return ::stat(path.constData(), &info) == 0 ? owned(info) : errno;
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
        struct statx real {};
        if (realFiles && ::statx(folder, at, flags, mask, &real) != 0) return errno;
        info = {};
        info.stx_mask = STATX_INO | (lockMount ? STATX_MNT_ID : 0u);
        info.stx_dev_major = lockFile.major;
        info.stx_dev_minor = lockFile.minor;
        info.stx_ino = realFiles ? real.stx_ino : lockFile.inode;
        info.stx_mnt_id = lockMount;
        return 0;
    }
    fw::FileSystemKind fileSystemOf(int) override
    {
        called();
        return lockKind;
    }
    fw::FileSystemKind fileSystemAt(const char*) override
    {
        called();
        return lockKind;
    }
    int flock(int fd, int how) override
    {
        called();
        calls.append("flock");
        const bool exclusive = (how & LOCK_EX) != 0;
        const FakeFile file = realFiles ? fileOf(fd) : lockFile;
        bool refused = false;
        for (auto& [pid, p] : processes)
            for (const FakeProcess::Open& open : openOf(p))
                refused = refused || (pid != self && open.file == file && !open.flock.isEmpty() &&
                                      (exclusive || open.flock == "WRITE"));
        if (realFiles && !refused) {
            const int error = ::flock(fd, how) == 0 ? 0 : errno;
            if (error == 0) flockedBy_[fd] = self;
            if (afterFlock) afterFlock();
            return error;
        }
        if (!refused) {
            // Its one lock file's flock, on whichever descriptor it took it last.
            FakeProcess& own = processes[self];
            std::erase_if(own.open, [&](const FakeProcess::Open& o) { return o.file == lockFile; });
            own.open.push_back({fd, lockFile, exclusive ? "WRITE" : "READ"});
        }
        if (afterFlock) afterFlock();
        return refused ? EWOULDBLOCK : 0;
    }
    // The lock file's own calls are the real system's, each a moment another start may
    // run in; a descriptor closed lets go of the flock taken through it.
    int open(const QByteArray& path, int flags, mode_t mode) override
    {
        called();
        return ::open(path.constData(), flags, mode);
    }
    void close(int fd) override
    {
        called();
        flockedBy_.erase(fd);
        ::close(fd);
    }
    int fstat(int fd, struct stat& info) override
    {
        called();
        return ::fstat(fd, &info) == 0 ? owned(info) : -1;
    }
    int lstat(const QByteArray& path, struct stat& info) override
    {
        called();
        return ::lstat(path.constData(), &info) == 0 ? owned(info) : -1;
    }
    int rename(const QByteArray& from, const QByteArray& to, unsigned flags) override
    {
        called();
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags);
    }
    int link(const QByteArray& from, const QByteArray& to) override
    {
        called();
        return ::link(from.constData(), to.constData());
    }
    int unlink(const QByteArray& path) override
    {
        called();
        return ::unlink(path.constData());
    }
    ssize_t pread(int fd, QByteArray& text) override
    {
        called();
        return ::pread(fd, text.data(), static_cast<size_t>(text.size()), 0);
    }
    ssize_t pwrite(int fd, const QByteArray& text) override
    {
        called();
        return ::pwrite(fd, text.constData(), static_cast<size_t>(text.size()), 0);
    }
    int truncate(int fd, off_t size) override
    {
        called();
        return ::ftruncate(fd, size);
    }
    int fchmod(int fd, mode_t mode) override
    {
        called();
        return ::fchmod(fd, mode);
    }
    int openPidfd(pid_t process, int& error) override
    {
        called();
        FakeProcess* p = found(process);
        if (p && ++p->held == p->holdsUntilEnd) p->gone = true;
        if (!p || !pidfds) {
            error = pidfds ? ESRCH : ENOSYS;
            return -1;
        }
        pidfds_.push_back(process);
        return kPidfds + static_cast<int>(pidfds_.size()) - 1;
    }
    bool pidfdEnded(int pidfd) override
    {
        called();
        const FakeProcess& p = processes.at(pidfds_.at(static_cast<size_t>(pidfd - kPidfds)));
        return p.gone || p.zombie;
    }
    void closePidfd(int) override {}
    int signalZero(pid_t process) override
    {
        called();
        const FakeProcess* p = found(process);
        return !p ? ESRCH : p->uid == user ? 0 : EPERM;
    }
    std::optional<QString> userNamed(uid_t uid) override
    {
        called();
        const auto named = users.find(uid);
        return named == users.end() ? std::nullopt : std::optional<QString>(named->second);
    }
    uid_t uid() override { return user; }
    qint64 pid() override { return self; }

private:
    static constexpr int kPidfds = 100000;

    // The real folder's files are this start's user's.
    int owned(struct stat& info) const
    {
        if (info.st_uid == ::getuid()) info.st_uid = user;
        return 0;
    }
    void called()
    {
        if (beforeEachCall) beforeEachCall();
    }
    // The real file open as `fd`, on the disk of the lock file.
    FakeFile fileOf(int fd) const
    {
        struct stat info {};
        ::fstat(fd, &info);
        const QByteArray device = lockFile.where.left(lockFile.where.lastIndexOf(':') + 1);
        return {lockFile.major, lockFile.minor, info.st_ino, device + QByteArray::number(info.st_ino)};
    }
    // The flocks the kernel holds for this process's open files, as the table lists
    // them: its fdinfo shows a lock only while that very open file holds it.
    QByteArray realLockLines(int& place) const
    {
        QByteArray table;
        for (const auto& [fd, owner] : flockedBy_) {
            QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
            if (!info.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& line : info.readAll().split('\n')) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                if (fields.size() < 7 || fields[0] != "lock:" || fields[2] != "FLOCK") continue;
                const qint64 shown = owner == self ? QCoreApplication::applicationPid() : owner;
                table += QByteArray::number(++place) + ": " +
                         lockLine(shown, {fd, fileOf(fd), fields[4]}) + '\n';
            }
        }
        return table;
    }

    // The process a path of /proc names ("/proc/self/..." this start), split at '/'.
    FakeProcess* processAt(const QString& path, QList<QByteArray>& parts)
    {
        parts = path.toUtf8().split('/');  // "", "proc", "4711", "stat"
        if (parts.size() < 4 || parts[1] != "proc") return nullptr;
        bool number = false;
        const qint64 pid = parts[2] == "self" ? self : parts[2].toLongLong(&number);
        return parts[2] == "self" || number ? found(pid) : nullptr;
    }
    FakeProcess* found(qint64 pid)
    {
        const auto p = processes.find(pid);
        return p == processes.end() || p->second.gone || !p->second.inView ? nullptr : &p->second;
    }
    // This start's /proc shows the process's files: its own user's, or all without hidepid.
    bool shown(const FakeProcess& p) const { return !hidepid || p.uid == user; }
    // Its open files and executable: its own user's only.
    bool filesShown(const FakeProcess& p) const { return p.uid == user; }
    static std::vector<FakeProcess::Open> openOf(const FakeProcess& p)
    {
        return p.zombie || p.gone ? std::vector<FakeProcess::Open>{} : p.open;
    }
    static QByteArray exeLink(const FakeFile& exe)
    {
        return "/usr/bin/program-" + QByteArray::number(exe.inode);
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
                if (p.inView && !open.flock.isEmpty())
                    table += QByteArray::number(++place) + ": " + lockLine(pid, open) + '\n';
        return realFiles ? table + realLockLines(place) : table;
    }
    static QByteArray statOf(const FakeProcess& p)
    {
        return QByteArray::number(p.pid) + " (" + p.comm + ") " + (p.zombie ? "Z" : "S") +
               " 1 1 1 0 -1 4194560 0 0 0 0 0 0 0 0 20 0 1 0 " + QByteArray::number(p.started) +
               " 1000 100\n";
    }
    static QByteArray statusOf(const FakeProcess& p)
    {
        QByteArray nspid;
        for (const qint64 number : p.nspid.isEmpty() ? QList<qint64>{p.pid} : p.nspid)
            nspid += '\t' + QByteArray::number(number);
        const QByteArray uid = QByteArray::number(p.uid);
        return "Name:\t" + p.comm + "\nState:\t" + (p.zombie ? "Z (zombie)" : "S (sleeping)") +
               "\nUid:\t" + uid + '\t' + uid + '\t' + uid + '\t' + uid + "\nNSpid:" + nspid + '\n';
    }
    static QByteArray fdinfoOf(const FakeProcess& p, const FakeProcess::Open& open)
    {
        QByteArray info = "pos:\t0\nflags:\t02\nino:\t" + QByteArray::number(open.file.inode) + '\n';
        if (!open.flock.isEmpty()) info += "lock:\t1: " + lockLine(p.pid, open) + '\n';
        return info;
    }

    std::vector<qint64> pidfds_;
    std::map<int, qint64> flockedBy_;  // each open file the kernel flocked, and for whom
};

}  // namespace gathertest
