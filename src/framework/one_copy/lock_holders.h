#pragma once
// What the system of this computer tells of a lock file's holders and of copies of
// the program: every flock its lock table lists on the file, and every exclusive one
// a process running this program holds elsewhere, with the process holding each (its
// number here and in its own namespace, its start), the user it runs as, whether it
// runs this very program, and where the flock lies. Every reader of the lock table
// goes through lockTable, which knows the file system's own device number
// (/proc/locks prints the one the mount table gives, while btrfs gives stat another
// for each subvolume) and ties an entry to this very file only where it can. These
// reads decide nothing: decideStart and decideKeep (decision.h) judge them.
#include <sys/types.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

#include "framework/one_copy/facts.h"

namespace fw {

// The lock table as a start or a copy reads it for the file open as `fd`: every flock
// on it (not one only waited for; POSIX and open-file-description locks are other
// programs'), and, with `copies`, every exclusive flock held by a process running this
// program wherever it lies, each with its holder and place as the system tells them.
// An entry on the file is tied to it where its device and inode name this file alone,
// or where the holder's open files (/proc/PID/fdinfo, shown to this user for its own
// processes) carry it on this file; one listed on its device and inode that cannot be
// tied so comes untied (LockHolder::tied).
std::vector<LockHolder> lockTable(int fd, bool copies = false);
// Every flock on the file open as `fd` (lockTable without the copies elsewhere).
std::vector<LockHolder> locksOn(int fd);
// The same for the file `path` names (a link itself, never what it leads to).
std::vector<LockHolder> locksOnPath(const char* path);
// The flock entries of the lock table that `readTable` gives on a file /proc/locks
// names as one of `where` ("fe:00:10952911"), each without its place in the table,
// in order. The system makes the table a page at a time, each page counted afresh
// from its start, so a lock taken or let go elsewhere between two pages repeats an
// entry or skips one: the table is read until two reads running agree on these.
QList<QByteArray> flockLinesOn(const QList<QByteArray>& where,
                               const std::function<QByteArray()>& readTable);

// Where the link `link` leads ("" where it cannot be read): /proc/self/fd/N names the
// file open as N, with " (deleted)" once it has no name left.
QByteArray linkTarget(const char* link);
// What the system answered to the reads that tell of a process, in the order they
// are made: the process held first (a pidfd, where the kernel gives one), then what
// /proc tells of it, then whether the process held has ended meanwhile. A process
// that ends between two reads then reads as gone, never as one the system hides.
struct ProcessReads {
    bool found = false;       // a process of that number was there to hold
    QByteArray stat;          // its /proc/PID/stat, "" where it could not be read
    bool endedSince = false;  // the process held has ended since (a zombie as well)
};
// Whether the process those reads tell of runs, and when it started (0 where the
// system does not tell): a zombie (state Z or X), or one gone at any read, runs not.
struct ProcessState {
    bool runs = false;
    qint64 started = 0;
    bool operator==(const ProcessState&) const = default;
};
ProcessState processStateOf(const ProcessReads& reads);

// Whether the process runs (of any user): not once it has ended, its parent yet to
// reap it.
bool processRuns(qint64 process);
// The user's name, or its number where it has none.
QString userName(uid_t user);
// Whether a process of this computer runs this program: its executable is this
// process's own file. Where the system does not show another user's executable, its
// command name decides.
bool runsThisProgram(qint64 process);
// What the system tells of `process` (0: none the table names that runs) holding a
// lock; hidden where it names none, or hides the process's user.
LockHolder holderFacts(qint64 process, bool exclusive);
// A process of this computer as the system shows it to this user: its number here
// and in its own namespace (the last of /proc/PID/status's NSpid), its start (from its
// /proc/PID/stat `stat`), its user where another user's; `userTold` false where the
// system hides whose it is. Every process a lock-table row, lines or the socket's peer
// name is read so.
CopyIdentity identityOf(qint64 process, const QByteArray& stat, bool* userTold);
CopyIdentity identityOf(qint64 process);
// This process as its lock file's lines name it, with its user.
ThisCopy thisCopy(const QString& host, qint64 started);
// When `process` started, in clock ticks since the boot (/proc/PID/stat, its 22nd
// field): with its number, it names the process alone in this boot. 0 where the
// system does not tell.
qint64 processStartTime(qint64 process);
// The process namespace this process's number holds in (the inode /proc/self/ns/pid
// names), 0 where the system does not tell.
quint64 pidNamespace();
// The id of this boot of the computer, "" where the system does not tell.
QString bootId();
// What the system tells of the process of this computer that a lock file's lines
// name (`process` > 0).
NamedProcess namedProcess(qint64 process);

// Where the lock table places a flock on the file open as `fd`: its file system's
// device as /proc/locks prints it, its inode, its disk's kind, and stat's device.
LockPlace lockPlaceOf(int fd);

}  // namespace fw
