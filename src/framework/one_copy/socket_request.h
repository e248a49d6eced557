#pragma once
// What a later start and the running copy say at the copy's socket. Qt Core only: the
// fuzzers read id lines through it.
#include <QByteArray>

#include "framework/one_copy/facts.h"

namespace fw {

namespace instance_request {
// A request: this line, then the start's id line, and nothing more. An older version's copy
// takes the id line whole for a startup id, and answers.
inline constexpr char kLine[] = "front";
// What the running copy answers once it has taken the request, its own file on the
// next line (an older version's copy answers this line alone)...
inline constexpr char kAnswer[] = "front\n";
// ... or where the start holds another folder's lock file: nothing comes to the front.
inline constexpr char kAnotherFolder[] = "another folder\n";
inline constexpr qsizetype kLongestStartupId = 1024;
// Whether `id` can be sent as a startup id: one line of printable text, not too long.
bool sendable(const QByteArray& id);
// "file=DEV:INO:M ID": the start's lock file as stat gives it (M 1 where its disk may show
// another's files; none without an inode), then the startup id where the line has room.
QByteArray idLine(const QByteArray& startupId, const LockPlace& file);
// The startup id and the file an id line carries (no file: an older version's start).
void readIdLine(const QByteArray& line, QByteArray& startupId, LockPlace& file);
// The text "file=DEV:INO:M" of `file`, and `file` read back from it (false: none).
QByteArray fileText(const LockPlace& file);
bool readFileText(const QByteArray& text, LockPlace& file);
// Whether a copy holding `own` is the one a start holding `start` asks for: the same
// device and inode, or a disk on either side that may be a mirror, where no number
// tells (a start whose file is unknown asks any copy, as an older version's did).
bool asksForThisCopy(const LockPlace& start, const LockPlace& own);
}  // namespace instance_request

}  // namespace fw
