#pragma once
// The frames a lab's member starts the built program in, as sandboxes and containers
// start it (the tests run as root): a process namespace of its own, a host name of its
// own, a temporary folder of its own, a /proc that hides other users' processes; and
// what the system's lock table and process tree show of the copy started so.
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <string>

#include "group_folder.h"
#include "program_process.h"

namespace programtest {

// `user` (a member of the lab) as setpriv makes them, the program given last.
inline QStringList asMember(uid_t user)
{
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(user),
            QStringLiteral("--regid=%1").arg(GroupFolder::kLab),
            QStringLiteral("--groups=%1").arg(GroupFolder::kLab)};
}

// `user`'s start through `unshare` with `namespaces`, where the shell runs `first`
// before it becomes that member's program (given last, as "$0").
inline QStringList unsharedAfter(const QStringList& namespaces, const QString& first, uid_t user)
{
    return QStringList{QStringLiteral("unshare")} + namespaces +
           QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("%1 && exec %2 \"$0\"").arg(first, asMember(user).join(' '))};
}

// The wrapper that starts `user`'s copy in a process namespace of its own, with a
// /proc of its own, as a sandbox does: the copy is its process 1.
inline QStringList inANamespaceAs(uid_t user)
{
    return QStringList{QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"),
                       QStringLiteral("--mount-proc")} +
           asMember(user);
}

// The same, in a container that gives itself the host name `host` as well.
inline QStringList inAContainerNamedAs(uid_t user, const QString& host)
{
    // The kernel's own file, so that no hostname tool is needed.
    return unsharedAfter({QStringLiteral("--uts"), QStringLiteral("--pid"),
                          QStringLiteral("--fork"), QStringLiteral("--mount-proc")},
                         QStringLiteral("printf %s %1 > /proc/sys/kernel/hostname").arg(host),
                         user);
}

// `user`'s copy with a temporary folder of its own mounted over `folder`, the one
// this start's own sockets are made in, as a sandbox with a private /tmp runs it.
inline QStringList withATemporaryFolderOfItsOwnAs(uid_t user, const QString& folder)
{
    return unsharedAfter({QStringLiteral("--mount")},
                         QStringLiteral("mount -t tmpfs -o mode=1777 tmpfs '%1'").arg(folder),
                         user);
}

// `user`'s copy with a /proc that shows that member's processes alone (hidepid=2), as
// a hardened system mounts it.
inline QStringList seeingItsOwnProcessesAloneAs(uid_t user)
{
    return unsharedAfter({QStringLiteral("--mount")},
                         QStringLiteral("mount -t proc -o hidepid=2 proc /proc"), user);
}

// The process a wrapper started forks to run the program (unshare --fork's child,
// the namespace's process 1), by its number here; 0 where there is none.
inline pid_t forkedBy(Program& program)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(program.pid()));
    return children.open(QIODevice::ReadOnly) ? children.readAll().trimmed().toInt() : 0;
}

// Ends the program started through a wrapper that forks as it goes, however the test
// ends: unshare's child, the namespace's process 1, outlives unshare (setpriv's
// change of user drops the signal unshare would have it sent at its end) and ignores
// a SIGTERM from outside its namespace.
class EndedWithItsNamespace {
public:
    explicit EndedWithItsNamespace(Program& program) : program_(program) {}
    EndedWithItsNamespace(const EndedWithItsNamespace&) = delete;
    EndedWithItsNamespace& operator=(const EndedWithItsNamespace&) = delete;
    ~EndedWithItsNamespace()
    {
        if (const pid_t copy = forkedBy(program_); copy > 0) ::kill(copy, SIGKILL);
        program_.waitEnded();
    }

private:
    Program& program_;
};

// Whether this system lets the test start a program through `wrapper` (making its
// namespaces, mounting what it mounts): "" where it does, else why not.
inline std::string whyNot(const QStringList& wrapper)
{
    if (::geteuid() != 0) return "making namespaces and running members needs root";
    QProcess probe;
    probe.start(wrapper.front(), wrapper.mid(1) << QStringLiteral("true"));
    if (!probe.waitForFinished(kDeadlineMs) || probe.exitCode() != 0)
        return "this system lets no program start as " + wrapper.join(' ').toStdString() +
               ": " + probe.errorString().toStdString() + " " +
               probe.readAllStandardError().trimmed().toStdString();
    return {};
}

// The exclusive flocks the system's lock table lists on a file of inode `inode`, on
// any device: a mirror's locks are listed on the mirror's own device with the same
// inode number.
inline int exclusiveFlocksOn(ino_t inode)
{
    const QByteArray end = ':' + QByteArray::number(static_cast<qulonglong>(inode));
    int count = 0;
    const QByteArray table = contents(QStringLiteral("/proc/locks"));
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> field = line.simplified().split(' ');
        if (field.size() > 5 && field[1] == "FLOCK" && field[3] == "WRITE" &&
            field[5].endsWith(end))
            ++count;
    }
    return count;
}

}  // namespace programtest
