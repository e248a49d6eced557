#include "framework/one_copy/decision.h"

#include <algorithm>

#include "framework/one_copy/claim_words.h"

namespace fw {

namespace {

using Facts = OneCopyFacts;
using Decision = StartDecision;
using Step = Decision::Step;
using Kept = KeepDecision;
using KeepStep = Kept::Step;
using Form = HolderLines::Form;
using Opened = LockFacts::Opened;
using Answer = LockFacts::Answer;
using Asked = SocketFacts::Asked;
using Own = KeepLook::Own;
using Place = KeepLook::Place;
using For = KeepWait::For;


// Whom the lines name, as the facts show it.
struct Named {
    enum class Kind {
        Nobody,    // no lines, or lines whose process has ended or is another now
        Self,      // this process
        Copy,      // a copy of this program that runs and wrote them
        Unproven,  // lines nothing here can prove or refute by their number
        Cut,       // read without their end: they name nobody
        Unread,    // a file this user may not open
    };
    enum class Apart {
        None,
        Afar,       // written on another computer
        Namespace,  // a number of another process namespace, its copy not tied here
        Hidden,     // a process whose start the system does not show
    };
    Kind kind = Kind::Nobody;
    Apart apart = Apart::None;
    LockHolder copy;  // Copy: as the system here shows it (process 0: not seen)
};

Named named(Named::Kind kind, Named::Apart apart = Named::Apart::None)
{
    Named n;
    n.kind = kind;
    n.apart = apart;
    return n;
}

Named copy(const LockHolder& holder)
{
    Named n = named(Named::Kind::Copy);
    n.copy = holder;
    return n;
}

// The lines were written on this computer in this boot: their boot's id is this boot's,
// whatever their host name (a container's own); lines that carry none (an older
// version's) by their host.
bool writtenThisBoot(const HolderLines& lines, const ThisCopy& self)
{
    if (!lines.who.boot.isEmpty() && !self.boot.isEmpty()) return lines.who.boot == self.boot;
    return lines.who.host == self.host;
}

// Their number is one of this start's process namespace.
bool numberHoldsHere(const HolderLines& lines, const ThisCopy& self)
{
    return lines.who.pidNamespace == 0 || self.pidNamespace == 0 ||
           lines.who.pidNamespace == self.pidNamespace;
}

// Whom the lines name. A process is the copy that wrote them only where all they tell
// is its own: this boot's id (the host name only where the lines carry none), the
// number in the process namespace they name, its start, and this program.
Named judge(const Facts& f)
{
    using Kind = Named::Kind;
    using Apart = Named::Apart;
    const HolderLines& lines = f.lines;
    const ThisCopy& self = f.self;
    switch (lines.form) {
    case Form::None:
        return named(Kind::Nobody);
    case Form::Cut:
        return named(Kind::Cut);
    case Form::Unread:
        return named(Kind::Unread);
    case Form::Whole:
    case Form::Older:
        break;
    }
    if (!lines.known()) return named(Kind::Nobody);
    if (!writtenThisBoot(lines, self)) {
        // Another boot's process is gone, whatever has its number now; one of another
        // computer cannot be seen from here.
        return !lines.who.boot.isEmpty() && !self.boot.isEmpty() && lines.who.host == self.host
                   ? named(Kind::Nobody)
                   : named(Kind::Unproven, Apart::Afar);
    }
    if (!numberHoldsHere(lines, self)) {
        // A number of another namespace is no number here: the copy is the one the
        // lock table shows with that number in its own namespace and that start, never
        // this process, whose own number there may be the same (1 in each sandbox) and
        // whose start the same tick where two started at one instant.
        for (const LockHolder& holder : f.table)
            if (holder.exclusive && holder.thisProgram && holder.who.seen > 0 &&
                holder.who.seen != self.seen && lines.who.exact() &&
                holder.who.number == lines.who.number && holder.who.started == lines.who.started)
                return copy(holder);
        return named(Kind::Unproven, Apart::Namespace);
    }
    if (lines.who.number == self.number)
        return !lines.who.exact() || lines.who.started == self.started ? named(Kind::Self)
                                                               : named(Kind::Nobody);
    const NamedProcess& process = f.named;
    if (!process.runs) return named(Kind::Nobody);
    LockHolder holder;
    holder.who = process.who;
    holder.who.seen = lines.who.number;
    holder.thisProgram = process.thisProgram;
    // An older version's lines, the number alone: gone, or another program's now, it
    // names no copy; a copy of this program, of any user, is never taken for none, nor
    // is a process whose program the system hides.
    if (!lines.who.exact())
        return process.thisProgram   ? copy(holder)
               : process.who.started == 0 ? named(Kind::Unproven, Apart::Hidden)
                                      : named(Kind::Nobody);
    // A process the system does not show whole cannot be told from the one named.
    if (process.who.started == 0) return named(Kind::Unproven, Apart::Hidden);
    if (process.who.started != lines.who.started || !process.thisProgram) return named(Kind::Nobody);
    return copy(holder);
}

// Whether the copy the lines name holds another folder, as the lock table places its
// flocks. Where this look's own flock on this file (a start's, found free, or the
// running copy's) lies on a local disk, no flock on a local disk is on this very file:
// a copy whose flocks all lie on local disks (or that holds none) holds another
// folder, whatever numbers the table prints (btrfs prints one device for every
// subvolume); one with a flock on a disk that may mirror this one may hold this very
// file through that mirror. Otherwise each of its flocks must be on a file that cannot
// be this one: another inode of this file's device, the same numbers on a file its own
// descriptor shows on another subvolume, or another disk where both show only their
// own files. Reached through a disk that may be any file's mirror, or with none of its
// flocks listed, nothing tells.
bool holdsAnother(const Facts& f, const LockHolder& copy)
{
    if (copy.who.seen <= 0) return false;
    std::vector<LockPlace> theirs;
    for (const LockHolder& holder : f.table)
        if (holder.who.seen == copy.who.seen && holder.exclusive) theirs.push_back(holder.place);
    const bool ownFlock =
        f.lock.exclusive == Answer::Locked || f.lock.shared == Answer::Locked;
    const LockPlace& ours = f.ours;
    // A copy this system shows holding no flock at all holds no folder.
    if (ownFlock && ours.tellsFilesApart()) return std::ranges::all_of(theirs, &LockPlace::tellsFilesApart);
    if (theirs.empty()) return false;
    return std::ranges::all_of(theirs, [&](const LockPlace& lock) {
        if (!ours.locksListedHere) return false;
        if (lock.device == ours.device)
            return lock.inode != ours.inode ||
                   (lock.fileDevice != 0 && ours.fileDevice != 0 && lock.fileDevice != ours.fileDevice);
        return ours.ownFilesOnly && lock.ownFilesOnly;
    });
}

// The copy the lines name holds this very file (or may, through a mirror).
bool namesTheHolder(const Facts& f, const Named& n)
{
    return n.kind == Named::Kind::Copy && !holdsAnother(f, n.copy);
}

Decision stepped(Step step)
{
    Decision d;
    d.step = step;
    return d;
}

Decision unguarded(const Words& why, const QString& owner = {})
{
    Decision d = stepped(Step::Unguarded);
    d.why = why;
    d.owner = owner;
    return d;
}

// Whether one of `holders` is tied to this very file: an entry that may be another
// file's never decides whether this one is held.
bool anyTied(const std::vector<LockHolder>& holders)
{
    return std::ranges::any_of(
        holders, [](const LockHolder& holder) { return holder.onThisFile && holder.tied; });
}

std::vector<LockHolder> onThisFile(const Facts& f)
{
    std::vector<LockHolder> on;
    for (const LockHolder& holder : f.table)
        if (holder.onThisFile) on.push_back(holder);
    return on;
}

// The answer at the socket the lines name: one asked at another socket (lines since
// rewritten) is none.
Asked askedHere(const Facts& f)
{
    return f.socket.socket == f.lines.socket ? f.socket.asked : Asked::NotAsked;
}

// The holder of the folder named in the end, `process` as this start sees it.
Decision ending(const Facts& f, Claim claim, qint64 process, const Words& why = {})
{
    Decision d = stepped(Step::End);
    d.claim = claim;
    d.holder.seen = process;
    d.holder.host = f.lines.who.host.isEmpty() ? f.self.host : f.lines.who.host;
    d.why = why;
    return d;
}

// Held by `listed`, whose lines cannot be believed: whose process it is, and whether a
// copy. What the system tells of it outweighs the lines: another user's process is
// named with its user, a process of this program is a copy (of this user's: one never
// reached, stopped perhaps), never another tool. `listed` is nullptr where the table
// lists none: a holder the system here does not show is still one of this computer.
Decision heldBy(const Facts& f, const LockHolder* listed, const Words& why)
{
    Decision d;
    const LockHolder holder = listed ? *listed : LockHolder{};
    if (listed && holder.hidden && (holder.who.seen > 0 || f.lines.who.number <= 0)) {
        d = ending(f, Claim::HiddenHolder, holder.who.seen, why);
    } else if (holder.who.seen <= 0 && f.lines.who.number <= 0) {
        d = ending(f, Claim::NotSeen, 0, why);
    } else if (holder.thisProgram) {
        d = ending(f, holder.who.user.isEmpty() ? Claim::NotReached : Claim::OfAnotherUser,
                   holder.who.seen, why);
    } else {
        d = ending(f, holder.who.user.isEmpty() ? Claim::NotACopy : Claim::NotACopyOfAnotherUser,
                   holder.who.seen, why);
    }
    d.holder.host = f.self.host;
    d.holder.user = holder.who.user;
    return d;
}

// Why the copy at the socket the lines name was not reached.
Words unreached(const SocketFacts& s)
{
    using Failure = SocketFacts::Failure;
    switch (s.failure) {
    case Failure::NoSocket:
        return because(Reason::NoSocketInView, {s.socket});
    case Failure::NobodyListens:
        return because(Reason::NobodyListens, {s.socket});
    case Failure::NoAccess:
        return because(Reason::SocketBarred, {s.socket});
    case Failure::TimedOut:
        return because(Reason::SocketTimedOut, {s.socket});
    case Failure::Closed:
        return because(Reason::ClosedUnanswered);
    case Failure::Other:
    case Failure::None:
        break;
    }
    return because(Reason::SocketTakesNone, {s.socket});
}

// The copy of this program holding the folder, its process `process` as this start
// sees it (0 where it cannot) and its user `user` ("" for this user): waited for while
// it quits, named where it is another user's, else asked to the front at the socket
// its lines name.
Decision askedOrNamed(const Facts& f, qint64 process, const QString& user)
{
    const HolderLines& lines = f.lines;
    if (lines.quitting) {
        // Its quit has begun: it answers no more, and lets the lock go once its last
        // work is done. This start waits for the lock, and runs.
        if (!f.endWaitOver) return stepped(Step::AwaitEnd);
        Decision d = ending(f, Claim::StillQuitting, process);
        d.holder.user = user;
        return d;
    }
    if (!user.isEmpty()) {
        // Its socket is that user's: only that user can quit it.
        Decision d = ending(f, Claim::OfAnotherUser, process);
        d.holder.user = user;
        return d;
    }
    if (!lines.noSocket.isEmpty())
        return ending(f, Claim::NotReached, process, because(Reason::Told, {lines.noSocket}));
    if (lines.socket.isEmpty()) {
        if (!f.answerWaitOver) return stepped(Step::Wait);
        return ending(f, Claim::NotReached, process, because(Reason::NotToldWhereItListens));
    }
    const SocketFacts& s = f.socket;
    const qint64 reached = s.peer.seen > 0 ? s.peer.seen : process;
    switch (askedHere(f)) {
    case Asked::NotAsked:
        return stepped(Step::Ask);
    case Asked::Answered:
        return ending(f, Claim::Answered, reached);
    case Asked::NoAnswer:
        // Reached, and its process still runs: stopped or hung.
        return ending(f, Claim::NotAnswered, reached);
    case Asked::OtherUser:
        return ending(f, Claim::NotReached, reached, because(Reason::OtherUserAtSocket, {s.socket}));
    case Asked::AnotherFolder:
        // The copy at the socket the lines name holds another folder's file, while
        // this file is held: by a copy yet to write its own lines over the ones it
        // found (a folder copied while its copy ran), given its while.
        if (!f.answerWaitOver) return stepped(Step::Wait);
        return ending(f, Claim::NotReached, process,
                      because(Reason::SocketsCopyHoldsAnother, {s.socket}));
    case Asked::NotReached:
        break;
    }
    if (!f.answerWaitOver) return stepped(Step::Wait);
    return ending(f, Claim::NotReached, reached, unreached(s));
}

// Lines whose number holds in a namespace this start cannot read it in (or whose
// process the system hides): the holder is the lock table's `exclusive`, by its number
// here; where this start cannot see it, a copy of the user whose folder holds the
// socket the lines name, or a process this user may not see. `seenHere` is the number
// this start knows it by (a hidden process of its own namespace), 0 for none.
Decision acrossNamespaces(const Facts& f, const LockHolder* exclusive, qint64 seenHere)
{
    using Owner = SocketFacts::Owner;
    if (exclusive && exclusive->who.seen > 0) {
        if (exclusive->thisProgram && !exclusive->hidden)
            return askedOrNamed(f, exclusive->who.seen, exclusive->who.user);
        // Not a copy (or its user hidden): named once a copy would have written its lines.
        if (!f.answerWaitOver) return stepped(Step::Wait);
        return heldBy(f, exclusive, {});
    }
    // This user's socket: asked, the copy named by the process that answers there.
    if (f.socket.owner == Owner::ThisUser) return askedOrNamed(f, 0, {});
    if (f.socket.owner == Owner::AnotherUser) return askedOrNamed(f, seenHere, f.socket.ownerName);
    // Its quit begun, it is waited for as any quitting copy is.
    if (f.lines.quitting) return askedOrNamed(f, seenHere, {});
    if (!f.answerWaitOver) return stepped(Step::Wait);
    Decision d = ending(f, Claim::HiddenHolder, seenHere);
    d.holder.host = f.self.host;
    return d;
}

// Another holds the folder: its lock (`onThisFile`), or, this start's own lock being
// free, the copy the lines name (a mirror keeps the two locks apart). Whom to ask, how
// long to wait, and whom to name.
Decision holder(const Facts& f, const Named& n, bool& shared)
{
    const HolderLines& lines = f.lines;
    const std::vector<LockHolder> listed = onThisFile(f);
    const qint64 namedHere = n.kind == Named::Kind::Copy ? n.copy.who.seen : lines.who.number;
    // The first exclusive entry tied to the file, else of those that may be another
    // file's the one the lines name, else the first.
    const auto rank = [&](const LockHolder& holder) {
        return holder.tied ? 2 : holder.who.seen > 0 && holder.who.seen == namedHere ? 1 : 0;
    };
    const LockHolder* exclusive = nullptr;
    for (const LockHolder& holder : listed)
        if (holder.exclusive && (!exclusive || rank(holder) > rank(*exclusive))) exclusive = &holder;
    if (lines.form == Form::Unread) {
        // A lock file this user may not open (an earlier version's): its lines unknown,
        // the system's lock table names the holder. A copy holding it may be quitting,
        // which it cannot tell here: it has its while to end before it is named.
        const LockHolder* any = exclusive ? exclusive : listed.empty() ? nullptr : &listed[0];
        shared = any && !any->exclusive;
        if (any && any->thisProgram && !f.answerWaitOver) return stepped(Step::Wait);
        if (any && (any->who.seen > 0 || any->hidden))
            return heldBy(f, any, because(Reason::LinesUnreadable, {lines.unread}));
        return heldBy(f, nullptr, because(Reason::LinesUnreadableNoHolder, {lines.unread}));
    }
    if (lines.form == Form::Cut) {
        // Read again until the holder's while is over: a mirror's cached size may let
        // go, a write under way ends. Then held by the one the table names, or by a
        // copy that could not be named; on a disk whose holders elsewhere the system
        // here does not list, nothing tells whether one does: run saving nothing.
        if (!f.answerWaitOver) return stepped(Step::Wait);
        const Words why = because(Reason::LinesNotWhole);
        if (exclusive && exclusive->tied && (exclusive->who.seen > 0 || exclusive->hidden))
            return heldBy(f, exclusive, why);
        if (!f.ours.locksListedHere)
            return ending(f, Claim::Unguarded, 0, because(Reason::LinesNotWholeOnASharedDisk));
        return ending(f, Claim::NotNamed, 0, why);
    }
    if (!exclusive && !listed.empty()) {
        // Only shared locks: no running copy holds the file so (a copy's lock is
        // exclusive). Another program's is named at once; a start of this program
        // holds one for a moment while it puts a file of its own in place.
        const LockHolder& first = listed.front();
        shared = true;
        if (first.who.seen > 0 && !first.thisProgram) return heldBy(f, &first, {});
        if (!f.answerWaitOver) return stepped(Step::Wait);
        return heldBy(f, &first,
                      because(Reason::HeldSharedByAStart, {QString::number(first.who.seen)}));
    }
    const qint64 lockedBy = exclusive ? exclusive->who.seen : 0;
    const bool afar = n.kind == Named::Kind::Unproven && n.apart == Named::Apart::Afar;
    // A lock held over a shared folder from another computer (the system here names
    // no holder): no socket reaches it.
    if (afar && lockedBy == 0) return ending(f, Claim::OnAnotherHost, lines.who.number);
    // Held by a process of this computer the system does not show, the lines naming
    // none: named as that, once a copy would have written them.
    if (exclusive && exclusive->hidden && lines.who.number <= 0) {
        if (!f.answerWaitOver) return stepped(Step::Wait);
        return heldBy(f, exclusive, {});
    }
    // Held, and neither the system nor the lines name a holder here.
    if (!exclusive && !lines.known()) {
        if (!f.answerWaitOver) return stepped(Step::Wait);
        return heldBy(f, nullptr, because(Reason::NoHolderNoLines));
    }
    if (n.kind == Named::Kind::Unproven && !afar)
        return acrossNamespaces(f, exclusive, n.apart == Named::Apart::Hidden ? lines.who.number : 0);
    // The copy the lines name holds it, where the table names no other holder.
    if (n.kind == Named::Kind::Copy && (lockedBy == 0 || lockedBy == n.copy.who.seen))
        return askedOrNamed(f, n.copy.who.seen, n.copy.who.user);
    // The table shows the very process the lines name, of this boot and namespace,
    // holding the file: the lines are its own, whatever file it runs (an older version
    // installed elsewhere; this process by another open file), and it is asked or named
    // as the copy. An older version's lines carry no boot: written in a container with
    // a host name of its own, they are still that process's.
    if (lockedBy > 0 && lockedBy == lines.who.number &&
        (lines.form == Form::Older || writtenThisBoot(lines, f.self)) &&
        numberHoldsHere(lines, f.self)) {
        // Gone by the time its own process was read: it ended between the two reads
        // (its quit), so the lock is looked at again rather than named held.
        if (!f.named.runs && !f.answerWaitOver) return stepped(Step::Wait);
        return askedOrNamed(f, lockedBy, exclusive->who.user);
    }
    // What the system says of the lock outweighs the lines: they are not the holder's
    // where it names another process (or names one while they name none, or another
    // computer's: written over in place), or where the copy named has ended. Believed
    // only once the holder has had its while to write what it tells (a copy that took
    // the lock a moment ago, or writes back lines written over).
    if (!f.answerWaitOver) return stepped(Step::Wait);
    const QString said = QString::number(lines.who.number), holding = QString::number(lockedBy);
    const Words why =
        lines.who.number <= 0 ? because(Reason::NotToldMayBeStopped, {holding})
        : afar         ? because(Reason::LinesOfAnotherComputer, {said, lines.who.host, holding})
                       : because(Reason::LinesOfAnotherProcess, {said, lines.who.host, holding});
    Decision d = heldBy(f, exclusive, why);
    d.named = lines.who.number;
    return d;
}

// Another holds the folder (`lockFree`: only the lines tell so): the step, and the
// words said where the start ends.
Decision claimed(const Facts& f, const Named& n, bool lockFree)
{
    bool shared = false;
    Decision d = holder(f, n, shared);
    if (d.step != Step::End) return d;
    d.words = claimWords(d, f, shared);
    // Only the lines named that copy, this start's own lock being free: a mirror of the
    // folder keeps the two apart, or this folder was copied from that copy's while it
    // ran, on a disk where the lock table cannot tell the two files apart.
    if (lockFree && f.lines.form != Form::Cut && *d.words.english != '\0')
        d.words.then.push_back(lockFreeWords(f));
    return d;
}

// This start may hold the file (its lock is free, and no copy holds the folder).
Decision taken(const Facts& f, bool exclusive)
{
    if (f.lock.opened == Opened::ReadWrite) return stepped(Step::Hold);
    // Another member's file this member may only read: held while a file of the
    // member's own is put in its place.
    if (f.lock.takeOverWhy.isEmpty()) return stepped(Step::TakeOver);
    // An exclusive hold that could not be moved to a file of this user's stays.
    if (exclusive) return stepped(Step::Hold);
    return unguarded(because(Reason::ReadOnlyNoOwnFile, {f.lock.takeOverWhy}));
}

// This start's lock on the file was free: whether the lines still hold the folder for
// a copy, or may (read again), or nothing does.
Decision whenFree(const Facts& f, const Named& n, bool exclusive)
{
    using Kind = Named::Kind;
    // The copy at the socket the lines name answered that it holds another file, on
    // disks where numbers tell files apart: the lines were copied with their folder.
    if (askedHere(f) == Asked::AnotherFolder) {
        Decision d = taken(f, exclusive);
        d.namedHoldsAnother = true;
        return d;
    }
    switch (n.kind) {
    case Kind::Nobody:
    case Kind::Self:
    case Kind::Unread:
        break;
    case Kind::Copy:
        if (!holdsAnother(f, n.copy)) return claimed(f, n, true);
        {
            Decision d = taken(f, exclusive);
            d.namedHoldsAnother = true;
            return d;
        }
    case Kind::Cut:
        // Read again in the holder's while (a write under way ends, a mirror's cached
        // size lets go); on a local disk the free lock then tells that nobody holds it.
        if (!f.answerWaitOver) return stepped(Step::Wait);
        if (!f.ours.tellsFilesApart()) return claimed(f, n, true);
        break;
    case Kind::Unproven:
        // A process of this boot and namespace that runs by the number the lines name,
        // but that this user may not look at (a /proc mounted with hidepid): where it may
        // hold this very file (through a disk that may be a mirror, on either side), it
        // is named and nothing is taken; where its flocks all lie on disks that show only
        // their own files, this start's free one among them, it holds another.
        if (n.apart == Named::Apart::Hidden) {
            LockHolder hidden;
            hidden.who.seen = f.lines.who.number;
            if (!f.ours.tellsFilesApart() || !holdsAnother(f, hidden)) return claimed(f, n, true);
            break;
        }
        // Another computer's copy holds its lock there, seen by no socket here. A copy
        // of another namespace is tied through the socket its lines name, in a folder of
        // this user's alone: one that answers there holds the folder (its lock kept apart
        // by a mirror); where none does, none is tied.
        if (n.apart == Named::Apart::Afar || f.lines.socket.isEmpty() ||
            f.socket.owner != SocketFacts::Owner::ThisUser)
            break;
        switch (askedHere(f)) {
        case Asked::NotAsked:
            return stepped(Step::Ask);
        case Asked::Answered:
        case Asked::NoAnswer:
            return claimed(f, n, true);
        case Asked::AnotherFolder:  // taken above
        case Asked::OtherUser:
        case Asked::NotReached:
            break;
        }
        break;
    }
    return taken(f, exclusive);
}

Decision startLook(const Facts& f)
{
    const LockFacts& lock = f.lock;
    // What a take-over replaced is held by another process (a start that took the
    // folder by the same road in the same moment, or its owner's copy started
    // meanwhile): that one runs, and gets its file back.
    if (lock.placed) return stepped(anyTied(lock.replaced) ? Step::PutBack : Step::Hold);
    switch (lock.opened) {
    case Opened::Refused:
        return unguarded(because(Reason::Told, {lock.openWhy}));
    case Opened::NotPermitted:
        // Another member of a group sharing the folder made the file, and the system's
        // rule lets only them open it: the lock table says whether a copy holds it.
        if (!lock.takeOverWhy.isEmpty())
            return unguarded(because(Reason::OthersFileNoOwnFile, {lock.owner, lock.takeOverWhy}),
                             lock.owner);
        if (anyTied(f.table)) return claimed(f, judge(f), false);
        // A copy on another computer holding it over a network disk is not listed here.
        if (!f.ours.locksListedHere)
            return unguarded(because(Reason::OthersFileOnASharedDisk, {lock.owner}), lock.owner);
        return stepped(Step::TakeOver);
    case Opened::ReadOnly:
    case Opened::ReadWrite:
        break;
    }
    // Held (exclusive, or where the file system locks a file open only for reading
    // shared): no other copy can take this file while this start puts its own in place.
    bool exclusive = true;
    switch (lock.exclusive) {
    case Answer::Locked:
        break;
    case Answer::Busy:
        return claimed(f, judge(f), false);
    case Answer::NeedsWrite:
        // A network disk carries the lock as a POSIX lock, which an exclusive lock
        // takes only through a file open for writing: a shared one holds it as well
        // against every copy, whose lock is exclusive.
        if (lock.shared == Answer::Busy) return claimed(f, judge(f), false);
        if (lock.shared != Answer::Locked)
            return unguarded(because(Reason::ReadOnlyNotLocked, {lock.lockWhy}));
        exclusive = false;
        break;
    case Answer::NotKept:
    case Answer::NotTried:
        return unguarded(because(Reason::NoLockKept, {lock.lockWhy}));
    }
    if (!lock.atItsPlace) return stepped(Step::OpenAgain);
    return whenFree(f, judge(f), exclusive);
}

// A running copy's waits.
Kept keepStep(KeepStep step, const KeepWait& wait = {})
{
    Kept d;
    d.step = step;
    d.wait = wait;
    return d;
}

// The wait for `what` as it runs at this look: begun now unless it was running.
KeepWait waitFor(const Facts& f, For what)
{
    return f.keep.wait.what == what ? f.keep.wait : KeepWait{what, f.keep.now};
}

bool over(const Facts& f, const KeepWait& wait, qint64 ms) { return f.keep.now - wait.since >= ms; }

// Another process's exclusive lock on the file looked at, as the system shows it.
bool shownHeld(const Facts& f)
{
    return std::ranges::any_of(f.table, [&](const LockHolder& holder) {
        return holder.onThisFile && holder.exclusive && holder.who.seen != f.self.seen;
    });
}

// Another process holds what stands at the place, or its lines name a copy that holds
// it, or one that cannot be told from one: another copy's file.
bool others(const Facts& f, const Named& n)
{
    return shownHeld(f) || f.lock.exclusive == Answer::Busy || namesTheHolder(f, n) ||
           n.kind == Named::Kind::Unproven;
}

// The folder is another copy's: the one the lines name where they name one that runs,
// by its number as the system here shows it; another computer's by the number its
// lines give (its own there), with that computer; a copy this process cannot see (of
// another namespace, or one the system hides), by none.
Kept givenUp(const Facts& f, const Named& n, bool inPlace = false)
{
    Kept d = keepStep(KeepStep::GiveUp);
    d.inPlace = inPlace;
    if (n.kind == Named::Kind::Copy) {
        d.holder.seen = n.copy.who.seen;
        d.holder.user = n.copy.who.user;
    } else if (n.kind == Named::Kind::Unproven && n.apart == Named::Apart::Afar) {
        d.holder.seen = f.lines.who.number;
        d.holder.host = f.lines.who.host;
    }
    return d;
}

// What stands at the place, this copy's own file gone from it (removed, renamed, or
// left exchanged out past its wait).
Kept keepThePlace(const Facts& f, const Named& n)
{
    switch (f.keep.place) {
    case Place::NotLooked:
        return keepStep(KeepStep::LookAtThePlace, f.keep.wait);
    case Place::Nothing:
        // Made again at once, locked and holding its lines as it takes the place, so
        // that no later start finds the folder free.
        return keepStep(KeepStep::MakeAgain);
    case Place::Unreadable:
        // Not this copy's, and what it tells unknown.
        return keepStep(KeepStep::GiveUp);
    case Place::Vanished:
        return keepStep(KeepStep::Wait);
    case Place::Unopened: {
        Kept d = keepStep(KeepStep::CannotKeep);
        d.why = because(Reason::ReplacedByWhatCannotOpen, {f.lock.openWhy});
        return d;
    }
    case Place::File:
        break;
    }
    if (others(f, n)) return givenUp(f, n);
    if (f.lock.exclusive != Answer::Locked) {
        Kept d = keepStep(KeepStep::CannotKeep);
        d.why = because(Reason::CannotLockAgain, {f.lock.lockWhy});
        return d;
    }
    // Lines cut short may name any copy: read again for their while, then the file
    // counts as held by a copy that could not be named.
    if (n.kind == Named::Kind::Cut) {
        const KeepWait wait = waitFor(f, For::Lines);
        return over(f, wait, kLinesWaitMs) ? givenUp(f, n) : keepStep(KeepStep::Wait, wait);
    }
    // Plainly nobody's: nobody holds it, and it names this copy, no copy that runs, or
    // one that holds another folder.
    if (f.lines.known()) {
        Kept d = keepStep(KeepStep::TakeBack);
        d.namedHoldsAnother = n.kind == Named::Kind::Copy;
        return d;
    }
    // Without lines: a start writes them at once, so a while without them is waited
    // for before the file is taken as nobody's.
    const KeepWait wait = waitFor(f, For::Lines);
    if (!over(f, wait, kLinesWaitMs)) return keepStep(KeepStep::Wait, wait);
    return keepStep(KeepStep::TakeBack);
}

Kept keepLook(const Facts& f)
{
    const Named n = judge(f);
    switch (f.keep.own) {
    case Own::AtItsPlace:
        // Lines written over this copy's in place by another copy that runs and holds
        // this file (a start through a mirror of the folder, whose lock the system keeps
        // apart), or by one this copy can neither prove nor refute (another namespace's,
        // another computer's, one the system hides): that copy holds the folder. Written
        // back, they would leave two copies running, each sure of its own lines, where
        // two starts meet at one instant; given up, the last lines written name the one
        // copy. Any other lines are written back.
        if (namesTheHolder(f, n) || n.kind == Named::Kind::Unproven) return givenUp(f, n, true);
        // Lines cut short (a write under way, a mirror's cached size) are read again
        // for their while before its own are written back.
        if (n.kind == Named::Kind::Cut) {
            const KeepWait wait = waitFor(f, For::Lines);
            if (!over(f, wait, kLinesWaitMs)) return keepStep(KeepStep::Wait, wait);
        }
        return keepStep(KeepStep::Keep);
    case Own::ExchangedOut: {
        // A start taking the folder exchanged it out to look at it, and puts it back
        // once it finds it held: waited for, then what the start left at the place
        // decides. Nobody holding it, the start has gone: this copy's file goes back.
        // Held, the start holds the folder now.
        const KeepWait wait = waitFor(f, For::PutBack);
        if (!over(f, wait, kPutBackWaitMs)) return keepStep(KeepStep::Wait, wait);
        if (f.keep.place == Place::NotLooked) return keepStep(KeepStep::LookAtThePlace, wait);
        if (f.keep.place == Place::Nothing) return keepStep(KeepStep::PutOwnBack);
        // The start's file, which nobody holds and which names no copy holding it (a
        // start through a mirror holds its own apart from this copy's lock).
        const bool nobodyHolds =
            f.keep.place == Place::File && f.lock.exclusive == Answer::Locked && !shownHeld(f);
        // Read cut short after the start's whole while: held by a copy not named.
        if (nobodyHolds && n.kind == Named::Kind::Cut) return givenUp(f, n);
        // Nor where its lines name a copy this copy can neither prove nor refute: the
        // start that exchanged it out may run behind a mirror, holding the file it left.
        if (nobodyHolds && !namesTheHolder(f, n) && n.kind != Named::Kind::Unproven)
            return keepStep(KeepStep::PutOwnBack);
        // Held, or nothing to decide by: looked at as a file put in its place.
        return keepThePlace(f, n);
    }
    case Own::Away:
        break;
    }
    return keepThePlace(f, n);
}

}  // namespace

StartDecision decideStart(const OneCopyFacts& facts) { return startLook(facts); }

KeepDecision decideKeep(const OneCopyFacts& facts) { return keepLook(facts); }

}  // namespace fw
