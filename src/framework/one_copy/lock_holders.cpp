#include "framework/one_copy/lock_holders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QHash>
#include <QScopeGuard>

#include <cerrno>
#include <algorithm>
#include <mutex>

#include "framework/core/file_systems.h"
#include "framework/one_copy/system_view.h"

namespace fw {

namespace {

// A value that never changes while the program runs, read once for each view installed.
template <typename Read>
auto keptForTheView(Read read)
{
    using Value = decltype(read());
    static std::mutex mutex;
    static Value value{};
    static unsigned readFor = 0;
    const std::lock_guard<std::mutex> locked(mutex);
    if (readFor != systemViewInstalls()) {
        value = read();
        readFor = systemViewInstalls();
    }
    return value;
}

QList<QByteArray> linesOfFile(const QString& path)
{
    const std::optional<QByteArray> text = systemView().read(path);
    return text ? text->split('\n') : QList<QByteArray>();
}

QByteArray deviceText(unsigned major, unsigned minor)
{
    const auto hex = [](unsigned number) {
        return QByteArray::number(number, 16).rightJustified(2, '0');
    };
    return hex(major) + ':' + hex(minor);
}

// A mount as /proc/self/mountinfo gives it: its id, its file system's device as
// /proc/locks prints it (from "0:40" in its third field) and its type (after " - ").
struct Mount {
    QByteArray id;
    QByteArray device;
    QByteArray type;
};

template <typename Wanted>
Mount mountWhere(Wanted wanted)
{
    for (const QByteArray& line : linesOfFile(QStringLiteral("/proc/self/mountinfo"))) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        const QList<QByteArray> numbers = fields.value(2).split(':');
        if (numbers.size() != 2) continue;
        Mount mount{fields[0], deviceText(numbers[0].toUInt(), numbers[1].toUInt()), {}};
        const qsizetype separator = fields.indexOf("-");
        if (separator > 0) mount.type = fields.value(separator + 1);
        if (wanted(mount)) return mount;
    }
    return {};
}

// The device /proc/locks prints for the mount `mountId`; empty where it is not found.
QByteArray mountedDevice(quint64 mountId)
{
    const QByteArray id = QByteArray::number(mountId);
    return mountWhere([&](const Mount& mount) { return mount.id == id; }).device;
}

QByteArray readLockTable()
{
    return systemView().read(QStringLiteral("/proc/locks")).value_or(QByteArray());
}

// See flockLinesOn; `wanted` takes an entry by its fields ("1:" first).
template <typename Wanted>
QList<QByteArray> flockLinesWhere(Wanted wanted, const std::function<QByteArray()>& readTable)
{
    constexpr int kReads = 10;
    QList<QByteArray> last;
    for (int read = 0; read < kReads; ++read) {
        QList<QByteArray> lines;
        // "1: FLOCK  ADVISORY  WRITE 17287 fe:00:10952911 0 EOF"; a lock only waited
        // for has "->" after its number, and is no hold.
        for (const QByteArray& entry : readTable().split('\n')) {
            QList<QByteArray> fields = entry.simplified().split(' ');
            if (fields.size() < 6 || fields[1] != "FLOCK" || !wanted(fields)) continue;
            fields.removeFirst();  // its place in the table, which moves as others come and go
            lines.append(fields.join(' '));
        }
        std::ranges::sort(lines);
        if (read > 0 && lines == last) break;
        last = std::move(lines);
    }
    return last;
}

QList<QByteArray> statusFields(const QList<QByteArray>& status, const QByteArray& key)
{
    for (const QByteArray& line : status)
        if (line.startsWith(key)) return line.mid(key.size()).simplified().split(' ');
    return {};
}

QByteArray statOf(qint64 process)
{
    return systemView().read(QStringLiteral("/proc/%1/stat").arg(process)).value_or(QByteArray()).left(4096);
}

struct LockedFile {
    dev_t device = 0;  // stat's, which a subvolume numbers apart
    quint64 inode = 0;
    QList<QByteArray> where;  // "fe:00:10952911": how /proc/locks names it
    bool inodesNameOneFile = false;
};

bool lockedFile(int folder, const char* at, int flags, const FileSystemKind& kind,
                LockedFile& file)
{
    struct statx found {};
    if (systemView().statx(folder, at, flags, STATX_INO | STATX_MNT_ID, found) != 0) return false;
    file.device = makedev(found.stx_dev_major, found.stx_dev_minor);
    file.inode = found.stx_ino;
    const QByteArray inode = ':' + QByteArray::number(static_cast<qulonglong>(found.stx_ino));
    // /proc/locks prints the mount table's device; stat's differs on btrfs, per subvolume.
    // A kernel that names no mount: stat's is used.
    const QByteArray mounted =
        (found.stx_mask & STATX_MNT_ID) ? mountedDevice(found.stx_mnt_id) : QByteArray();
    file.where = {(mounted.isEmpty() ? deviceText(found.stx_dev_major, found.stx_dev_minor)
                                     : mounted) +
                  inode};
    file.inodesNameOneFile = kind.inodesNameOneFile;
    return true;
}

// `process`'s open files whose fdinfo "lock:" lines carry its flock on `where` (as lslocks
// reads them), stat'ed for their own btrfs subvolume device; none where they are hidden.
std::vector<struct stat> filesCarrying(qint64 process, const QByteArray& where)
{
    std::vector<struct stat> files;
    const QString fds = QStringLiteral("/proc/%1/fdinfo").arg(process);
    for (const QString& fd : systemView().filesIn(fds)) {
        const bool carries = std::ranges::any_of(
            linesOfFile(fds + QLatin1Char('/') + fd), [&](const QByteArray& line) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                // "lock: 1: FLOCK ADVISORY WRITE 17287 fe:00:10952911 0 EOF"
                return fields.size() >= 7 && fields[0] == "lock:" && fields[2] == "FLOCK" &&
                       fields[6] == where;
            });
        struct stat opened {};
        const QByteArray link = QStringLiteral("/proc/%1/fd/%2").arg(process).arg(fd).toUtf8();
        if (carries && systemView().stat(link, opened) == 0) files.push_back(opened);
    }
    return files;
}

// Where the table's `where` lies, its holder's open `files` carrying it giving stat's device.
LockPlace placeOf(const QByteArray& where, const std::vector<struct stat>& files,
                  QHash<QByteArray, FileSystemKind>& mounts)
{
    LockPlace place;
    const qsizetype inode = where.lastIndexOf(':');
    if (inode < 0) return place;
    const QByteArray device = where.left(inode);
    place.device = QString::fromLatin1(device);
    place.inode = where.mid(inode + 1).toULongLong();
    if (!mounts.contains(device)) {
        const Mount mount = mountWhere([&](const Mount& m) { return m.device == device; });
        mounts.insert(device, fileSystemNamed(mount.type.toStdString()));
    }
    const FileSystemKind kind = mounts.value(device);
    place.locksListedHere = kind.locksSeenHere;
    place.ownFilesOnly = kind.showsOnlyItsOwn;
    if (!files.empty()) place.fileDevice = files.front().st_dev;
    return place;
}

// lockTable for the file `at` names (statx's arguments).
std::vector<LockHolder> tableOf(int folder, const char* at, int flags, const FileSystemKind& kind,
                                bool copies)
{
    std::vector<LockHolder> found;
    LockedFile file;
    if (!lockedFile(folder, at, flags, kind, file)) return found;
    QHash<QByteArray, FileSystemKind> mounts;
    const auto wanted = [&](const QList<QByteArray>& fields) {
        return file.where.contains(fields[5]) || (copies && fields[3] == "WRITE");
    };
    for (const QByteArray& line : flockLinesWhere(wanted, readLockTable)) {
        // "FLOCK ADVISORY WRITE 17287 fe:00:10952911 0 EOF"
        const QList<QByteArray> fields = line.split(' ');
        const qint64 process = fields[3].toLongLong();
        LockHolder holder;
        holder.exclusive = fields[2] == "WRITE";
        holder.onThisFile = file.where.contains(fields[4]);
        holder.tied = holder.onThisFile && file.inodesNameOneFile;
        // Elsewhere, a copy's flocks, or a hidden program's (hidepid) that may be one: where
        // they lie tells whether it may hold this folder through a mirror.
        bool wantedHere = holder.onThisFile;
        bool told = false;
        const NamedProcess read = namedProcess(process, &told, [&](const NamedProcess& running) {
            wantedHere = wantedHere || (holder.exclusive && (running.thisProgram || !told));
            if (!wantedHere) return;
            const std::vector<struct stat> files = filesCarrying(process, fields[4]);
            const auto carried = [&](const auto& open) {
                return open.st_dev == file.device && open.st_ino == file.inode;
            };
            holder.tied = holder.tied || (holder.onThisFile && std::ranges::any_of(files, carried));
            holder.place = placeOf(fields[4], files, mounts);
        });
        if (!read.runs) {
            if (!holder.onThisFile) continue;
            holder.tied = file.inodesNameOneFile;
            holder.place = placeOf(fields[4], {}, mounts);
        } else if (!wantedHere) {
            continue;
        }
        holder.who = read.who;
        holder.thisProgram = read.thisProgram;
        holder.hidden = !read.runs || !told;
        found.push_back(holder);
    }
    return found;
}

}  // namespace

QList<QByteArray> flockLinesOn(const QList<QByteArray>& where,
                               const std::function<QByteArray()>& readTable)
{
    return flockLinesWhere(
        [&](const QList<QByteArray>& fields) { return where.contains(fields[5]); }, readTable);
}

LockPlace lockPlaceOf(int fd)
{
    const FileSystemKind kind = systemView().fileSystemOf(fd);
    LockedFile file;
    LockPlace place;
    if (!lockedFile(fd, "", AT_EMPTY_PATH, kind, file)) return place;
    const QByteArray& where = file.where.front();
    place.device = QString::fromLatin1(where.left(where.lastIndexOf(':')));
    place.inode = file.inode;
    place.locksListedHere = kind.locksSeenHere;
    place.ownFilesOnly = kind.showsOnlyItsOwn;
    place.fileDevice = file.device;
    return place;
}

ProcessState processStateOf(const ProcessReads& reads)
{
    if (!reads.found || reads.endedSince) return {};
    // Hidden by hidepid: it runs, its start untold.
    const qsizetype named = reads.stat.lastIndexOf(')');
    if (named < 0) return {true, 0};
    // The command's name, in parentheses, may hold spaces and parentheses of its own:
    // the fields are counted after its last, the state being the third.
    const QList<QByteArray> fields = reads.stat.mid(named + 2).split(' ');
    const QByteArray state = fields.value(0);
    if (state == "Z" || state == "X" || state == "x") return {};
    return {true, fields.value(22 - 3).toLongLong()};
}

std::vector<LockHolder> lockTable(int fd, bool copies)
{
    return tableOf(fd, "", AT_EMPTY_PATH, systemView().fileSystemOf(fd), copies);
}


std::vector<LockHolder> locksOnPath(const char* path)
{
    return tableOf(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, systemView().fileSystemAt(path), false);
}

QByteArray linkTarget(const char* link) { return systemView().readLink(link); }

QString userName(uid_t user)
{
    return systemView().userNamed(user).value_or(QString::number(user));
}

bool runsThisProgram(qint64 process)
{
    SystemView& view = systemView();
    const QByteArray exe = "/proc/" + QByteArray::number(process) + "/exe";
    struct stat own {}, other {};
    if (view.stat("/proc/self/exe", own) == 0 && view.stat(exe, other) == 0) {
        if (own.st_dev == other.st_dev && own.st_ino == other.st_ino) return true;
        // A copy started before the program was installed again runs the file that
        // stood at this one's path then.
        const QByteArray was = view.readLink(exe);
        return was.endsWith(" (deleted)") && was.chopped(10) == view.readLink("/proc/self/exe");
    }
    // Another user's executable is hidden from this one; its command name is not.
    const std::optional<QByteArray> ownName = view.read(QStringLiteral("/proc/self/comm"));
    const std::optional<QByteArray> otherName =
        view.read(QStringLiteral("/proc/%1/comm").arg(process));
    return ownName && otherName && *ownName == *otherName;
}

qint64 processStartTime(qint64 process)
{
    return processStateOf({true, statOf(process), false}).started;
}

quint64 pidNamespace()
{
    return keptForTheView([]() -> quint64 {
        // "pid:[4026531836]"
        const QByteArray link = linkTarget("/proc/self/ns/pid");
        const qsizetype open = link.indexOf('[');
        return open < 0 ? 0 : link.mid(open + 1, link.size() - open - 2).toULongLong();
    });
}

QString bootId()
{
    return keptForTheView([] {
        const std::optional<QByteArray> id =
            systemView().read(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return id ? QString::fromLatin1(id->left(64).trimmed()) : QString();
    });
}

CopyIdentity identityOf(qint64 process, const QByteArray& stat, bool* userTold)
{
    CopyIdentity who;
    who.seen = process;
    who.started = processStateOf({true, stat, false}).started;
    const QList<QByteArray> status = linesOfFile(QStringLiteral("/proc/%1/status").arg(process));
    // "NSpid:\t12326\t1": from the namespace of the /proc read, inward.
    const QList<QByteArray> numbers = statusFields(status, "NSpid:");
    who.number = numbers.isEmpty() ? 0 : numbers.last().toLongLong();
    bool told = false;
    const auto user = static_cast<uid_t>(statusFields(status, "Uid:").value(0).toUInt(&told));
    if (told && user != systemView().uid()) who.user = userName(user);
    if (userTold) *userTold = told;
    return who;
}

CopyIdentity identityOf(qint64 process) { return identityOf(process, statOf(process), nullptr); }

NamedProcess namedProcess(qint64 process, bool* userTold,
                          const std::function<void(const NamedProcess&)>& more)
{
    if (process <= 0) return {};
    // Held by a pidfd where the kernel gives one, so a later process of its number is never
    // read for it; else by the signal test.
    SystemView& view = systemView();
    int error = 0;
    const int pidfd = view.openPidfd(static_cast<pid_t>(process), error);
    const auto closed = qScopeGuard([&] {
        if (pidfd >= 0) view.closePidfd(pidfd);
    });
    const auto signalled = [&] {
        const int answer = view.signalZero(static_cast<pid_t>(process));
        return answer == 0 || answer == EPERM;
    };
    ProcessReads reads;
    reads.found = pidfd >= 0 || (error != ESRCH && signalled());
    if (!reads.found) return {};
    reads.stat = statOf(process);
    NamedProcess named;
    named.thisProgram = runsThisProgram(process);
    named.who = identityOf(process, reads.stat, userTold);
    if (more) more(named);
    reads.endedSince = pidfd < 0 ? !signalled() : view.pidfdEnded(pidfd);
    if (!processStateOf(reads).runs) return {};
    named.runs = true;
    return named;
}

ThisCopy thisCopy(const QString& host, qint64 started)
{
    // Named once: a copy looks at every change in its socket's folder, and the user
    // database may be a network's.
    const QString user = keptForTheView([] { return userName(systemView().uid()); });
    const qint64 pid = systemView().pid();
    return {pid, host, started, bootId(), pidNamespace(), user, pid};
}

}  // namespace fw
