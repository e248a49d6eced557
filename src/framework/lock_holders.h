#pragma once
// What the system of this computer tells of a lock file's holder: the process its
// lock table names, the user that process runs as, and whether it runs this very
// program. A start believes these over anything a lock file's lines say.
#include <sys/types.h>

#include <QString>

namespace fw {

struct LockTableEntry {
    bool listed = false;  // the system lists an exclusive lock on the file
    // The process it names, 0 when none that runs here (a lock held over a shared
    // disk from another computer, or by a descriptor its taker passed on).
    qint64 process = 0;
};
// The exclusive lock (flock) on the file `device`/`inode`, as /proc/locks lists it.
LockTableEntry exclusiveLockOn(dev_t device, ino_t inode);

// Whether the process runs (of any user).
bool processRuns(qint64 process);
// The user a process of this computer runs as; false when the system does not tell
// (the process is gone or hidden).
bool userOfProcess(qint64 process, uid_t& user);
// The user's name, or its number where it has none.
QString userName(uid_t user);
// Whether a process of this computer runs this program: its executable is this
// process's own file. Where the system does not show another user's executable, its
// command name decides.
bool runsThisProgram(qint64 process);

}  // namespace fw
