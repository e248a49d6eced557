#pragma once
// A child of the test process standing for another copy of the program (it runs the
// same program file), and the lines a lock file holds naming it: as an older version
// writes them, exactly, or as lines of a process that had its number before it.
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include "framework/one_copy/instance_lock.h"

namespace locktest {

// The start time the system gives the process `pid` (/proc/PID/stat, its 22nd field,
// counted after the command's name, which may hold spaces and parentheses).
inline qint64 startTimeOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.read(4096);
    return line.mid(line.lastIndexOf(')') + 2).split(' ').value(19).toLongLong();
}

inline QByteArray thisBoot()
{
    QFile id(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return id.open(QIODevice::ReadOnly) ? id.readAll().trimmed() : QByteArray();
}

// A child of this process, running this program until it goes (`live`), or one
// that has ended already; as the user `user` where that is not this process's; holding
// the system's exclusive lock (flock) on the file `locks` where one is given, as a
// running copy holds its lock file.
class Child {
public:
    explicit Child(bool live, uid_t user = ::getuid(), const QByteArray& locks = {})
    {
        int ready[2] = {-1, -1};
        EXPECT_EQ(::pipe2(hold_, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls a child of a threaded process may make, until it ends.
            if (user != ::getuid() &&
                (::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0))
                ::_exit(2);
            if (!locks.isEmpty()) {
                const int held = ::open(locks.constData(), O_RDONLY | O_CLOEXEC);
                if (held < 0 || ::flock(held, LOCK_EX | LOCK_NB) != 0) ::_exit(3);
            }
            // Runs as its user from now on, until the test closes its end of the pipe.
            ::close(hold_[1]);
            ::close(ready[1]);
            char byte = 0;
            if (live) (void)!::read(hold_[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 0) << "the child's end of the pipe closed";
        ::close(ready[0]);
        started_ = startTimeOf(pid_);
        if (!live) end();
    }
    ~Child() { end(); }
    pid_t pid() const { return pid_; }
    // Ends it, its parent (this process) yet to reap it, as a launcher that does not
    // wait for its child leaves it: a zombie, until the test ends. True once the
    // system shows it so.
    bool endUnreaped()
    {
        ::close(hold_[0]);
        ::close(hold_[1]);
        hold_[0] = hold_[1] = -1;
        siginfo_t info {};
        return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) == 0 &&
               info.si_pid == pid_;
    }
    // The lines an older version of the program writes: its number and host.
    QByteArray lines() const
    {
        return "pid=" + QByteArray::number(pid_) + "\nhost=" +
               fw::InstanceLock::thisHost().toUtf8() + '\n';
    }
    // The lines naming it exactly: with its start time and the boot's id, or (as a
    // process that had its number before it, or in an earlier boot) others.
    QByteArray exactLines(qint64 startedLater = 0, const QByteArray& boot = thisBoot()) const
    {
        return lines() + "started=" + QByteArray::number(started_ - startedLater) + "\nboot=" +
               boot + '\n';
    }

private:
    void end()
    {
        for (int& fd : hold_) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
        if (pid_ > 0 && !ended_) ::waitpid(pid_, nullptr, 0);
        ended_ = true;
    }
    int hold_[2] = {-1, -1};
    pid_t pid_ = -1;
    qint64 started_ = 0;
    bool ended_ = false;
};

// How a lock file's lines name a child.
enum class Naming { Older, Exactly, AnotherStart, EarlierBoot };

inline QByteArray linesOf(const Child& child, Naming naming)
{
    switch (naming) {
    case Naming::Older:
        return child.lines();
    case Naming::Exactly:
        return child.exactLines();
    case Naming::AnotherStart:
        return child.exactLines(1);
    case Naming::EarlierBoot:
        break;
    }
    return child.exactLines(0, "00000000-0000-4000-8000-000000000000");
}

}  // namespace locktest
