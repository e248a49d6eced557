// The one decision at a start, as rows: the facts a start observed of the lock file
// (how it opened, its lock's answer, the lock table, the disk) and of what holds it
// (the lines, the processes and users the system shows, the answer at the socket, the
// waits), and the step, the claim and the words the decision must give. The generated
// promises are in one_copy_promises_test; the system calls that gather the facts are
// tested with real holders in lock_table_test, single_instance_test and tests/app.
#include <string_view>

#include "one_copy_rows.h"

namespace {

using namespace onecopytest;

// Opening and locking the lock file: hold it, open it again, put a file of this user's
// in its place, go on to its holder, or run unguarded saying why.
TEST(OneCopyDecisionStart, TheLockFileDecidesHoldTakeOverHolderOrUnguarded)
{
    const OneCopyFacts readWrite = start(Answer::Locked);
    const OneCopyFacts readOnly =
        with(readWrite, [](auto& f) { f.lock.opened = Opened::ReadOnly; });
    const OneCopyFacts privateFile = with(start(Answer::NotTried), [](auto& f) {
        f.lock.opened = Opened::NotPermitted;
        f.lock.openWhy = QStringLiteral("Permission denied");
        f.lock.owner = QStringLiteral("labA");
        f.lines = unreadLines();
    });
    const OneCopyFacts readOnlyOnANetworkDisk =
        with(start(Answer::NeedsWrite, kNetworkDisk), [](auto& f) {
            f.lock.opened = Opened::ReadOnly;
            f.lock.shared = Answer::Locked;
            f.lock.lockWhy = QStringLiteral("Bad file descriptor");
        });
    const auto namingACopyElsewhere = [](auto& f) {
        namingALiveCopy(f);
        f.table = {flockOn(kOtherInode)};
    };
    const DecisionRow rows[] = {
        {"a file of this user's, free", readWrite, stepped(Step::Hold)},
        // Reached through a mirror of the folder, whose lock the system keeps apart
        // from the running copy's: the lines name that copy, which is asked.
        {"a file of this user's, free, naming a live copy", with(readWrite, [](auto& f) {
             namingALiveCopy(f);
             throughAMirror(f);
         }),
         stepped(Step::Ask)},
        // On a local disk the free flock proves that copy holds no flock on this file.
        {"a file of this user's on a local disk, free, naming a live copy no flock shows",
         with(readWrite, [](auto& f) { namingALiveCopy(f); }), namedHoldsAnother(Step::Hold)},
        {"another member's file, read only, free, naming a live copy of this user's",
         with(readOnly, [](auto& f) {
             namingALiveCopy(f);
             throughAMirror(f);
         }),
         stepped(Step::Ask)},
        // Copied while that copy ran: the lock table shows its flock on the first
        // folder's file, which cannot be this one.
        {"a file of this user's, free, naming a live copy whose lock is on another file",
         with(readWrite, namingACopyElsewhere), namedHoldsAnother(Step::Hold)},
        {"another member's file, read only, free, naming a live copy whose lock is elsewhere",
         with(readOnly, namingACopyElsewhere), namedHoldsAnother(Step::TakeOver)},
        // Lines cut short may name anyone: read again, never held over nor taken yet.
        {"a file of this user's, free, its lines cut short",
         with(readWrite, [](auto& f) { f.lines = cutLines(); }), stepped(Step::Wait)},
        {"another member's file, read only, free, its lines cut short",
         with(readOnly, [](auto& f) { f.lines = cutLines(); }), stepped(Step::Wait)},
        {"read only on a network disk, free, its lines cut short",
         with(readOnlyOnANetworkDisk, [](auto& f) { f.lines = cutLines(); }),
         stepped(Step::Wait)},
        {"replaced between its open and its lock",
         with(readWrite, [](auto& f) { f.lock.atItsPlace = false; }), stepped(Step::OpenAgain)},
        // Nothing names the holder yet: it has its while to write its lines.
        {"held by another process", start(Answer::Busy), stepped(Step::Wait)},
        {"a folder at its place", with(start(Answer::NotTried), [](auto& f) {
             f.lock.opened = Opened::Refused;
             f.lock.openWhy = QStringLiteral("a folder stands at its place");
         }),
         stepped(Step::Unguarded, QStringLiteral("a folder stands at its place"))},
        {"a file system that keeps no lock", with(start(Answer::NotKept), [](auto& f) {
             f.lock.lockWhy = QStringLiteral("No locks available");
         }),
         stepped(Step::Unguarded,
                 QStringLiteral("the file system keeps no lock on it (No locks available)"))},
        // Another member's file this member may only read: held while a file of the
        // member's own is put in its place.
        {"another member's file, read only, free", readOnly, stepped(Step::TakeOver)},
        {"another member's file, read only, the take-over refused", with(readOnly, [](auto& f) {
             f.lock.takeOverWhy = QStringLiteral("Operation not permitted");
         }),
         stepped(Step::Hold)},
        // A network disk locks exclusively only through a file open for writing: a
        // shared lock holds it against every copy while the member's own file goes in.
        {"read only on a network disk, free", readOnlyOnANetworkDisk, stepped(Step::TakeOver)},
        {"read only on a network disk, held",
         with(readOnlyOnANetworkDisk, [](auto& f) { f.lock.shared = Answer::Busy; }),
         stepped(Step::Wait)},
        {"read only on a network disk, the take-over refused",
         with(readOnlyOnANetworkDisk,
              [](auto& f) { f.lock.takeOverWhy = QStringLiteral("Permission denied"); }),
         stepped(Step::Unguarded,
                 QStringLiteral("this user may only read it, its file system locks a file only "
                                "for a user who may write it, and no file of this user's can be "
                                "put in its place (Permission denied)"))},
        {"read only on a network disk that locks nothing",
         with(readOnlyOnANetworkDisk, [](auto& f) { f.lock.shared = Answer::NotKept; }),
         stepped(Step::Unguarded,
                 QStringLiteral("this user may only read it, and its file system locks a file "
                                "only for a user who may write it (Bad file descriptor)"))},
        // Another member's private file: the lock table alone tells; a copy holding it
        // has its while (it may be quitting).
        {"another member's private file, held",
         with(privateFile, [](auto& f) { f.table = {kMembersCopy}; }), stepped(Step::Wait)},
        {"another member's private file, free", privateFile, stepped(Step::TakeOver)},
        {"another member's private file, only an entry that may be another file's",
         with(privateFile, [](auto& f) { f.table = {kUntied}; }), stepped(Step::TakeOver)},
        {"another member's private file on a network disk",
         with(privateFile, [](auto& f) { f.ours = kNetworkDisk; }),
         stepped(Step::Unguarded,
                 QStringLiteral("it is the user labA's, this user may not open it, and on a "
                                "disk other computers share the system here cannot tell "
                                "whether a copy holds it"),
                 QStringLiteral("labA"))},
        {"another member's private file in a sticky folder", with(privateFile, [](auto& f) {
             f.lock.takeOverWhy = QStringLiteral("Operation not permitted");
         }),
         stepped(Step::Unguarded,
                 QStringLiteral("it is the user labA's, this user may not open it, and no file "
                                "of this user's can be put in its place (Operation not "
                                "permitted)"),
                 QStringLiteral("labA"))},
        // The take-over exchanged its file with what stood there, and looks at that.
        {"the take-over replaced the file it looked at",
         with(privateFile, [](auto& f) { f.lock.placed = true; }), stepped(Step::Hold)},
        // A third member took the folder by the same road in the same moment: its
        // file, held, is what this start's replaced; it gets it back and runs.
        {"the take-over replaced a third member's held file", with(privateFile, [](auto& f) {
             f.lock.placed = true;
             f.lock.replaced = {kMembersCopy};
         }),
         stepped(Step::PutBack)},
        {"the take-over replaced a file only an entry that may be another file's names",
         with(privateFile, [](auto& f) {
             f.lock.placed = true;
             f.lock.replaced = {kUntied};
         }),
         stepped(Step::Hold)},
        {"read only on a network disk, the take-over replaced a held file",
         with(readOnlyOnANetworkDisk, [](auto& f) {
             f.lock.placed = true;
             f.lock.replaced = {kMembersCopy};
         }),
         stepped(Step::PutBack)},
    };
    for (const DecisionRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(said(fw::decideStart(row.facts)), row.decision);
    }
}


struct ClaimRow {
    const char* name;
    OneCopyFacts facts;
    Step step;
    Claim claim = Claim::NotReached;  // End: the claim
    const char* says = "";            // End: the words say this
    const char* never = "";           // ... and never this
};

// Another process holds the lock file, or the lines name one that may: ask its copy,
// wait, or end naming the holder as the system shows it.
TEST(OneCopyDecisionStart, TheHolderIsNamedAsTheSystemShowsIt)
{
    const OneCopyFacts ownCopy = with(held({kOwnCopy}), [](auto& f) { namingALiveCopy(f); });
    const LockHolder sharedTool = flock(5150, false, {}, false);
    const LockHolder sharedStart = flock(5150, true, {}, false);
    const LockHolder untiedMembersCopy = with(kMembersCopy, [](auto& h) { h.tied = false; });
    const OneCopyFacts privateFile = with(held({}, unreadLines()), [](auto& f) {
        f.lock.opened = Opened::NotPermitted;
        f.lock.exclusive = Answer::NotTried;
        f.lock.openWhy = f.lines.unread;
        f.lock.owner = QStringLiteral("labA");
    });
    // The start's own lock was free (a mirror keeps the locks apart): the lines alone
    // name the copy.
    const OneCopyFacts olderLines = with(start(Answer::Locked), [](auto& f) {
        f.lines = olderLinesOf(kCopy);
        f.named = aLiveCopy();
        throughAMirror(f);
    });
    const OneCopyFacts exactly = with(olderLines, [](auto& f) { f.lines = linesOf(kCopy); });
    const OneCopyFacts cutFree =
        with(start(Answer::Locked), [](auto& f) { f.lines = cutLines(); });
    // A copy in a process namespace of its own (a sandbox) writes the number it has
    // there: the lock table's entry of its number there and start ties it.
    const LockHolder sandboxedCopy = with(kOwnCopy, [](auto& h) { h.who.number = 1; });
    const OneCopyFacts sandboxed = held({sandboxedCopy}, sandboxLines());
    // Seen from a namespace of the start's own, the holder has no number here (and the
    // lines' 1 is the start's own init): the socket its lines name ties it.
    const OneCopyFacts unseen = with(sandboxed, [](auto& f) {
        f.self.pidNamespace = kStartsSandbox;
        f.table = {kUnnamed};
    });
    const OneCopyFacts unseenOwn =
        with(unseen, [](auto& f) { f.socket.owner = Owner::ThisUser; });
    const OneCopyFacts sandboxedFree = with(start(Answer::Locked), [](auto& f) {
        f.lines = sandboxLines();
        f.socket.owner = Owner::ThisUser;
    });
    const OneCopyFacts hiddenFree = with(start(Answer::Locked, kMirror), [](auto& f) {
        f.lines = linesOf(kCopy);
        f.named = with(aLiveCopy(), [](auto& p) { p.who.started = 0; });
    });
    const auto neverReached = [&](Failure failure) {
        return with(ownCopy, [&](auto& f) {
            answered(f, Asked::NotReached, failure);
            f.answerWaitOver = true;
        });
    };
    const ClaimRow rows[] = {
        {"this user's copy, to be asked", ownCopy, Step::Ask},
        {"this user's copy, answered",
         with(ownCopy, [](auto& f) { answered(f, Asked::Answered); }), Step::End,
         Claim::Answered},
        // Lines rewritten since: the copy they name now was not asked.
        {"this user's copy, answered at the socket of lines since rewritten",
         with(ownCopy, [](auto& f) {
             answered(f, Asked::Answered);
             f.socket.socket = QStringLiteral("/run/user/1000/strandwright-0");
         }),
         Step::Ask},
        {"this user's copy, reached and silent",
         with(ownCopy, [](auto& f) { answered(f, Asked::NoAnswer); }), Step::End,
         Claim::NotAnswered, "(process 4711), but it does not answer", "session"},
        {"this user's copy, not reached yet",
         with(ownCopy, [](auto& f) { answered(f, Asked::NotReached, Failure::Other); }),
         Step::Wait},
        {"this user's copy, never reached", neverReached(Failure::Other), Step::End,
         Claim::NotReached,
         "could not reach it: its socket /run/user/1000/strandwright-1 takes no connection. "
         "Switch to its window yourself; if you find none, it may run in another session of "
         "yours"},
        {"this user's copy, never reached, no socket in this start's view",
         neverReached(Failure::NoSocket), Step::End, Claim::NotReached,
         "could not reach it: no socket stands at /run/user/1000/strandwright-1 in this start's "
         "view, where its lock file says it listens (this start or that copy may run in a "
         "sandbox or container with a temporary folder of its own)."},
        {"this user's copy, never reached, nothing listening",
         neverReached(Failure::NobodyListens), Step::End, Claim::NotReached,
         "could not reach it: nothing listens at its socket /run/user/1000/strandwright-1 (this "
         "start or that copy may run in a sandbox or container with a temporary folder of its "
         "own, or that copy may have stopped listening)."},
        {"this user's copy, never reached, its socket barred",
         neverReached(Failure::NoAccess), Step::End, Claim::NotReached,
         "could not reach it: this user may not reach its socket /run/user/1000/strandwright-1."},
        {"this user's copy, never reached in time", neverReached(Failure::TimedOut), Step::End,
         Claim::NotReached,
         "could not reach it: its socket /run/user/1000/strandwright-1 took no connection in "
         "time."},
        {"this user's copy, closing unanswered", neverReached(Failure::Closed), Step::End,
         Claim::NotReached, "could not reach it: it closed the connection unanswered."},
        {"another user answering at its socket",
         with(ownCopy, [](auto& f) { answered(f, Asked::OtherUser); }), Step::End,
         Claim::NotReached,
         "what listens at its socket /run/user/1000/strandwright-1 is a process of another user"},
        {"telling it cannot listen", with(ownCopy, [](auto& f) {
             f.lines.socket.clear();
             f.lines.noSocket = QStringLiteral("no room");
         }),
         Step::End, Claim::NotReached, "could not reach it: no room."},
        {"telling no socket yet", with(ownCopy, [](auto& f) { f.lines.socket.clear(); }),
         Step::Wait},
        {"telling no socket in its while", with(ownCopy, [](auto& f) {
             f.lines.socket.clear();
             f.answerWaitOver = true;
         }),
         Step::End, Claim::NotReached, "it has not told where it listens"},
        {"this user's copy quitting", with(ownCopy, [](auto& f) { f.lines.quitting = true; }),
         Step::AwaitEnd},
        {"this user's copy quitting past its while", with(ownCopy, [](auto& f) {
             f.lines.quitting = true;
             f.endWaitOver = true;
         }),
         Step::End, Claim::StillQuitting, "has not ended within 60 seconds", "the user"},
        {"another user's copy quitting past its while", with(ownCopy, [](auto& f) {
             f.table = {kMembersCopy};
             f.named = aLiveCopy(QStringLiteral("labA"));
             f.lines.quitting = true;
             f.endWaitOver = true;
         }),
         Step::End, Claim::StillQuitting, "as the user labA (process 4711)", "kill"},
        {"another user's copy", with(ownCopy, [](auto& f) {
             f.table = {kMembersCopy};
             f.named = aLiveCopy(QStringLiteral("labA"));
         }),
         Step::End, Claim::OfAnotherUser,
         "as the user labA (process 4711). Only labA can quit it", "kill"},
        // Held over a shared folder from another computer: the system here names no holder.
        {"a copy on another computer",
         with(held({}, farLines()), [](auto& f) { f.ours = kNetworkDisk; }), Step::End,
         Claim::OnAnotherHost, "on the computer far.example (process 4242 there)"},
        // Lines written over in place: the system names the holder here.
        {"another computer's lines, held here, in the holder's while",
         held({kOwnCopy}, farLines()), Step::Wait},
        {"another computer's lines, held here by this user's copy",
         with(held({kOwnCopy}, farLines()), [](auto& f) { f.answerWaitOver = true; }),
         Step::End, Claim::NotReached,
         "its lock file names process 4242 of the computer far.example, while process 4711 of "
         "this computer holds it and has not written its own lines back (it may be stopped)",
         "not this copy"},
        {"a copy's lines, held by another program",
         with(held({flock(5150, false)}, linesOf(kCopy)), [](auto& f) { f.answerWaitOver = true; }),
         Step::End, Claim::NotACopy,
         "is held by process 5150, not by the copy of Strandwright it names (process 4711)"},
        {"a copy's lines, held by another user's program",
         with(held({flock(5150, false, QStringLiteral("labB"))}, linesOf(kCopy)),
              [](auto& f) { f.answerWaitOver = true; }),
         Step::End, Claim::NotACopyOfAnotherUser,
         "is held by process 5150 of the user labB, which is not a copy of Strandwright. Only "
         "labB can end it",
         "session"},
        {"the lines of a copy that has ended, held from elsewhere",
         with(held({}, linesOf(kCopy)), [](auto& f) {
             f.ours = kNetworkDisk;
             f.answerWaitOver = true;
         }),
         Step::End, Claim::NotACopy,
         "is held by another process, not by the copy of Strandwright it names (process 4711)"},
        // A shared lock is never a running copy's.
        {"a shared lock of another program", held({sharedTool}), Step::End, Claim::NotACopy,
         "is held shared by process 5150, which is not a copy of Strandwright", "session"},
        {"a shared lock of another user's program",
         held({flock(5150, false, QStringLiteral("labB"), false)}), Step::End,
         Claim::NotACopyOfAnotherUser,
         "is held shared by process 5150 of the user labB, which is not a copy of Strandwright",
         "session"},
        {"a shared lock of a start taking the folder", held({sharedStart}), Step::Wait},
        {"a shared lock of a start past its while",
         with(held({sharedStart}), [](auto& f) { f.answerWaitOver = true; }), Step::End,
         Claim::NotReached, "it holds its lock file shared (process 5150)"},
        // A lock file the member may not open: the lock table alone names the holder,
        // a copy once it has had its while to end (it may be quitting).
        {"another member's private file held by that member's copy",
         with(privateFile, [](auto& f) { f.table = {kMembersCopy}; }), Step::Wait},
        {"another member's private file held by that member's copy past its while",
         with(privateFile, [](auto& f) {
             f.table = {kMembersCopy};
             f.answerWaitOver = true;
         }),
         Step::End, Claim::OfAnotherUser, "as the user labA (process 4711)", "session"},
        {"another member's private file held shared by another program",
         with(privateFile,
              [](auto& f) { f.table = {flock(5150, false, QStringLiteral("labA"), false)}; }),
         Step::End, Claim::NotACopyOfAnotherUser,
         "is held shared by process 5150 of the user labA"},
        // Nothing on the file listed on a local disk: nobody holds it.
        {"another member's private file, no holder listed", privateFile, Step::TakeOver},
        // Every entry of the table is a process of this computer, shown or not.
        {"another member's private file held by a process the table names none of",
         with(privateFile, [](auto& f) { f.table = {kUnnamed}; }), Step::End,
         Claim::HiddenHolder, "is held by a process of this computer that the user labB may not see",
         "another computer"},
        {"held by a process the table names none of, in the holder's while", held({kUnnamed}),
         Step::Wait},
        {"held by a process the table names none of",
         with(held({kUnnamed}), [](auto& f) { f.answerWaitOver = true; }), Step::End,
         Claim::HiddenHolder,
         "The lock file /lab/prefs/Strandwright.lock of the preferences folder /lab/prefs is "
         "held by a process of this computer that the user labB may not see (one in another "
         "container, or one that kept the file open after the process that locked it ended).",
         "already running"},
        {"held by a process whose user the system hides",
         with(held({kUserHidden}), [](auto& f) { f.answerWaitOver = true; }), Step::End,
         Claim::HiddenHolder,
         "is held by process 5150 of this computer, which the user labB may not see.",
         "another computer"},
        {"held by another user's process its open files do not tie to the file",
         with(held({kUntied}), [](auto& f) { f.answerWaitOver = true; }), Step::End,
         Claim::NotACopyOfAnotherUser,
         "is held by process 6006 of the user root, which is not a copy of Strandwright",
         "another computer"},
        // Neither tied (another member's, on a mirror): the one the lines name.
        {"another user's copy beside an entry that may be another file's",
         with(held({kUntied, untiedMembersCopy}), [](auto& f) {
             namingALiveCopy(f, QStringLiteral("labA"));
         }),
         Step::End, Claim::OfAnotherUser, "as the user labA (process 4711)", "6006"},
        {"held, no holder listed and no lines, in the holder's while", held({}), Step::Wait},
        // Named exactly, the copy holds the folder as any holder does; named by an older
        // version's lines, as well.
        {"a free lock, another user's copy named exactly",
         with(exactly, [](auto& f) { f.named = aLiveCopy(QStringLiteral("labA")); }), Step::End,
         Claim::OfAnotherUser, "as the user labA (process 4711). Only labA can quit it", "kill"},
        {"a free lock, this user's copy named exactly, reached and silent",
         with(exactly, [](auto& f) { answered(f, Asked::NoAnswer); }), Step::End,
         Claim::NotAnswered, "(process 4711), but it does not answer"},
        {"a free lock, this user's copy named by older lines, to be asked", olderLines,
         Step::Ask},
        {"a free lock, this user's copy named by older lines, answered",
         with(olderLines, [](auto& f) { answered(f, Asked::Answered); }), Step::End,
         Claim::Answered},
        // Silent, it is named, never taken for none: older lines may be a later
        // version's cut short.
        {"a free lock, this user's copy named by older lines, reached and silent",
         with(olderLines, [](auto& f) { answered(f, Asked::NoAnswer); }), Step::End,
         Claim::NotAnswered,
         "(process 4711), but it does not answer. Switch to its window; if it does not respond, "
         "end that process (for example with \"kill 4711\") and start the program again. This "
         "start found the lock of that file free"},
        {"a free lock, this user's copy named by older lines, not reached in its while",
         with(olderLines, [](auto& f) {
             answered(f, Asked::NotReached, Failure::Other);
             f.answerWaitOver = true;
         }),
         Step::End, Claim::NotReached,
         "could not reach it: its socket /run/user/1000/strandwright-1 takes no connection."},
        {"a free lock, another user's copy named by older lines",
         with(olderLines, [](auto& f) { f.named = aLiveCopy(QStringLiteral("labA")); }),
         Step::End, Claim::OfAnotherUser, "as the user labA (process 4711)", "kill"},
        {"a free lock, this user's copy named by older lines, not reached yet",
         with(olderLines, [](auto& f) { answered(f, Asked::NotReached, Failure::Other); }),
         Step::Wait},
        // An older version's lines tell one of socket, nosocket or quitting.
        {"a free lock, older lines of a copy quitting", with(olderLines, [](auto& f) {
             f.lines.socket.clear();
             f.lines.quitting = true;
         }),
         Step::AwaitEnd},
        {"a free lock, older lines of a copy that cannot listen", with(olderLines, [](auto& f) {
             f.lines.socket.clear();
             f.lines.noSocket = QStringLiteral("no room");
         }),
         Step::End, Claim::NotReached, "could not reach it: no room."},
        // Only the lines named the copy, on a disk where a copied folder's file cannot be
        // told from a mirror's: the words say what was found, and the way out.
        {"a free lock, another user's copy named exactly, the way out said",
         with(exactly, [](auto& f) { f.named = aLiveCopy(QStringLiteral("labA")); }), Step::End,
         Claim::OfAnotherUser,
         "This start found the lock of that file free: the copy its lines name may use the "
         "folder by another road (a mirror of it, or a network disk). If this folder is instead "
         "a copy of the one that copy uses, remove its lock file /lab/prefs/Strandwright.lock "
         "and start the program again.",
         "kill"},
        // Lines cut short name nobody: read again in the holder's while, then held by
        // the holder the table names; with the lock free, nobody holds a local disk's
        // file; on one that may show another's, a copy not named may; on a disk whose
        // holders elsewhere this computer does not list, the start runs saving nothing.
        {"lines cut short, in the holder's while", cutFree, Step::Wait},
        {"lines cut short, the lock free, past the holder's while",
         with(cutFree, [](auto& f) { f.answerWaitOver = true; }), Step::Hold},
        {"lines cut short, the lock free on an overlay, past the holder's while",
         with(cutFree, [](auto& f) {
             f.ours = kOverlay;
             f.answerWaitOver = true;
         }),
         Step::End, Claim::NotNamed,
         "Strandwright may already be running on the preferences folder /lab/prefs: its lock "
         "file /lab/prefs/Strandwright.lock could not be read whole",
         "This start found the lock"},
        {"lines cut short, held by this user's copy, past the holder's while",
         with(held({kOwnCopy}, cutLines()), [](auto& f) { f.answerWaitOver = true; }),
         Step::End, Claim::NotReached,
         "(its lock file /lab/prefs/Strandwright.lock is held), but this start could not reach "
         "it: its lock file could not be read whole."},
        {"lines cut short on a disk others share, past the holder's while",
         with(cutFree, [](auto& f) {
             f.ours = kNetworkDisk;
             f.answerWaitOver = true;
         }),
         Step::End, Claim::Unguarded},
        // Every lock on a local disk is this computer's; another computer's only where not.
        {"held, no holder listed and no lines",
         with(held({}), [](auto& f) { f.answerWaitOver = true; }), Step::End, Claim::NotSeen,
         "no process of this computer holds it, and its lock file names none. Start the "
         "program again in a moment",
         "another computer"},
        {"held on a network disk, no holder listed and no lines",
         with(held({}), [](auto& f) {
             f.ours = kNetworkDisk;
             f.answerWaitOver = true;
         }),
         Step::End, Claim::NotSeen, "may hold it from another computer sharing the folder",
         "session of yours"},
        // A start in a process namespace of its own sees no flock outside it.
        {"held, no holder listed and no lines, seen from a namespace of its own",
         with(held({}), [](auto& f) {
             f.self.pidNamespace = kStartsSandbox;
             f.answerWaitOver = true;
         }),
         Step::End, Claim::HiddenHolder,
         "is held, and it names no copy: this start runs in a sandbox or container whose process "
         "namespace is its own, so it cannot see what holds the file.",
         "no process of this computer"},
        {"a sandboxed copy seen from outside by its user, to be asked", sandboxed, Step::Ask},
        {"a sandboxed copy seen from outside by its user, answered",
         with(sandboxed, [](auto& f) { answered(f, Asked::Answered); }), Step::End,
         Claim::Answered},
        {"a sandboxed copy seen from outside by its user, silent",
         with(sandboxed, [](auto& f) { answered(f, Asked::NoAnswer); }), Step::End,
         Claim::NotAnswered, "(process 4711), but it does not answer", "may be stopped"},
        {"a sandboxed copy seen from outside by another user", with(sandboxed, [](auto& f) {
             f.table = {with(kMembersCopy, [](auto& h) { h.who.number = 1; })};
         }),
         Step::End, Claim::OfAnotherUser,
         "as the user labA (process 4711). Only labA can quit it", "may be stopped"},
        {"a sandboxed process that is no copy, past its while", with(sandboxed, [](auto& f) {
             f.table = {with(flock(5150, false), [](auto& h) { h.who.number = 1; })};
             f.answerWaitOver = true;
         }),
         Step::End, Claim::NotACopy, "is held by process 5150, which is not a copy of Strandwright",
         "it names"},
        {"a sandboxed copy of this user's, unseen, to be asked", unseenOwn, Step::Ask},
        {"a sandboxed copy of this user's, unseen, answered",
         with(unseenOwn, [](auto& f) { answered(f, Asked::Answered); }), Step::End,
         Claim::Answered},
        {"a sandboxed copy of this user's, unseen, silent",
         with(unseenOwn, [](auto& f) { answered(f, Asked::NoAnswer); }), Step::End,
         Claim::NotAnswered,
         "in another process namespace than this start's (each in a sandbox or container), so "
         "this start cannot see its process, but it does not answer.",
         "process 1"},
        {"a sandboxed copy of another user's, unseen", with(unseen, [](auto& f) {
             f.socket.owner = Owner::AnotherUser;
             f.socket.ownerName = QStringLiteral("labA");
         }),
         Step::End, Claim::OfAnotherUser,
         "Strandwright is already running on the preferences folder /lab/prefs as the user labA, "
         "in another process namespace than this start's (each in a sandbox or container), so "
         "this start cannot see its process. Only labA can quit it",
         "not by the copy"},
        {"a sandboxed holder, unseen, its socket's user unknown",
         with(unseen, [](auto& f) { f.answerWaitOver = true; }), Step::End, Claim::HiddenHolder,
         "is held by a copy of Strandwright in another process namespace than this start's (each "
         "in a sandbox or container), so this start cannot see its process, whose user this "
         "start cannot tell.",
         "process 1"},
        {"a sandboxed holder, unseen, its socket's user unknown, quitting",
         with(unseen, [](auto& f) { f.lines.quitting = true; }), Step::AwaitEnd},
        // The lock free, nothing but the socket ties a sandboxed copy's lines here: one
        // answering there holds the folder through a mirror; where none answers, none does.
        {"a free lock, a sandboxed copy's lines, to be asked", sandboxedFree, Step::Ask},
        {"a free lock, a sandboxed copy's lines, answered",
         with(sandboxedFree, [](auto& f) { answered(f, Asked::Answered); }), Step::End,
         Claim::Answered},
        {"a free lock, a sandboxed copy's lines, nobody at the socket",
         with(sandboxedFree, [](auto& f) { answered(f, Asked::NotReached, Failure::NoSocket); }),
         Step::Hold},
        // The copy at the socket holds another file, and says so: the lines came with a
        // copy of its folder, and this start runs as its own folder's copy.
        {"a free lock, a sandboxed copy's lines, its socket's copy holding another folder",
         with(sandboxedFree, [](auto& f) { answered(f, Asked::AnotherFolder); }), Step::Hold},
        {"a free lock, a live copy's lines, its socket's copy holding another folder",
         with(exactly, [](auto& f) { answered(f, Asked::AnotherFolder); }), Step::Hold},
        {"held, the lines' copy at the socket holding another folder, in the holder's while",
         with(ownCopy, [](auto& f) { answered(f, Asked::AnotherFolder); }), Step::Wait},
        {"held, the lines' copy at the socket holding another folder, past the holder's while",
         with(ownCopy, [](auto& f) {
             answered(f, Asked::AnotherFolder);
             f.answerWaitOver = true;
         }),
         Step::End, Claim::NotReached,
         "its lock file names the copy listening at /run/user/1000/strandwright-1, which holds "
         "another folder, and the process holding it has not written its own lines (it may be "
         "stopped)."},
        // A live process of this boot and namespace by the lines' number, which this user
        // may not look at (hidepid): on a disk that may mirror the folder it may hold this
        // very file, so it is named; on a local disk the free lock proves it does not.
        {"a free lock on a mirror, the lines' process hidden, another user's socket",
         with(hiddenFree, [](auto& f) {
             f.socket.owner = Owner::AnotherUser;
             f.socket.ownerName = QStringLiteral("labA");
         }),
         Step::End, Claim::OfAnotherUser,
         "as the user labA (process 4711). Only labA can quit it"},
        {"a free lock on a mirror, the lines' process hidden, its socket's user unknown",
         with(hiddenFree, [](auto& f) { f.answerWaitOver = true; }), Step::End,
         Claim::HiddenHolder, "is held by process 4711 of this computer, which the user labB may "
         "not see."},
        {"a free lock on a local disk, the lines' process hidden",
         with(hiddenFree, [](auto& f) { f.ours = kLocal; }), Step::Hold},
        {"a free lock on a local disk, the lines' hidden process holding a flock on a mirror",
         with(hiddenFree, [](auto& f) {
             f.ours = kLocal;
             f.table = {with(flockOn(kMirror), [](auto& h) {
                 h.thisProgram = false;
                 h.hidden = true;
             })};
             f.answerWaitOver = true;
         }),
         Step::End, Claim::HiddenHolder, "is held by process 4711 of this computer"},
        // An older version in a container with a host name of its own wrote no boot: the
        // table shows that very process holding the file, so the lines are its own.
        {"held by the process older lines with a container's host name name",
         with(held({kOwnCopy}, with(olderLinesOf(kCopy), [](auto& l) { l.who.host = kFar; })),
              [](auto& f) { f.named = aLiveCopy(); }),
         Step::Ask},
        // Listed holding the file, gone when its own process was read: it ended between
        // the two reads, and the lock is looked at again.
        {"held by the process the lines name, ended between the reads", with(ownCopy, [](auto& f) {
             f.named = {};
         }),
         Step::Wait},
    };
    for (const ClaimRow& row : rows) {
        SCOPED_TRACE(row.name);
        const StartDecision d = fw::decideStart(row.facts);
        EXPECT_EQ(number(d.step), number(row.step));
        if (row.step != Step::End) continue;
        EXPECT_EQ(number(d.claim), number(row.claim));
        const QString said = d.words.text();
        EXPECT_TRUE(said.contains(QString::fromUtf8(row.says))) << said.toStdString();
        if (*row.never) {
            EXPECT_FALSE(said.contains(QString::fromUtf8(row.never))) << said.toStdString();
        }
    }
}

// A copy this start cannot see is placed by the process namespaces the facts show:
// its own, this start's own, each its own, or none told (a process the system hides).

TEST(OneCopyDecisionWords, ACopyThisStartCannotSeeIsPlacedByItsNamespace)
{
    const struct {
        const char* name;
        quint64 ours;
        quint64 theirs;
        const char* says;
    } rows[] = {
        {"the copy in a namespace of its own", fw::kInitialPidNamespace, kSandbox,
         "/lab/prefs, in a process namespace of its own (a sandbox or container) whose "
         "processes this start cannot see, but it does not answer."},
        {"this start in a namespace of its own", kStartsSandbox, fw::kInitialPidNamespace,
         "/lab/prefs, outside the process namespace this start runs in (a sandbox or "
         "container), so this start cannot see its process, but it does not answer."},
        {"each in a namespace of its own", kStartsSandbox, kSandbox,
         "/lab/prefs, in another process namespace than this start's (each in a sandbox or "
         "container), so this start cannot see its process, but it does not answer."},
        {"in this start's namespace, the process hidden", fw::kInitialPidNamespace,
         fw::kInitialPidNamespace,
         "/lab/prefs, as a process of this computer that the system does not show this user, "
         "but it does not answer."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OneCopyFacts f = held({kUnnamed}, linesOf(kCopy));
        f.self.pidNamespace = row.ours;
        f.lines.who.pidNamespace = row.theirs;
        // In one namespace, a process runs under the number whose start is not shown.
        f.named = with(aLiveCopy(), [](auto& p) { p.who.started = 0; });
        f.socket.owner = Owner::ThisUser;
        answered(f, Asked::NoAnswer);
        const StartDecision d = fw::decideStart(f);
        EXPECT_EQ(number(d.claim), number(Claim::NotAnswered));
        EXPECT_TRUE(d.words.text().contains(QString::fromUtf8(row.says)))
            << d.words.text().toStdString();
    }
}

}  // namespace
