#pragma once
// Builders of the facts the one decision reads, for its table tests: this start, the
// disks, the lines each version writes, the processes and flocks the system shows, and
// the decisions rows expect.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "framework/one_copy/decision.h"
#include "support/qt_print.h"

namespace fw {

inline void PrintTo(const StartDecision& d, std::ostream* os)
{
    *os << "step " << static_cast<int>(d.step) << ", claim " << static_cast<int>(d.claim)
        << ", process " << d.holder.seen << ", user \"" << d.holder.user.toStdString() << "\", why \""
        << d.why.text().toStdString() << "\", owner \"" << d.owner.toStdString() << '"'
        << (d.namedHoldsAnother ? ", named holds another" : "");
}

inline void PrintTo(const KeepDecision& d, std::ostream* os)
{
    *os << "step " << static_cast<int>(d.step) << ", process " << d.holder.seen << ", host \""
        << d.holder.host.toStdString() << "\", user \"" << d.holder.user.toStdString() << "\", why \""
        << d.why.text().toStdString() << '"' << (d.namedHoldsAnother ? ", named holds another" : "")
        << ", wait " << static_cast<int>(d.wait.what) << " since " << d.wait.since
        << (d.inPlace ? ", in place" : "");
}

}  // namespace fw

namespace onecopytest {


using fw::Claim;
using fw::HolderLines;
using fw::LockFacts;
using fw::LockHolder;
using fw::LockPlace;
using fw::NamedProcess;
using fw::KeepDecision;
using fw::StartDecision;
using fw::OneCopyFacts;
using fw::SocketFacts;
using Step = StartDecision::Step;
using KeepStep = KeepDecision::Step;
using Form = HolderLines::Form;
using Opened = LockFacts::Opened;
using Answer = LockFacts::Answer;
using Asked = SocketFacts::Asked;
using Failure = SocketFacts::Failure;
using Owner = SocketFacts::Owner;
using Own = fw::KeepLook::Own;
using Place = fw::KeepLook::Place;
using For = fw::KeepWait::For;


// `value` changed by `change`.
template <typename Value, typename Change>
Value with(Value value, Change change)
{
    change(value);
    return value;
}

inline const QString kHere = QStringLiteral("bench.example");
inline const QString kFar = QStringLiteral("far.example");
inline const QString kBoot = QStringLiteral("b007");
inline const QString kFolder = QStringLiteral("/lab/prefs");
inline const QString kLock = QStringLiteral("/lab/prefs/Strandwright.lock");
inline const QString kSocket = QStringLiteral("/run/user/1000/strandwright-1");
inline constexpr qint64 kCopy = 4711;    // the copy the lines name
inline constexpr qint64 kStarted = 800;  // when it started
// A sandbox's own process namespace, and one of this start's own.
inline constexpr quint64 kSandbox = 4026532001;
inline constexpr quint64 kStartsSandbox = 4026532002;

inline fw::ThisCopy thisCopy()
{
    fw::ThisCopy self;
    self.number = self.seen = 1000;
    self.host = kHere;
    self.started = 500;
    self.boot = kBoot;
    self.pidNamespace = fw::kInitialPidNamespace;
    self.user = QStringLiteral("labB");
    return self;
}

inline LockPlace disk(const char* device, quint64 inode, bool local, bool ownFilesOnly,
               quint64 fileDevice = 0)
{
    LockPlace place;
    place.device = QString::fromLatin1(device);
    place.inode = inode;
    place.locksListedHere = local;
    place.ownFilesOnly = ownFilesOnly;
    place.fileDevice = fileDevice;
    return place;
}

// The lock file on a local disk that shows only its own files; reached through a
// mirror of the folder (a program's file system) or a network disk, whose holders the
// table here may not list; on an overlay, which may show another disk's files.
inline const LockPlace kLocal = disk("fe:00", 42, true, true);
inline const LockPlace kMirror = disk("00:3b", 42, false, false);
inline const LockPlace kNetworkDisk = disk("00:3c", 42, false, false);
inline const LockPlace kOverlay = disk("00:4c", 42, true, false);
// Another file of the local disk (a folder copied while its copy ran).
inline const LockPlace kOtherInode = disk("fe:00", 7, true, true);

// The lines this version writes for `pid`, started at `started` in this boot.
inline HolderLines linesOf(qint64 pid, qint64 started = kStarted)
{
    HolderLines lines;
    lines.form = Form::Whole;
    lines.who.number = pid;
    lines.who.host = kHere;
    lines.socket = kSocket;
    lines.who.started = started;
    lines.who.boot = kBoot;
    return lines;
}

// An older version's: the number, the host and the socket alone.
inline HolderLines olderLinesOf(qint64 pid)
{
    HolderLines lines;
    lines.form = Form::Older;
    lines.who.number = pid;
    lines.who.host = kHere;
    lines.socket = kSocket;
    return lines;
}

// Another computer's copy's, written in its boot.
inline HolderLines farLines()
{
    return with(linesOf(4242, 900), [](HolderLines& l) {
        l.who.host = kFar;
        l.who.boot = QStringLiteral("c0ff");
        l.socket.clear();
    });
}

inline HolderLines cutLines()
{
    HolderLines lines;
    lines.form = Form::Cut;
    return lines;
}

// Another member's file this user may not open.
inline HolderLines unreadLines()
{
    HolderLines lines;
    lines.form = Form::Unread;
    lines.unread = QStringLiteral("Permission denied");
    return lines;
}

// The lines' sandboxed copy writes the number its namespace gives it.
inline HolderLines sandboxLines()
{
    return with(linesOf(1), [](HolderLines& l) { l.who.pidNamespace = kSandbox; });
}

// A copy of this program that runs under the lines' number, of `user` ("": this user).
inline NamedProcess aLiveCopy(const QString& user = {})
{
    NamedProcess process;
    process.runs = true;
    process.thisProgram = true;
    process.who.user = user;
    process.who.started = kStarted;
    return process;
}

// A flock of `process` on this very file.
inline LockHolder flock(qint64 process, bool thisProgram, const QString& user = {}, bool exclusive = true)
{
    LockHolder holder;
    holder.who.seen = process;
    holder.exclusive = exclusive;
    holder.thisProgram = thisProgram;
    holder.who.user = user;
    holder.who.number = process;
    holder.who.started = kStarted;
    holder.place = kLocal;
    return holder;
}

// A flock of the named copy on another file, listed for where it lies.
inline LockHolder flockOn(const LockPlace& place)
{
    return with(flock(kCopy, true), [&](LockHolder& h) {
        h.onThisFile = false;
        h.tied = false;
        h.place = place;
    });
}

inline const LockHolder kOwnCopy = flock(kCopy, true);
inline const LockHolder kMembersCopy = flock(kCopy, true, QStringLiteral("labA"));
// Listed on the file's numbers where those may name another file too, and not tied to
// it through the holder's open files, which this user may not see.
inline const LockHolder kUntied =
    with(flock(6006, false, QStringLiteral("root")), [](LockHolder& h) { h.tied = false; });
// Listed with no process that runs here: in another process namespace, or a descriptor
// inherited after its locker ended.
inline const LockHolder kUnnamed = [] {
    LockHolder h;
    h.hidden = true;
    h.place = kLocal;
    return h;
}();
// A process whose user the system does not tell this user.
inline const LockHolder kUserHidden = with(flock(5150, false), [](LockHolder& h) { h.hidden = true; });

// A start on `ours`, its exclusive lock's answer `exclusive`.
inline OneCopyFacts start(Answer exclusive, const LockPlace& ours = kLocal)
{
    OneCopyFacts f;
    f.self = thisCopy();
    f.lock.exclusive = exclusive;
    f.ours = ours;
    f.folder = kFolder;
    f.lockFile = kLock;
    f.endWaitSeconds = 60;
    return f;
}

// A start that found the lock held, the table listing `table` and the file telling `lines`.
inline OneCopyFacts held(std::vector<LockHolder> table, HolderLines lines = {})
{
    OneCopyFacts f = start(Answer::Busy);
    f.table = std::move(table);
    f.lines = std::move(lines);
    return f;
}

// The lines name copy 4711 of `user`, which runs and wrote them.
inline void namingALiveCopy(OneCopyFacts& f, const QString& user = {})
{
    f.lines = linesOf(kCopy);
    f.named = aLiveCopy(user);
}

// This start reaches the folder through a mirror, whose lock the system keeps apart:
// the named copy's flock lies on the local disk mirrored.
inline void throughAMirror(OneCopyFacts& f)
{
    f.ours = kMirror;
    f.table.push_back(flockOn(kLocal));
}

// The answer at the socket the lines name.
inline void answered(OneCopyFacts& f, Asked asked, Failure failure = Failure::None)
{
    f.socket.socket = f.lines.socket;
    f.socket.asked = asked;
    f.socket.failure = failure;
}

// A reason as the text it says (none for none), so a row names its words.
inline fw::Words sayingOnly(const QString& text)
{
    return text.isEmpty() ? fw::Words{} : fw::Words{"", "%1", {text}};
}

// `d` with its reason as the text it says.
template <typename Decision>
Decision said(Decision d)
{
    d.why = sayingOnly(d.why.text());
    return d;
}

inline StartDecision stepped(Step step, const QString& why = {}, const QString& owner = {})
{
    StartDecision d;
    d.step = step;
    d.why = sayingOnly(why);
    d.owner = owner;
    return d;
}

// Held, or taken over, though the lines named a live copy: its flock lies on another file.
inline StartDecision namedHoldsAnother(Step step)
{
    return with(stepped(step), [](StartDecision& d) { d.namedHoldsAnother = true; });
}

inline int number(Step step) { return static_cast<int>(step); }
inline int number(Claim claim) { return static_cast<int>(claim); }


struct DecisionRow {
    const char* name;
    OneCopyFacts facts;
    StartDecision decision;
};

}  // namespace onecopytest
