#pragma once
// What the system tells of a lock file's holders and of running copies of the program. These
// reads decide nothing: decideStart and decideKeep (decision.h) judge them.
#include <sys/types.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

#include "framework/one_copy/facts.h"

namespace fw {

// Every flock on the file open as `fd` (not one only waited for; POSIX and OFD locks are
// other programs'), and with `copies` every exclusive flock of a process running this program
// wherever it lies. Every reader of the table goes through here: /proc/locks prints the
// mount table's device, while btrfs gives stat another for each subvolume. An entry is tied
// where its numbers name this file alone, or the holder's /proc/PID/fdinfo (shown to this
// user for its own processes) carries it on this file (LockHolder::tied).
std::vector<LockHolder> lockTable(int fd, bool copies = false);
// The same for `path` (a link itself, never what it leads to).
std::vector<LockHolder> locksOnPath(const char* path);
// The flock entries of `readTable` on one of `where` ("fe:00:10952911"), without their place
// in the table, sorted. The kernel makes /proc/locks a page at a time, so a lock taken or let
// go between two pages repeats or skips an entry: read until two reads running agree.
QList<QByteArray> flockLinesOn(const QList<QByteArray>& where,
                               const std::function<QByteArray()>& readTable);

// Where the link `link` leads ("" where it cannot be read): /proc/self/fd/N names the
// file open as N, with " (deleted)" once it has no name left.
QByteArray linkTarget(const char* link);
// The reads that tell of a process, in their order: held first (a pidfd where the kernel
// gives one), then /proc, then whether it ended meanwhile. One that ends between two reads
// reads as gone, never as one the system hides.
struct ProcessReads {
    bool found = false;       // a process of that number was there to hold
    QByteArray stat;          // its /proc/PID/stat, "" where it could not be read
    bool endedSince = false;  // the process held has ended since (a zombie as well)
};
// A zombie (state Z or X), or one gone at any read, runs not; `started` 0: not told.
struct ProcessState {
    bool runs = false;
    qint64 started = 0;
    bool operator==(const ProcessState&) const = default;
};
ProcessState processStateOf(const ProcessReads& reads);

// The user's name, or its number where it has none.
QString userName(uid_t user);
// Runs this program: its executable is this process's own file; where another user's is
// hidden, its command name decides.
bool runsThisProgram(qint64 process);
// A process as the system shows this user: its number here and in its own namespace (last
// of NSpid), its start (from `stat`), its user where another's; `userTold` false where hidden.
CopyIdentity identityOf(qint64 process, const QByteArray& stat, bool* userTold);
CopyIdentity identityOf(qint64 process);
ThisCopy thisCopy(const QString& host, qint64 started);
// In clock ticks since the boot (field 22 of /proc/PID/stat): with its number it names the
// process alone in this boot. 0 where the system does not tell.
qint64 processStartTime(qint64 process);
// The inode /proc/self/ns/pid names, 0 where the system does not tell.
quint64 pidNamespace();
// "" where the system does not tell.
QString bootId();
// Everything of `process` is read while a pidfd holds it (where the kernel gives one), `more`
// last: one that ends meanwhile, and a later process of its number, reads as gone.
// `userTold` false where the system hides its user.
NamedProcess namedProcess(qint64 process, bool* userTold = nullptr,
                          const std::function<void(const NamedProcess&)>& more = {});

LockPlace lockPlaceOf(int fd);

}  // namespace fw
