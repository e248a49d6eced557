#include "framework/lock_holders.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>

#include <cerrno>
#include <climits>

namespace fw {

namespace {

QByteArray linkTarget(const char* link)
{
    char target[PATH_MAX];
    const ssize_t size = ::readlink(link, target, sizeof target);
    return size > 0 ? QByteArray(target, size) : QByteArray();
}

QByteArray deviceText(unsigned major, unsigned minor)
{
    const auto hex = [](unsigned number) {
        return QByteArray::number(number, 16).rightJustified(2, '0');
    };
    return hex(major) + ':' + hex(minor);
}

// The device number of the file system the mount `mountId` shows, as
// /proc/self/mountinfo gives it ("0:40" in its third field): the one /proc/locks
// prints. Empty where the mount is not found.
QByteArray mountedDevice(quint64 mountId)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly)) return {};
    const QByteArray id = QByteArray::number(mountId);
    for (QByteArray line = mounts.readLine(); !line.isEmpty(); line = mounts.readLine()) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields[0] != id) continue;
        const QList<QByteArray> numbers = fields[2].split(':');
        if (numbers.size() != 2) return {};
        return deviceText(numbers[0].toUInt(), numbers[1].toUInt());
    }
    return {};
}

// Every lock /proc/locks lists on the file `at` names (statx's arguments).
std::vector<LockHolder> locksOnFile(int folder, const char* at, int flags)
{
    struct statx file {};
    if (::statx(folder, at, flags, STATX_INO | STATX_MNT_ID, &file) != 0) return {};
    // The device as stat gives it, and as the mount table gives it: they differ on
    // btrfs, whose every subvolume stat numbers apart.
    QList<QByteArray> devices{deviceText(file.stx_dev_major, file.stx_dev_minor)};
    if (file.stx_mask & STATX_MNT_ID) {
        const QByteArray mounted = mountedDevice(file.stx_mnt_id);
        if (!mounted.isEmpty() && mounted != devices.front()) devices.append(mounted);
    }
    const QByteArray inode = ':' + QByteArray::number(static_cast<qulonglong>(file.stx_ino));
    std::vector<LockHolder> found;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return found;
    // "1: FLOCK  ADVISORY  WRITE 17287 fe:00:10952911 0 EOF"; a lock only waited
    // for has "->" after its number, and is no hold.
    for (QByteArray line = locks.readLine(); !line.isEmpty(); line = locks.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6) continue;
        const QByteArray& kind = fields[1];
        if (kind != "FLOCK" && kind != "POSIX" && kind != "OFDLCK") continue;
        const QByteArray& where = fields[5];
        if (!where.endsWith(inode) || !devices.contains(where.chopped(inode.size()))) continue;
        const qint64 process = fields[4].toLongLong();
        found.push_back(holderFacts(process > 0 && processRuns(process) ? process : 0,
                                    fields[3] == "WRITE"));
    }
    return found;
}

}  // namespace

std::vector<LockHolder> locksOn(int fd) { return locksOnFile(fd, "", AT_EMPTY_PATH); }

std::vector<LockHolder> locksOnPath(const char* path)
{
    return locksOnFile(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW);
}

bool processRuns(qint64 process)
{
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

bool userOfProcess(qint64 process, uid_t& user)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (!line.startsWith("Uid:")) continue;
        bool read = false;
        user = static_cast<uid_t>(line.mid(4).simplified().split(' ').value(0).toUInt(&read));
        return read;
    }
    return false;
}

QString userName(uid_t user)
{
    struct passwd entry {}, *found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(user, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(user);
}

bool runsThisProgram(qint64 process)
{
    const QByteArray exe = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(process));
    struct stat own {}, other {};
    if (::stat("/proc/self/exe", &own) == 0 && ::stat(exe.constData(), &other) == 0) {
        if (own.st_dev == other.st_dev && own.st_ino == other.st_ino) return true;
        // A copy started before the program was installed again runs the file that
        // stood at this one's path then.
        const QByteArray was = linkTarget(exe.constData());
        return was.endsWith(" (deleted)") && was.chopped(10) == linkTarget("/proc/self/exe");
    }
    // Another user's executable is not shown to this one: its name is readable.
    QFile ownName(QStringLiteral("/proc/self/comm"));
    QFile otherName(QStringLiteral("/proc/%1/comm").arg(process));
    return ownName.open(QIODevice::ReadOnly) && otherName.open(QIODevice::ReadOnly) &&
           ownName.readAll() == otherName.readAll();
}

LockHolder holderFacts(qint64 process, bool exclusive)
{
    LockHolder holder;
    holder.process = process;
    holder.exclusive = exclusive;
    if (process <= 0) return holder;
    holder.thisProgram = runsThisProgram(process);
    uid_t user = 0;
    if (userOfProcess(process, user) && user != ::getuid()) holder.user = userName(user);
    return holder;
}

}  // namespace fw
