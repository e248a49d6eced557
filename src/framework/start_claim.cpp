#include "framework/start_claim.h"

#include <algorithm>
#include <array>
#include <utility>

namespace fw {

namespace {

// `text` with its %1..%N filled by the first N of `args` in one pass: an argument
// holding "%2" (a folder's name) stays as it is.
template <std::size_t N>
QString filled(const QString& text, const QStringList& args)
{
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return text.arg(args[static_cast<qsizetype>(I)]...);
    }(std::make_index_sequence<N>());
}

}  // namespace

QString Words::text(const Translate& translate) const
{
    const QString said = translate ? translate(key, english) : QString::fromUtf8(english);
    static constexpr std::array fillers{&filled<1>, &filled<2>, &filled<3>, &filled<4>,
                                        &filled<5>, &filled<6>, &filled<7>, &filled<8>,
                                        &filled<9>};
    const auto count = std::min(static_cast<std::size_t>(args.size()), fillers.size());
    QString whole = args.isEmpty() ? said : fillers[count - 1](said, args);
    for (const Words& next : then) whole += QLatin1Char(' ') + next.text(translate);
    return whole;
}

bool locksElsewhere(const LockPlace& ours, const std::vector<LockPlace>& theirs)
{
    // A file reached through a program's file system or a network disk may be any
    // file's mirror.
    if (!ours.local || theirs.empty()) return false;
    return std::ranges::all_of(theirs, [&](const LockPlace& lock) {
        // The same device numbers the files of one file system: another inode there is
        // another file (btrfs repeats inode numbers in each subvolume, so the same
        // inode may be another file too, but it may as well be this one).
        // The holder's own descriptor tells the subvolume where the table cannot.
        if (lock.device == ours.device)
            return lock.inode != ours.inode ||
                   (lock.fileDevice != 0 && ours.fileDevice != 0 &&
                    lock.fileDevice != ours.fileDevice);
        return ours.ownFilesOnly && lock.ownFilesOnly;
    });
}

namespace {

using Step = LockDecision::Step;

LockDecision decided(Step step) { return {step, {}, {}}; }

// Whether one of `holders` is tied to the file itself: an entry that may be another
// file's never decides whether this one is held.
bool anyTied(const std::vector<LockHolder>& holders)
{
    return std::any_of(holders.begin(), holders.end(),
                       [](const LockHolder& holder) { return holder.tied; });
}

LockDecision unguarded(const QString& why, const QString& owner = {})
{
    return {Step::Unguarded, why, owner};
}

}  // namespace

Named whomLinesName(const HolderLines& lines, const NamedProcess& named, const ThisCopy& self)
{
    if (!lines.known()) return Named::NoCopy;
    // Nothing here tells of another computer's processes.
    if (lines.host != self.host) return Named::Unproven;
    // Another boot's process is gone, whatever has its number now.
    if (lines.exact() && !self.boot.isEmpty() && lines.boot != self.boot) return Named::NoCopy;
    // A number of another process namespace is no number of this one's.
    if (lines.pidNamespace != 0 && self.pidNamespace != 0 &&
        lines.pidNamespace != self.pidNamespace)
        return Named::Unproven;
    if (!lines.exact()) {
        // An older version's lines, the number alone: gone, or another program's now,
        // it names no copy; a copy of this program, of any user, is never taken for
        // none (it may be the writer of a later version's lines cut short).
        if (lines.pid == self.pid) return Named::ThisCopy;
        return named.runs && named.thisProgram ? Named::ALiveCopy : Named::NoCopy;
    }
    if (lines.pid == self.pid)
        return lines.started == self.started ? Named::ThisCopy : Named::NoCopy;
    if (!named.runs) return Named::NoCopy;
    // A process the system does not show whole cannot be told from the one named.
    if (named.started == 0) return Named::Unproven;
    if (named.started != lines.started || !named.thisProgram) return Named::NoCopy;
    return Named::ALiveCopy;
}

LockDecision decideLock(const LockFacts& f)
{
    using Opened = LockFacts::Opened;
    using Answer = LockFacts::Answer;
    // What a take-over replaced is held by another process (a start that took the
    // folder by the same road in the same moment, or its owner's copy started
    // meanwhile): that one runs, and gets its file back.
    if (f.placed) return decided(anyTied(f.replaced) ? Step::PutBack : Step::Hold);
    switch (f.opened) {
    case Opened::Refused:
        return unguarded(f.openWhy);
    case Opened::NotPermitted:
        // Another member of a group sharing the folder made the file, and the system's
        // rule lets only them open it: the lock table says whether a copy holds it.
        if (!f.takeOverWhy.isEmpty())
            return unguarded(QStringLiteral("it is the user %1's, this user may not open it, and "
                                            "no file of this user's can be put in its place (%2)")
                                 .arg(f.owner, f.takeOverWhy),
                             f.owner);
        if (anyTied(f.holders)) return decided(Step::HeldByAnother);
        // A copy on another computer holding it over a network disk is not listed here.
        if (!f.locksSeenHere)
            return unguarded(QStringLiteral("it is the user %1's, this user may not open it, and "
                                            "on a disk other computers share the system here "
                                            "cannot tell whether a copy holds it")
                                 .arg(f.owner),
                             f.owner);
        return decided(Step::TakeOver);
    case Opened::ReadOnly:
    case Opened::ReadWrite:
        break;
    }
    // Held (exclusive, or where the file system locks a file open only for reading
    // shared): no other copy can take this file while this start puts its own in place.
    const auto held = [&](bool exclusive) -> LockDecision {
        if (!f.atItsPlace) return decided(Step::OpenAgain);
        // Lines cut short may name any copy: read again while the claim waits, never
        // held over (decideClaim).
        if (f.linesCut) return decided(Step::HeldByAnother);
        // That copy holds the folder whatever this start's lock said: it is asked to the
        // front as any later start asks it, or named; not one whose lock the table shows
        // on another file that cannot be this one (a folder copied while it ran).
        if (f.namesALiveCopy && !f.namedLocksElsewhere) return decided(Step::HeldByAnother);
        if (f.opened == Opened::ReadWrite) return decided(Step::Hold);
        if (f.takeOverWhy.isEmpty()) return decided(Step::TakeOver);
        // An exclusive hold that could not be moved to a file of this user's stays.
        if (exclusive) return decided(Step::Hold);
        return unguarded(QStringLiteral("this user may only read it, its file system locks a file "
                                        "only for a user who may write it, and no file of this "
                                        "user's can be put in its place (%1)")
                             .arg(f.takeOverWhy));
    };
    switch (f.exclusive) {
    case Answer::Locked:
        return held(true);
    case Answer::Busy:
        return decided(Step::HeldByAnother);
    case Answer::NeedsWrite:
        // A network disk carries the lock as a POSIX lock, which an exclusive lock
        // takes only through a file open for writing: a shared one holds it as well
        // against every copy, whose lock is exclusive.
        if (f.shared == Answer::Locked) return held(false);
        if (f.shared == Answer::Busy) return decided(Step::HeldByAnother);
        return unguarded(QStringLiteral("this user may only read it, and its file system locks a "
                                        "file only for a user who may write it (%1)")
                             .arg(f.lockWhy));
    case Answer::NotKept:
    case Answer::NotTried:
        break;
    }
    return unguarded(QStringLiteral("the file system keeps no lock on it (%1)").arg(f.lockWhy));
}

namespace {

using ClaimStep = ClaimDecision::Step;
using Asked = ClaimFacts::Asked;

ClaimDecision ending(const ClaimFacts& f, Claim claim, qint64 process, const QString& why = {})
{
    ClaimDecision d;
    d.step = ClaimStep::End;
    d.claim = claim;
    d.process = process;
    d.host = f.lines.host.isEmpty() ? f.thisHost : f.lines.host;
    d.why = why;
    return d;
}

ClaimDecision waiting(ClaimStep step = ClaimStep::Wait)
{
    ClaimDecision d;
    d.step = step;
    return d;
}

// Held by `holder`, whose lines cannot be believed: whose process it is, and whether
// a copy. What the system tells of it outweighs the lines: another user's process
// is named with its user, a process of this program is a copy (of this user's: one
// never reached, stopped perhaps), never another tool.
// `listed` is nullptr where the table lists none: a holder the system here does not
// show is still one of this computer, never another computer's.
ClaimDecision heldBy(const ClaimFacts& f, const LockHolder* listed, const QString& why)
{
    ClaimDecision d;
    const LockHolder holder = listed ? *listed : LockHolder{};
    if (listed && holder.hidden && (holder.process > 0 || f.lines.pid <= 0)) {
        d = ending(f, Claim::HiddenHolder, holder.process, why);
    } else if (holder.process <= 0 && f.lines.pid <= 0) {
        d = ending(f, Claim::NotSeen, 0, why);
    } else if (holder.thisProgram) {
        d = ending(f, holder.user.isEmpty() ? Claim::NotReached : Claim::OfAnotherUser,
                   holder.process, why);
    } else {
        d = ending(f, holder.user.isEmpty() ? Claim::NotACopy : Claim::NotACopyOfAnotherUser,
                   holder.process, why);
    }
    d.host = f.thisHost;
    d.user = holder.user;
    return d;
}

Words wordsOf(const ClaimDecision& d, const ClaimFacts& f, bool shared)
{
    const QString pid = QString::number(d.process);
    switch (d.claim) {
    case Claim::Runs:
    case Claim::Unguarded:
    case Claim::Answered:
        return {};
    case Claim::NotAnswered:
        if (d.process <= 0)
            return {"Startup.k_UnseenCopyNotAnswering",
                    "Strandwright is already running on the preferences folder %1, in a process "
                    "namespace of its own (a sandbox or container) whose processes this start "
                    "cannot see, but it does not answer. Switch to its window; if it does not "
                    "respond, end it where it runs and start the program again.",
                    {f.folder}};
        return {"Startup.k_RunningCopyNotAnswering",
                "Strandwright is already running on the preferences folder %1 (process %2), but "
                "it does not answer. Switch to its window; if it does not respond, end that "
                "process (for example with \"kill %2\") and start the program again.",
                {f.folder, pid}};
    case Claim::StillQuitting:
        if (d.process <= 0)
            return {"Startup.k_UnseenCopyStillQuitting",
                    "Strandwright is quitting on the preferences folder %1, in a process "
                    "namespace of its own (a sandbox or container) whose processes this start "
                    "cannot see, but has not ended within %2 seconds (it may still be saving "
                    "its settings). Start the program again once it has ended.",
                    {f.folder, QString::number(f.endWaitSeconds)}};
        if (!d.user.isEmpty())
            return {"Startup.k_OtherUsersCopyStillQuitting",
                    "Strandwright is quitting on the preferences folder %1 as the user %4 "
                    "(process %2), but has not ended within %3 seconds (it may still be saving "
                    "its settings, or wait for an answer there). Start the program again once "
                    "it has ended; only %4 can end it sooner.",
                    {f.folder, pid, QString::number(f.endWaitSeconds), d.user}};
        return {"Startup.k_RunningCopyStillQuitting",
                "Strandwright is quitting on the preferences folder %1 (process %2), but has not "
                "ended within %3 seconds (it may still be saving its settings). Start the "
                "program again once it has ended; if it does not end, end that process (for "
                "example with \"kill %2\").",
                {f.folder, pid, QString::number(f.endWaitSeconds)}};
    case Claim::OnAnotherHost:
        return {"Startup.k_RunningCopyOnAnotherHost",
                "Strandwright is already running on the preferences folder %1 on the computer %2 "
                "(process %3 there). Quit it there, or start the program with another "
                "preferences folder (STRANDWRIGHT_PREFS_DIR), and start the program again.",
                {f.folder, d.host, pid}};
    case Claim::OfAnotherUser:
        if (d.process <= 0)
            return {"Startup.k_UnseenCopyOfAnotherUser",
                    "Strandwright is already running on the preferences folder %1 as the user "
                    "%2, in a process namespace of its own (a sandbox or container) whose "
                    "processes this start cannot see. Only %2 can quit it; or start the program "
                    "with another preferences folder (STRANDWRIGHT_PREFS_DIR).",
                    {f.folder, d.user}};
        return {"Startup.k_RunningCopyOfAnotherUser",
                "Strandwright is already running on the preferences folder %1 as the user %2 "
                "(process %3). Only %2 can quit it; or start the program with another "
                "preferences folder (STRANDWRIGHT_PREFS_DIR).",
                {f.folder, d.user, pid}};
    case Claim::NotACopy:
        if (shared)
            return {"Startup.k_LockSharedByAnotherProcess",
                    "The lock file %1 of the preferences folder %2 is held shared by process %3, "
                    "which is not a copy of Strandwright. End it (a backup or sync tool, for "
                    "example), or start the program with another preferences folder "
                    "(STRANDWRIGHT_PREFS_DIR), and start the program again.",
                    {f.lockFile, f.folder, pid}};
        if (d.named <= 0)
            return {"Startup.k_LockHeldByProcessNotACopy",
                    "The lock file %1 of the preferences folder %2 is held by process %3, which "
                    "is not a copy of Strandwright. End it (a backup or sync tool, for example), "
                    "or start the program with another preferences folder "
                    "(STRANDWRIGHT_PREFS_DIR), and start the program again.",
                    {f.lockFile, f.folder, pid}};
        if (d.process <= 0)
            return {"Startup.k_LockHeldByAnUnnamedProcess",
                    "The lock file %1 of the preferences folder %2 is held by another process, "
                    "not by the copy of Strandwright it names (process %3). End what holds it (a "
                    "backup or sync tool, for example), or start the program with another "
                    "preferences folder (STRANDWRIGHT_PREFS_DIR), and start the program again.",
                    {f.lockFile, f.folder, QString::number(d.named)}};
        return {"Startup.k_LockHeldByAnotherProcess",
                "The lock file %1 of the preferences folder %2 is held by process %3, not by the "
                "copy of Strandwright it names (process %4). End what holds it (a backup or sync "
                "tool, for example), or start the program with another preferences folder "
                "(STRANDWRIGHT_PREFS_DIR), and start the program again.",
                {f.lockFile, f.folder, pid, QString::number(d.named)}};
    case Claim::NotACopyOfAnotherUser:
        if (shared)
            return {"Startup.k_LockSharedByOtherUsersProcess",
                    "The lock file %1 of the preferences folder %2 is held shared by process %3 "
                    "of the user %4, which is not a copy of Strandwright. Only %4 can end it; or "
                    "start the program with another preferences folder (STRANDWRIGHT_PREFS_DIR).",
                    {f.lockFile, f.folder, pid, d.user}};
        return {"Startup.k_LockHeldByOtherUsersProcess",
                "The lock file %1 of the preferences folder %2 is held by process %3 of the user "
                "%4, which is not a copy of Strandwright. Only %4 can end it; or start the "
                "program with another preferences folder (STRANDWRIGHT_PREFS_DIR).",
                {f.lockFile, f.folder, pid, d.user}};
    case Claim::NotSeen:
        return {"Startup.k_LockHolderNotSeen",
                "The lock file %1 of the preferences folder %2 is held, but the system here names "
                "no process holding it: %3. A copy of Strandwright may hold it from another "
                "computer sharing the folder; quit it there, or start the program with another "
                "preferences folder (STRANDWRIGHT_PREFS_DIR), and start the program again.",
                {f.lockFile, f.folder, d.why}};
    case Claim::HiddenHolder:
        if (d.process > 0)
            return {"Startup.k_LockHeldByHiddenProcess",
                    "The lock file %1 of the preferences folder %2 is held by process %3 of this "
                    "computer, which the user %4 may not see. Start the program again once it has "
                    "ended, or with another preferences folder (STRANDWRIGHT_PREFS_DIR).",
                    {f.lockFile, f.folder, pid, f.thisUser}};
        return {"Startup.k_LockHeldByUnnamedProcess",
                "The lock file %1 of the preferences folder %2 is held by a process of this "
                "computer that the user %3 may not see (one in another container, or one that "
                "kept the file open after the process that locked it ended). Start the program "
                "again once it has ended, or with another preferences folder "
                "(STRANDWRIGHT_PREFS_DIR).",
                {f.lockFile, f.folder, f.thisUser}};
    case Claim::NotNamed:
        return {"Startup.k_LockFileNotWhole",
                "Strandwright may already be running on the preferences folder %1: its lock file "
                "%2 could not be read whole (a mirror of the folder may show it cut short), so "
                "this start cannot tell which copy holds the folder. Start the program again in "
                "a moment; if this goes on, quit the copies of Strandwright that may use the "
                "folder (also through a mirror, or from another computer), or start the "
                "program with another preferences folder (STRANDWRIGHT_PREFS_DIR). If none "
                "runs, remove the lock file and start the program again.",
                {f.folder, f.lockFile}};
    case Claim::NotReached:
        break;
    }
    return {"Startup.k_RunningCopyNotReached",
            "Strandwright is already running on the preferences folder %1 (its lock file %2 is "
            "held), but this start could not reach it: %3. Switch to its window yourself; if you "
            "find none, it may run in another session of yours (another login, a remote shell): "
            "quit it there and start the program again.",
            {f.folder, f.lockFile, d.why}};
}

// The copy of this program holding the folder, its process `process` as this start
// sees it (0 where it cannot) and its user `user` ("" for this user): waited for
// while it quits, named where it is another user's, else asked to the front at the
// socket its lines name.
ClaimDecision askedOrNamed(const ClaimFacts& f, qint64 process, const QString& user)
{
    const HolderLines& lines = f.lines;
    if (lines.quitting) {
        // Its quit has begun: it answers no more, and lets the lock go once its last
        // work is done. This start waits for the lock, and runs.
        if (!f.endWaitOver) return waiting(ClaimStep::AwaitEnd);
        ClaimDecision d = ending(f, Claim::StillQuitting, process);
        d.user = user;
        return d;
    }
    if (!user.isEmpty()) {
        // Its socket is that user's: only that user can quit it.
        ClaimDecision d = ending(f, Claim::OfAnotherUser, process);
        d.user = user;
        return d;
    }
    if (!lines.noSocket.isEmpty()) return ending(f, Claim::NotReached, process, lines.noSocket);
    if (lines.socket.isEmpty()) {
        if (!f.answerWaitOver) return waiting();
        return ending(f, Claim::NotReached, process,
                      QStringLiteral("it has not told where it listens"));
    }
    const qint64 reached = f.answeredBy > 0 ? f.answeredBy : process;
    switch (f.asked) {
    case Asked::NotAsked:
        return waiting(ClaimStep::Ask);
    case Asked::Answered:
        return ending(f, Claim::Answered, reached);
    case Asked::NoAnswer:
        // Reached, and its process still runs: stopped or hung.
        return ending(f, Claim::NotAnswered, reached);
    case Asked::OtherUser:
        return ending(f, Claim::NotReached, reached, f.askedWhy);
    case Asked::NotReached:
        break;
    }
    if (!f.answerWaitOver) return waiting();
    return ending(f, Claim::NotReached, reached, f.askedWhy);
}

// Lines whose number holds in another process namespace (ClaimFacts::
// linesOfAnotherNamespace): the holder is the lock table's `exclusive`, by its
// number here; where this start cannot see it, a copy of the user whose folder holds
// the socket the lines name, or a process this user may not see.
ClaimDecision acrossNamespaces(const ClaimFacts& f, const LockHolder* exclusive)
{
    using Owner = ClaimFacts::SocketOwner;
    const qint64 process = exclusive ? exclusive->process : 0;
    if (process > 0) {
        if (exclusive->thisProgram && !exclusive->hidden)
            return askedOrNamed(f, process, exclusive->user);
        // Not a copy (or its user hidden): named once a copy would have written its lines.
        if (!f.answerWaitOver) return waiting();
        return heldBy(f, exclusive, {});
    }
    if (f.socketOwner == Owner::ThisUser) return askedOrNamed(f, 0, {});
    if (f.socketOwner == Owner::AnotherUser) return askedOrNamed(f, 0, f.socketUser);
    if (!f.answerWaitOver) return waiting();
    ClaimDecision d = ending(f, Claim::HiddenHolder, 0);
    d.host = f.thisHost;
    return d;
}

ClaimDecision decide(const ClaimFacts& f, bool& shared)
{
    const HolderLines& lines = f.lines;
    // The first exclusive entry tied to the file, else of those that may be another
    // file's the one the lines name, else the first.
    const auto rank = [&](const LockHolder& holder) {
        return holder.tied ? 2 : holder.process > 0 && holder.process == lines.pid ? 1 : 0;
    };
    const LockHolder* exclusive = nullptr;
    for (const LockHolder& holder : f.holders)
        if (holder.exclusive && (!exclusive || rank(holder) > rank(*exclusive)))
            exclusive = &holder;
    if (!lines.unread.isEmpty()) {
        // A lock file this user may not open (an earlier version's): its lines unknown,
        // the system's lock table names the holder. A copy holding it may be quitting,
        // which it cannot tell here: it has its while to end before it is named.
        const LockHolder* any = exclusive ? exclusive : f.holders.empty() ? nullptr : &f.holders[0];
        shared = any && !any->exclusive;
        if (any && any->thisProgram && !f.answerWaitOver) return waiting();
        if (any && (any->process > 0 || any->hidden))
            return heldBy(f, any,
                          QStringLiteral("its lock file cannot be read (%1)").arg(lines.unread));
        return heldBy(f, nullptr, QStringLiteral("its lock file cannot be read (%1), and no "
                                                 "process of this computer holds it")
                                      .arg(lines.unread));
    }
    if (lines.cut) {
        // Read again until the holder's while is over: a mirror's cached size may let
        // go, a write under way ends. Then held by the one the table names, or by a
        // copy that could not be named; on a disk whose holders elsewhere the system
        // here does not list, nothing tells whether one does: run saving nothing.
        if (!f.answerWaitOver) return waiting();
        const QString why = QStringLiteral("its lock file could not be read whole");
        if (exclusive && exclusive->tied && (exclusive->process > 0 || exclusive->hidden))
            return heldBy(f, exclusive, why);
        if (!f.locksSeenHere)
            return ending(f, Claim::Unguarded, 0,
                          QStringLiteral("its lines could not be read whole, and on a disk other "
                                         "computers share the system here cannot tell whether a "
                                         "copy holds it"));
        return ending(f, Claim::NotNamed, 0, why);
    }
    if (!exclusive && !f.holders.empty()) {
        // Only shared locks: no running copy holds the file so (a copy's lock is
        // exclusive). Another program's is named at once; a start of this program
        // holds one for a moment while it puts a file of its own in place.
        const LockHolder& holder = f.holders.front();
        shared = true;
        if (holder.process > 0 && !holder.thisProgram) return heldBy(f, &holder, {});
        if (!f.answerWaitOver) return waiting();
        return heldBy(f, &holder,
                      QStringLiteral("it holds its lock file shared (process %1), as a start does "
                                     "only for a moment (it may be stopped)")
                          .arg(holder.process));
    }
    const qint64 lockedBy = exclusive ? exclusive->process : 0;
    const bool here = lines.host == f.thisHost;
    // A lock held over a shared folder from another computer (the system here names
    // no holder): no socket reaches it.
    if (lines.known() && !here && lockedBy == 0) return ending(f, Claim::OnAnotherHost, lines.pid);
    // Held by a process of this computer the system does not show, the lines naming
    // none: named as that, once a copy would have written them.
    if (exclusive && exclusive->hidden && lines.pid <= 0) {
        if (!f.answerWaitOver) return waiting();
        return heldBy(f, exclusive, {});
    }
    // Held, and neither the system nor the lines name a holder here.
    if (!exclusive && !lines.known()) {
        if (!f.answerWaitOver) return waiting();
        return heldBy(f, nullptr, QStringLiteral("no process of this computer holds it, and its "
                                                 "lock file names none"));
    }
    // What the system says of the lock outweighs the lines: they are not the holder's
    // where it names another process (or names one while they name none), or this
    // computer's while they name another (written over in place), or where the copy
    // named has ended. Believed only once the holder has had its while to write what
    // it tells (a copy that took the lock a moment ago, or writes back lines written
    // over).
    if (f.linesOfAnotherNamespace) return acrossNamespaces(f, exclusive);
    const bool notACopy = lockedBy > 0 ? lockedBy != lines.pid || !here
                                       : lines.pid > 0 && !f.namedRuns;
    if (notACopy) {
        if (!f.answerWaitOver) return waiting();
        const QString why =
            lines.pid > 0
                ? QStringLiteral("its lock file names process %1 on %2, not this copy (process "
                                 "%3), which has not written its own lines back (it may be "
                                 "stopped)")
                      .arg(QString::number(lines.pid), lines.host, QString::number(lockedBy))
                : QStringLiteral("it has not told where it listens (process %1, which may be "
                                 "stopped)")
                      .arg(lockedBy);
        ClaimDecision d = heldBy(f, exclusive, why);
        d.named = lines.pid;
        return d;
    }
    return askedOrNamed(f, lines.pid, f.named.user);
}

}  // namespace

ClaimDecision decideClaim(const ClaimFacts& facts)
{
    bool shared = false;
    ClaimDecision d = decide(facts, shared);
    if (d.step != ClaimStep::End) return d;
    d.words = wordsOf(d, facts, shared);
    // Only the lines named that copy, this start's own lock being free: a mirror of the
    // folder keeps the two apart, or this folder was copied from that copy's while it
    // ran, on a disk where the lock table cannot tell the two files apart.
    if (facts.lockFree && !facts.lines.cut && *d.words.english != '\0')
        d.words.then.push_back(
            {"Startup.k_LockFreeNamedByLines",
             "This start found the lock of that file free: the copy its lines name may use the "
             "folder by another road (a mirror of it, or a network disk). If this folder is "
             "instead a copy of the one that copy uses, remove its lock file %1 and start the "
             "program again.",
             {facts.lockFile}});
    return d;
}

LostFolderWords wordsOfALostFolder(const FolderLoss& loss, const QString& folder,
                                   const Words::Translate& translate)
{
    const auto said = [&](const Words& words) { return words.text(translate); };
    const HolderLines& by = loss.by;
    Words what, reason, advice{"Startup.k_FolderTakenUnknownAdvice",
                               "Quit this copy; once no other copy runs on the folder, start "
                               "the program again to save settings there.",
                               {}};
    if (!by.unread.isEmpty()) {
        // A file whose lines cannot be read: whose copy holds the folder, if any does,
        // is unknown.
        what = loss.user.isEmpty()
                   ? Words{"Startup.k_LockReplacedUnread",
                           "A file this copy may not read (%2) took the place of its lock file "
                           "in the preferences folder %1: another copy of the program may hold "
                           "the folder now.",
                           {folder, by.unread}}
                   : Words{"Startup.k_LockReplacedUnreadOfUser",
                           "A file of the user %3 that this copy may not read (%2) took the "
                           "place of its lock file in the preferences folder %1: a copy of the "
                           "program of that user may hold the folder now.",
                           {folder, by.unread, loss.user}};
        reason = {"Startup.k_LockReplacedNotSavedReason",
                  "another file took the place of the lock file of the preferences folder %1.",
                  {folder}};
    } else {
        const QString process = QString::number(by.pid);
        const QString other =
            by.pid <= 0 ? said({"Startup.k_OtherCopyUnknown", "a process yet to say which", {}})
            : loss.user.isEmpty()
                ? said({"Startup.k_OtherCopy", "process %1 on %2", {process, by.host}})
                : said({"Startup.k_OtherUsersCopy", "process %1 on %2, of the user %3",
                        {process, by.host, loss.user}});
        if (loss.removed)
            what = loss.stopped
                       ? Words{"Startup.k_FolderTakenRemovedStopped",
                               "This copy's lock file in the preferences folder %2 was removed "
                               "while this copy was stopped, and another copy of the program "
                               "(%1) took the folder.", {}}
                       : Words{"Startup.k_FolderTakenRemoved",
                               "This copy's lock file in the preferences folder %2 was removed "
                               "and could not be made again, and another copy of the program "
                               "(%1) took the folder.", {}};
        else if (loss.inPlace)
            what = loss.stopped ? Words{"Startup.k_FolderTakenInPlaceStopped",
                                        "Another copy of the program (%1) took the preferences "
                                        "folder %2 while this copy was stopped: this copy's lock "
                                        "file now names that copy.", {}}
                                : Words{"Startup.k_FolderTakenInPlace",
                                        "Another copy of the program (%1) took the preferences "
                                        "folder %2: this copy's lock file now names that copy.",
                                        {}};
        else
            what = loss.stopped ? Words{"Startup.k_FolderTakenStopped",
                                        "Another copy of the program (%1) took the preferences "
                                        "folder %2 while this copy was stopped: its lock file "
                                        "took the place of this copy's.", {}}
                                : Words{"Startup.k_FolderTaken",
                                        "Another copy of the program (%1) took the preferences "
                                        "folder %2: its lock file took the place of this "
                                        "copy's.", {}};
        what.args = {other, folder};
        reason = {"Startup.k_FolderTakenNotSavedReason",
                  "another copy of the program (%1) holds the preferences folder %2.",
                  {other, folder}};
        // Only what this user can do: go on in a copy of their own, or wait for the
        // other user's.
        if (by.pid > 0 && loss.user.isEmpty())
            advice = {"Startup.k_FolderTakenOwnAdvice", "Quit this copy and go on in the other.",
                      {}};
        else if (!loss.user.isEmpty())
            advice = {"Startup.k_FolderTakenOtherUsersAdvice",
                      "Quit this copy; once the user %1 has quit theirs, start the program "
                      "again to save settings there.",
                      {loss.user}};
    }
    const Words savesNothing{"Startup.k_FolderTakenSavesNothing",
                             "This copy saves no settings from now on, so that it does not "
                             "overwrite another copy's.",
                             {}};
    return {said(what) + QLatin1Char(' ') + said(savesNothing) + QLatin1Char(' ') + said(advice),
            said(reason)};
}

}  // namespace fw
