#pragma once
// The lock file's system calls (see InstanceLock): opening only a regular file at its
// place, never following a link nor waiting on what is no file; making a file of this
// user's beside it, locked and holding its lines, and putting it in place without
// replacing anything, or exchanging it with what stands there; the lock's answer;
// the lines written whole and read back. Each answers what the system said, and
// decides nothing.
#include <sys/stat.h>

#include <QByteArray>
#include <QString>

#include <vector>

#include "framework/one_copy/facts.h"
#include "framework/one_copy/lock_lines.h"

namespace fw::lock_file {

// What a start's own file, made beside the lock file to take its place, has after
// the lock file's name.
inline constexpr char kBeside[] = ".new-";

// What the holder of the open lock file `fd` wrote into it (linesOfText of its start).
HolderLines linesOf(int fd);

// Whether `fd` is open for writing.
bool writable(int fd);
// Whether `a` and `b` are one file.
bool sameFile(const struct stat& a, const struct stat& b);
// Lets everyone who may enter `folder` read the lock file this user owns (`fd`),
// whatever the umask it was made with: each member's start then tests the lock with
// flock on a descriptor of its own and reads its lines. Only read bits are added,
// for those the folder lets in (its group class, which its access list's mask is).
void letMembersRead(int fd, const QString& folder);
// The lock's answer to `how` (LOCK_EX or LOCK_SH), tried without waiting; the
// system's words in `why` where it refused.
LockFacts::Answer lockAnswer(int fd, int how, QString& why);

// A regular file at `path`, opened for reading and writing (or, where it may only
// be read, for reading); where nothing stands and `lines` are given, a file holding
// them is put there (see placeNewFile), this process holding its lock. -1 with `why`
// and errno set otherwise (EACCES: a file this user may not open at all; ENOENT:
// nothing stands there, and no lines were given).
int openLockFile(const QByteArray& path, QString& why, const QByteArray& lines = {});
// A file of this user's holding `lines`, made beside `path`, locked and written
// whole: its descriptor and name (`beside`), or -1 with errno set. It gets what the
// system gives any new file in the folder (the umask, or the folder's default access
// list, decides): a folder a group shares keeps the lock its members' too.
int makeOwnFile(const QByteArray& path, const QByteArray& lines, QByteArray& beside);
// A file holding `lines` put at `path` where nothing stands: made beside it, locked
// and written whole first, so that no start or copy ever finds it there without its
// lines (and, through a mirror of the folder, without a lock it can see, free). Its
// descriptor, or -1 with errno set (EEXIST: a file stands there).
int placeNewFile(const QByteArray& path, const QByteArray& lines);
// Exchanges the files at `a` and `b`; false where the system cannot.
bool exchange(const QByteArray& a, const QByteArray& b);

// The exclusive locks of other processes among `locks`.
std::vector<LockHolder> othersOf(const std::vector<LockHolder>& locks);
// The exclusive locks of other processes on the file at `path` ("": none).
std::vector<LockHolder> heldByOthers(const QByteArray& path);

}  // namespace fw::lock_file
