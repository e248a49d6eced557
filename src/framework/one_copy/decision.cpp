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
    LockHolder copy = {};  // Copy: as the system here shows it (who.seen 0: not seen)
};

// By boot id, whatever the host name (a container's own); an older version's lines by host.
bool writtenThisBoot(const HolderLines& lines, const ThisCopy& self)
{
    if (!lines.who.boot.isEmpty() && !self.boot.isEmpty()) return lines.who.boot == self.boot;
    return lines.who.host == self.host;
}

bool numberHoldsHere(const HolderLines& lines, const ThisCopy& self)
{
    return lines.who.pidNamespace == 0 || self.pidNamespace == 0 ||
           lines.who.pidNamespace == self.pidNamespace;
}

Named judge(const Facts& f)
{
    using Kind = Named::Kind;
    using Apart = Named::Apart;
    const HolderLines& lines = f.lines;
    const ThisCopy& self = f.self;
    switch (lines.form) {
    case Form::None:
        return Named{Kind::Nobody};
    case Form::Cut:
        return Named{Kind::Cut};
    case Form::Unread:
        return Named{Kind::Unread};
    case Form::Whole:
    case Form::Older:
        break;
    }
    if (!lines.known()) return Named{Kind::Nobody};
    if (!writtenThisBoot(lines, self)) {
        // Another boot's process is gone; another computer's cannot be seen from here.
        return !lines.who.boot.isEmpty() && !self.boot.isEmpty() && lines.who.host == self.host
                   ? Named{Kind::Nobody}
                   : Named{Kind::Unproven, Apart::Afar};
    }
    if (!numberHoldsHere(lines, self)) {
        // Tied through the table by number (in its namespace) and start, never to this
        // process: its number there may match (1 in each sandbox), its start too.
        for (const LockHolder& holder : f.table)
            if (holder.exclusive && holder.thisProgram && holder.who.seen > 0 &&
                holder.who.seen != self.seen && lines.who.exact() &&
                holder.who.number == lines.who.number && holder.who.started == lines.who.started)
                return Named{Kind::Copy, {}, holder};
        return Named{Kind::Unproven, Apart::Namespace};
    }
    if (lines.who.number == self.number)
        return Named{!lines.who.exact() || lines.who.started == self.started ? Kind::Self
                                                                             : Kind::Nobody};
    const NamedProcess& process = f.named;
    if (!process.runs) return Named{Kind::Nobody};
    LockHolder holder;
    holder.who = process.who;
    holder.who.seen = lines.who.number;
    holder.thisProgram = process.thisProgram;
    // An older version's lines, the number alone: a copy of this program (any user's), or a
    // process whose program is hidden, is never taken for none.
    if (!lines.who.exact())
        return process.thisProgram        ? Named{Kind::Copy, {}, holder}
               : process.who.started == 0 ? Named{Kind::Unproven, Apart::Hidden}
                                          : Named{Kind::Nobody};
    if (process.who.started == 0) return Named{Kind::Unproven, Apart::Hidden};
    if (process.who.started != lines.who.started || !process.thisProgram)
        return Named{Kind::Nobody};
    return Named{Kind::Copy, {}, holder};
}

// Whether the named copy holds another folder, by where its flocks lie. With this look's own
// flock on a local disk, a copy whose flocks all lie on local disks holds another, whatever
// the table's numbers (btrfs prints one device for all subvolumes). Else each flock must be on
// a file that cannot be this one: another inode or subvolume, or another local disk.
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

// An entry that may be another file's never decides whether this one is held.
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

// An answer at another socket (the lines since rewritten) is none.
Asked askedHere(const Facts& f)
{
    return f.socket.socket == f.lines.socket ? f.socket.asked : Asked::NotAsked;
}

Decision ending(const Facts& f, Claim claim, qint64 process, const Words& why = {},
                const QString& user = {})
{
    Decision d = stepped(Step::End);
    d.claim = claim;
    d.holder.seen = process;
    d.holder.host = f.lines.who.host.isEmpty() ? f.self.host : f.lines.who.host;
    d.holder.user = user;
    d.why = why;
    return d;
}

// Held by `listed` (nullptr: none listed, yet one of this computer), whose lines cannot be
// believed: what the system tells of it outweighs them.
Decision heldBy(const Facts& f, const LockHolder* listed, const Words& why)
{
    Decision d;
    const LockHolder holder = listed ? *listed : LockHolder{};
    if (listed && holder.hidden && (holder.who.seen > 0 || f.lines.who.number <= 0)) {
        d = ending(f, Claim::HiddenHolder, holder.who.seen, why);
    } else if (holder.who.seen <= 0 && f.lines.who.number <= 0) {
        // A start in a process namespace of its own sees no flock outside it: no why to tell.
        d = f.self.apart() ? ending(f, Claim::HiddenHolder, 0) : ending(f, Claim::NotSeen, 0, why);
    } else if (holder.thisProgram) {
        d = ending(f, holder.who.user.isEmpty() ? Claim::NotReached : Claim::OfAnotherUser,
                   holder.who.seen, why, holder.who.user);
    } else {
        d = ending(f, holder.who.user.isEmpty() ? Claim::NotACopy : Claim::NotACopyOfAnotherUser,
                   holder.who.seen, why, holder.who.user);
    }
    d.holder.host = f.self.host;
    return d;
}

Words unreached(const SocketFacts& s)
{
    using Failure = SocketFacts::Failure;
    if (s.failure == Failure::Closed) return because(Reason::ClosedUnanswered);
    return because(s.failure == Failure::NoSocket        ? Reason::NoSocketInView
                   : s.failure == Failure::NobodyListens ? Reason::NobodyListens
                   : s.failure == Failure::NoAccess      ? Reason::SocketBarred
                   : s.failure == Failure::TimedOut      ? Reason::SocketTimedOut
                                                         : Reason::SocketTakesNone,
                   {s.socket});
}

// The copy holding the folder (`process` 0: not seen here; `user` "": this user's): waited
// for while it quits, named where another user's, else asked to the front.
Decision askedOrNamed(const Facts& f, qint64 process, const QString& user)
{
    const HolderLines& lines = f.lines;
    if (lines.quitting)
        return f.endWaitOver ? ending(f, Claim::StillQuitting, process, {}, user)
                             : stepped(Step::AwaitEnd);
    // Only that user can quit it.
    if (!user.isEmpty()) return ending(f, Claim::OfAnotherUser, process, {}, user);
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
        return ending(f, Claim::NotAnswered, reached);
    case Asked::OtherUser:
        return ending(f, Claim::NotReached, reached, because(Reason::OtherUserAtSocket, {s.socket}));
    case Asked::AnotherFolder:
        // This file is held, maybe by a copy yet to write its lines over copied ones.
        if (!f.answerWaitOver) return stepped(Step::Wait);
        return ending(f, Claim::NotReached, process,
                      because(Reason::SocketsCopyHoldsAnother, {s.socket}));
    case Asked::NotReached:
        break;
    }
    if (!f.answerWaitOver) return stepped(Step::Wait);
    return ending(f, Claim::NotReached, reached, unreached(s));
}

// Lines of another namespace, or of a hidden process: the holder is the table's `exclusive`;
// unseen, the socket folder's user's copy, or a hidden process (`seenHere`, 0 for none).
Decision acrossNamespaces(const Facts& f, const LockHolder* exclusive, qint64 seenHere)
{
    using Owner = SocketFacts::Owner;
    if (exclusive && exclusive->who.seen > 0) {
        if (exclusive->thisProgram && !exclusive->hidden)
            return askedOrNamed(f, exclusive->who.seen, exclusive->who.user);
        if (!f.answerWaitOver) return stepped(Step::Wait);
        return heldBy(f, exclusive, {});
    }
    if (f.socket.owner == Owner::ThisUser) return askedOrNamed(f, 0, {});
    if (f.socket.owner == Owner::AnotherUser) return askedOrNamed(f, seenHere, f.socket.ownerName);
    if (f.lines.quitting) return askedOrNamed(f, seenHere, {});
    if (!f.answerWaitOver) return stepped(Step::Wait);
    Decision d = ending(f, Claim::HiddenHolder, seenHere);
    d.holder.host = f.self.host;
    return d;
}

// Another holds the folder: whom to ask, how long to wait, whom to name.
Decision holder(const Facts& f, const Named& n, bool& shared)
{
    const HolderLines& lines = f.lines;
    const std::vector<LockHolder> listed = onThisFile(f);
    const qint64 namedHere = n.kind == Named::Kind::Copy ? n.copy.who.seen : lines.who.number;
    // Tied first, then the one the lines name, then the first.
    const auto rank = [&](const LockHolder& holder) {
        return holder.tied ? 2 : holder.who.seen > 0 && holder.who.seen == namedHere ? 1 : 0;
    };
    const LockHolder* exclusive = nullptr;
    for (const LockHolder& holder : listed)
        if (holder.exclusive && (!exclusive || rank(holder) > rank(*exclusive))) exclusive = &holder;
    if (lines.form == Form::Unread) {
        // Lines unknown: a copy holding it may be quitting, so it has its while first.
        const LockHolder* any = exclusive ? exclusive : listed.empty() ? nullptr : &listed[0];
        shared = any && !any->exclusive;
        if (any && any->thisProgram && !f.answerWaitOver) return stepped(Step::Wait);
        if (any && (any->who.seen > 0 || any->hidden))
            return heldBy(f, any, because(Reason::LinesUnreadable, {lines.unread}));
        return heldBy(f, nullptr, because(Reason::LinesUnreadableNoHolder, {lines.unread}));
    }
    if (lines.form == Form::Cut) {
        // After the holder's while: the table's holder, or a copy not named; on a disk whose
        // other holders are not listed here, nothing tells, so run saving nothing.
        if (!f.answerWaitOver) return stepped(Step::Wait);
        const Words why = because(Reason::LinesNotWhole);
        if (exclusive && exclusive->tied && (exclusive->who.seen > 0 || exclusive->hidden))
            return heldBy(f, exclusive, why);
        if (!f.ours.locksListedHere)
            return ending(f, Claim::Unguarded, 0, because(Reason::LinesNotWholeOnASharedDisk));
        return ending(f, Claim::NotNamed, 0, why);
    }
    if (!exclusive && !listed.empty()) {
        // Only shared locks, no running copy's: a start holds one while placing its own file.
        const LockHolder& first = listed.front();
        shared = true;
        if (first.who.seen > 0 && !first.thisProgram) return heldBy(f, &first, {});
        if (!f.answerWaitOver) return stepped(Step::Wait);
        return heldBy(f, &first,
                      because(Reason::HeldSharedByAStart, {QString::number(first.who.seen)}));
    }
    const qint64 lockedBy = exclusive ? exclusive->who.seen : 0;
    const bool afar = n.kind == Named::Kind::Unproven && n.apart == Named::Apart::Afar;
    // Held from another computer over a shared folder: no socket reaches it.
    if (afar && lockedBy == 0) return ending(f, Claim::OnAnotherHost, lines.who.number);
    if (exclusive && exclusive->hidden && lines.who.number <= 0) {
        if (!f.answerWaitOver) return stepped(Step::Wait);
        return heldBy(f, exclusive, {});
    }
    if (!exclusive && !lines.known()) {
        if (!f.answerWaitOver) return stepped(Step::Wait);
        return heldBy(f, nullptr, because(Reason::NoHolderNoLines));
    }
    if (n.kind == Named::Kind::Unproven && !afar)
        return acrossNamespaces(f, exclusive, n.apart == Named::Apart::Hidden ? lines.who.number : 0);
    if (n.kind == Named::Kind::Copy && (lockedBy == 0 || lockedBy == n.copy.who.seen))
        return askedOrNamed(f, n.copy.who.seen, n.copy.who.user);
    // The table shows the very process the lines name holding the file: they are its own,
    // whatever program it runs. Older lines are not refuted by a container's own host name.
    if (lockedBy > 0 && lockedBy == lines.who.number &&
        (lines.form == Form::Older || writtenThisBoot(lines, f.self)) &&
        numberHoldsHere(lines, f.self)) {
        // It ended between the two reads (its quit): look again rather than name it.
        if (!f.named.runs && !f.answerWaitOver) return stepped(Step::Wait);
        return askedOrNamed(f, lockedBy, exclusive->who.user);
    }
    // The lock table outweighs lines naming another process, none, or another computer's,
    // once the holder has had its while to write (or write back) its own.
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

// `lockFree`: only the lines say another holds the folder.
Decision claimed(const Facts& f, const Named& n, bool lockFree)
{
    bool shared = false;
    Decision d = holder(f, n, shared);
    if (d.step != Step::End) return d;
    d.words = claimWords(d, f, shared);
    // A mirror keeps the two locks apart, or the folder was copied while that copy ran, on
    // a disk where the table cannot tell the two files apart.
    if (lockFree && f.lines.form != Form::Cut && *d.words.english != '\0')
        d.words.then.push_back(lockFreeWords(f));
    return d;
}

Decision taken(const Facts& f, bool exclusive)
{
    if (f.lock.opened == Opened::ReadWrite) return stepped(Step::Hold);
    if (f.lock.takeOverWhy.isEmpty()) return stepped(Step::TakeOver);
    // An exclusive hold that could not be moved to a file of this user's stays.
    if (exclusive) return stepped(Step::Hold);
    return unguarded(because(Reason::ReadOnlyNoOwnFile, {f.lock.takeOverWhy}));
}

// This start's lock was free: whether the lines still hold the folder for a copy.
Decision whenFree(const Facts& f, const Named& n, bool exclusive)
{
    using Kind = Named::Kind;
    // Its copy holds another file: the lines were copied with their folder.
    const bool copied = askedHere(f) == Asked::AnotherFolder ||
                        (n.kind == Kind::Copy && holdsAnother(f, n.copy));
    if (copied) {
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
        return claimed(f, n, true);
    case Kind::Cut:
        // On a local disk the free lock then says nobody holds it.
        if (!f.answerWaitOver) return stepped(Step::Wait);
        if (!f.ours.tellsFilesApart()) return claimed(f, n, true);
        break;
    case Kind::Unproven:
        // Hidden by hidepid: named where it may hold this file through a mirror, on either
        // side; else, with every flock on a local disk, it holds another.
        if (n.apart == Named::Apart::Hidden) {
            LockHolder hidden;
            hidden.who.seen = f.lines.who.number;
            if (!f.ours.tellsFilesApart() || !holdsAnother(f, hidden)) return claimed(f, n, true);
            break;
        }
        // A copy of another namespace is tied through its socket, in a folder of this
        // user's alone; another computer's is seen by no socket here.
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

}  // namespace

StartDecision decideStart(const OneCopyFacts& f)
{
    const LockFacts& lock = f.lock;
    // What a take-over replaced is held (a start doing the same at once, or its owner's copy
    // started meanwhile): that one runs, and gets its file back.
    if (lock.placed) return stepped(anyTied(lock.replaced) ? Step::PutBack : Step::Hold);
    switch (lock.opened) {
    case Opened::Refused:
        return unguarded(because(Reason::Told, {lock.openWhy}));
    case Opened::NotPermitted:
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
    // This start's lock (shared where a read-only file takes no exclusive one) guards a take-over.
    bool exclusive = true;
    switch (lock.exclusive) {
    case Answer::Locked:
        break;
    case Answer::Busy:
        return claimed(f, judge(f), false);
    case Answer::NeedsWrite:
        // A network disk carries the lock as a POSIX lock, exclusive only through a file
        // open for writing; a shared one holds against every copy's exclusive lock.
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

namespace {

Kept keepStep(KeepStep step, const KeepWait& wait = {})
{
    Kept d;
    d.step = step;
    d.wait = wait;
    return d;
}

KeepWait waitFor(const Facts& f, For what)
{
    return f.keep.wait.what == what ? f.keep.wait : KeepWait{what, f.keep.now};
}

bool over(const Facts& f, const KeepWait& wait, qint64 ms) { return f.keep.now - wait.since >= ms; }

bool others(const Facts& f, const Named& n)
{
    return f.shownHeld() || f.lock.exclusive == Answer::Busy || namesTheHolder(f, n) ||
           n.kind == Named::Kind::Unproven;
}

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

// This copy's own file is gone from the place (or left exchanged out past its wait).
Kept keepThePlace(const Facts& f, const Named& n)
{
    switch (f.keep.place) {
    case Place::NotLooked:
        return keepStep(KeepStep::LookAtThePlace, f.keep.wait);
    case Place::Nothing:
        return keepStep(KeepStep::MakeAgain);
    case Place::Unreadable:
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
    // Lines cut short may name any copy: after their while, held by a copy not named.
    if (n.kind == Named::Kind::Cut) {
        const KeepWait wait = waitFor(f, For::Lines);
        return over(f, wait, kLinesWaitMs) ? givenUp(f, n) : keepStep(KeepStep::Wait, wait);
    }
    // Plainly nobody's: unheld, naming this copy, none that runs, or one holding another.
    if (f.lines.known()) {
        Kept d = keepStep(KeepStep::TakeBack);
        d.namedHoldsAnother = n.kind == Named::Kind::Copy;
        return d;
    }
    // Without lines: a start writes them at once, so wait a while before taking it.
    const KeepWait wait = waitFor(f, For::Lines);
    if (!over(f, wait, kLinesWaitMs)) return keepStep(KeepStep::Wait, wait);
    return keepStep(KeepStep::TakeBack);
}

}  // namespace

KeepDecision decideKeep(const OneCopyFacts& f)
{
    const Named n = judge(f);
    switch (f.keep.own) {
    case Own::AtItsPlace:
        // Lines of another copy holding this file (through a mirror), or of one that cannot be
        // proved or refuted: written back, two copies would each trust their own; given up,
        // the last lines written name the one copy. Any others are written back.
        if (namesTheHolder(f, n) || n.kind == Named::Kind::Unproven) return givenUp(f, n, true);
        // Lines cut short (a write under way, a mirror's cached size) get their while.
        if (n.kind == Named::Kind::Cut) {
            const KeepWait wait = waitFor(f, For::Lines);
            if (!over(f, wait, kLinesWaitMs)) return keepStep(KeepStep::Wait, wait);
        }
        return keepStep(KeepStep::Keep);
    case Own::ExchangedOut: {
        // A start exchanged it out to look at it, and puts it back if it finds it held;
        // past the wait, what it left decides: nobody holding it, the start has gone.
        const KeepWait wait = waitFor(f, For::PutBack);
        if (!over(f, wait, kPutBackWaitMs)) return keepStep(KeepStep::Wait, wait);
        if (f.keep.place == Place::NotLooked) return keepStep(KeepStep::LookAtThePlace, wait);
        if (f.keep.place == Place::Nothing) return keepStep(KeepStep::PutOwnBack);
        const bool nobodyHolds =
            f.keep.place == Place::File && f.lock.exclusive == Answer::Locked && !f.shownHeld();
        if (nobodyHolds && n.kind == Named::Kind::Cut) return givenUp(f, n);
        // An unproven copy may be a start behind a mirror, holding the file it left.
        if (nobodyHolds && !namesTheHolder(f, n) && n.kind != Named::Kind::Unproven)
            return keepStep(KeepStep::PutOwnBack);
        return keepThePlace(f, n);
    }
    case Own::Away:
        break;
    }
    return keepThePlace(f, n);
}

}  // namespace fw
