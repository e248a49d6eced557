#include "framework/lock_holders.h"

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

}  // namespace

LockTableEntry exclusiveLockOn(dev_t device, ino_t inode)
{
    // "1: FLOCK  ADVISORY  WRITE 17287 fe:00:10952911 0 EOF"; a waiting lock's line
    // has "->" after its number.
    const auto hex = [](unsigned number) {
        return QByteArray::number(number, 16).rightJustified(2, '0');
    };
    const QByteArray file = hex(major(device)) + ':' + hex(minor(device)) + ':' +
                            QByteArray::number(static_cast<qulonglong>(inode));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return {};
    for (QByteArray line = locks.readLine(); !line.isEmpty(); line = locks.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[3] == "WRITE" &&
            fields[5] == file) {
            const qint64 process = fields[4].toLongLong();
            return {true, process > 0 && processRuns(process) ? process : 0};
        }
    }
    return {};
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

}  // namespace fw
