#pragma once
// What the one-copy machinery asks the system of the lock file and its holders, one thin call
// each. A test may install another view to play a system it describes (a /proc mounted with
// hidepid, a process that ends between two reads, a mirror whose flocks are its own) and to
// run another start at any call.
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
    // The lock file's own calls answer as the system's do: -1 with errno set where they fail.
    virtual int open(const QByteArray& path, int flags, mode_t mode = 0) = 0;
    virtual void close(int fd) = 0;
    virtual int fstat(int fd, struct stat& info) = 0;
    virtual int lstat(const QByteArray& path, struct stat& info) = 0;
    // renameat2(2): `flags` 0, RENAME_NOREPLACE or RENAME_EXCHANGE.
    virtual int rename(const QByteArray& from, const QByteArray& to, unsigned flags) = 0;
    virtual int link(const QByteArray& from, const QByteArray& to) = 0;
    virtual int unlink(const QByteArray& path) = 0;
    // Up to text.size() bytes from the start, as the disk holds them now: a mirror's cache
    // may keep what it showed last when another road wrote as many bytes beneath it.
    virtual ssize_t pread(int fd, QByteArray& text) = 0;
    virtual ssize_t pwrite(int fd, const QByteArray& text) = 0;
    virtual int truncate(int fd, off_t size) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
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
