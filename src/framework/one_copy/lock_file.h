#pragma once
// The lock file's system calls (see InstanceLock); each answers what the system said.
#include <sys/stat.h>

#include <QByteArray>
#include <QString>

#include <vector>

#include "framework/one_copy/facts.h"
#include "framework/one_copy/lock_lines.h"

namespace fw::lock_file {

// The suffix of a start's own file, made beside the lock file to take its place.
inline constexpr char kBeside[] = ".new-";

// What the holder of the open lock file `fd` wrote into it (linesOfText of its start).
HolderLines linesOf(int fd);

bool writable(int fd);
// The file open as `fd` stands at `path` (a link there is no file).
bool standsAt(int fd, const QByteArray& path);
// Adds read bits, whatever the umask, for those `folder` lets in (its group class, its ACL
// mask), so each member's start can flock the file and read its lines.
void letMembersRead(int fd, const QString& folder);
// The lock's answer to `how` (LOCK_EX or LOCK_SH) without waiting; `why` where refused.
LockFacts::Answer lockAnswer(int fd, int how, QString& why);

// Opens only a regular file at `path`, never through a link nor waiting on a pipe; read-only
// where it may only be read. Where nothing stands and `lines` are given, places a locked file
// holding them (placeNewFile). Else -1 with `why` and errno (EACCES: this user may not open
// it; ENOENT: nothing stands there and no lines were given).
int openLockFile(const QByteArray& path, QString& why, const QByteArray& lines = {});
// A file of this user's holding `lines`, made beside `path`, locked and written whole: its
// descriptor and name (`beside`), or -1 with errno set. It gets the folder's usual modes (the
// umask, or its default access list), so a folder a group shares keeps the lock its members'.
int makeOwnFile(const QByteArray& path, const QByteArray& lines, QByteArray& beside);
// A file holding `lines` put at `path` where nothing stands, made beside it locked and whole
// first: no one finds it there without lines (or, through a mirror, apparently free). -1 with
// errno set (EEXIST: a file stands there).
int placeNewFile(const QByteArray& path, const QByteArray& lines);
// Exchanges the files at `a` and `b`; false where the system cannot.
bool exchange(const QByteArray& a, const QByteArray& b);

// The exclusive locks of other processes on the file at `path` ("": none).
std::vector<LockHolder> heldByOthers(const QByteArray& path);

}  // namespace fw::lock_file
