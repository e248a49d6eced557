#pragma once
// What lock_holders.h and lock_file.h ask the system, one thin call each. A test may install
// another view to play a system it describes (a /proc mounted with hidepid, a process that
// ends between two reads, btrfs subvolumes that share inode numbers).
#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include "framework/core/file_systems.h"

namespace fw {

class SystemView {
public:
    virtual ~SystemView() = default;
    // The bytes of the file `path` (of /proc or /sys), none where it cannot be opened.
    virtual std::optional<QByteArray> read(const QString& path) = 0;
    // The names of the files in the folder `path` (none where it cannot be listed).
    virtual QStringList filesIn(const QString& path) = 0;
    // Where the link `link` leads, "" where it cannot be read.
    virtual QByteArray readLink(const QByteArray& link) = 0;
    // stat(2) of `path`, its links followed: 0, or the error.
    virtual int stat(const QByteArray& path, struct stat& info) = 0;
    virtual int statx(int folder, const char* at, int flags, unsigned mask,
                      struct statx& info) = 0;
    // The kind of disk the open file `fd`, or the path `path`, lies on.
    virtual FileSystemKind fileSystemOf(int fd) = 0;
    virtual FileSystemKind fileSystemAt(const char* path) = 0;
    // flock(2) of `fd` with `how` (LOCK_NB among it): 0, or the error.
    virtual int flock(int fd, int how) = 0;
    // A pidfd of the process `process` (pidfd_open(2)), or -1 with `error` set.
    virtual int openPidfd(pid_t process, int& error) = 0;
    // Whether the process of the pidfd has ended (it is readable then, a zombie too).
    virtual bool pidfdEnded(int pidfd) = 0;
    virtual void closePidfd(int pidfd) = 0;
    // kill(process, 0): 0, or the error (EPERM: another user's; ESRCH: none).
    virtual int signalZero(pid_t process) = 0;
    // The name the user database gives `user`, none where it has none.
    virtual std::optional<QString> userNamed(uid_t user) = 0;
    virtual uid_t uid() = 0;
    virtual qint64 pid() = 0;
};

// The view in force (the machine's unless a test installed another).
SystemView& systemView();
// nullptr puts the machine's view back.
void setSystemView(SystemView* view);
// Counts the views installed: a value kept for the run (the boot's id) is read once per view.
unsigned systemViewInstalls();

}  // namespace fw
