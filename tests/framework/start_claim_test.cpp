// The start's claim on its preferences folder as rows: the facts a start observed
// of the lock file (how it opened, the lock's answer, the lock table's entries, the
// file system's kind, a take-over's outcome) and of its holder (the lines, every
// lock on the file with its process, user and program, the answer at the socket,
// the waits), and the step and the words the decision must give. Each cell of the
// decision is a row; the system calls that gather the facts are tested with real
// holders in single_instance_test and tests/app.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/start_claim.h"
#include "support/qt_print.h"

namespace fw {

inline void PrintTo(const LockDecision& d, std::ostream* os)
{
    *os << "step " << static_cast<int>(d.step) << " \"" << d.why.toStdString() << "\" owner \""
        << d.owner.toStdString() << '"';
}

}  // namespace fw

namespace {

// A text's arguments go in as they are, each to its own place: a folder named
// "run%2 %1" takes nothing of the arguments after it, in the English text or in a
// translation that orders them otherwise.
TEST(StartClaim, WordsPutEachArgumentInItsPlaceAsItIs)
{
    const auto reordered = [](std::string_view, std::string_view) {
        return QStringLiteral("%2 hält %1");
    };
    const struct {
        const char* name;
        fw::Words words;
        fw::Words::Translate translate;
        const char* says;
    } rows[] = {
        {"no arguments", {"K", "100% sure", {}}, {}, "100% sure"},
        {"a folder holding %N", {"K", "The lock file %1 of %2 is held by %3.",
                                 {"/d/run%2 %1/x.lock", "/d/run%2 %1", "process 7"}},
         {}, "The lock file /d/run%2 %1/x.lock of /d/run%2 %1 is held by process 7."},
        {"an argument repeated", {"K", "%1 (%2). Only %2 can end it.", {"%1%2", "lab%1"}}, {},
         "%1%2 (lab%1). Only lab%1 can end it."},
        {"translated, its order its own", {"K", "%1 holds %2", {"a%2", "b%1"}}, reordered,
         "b%1 hält a%2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.words.text(row.translate), QString::fromUtf8(row.says));
    }
}

using fw::LockDecision;
using fw::LockFacts;
using fw::LockHolder;
using Opened = LockFacts::Opened;
using Answer = LockFacts::Answer;
using LockStep = LockDecision::Step;

const LockHolder kMembersCopy{4711, true, true, "labA"};
const LockHolder kOwnCopy{4711, true, true, ""};
// Listed on the file's device and inode where those may name another file too, and
// not tied to it through the holder's open files, which this user may not see.
const LockHolder kUntied = [] {
    LockHolder h{6006, true, false, "root"};
    h.tied = false;
    return h;
}();
// Listed with no process that runs: in another process namespace, or a descriptor
// inherited after its locker ended.
const LockHolder kUnnamed = [] {
    LockHolder h;
    h.hidden = true;
    return h;
}();
// A process whose user the system does not tell this user.
const LockHolder kUserHidden = [] {
    LockHolder h{5150, true, false, ""};
    h.hidden = true;
    return h;
}();

struct LockRow {
    const char* name;
    LockFacts facts;
    LockDecision decision;
};

LockFacts facts(Opened opened, Answer exclusive, Answer shared = Answer::NotTried)
{
    LockFacts f;
    f.opened = opened;
    f.exclusive = exclusive;
    f.shared = shared;
    return f;
}

// `f` changed by `change`.
template <typename Facts, typename Change>
Facts with(Facts f, Change change)
{
    change(f);
    return f;
}

LockDecision step(LockStep s, const QString& why = {}, const QString& owner = {})
{
    return {s, why, owner};
}

// Opening and locking the lock file: hold it, open it again, put a file of this
// user's in its place, name its holder, or run unguarded saying why.
TEST(StartClaim, TheLockFileDecidesHoldTakeOverHolderOrUnguarded)
{
    const LockFacts privateFile = with(facts(Opened::NotPermitted, Answer::NotTried), [](auto& f) {
        f.openWhy = QStringLiteral("Permission denied");
        f.owner = QStringLiteral("labA");
    });
    const LockFacts readOnlyOnANetworkDisk =
        with(facts(Opened::ReadOnly, Answer::NeedsWrite, Answer::Locked), [](auto& f) {
            f.lockWhy = QStringLiteral("Bad file descriptor");
            f.locksSeenHere = false;
        });
    const LockRow rows[] = {
        {"a file of this user's, free", facts(Opened::ReadWrite, Answer::Locked),
         step(LockStep::Hold)},
        // Reached through a mirror of the folder, whose lock the system keeps apart
        // from the running copy's: the lines name that copy, which runs this program.
        {"a file of this user's, free, naming a live copy",
         with(facts(Opened::ReadWrite, Answer::Locked), [](auto& f) { f.namesALiveCopy = true; }),
         step(LockStep::HeldByAnother)},
        {"another member's file, read only, free, naming a live copy of this user's",
         with(facts(Opened::ReadOnly, Answer::Locked), [](auto& f) { f.namesALiveCopy = true; }),
         step(LockStep::HeldByAnother)},
        // Copied while that copy ran: the lock table shows its lock on the first
        // folder's file, which cannot be this one.
        {"a file of this user's, free, naming a live copy whose lock is on another file",
         with(facts(Opened::ReadWrite, Answer::Locked),
              [](auto& f) { f.namesALiveCopy = f.namedLocksElsewhere = true; }),
         step(LockStep::Hold)},
        {"another member's file, read only, free, naming a live copy whose lock is elsewhere",
         with(facts(Opened::ReadOnly, Answer::Locked),
              [](auto& f) { f.namesALiveCopy = f.namedLocksElsewhere = true; }),
         step(LockStep::TakeOver)},
        // Lines cut short may name anyone: read again, never held over nor taken.
        {"a file of this user's, free, its lines cut short",
         with(facts(Opened::ReadWrite, Answer::Locked), [](auto& f) { f.linesCut = true; }),
         step(LockStep::HeldByAnother)},
        {"another member's file, read only, free, its lines cut short",
         with(facts(Opened::ReadOnly, Answer::Locked), [](auto& f) { f.linesCut = true; }),
         step(LockStep::HeldByAnother)},
        {"read only on a network disk, free, its lines cut short",
         with(readOnlyOnANetworkDisk, [](auto& f) { f.linesCut = true; }),
         step(LockStep::HeldByAnother)},
        {"replaced between its open and its lock",
         with(facts(Opened::ReadWrite, Answer::Locked), [](auto& f) { f.atItsPlace = false; }),
         step(LockStep::OpenAgain)},
        {"held by another process", facts(Opened::ReadWrite, Answer::Busy),
         step(LockStep::HeldByAnother)},
        {"a folder at its place",
         with(facts(Opened::Refused, Answer::NotTried),
              [](auto& f) { f.openWhy = QStringLiteral("a folder stands at its place"); }),
         step(LockStep::Unguarded, QStringLiteral("a folder stands at its place"))},
        {"a file system that keeps no lock",
         with(facts(Opened::ReadWrite, Answer::NotKept),
              [](auto& f) { f.lockWhy = QStringLiteral("No locks available"); }),
         step(LockStep::Unguarded,
              QStringLiteral("the file system keeps no lock on it (No locks available)"))},
        // Another member's file this member may only read: held while a file of the
        // member's own is put in its place.
        {"another member's file, read only, free", facts(Opened::ReadOnly, Answer::Locked),
         step(LockStep::TakeOver)},
        {"another member's file, read only, the take-over refused",
         with(facts(Opened::ReadOnly, Answer::Locked),
              [](auto& f) { f.takeOverWhy = QStringLiteral("Operation not permitted"); }),
         step(LockStep::Hold)},
        // A network disk locks exclusively only through a file open for writing: a
        // shared lock holds it against every copy while the member's own file goes in.
        {"read only on a network disk, free", readOnlyOnANetworkDisk, step(LockStep::TakeOver)},
        {"read only on a network disk, held",
         with(readOnlyOnANetworkDisk, [](auto& f) { f.shared = Answer::Busy; }),
         step(LockStep::HeldByAnother)},
        {"read only on a network disk, the take-over refused",
         with(readOnlyOnANetworkDisk,
              [](auto& f) { f.takeOverWhy = QStringLiteral("Permission denied"); }),
         step(LockStep::Unguarded,
              QStringLiteral("this user may only read it, its file system locks a file only for "
                             "a user who may write it, and no file of this user's can be put in "
                             "its place (Permission denied)"))},
        {"read only on a network disk that locks nothing",
         with(readOnlyOnANetworkDisk, [](auto& f) { f.shared = Answer::NotKept; }),
         step(LockStep::Unguarded,
              QStringLiteral("this user may only read it, and its file system locks a file only "
                             "for a user who may write it (Bad file descriptor)"))},
        // Another member's private file: the lock table alone tells.
        {"another member's private file, held",
         with(privateFile, [](auto& f) { f.holders = {kMembersCopy}; }),
         step(LockStep::HeldByAnother)},
        {"another member's private file, free", privateFile, step(LockStep::TakeOver)},
        {"another member's private file, only an entry that may be another file's",
         with(privateFile, [](auto& f) { f.holders = {kUntied}; }), step(LockStep::TakeOver)},
        {"another member's private file on a network disk",
         with(privateFile, [](auto& f) { f.locksSeenHere = false; }),
         step(LockStep::Unguarded,
              QStringLiteral("it is the user labA's, this user may not open it, and on a disk "
                             "other computers share the system here cannot tell whether a copy "
                             "holds it"),
              QStringLiteral("labA"))},
        {"another member's private file in a sticky folder",
         with(privateFile,
              [](auto& f) { f.takeOverWhy = QStringLiteral("Operation not permitted"); }),
         step(LockStep::Unguarded,
              QStringLiteral("it is the user labA's, this user may not open it, and no file of "
                             "this user's can be put in its place (Operation not permitted)"),
              QStringLiteral("labA"))},
        // The take-over exchanged its file with what stood there, and looks at that.
        {"the take-over replaced the file it looked at", with(privateFile, [](auto& f) {
             f.placed = true;
         }),
         step(LockStep::Hold)},
        // A third member took the folder by the same road in the same moment: its
        // file, held, is what this start's replaced; it gets it back and runs.
        {"the take-over replaced a third member's held file", with(privateFile, [](auto& f) {
             f.placed = true;
             f.replaced = {kMembersCopy};
         }),
         step(LockStep::PutBack)},
        {"the take-over replaced a file only an entry that may be another file's names",
         with(privateFile, [](auto& f) {
             f.placed = true;
             f.replaced = {kUntied};
         }),
         step(LockStep::Hold)},
        {"read only on a network disk, the take-over replaced a held file",
         with(readOnlyOnANetworkDisk, [](auto& f) {
             f.placed = true;
             f.replaced = {kMembersCopy};
         }),
         step(LockStep::PutBack)},
    };
    for (const LockRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fw::decideLock(row.facts), row.decision);
    }
}

// Whom a lock file's lines name: their process is the copy that wrote them only
// where all they tell (number, host, start time, the boot's id) is its own and it
// runs this program, of any user; an older version's lines, which tell the number
// alone, name a live copy of this program of any user, and no copy where their
// process has ended or runs another program. A number of another process namespace
// is no number here, whatever has it.
TEST(StartClaim, LinesNameTheirProcessOnlyWhereAllTheyTellIsItsOwn)
{
    using fw::Named;
    const fw::ThisCopy self{1000, QStringLiteral("bench.example"), 500, QStringLiteral("b007"),
                            4026531836};
    fw::HolderLines exact;
    exact.pid = 4711;
    exact.host = self.host;
    exact.started = 800;
    exact.boot = self.boot;
    const fw::HolderLines older = with(exact, [](auto& l) {
        l.started = 0;
        l.boot.clear();
    });
    const fw::NamedProcess copy{true, true, {}, 800};
    const fw::NamedProcess none;
    const struct {
        const char* name;
        fw::HolderLines lines;
        fw::NamedProcess process;
        Named named;
    } rows[] = {
        {"no lines", {}, none, Named::NoCopy},
        {"a copy of this user's, exactly", exact, copy, Named::ALiveCopy},
        {"a copy of another user's, exactly", exact,
         with(copy, [](auto& p) { p.user = QStringLiteral("labA"); }), Named::ALiveCopy},
        {"its number, another process's now", exact,
         with(copy, [](auto& p) { p.started = 900; }), Named::NoCopy},
        {"its number, another program's process's now", exact,
         with(copy, [](auto& p) { p.thisProgram = false; }), Named::NoCopy},
        {"a process that has ended", exact, none, Named::NoCopy},
        {"an earlier boot's", with(exact, [](auto& l) { l.boot = QStringLiteral("b006"); }), copy,
         Named::NoCopy},
        {"a process whose start the system does not show", exact,
         with(copy, [](auto& p) { p.started = 0; }), Named::Unproven},
        {"this process", with(exact, [&](auto& l) {
             l.pid = self.pid;
             l.started = self.started;
         }),
         none, Named::ThisCopy},
        {"this process's number before it", with(exact, [&](auto& l) { l.pid = self.pid; }), none,
         Named::NoCopy},
        {"another computer's", with(exact, [](auto& l) { l.host = QStringLiteral("far.example"); }),
         none, Named::Unproven},
        {"older lines, a copy of this user's", older, copy, Named::ALiveCopy},
        {"older lines, a copy of another user's", older,
         with(copy, [](auto& p) { p.user = QStringLiteral("labA"); }), Named::ALiveCopy},
        {"older lines, another program", older,
         with(copy, [](auto& p) { p.thisProgram = false; }), Named::NoCopy},
        {"older lines, a process that has ended", older, none, Named::NoCopy},
        {"its namespace named, this one's", with(exact, [&](auto& l) {
             l.pidNamespace = self.pidNamespace;
         }),
         copy, Named::ALiveCopy},
        // A copy in a sandbox writes the number its namespace gives it (1, often).
        {"another namespace's number, a copy here has it",
         with(exact, [](auto& l) { l.pidNamespace = 4026532001; }), copy, Named::Unproven},
        {"another namespace's number, this process's here", with(exact, [&](auto& l) {
             l.pid = self.pid;
             l.started = self.started;
             l.pidNamespace = 4026532001;
         }),
         none, Named::Unproven},
        {"older lines, this process", with(older, [&](auto& l) { l.pid = self.pid; }), none,
         Named::ThisCopy},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<int>(fw::whomLinesName(row.lines, row.process, self)),
                  static_cast<int>(row.named));
    }
}

using fw::Claim;
using fw::ClaimDecision;
using fw::ClaimFacts;
using Asked = ClaimFacts::Asked;
using ClaimStep = ClaimDecision::Step;

const QString kHere = QStringLiteral("bench.example");
const QString kFolder = QStringLiteral("/lab/prefs");
const QString kLock = QStringLiteral("/lab/prefs/Strandwright.lock");

// The facts of a lock held by `holders`, its file telling `lines`.
ClaimFacts held(std::vector<LockHolder> holders, fw::HolderLines lines = {})
{
    ClaimFacts f;
    f.lines = std::move(lines);
    f.holders = std::move(holders);
    f.thisHost = kHere;
    f.thisUser = QStringLiteral("labB");
    f.folder = kFolder;
    f.lockFile = kLock;
    f.endWaitSeconds = 60;
    return f;
}

fw::HolderLines lines(qint64 pid, const QString& host = kHere, const QString& socket = {})
{
    fw::HolderLines l;
    l.pid = pid;
    l.host = host;
    l.socket = socket;
    return l;
}

struct ClaimRow {
    const char* name;
    ClaimFacts facts;
    ClaimStep step;
    Claim claim = Claim::NotReached;  // End: the claim
    const char* says = "";            // End: the words say this
    const char* never = "";           // ... and never this
};

// Another process holds the lock file: ask its copy, wait, or end naming the holder
// as the system shows it.
TEST(StartClaim, TheHolderIsNamedAsTheSystemShowsIt)
{
    const QString socket = QStringLiteral("/run/user/1000/strandwright-1");
    const ClaimFacts ownCopy = with(held({kOwnCopy}, lines(4711, kHere, socket)),
                                    [](auto& f) { f.namedRuns = true; });
    const LockHolder sharedTool{5150, false, false, ""};
    const LockHolder sharedStart{5150, false, true, ""};
    const LockHolder untiedMembersCopy = with(kMembersCopy, [](auto& h) { h.tied = false; });
    const ClaimFacts olderLines = with(held({}, lines(4711, kHere, socket)), [](auto& f) {
        f.namedRuns = true;
        f.lockFree = true;
    });
    const ClaimFacts exactly = with(olderLines, [](auto& f) {
        f.lines.started = 77;
        f.lines.boot = QStringLiteral("b007");
    });
    const ClaimFacts sandboxed = with(held({kOwnCopy}, lines(1, kHere, socket)), [](auto& f) {
        f.lines.pidNamespace = 4026532001;
        f.linesOfAnotherNamespace = true;
    });
    const ClaimFacts cutLines = with(held({}), [](auto& f) {
        f.lines.cut = true;
        f.lockFree = true;
    });
    const ClaimRow rows[] = {
        {"this user's copy, to be asked", ownCopy, ClaimStep::Ask},
        {"this user's copy, answered", with(ownCopy, [](auto& f) { f.asked = Asked::Answered; }),
         ClaimStep::End, Claim::Answered},
        {"this user's copy, reached and silent",
         with(ownCopy, [](auto& f) { f.asked = Asked::NoAnswer; }), ClaimStep::End,
         Claim::NotAnswered, "(process 4711), but it does not answer", "session"},
        {"this user's copy, not reached yet",
         with(ownCopy, [](auto& f) { f.asked = Asked::NotReached; }), ClaimStep::Wait},
        {"this user's copy, never reached", with(ownCopy, [](auto& f) {
             f.asked = Asked::NotReached;
             f.askedWhy = QStringLiteral("its socket takes no connection");
             f.answerWaitOver = true;
         }),
         ClaimStep::End, Claim::NotReached,
         "could not reach it: its socket takes no connection. Switch to its window yourself; if "
         "you find none, it may run in another session of yours"},
        {"another user answering at its socket", with(ownCopy, [](auto& f) {
             f.asked = Asked::OtherUser;
             f.askedWhy = QStringLiteral("what listens at its socket is a process of another user");
         }),
         ClaimStep::End, Claim::NotReached, "is a process of another user"},
        {"telling it cannot listen", with(ownCopy, [](auto& f) {
             f.lines.socket.clear();
             f.lines.noSocket = QStringLiteral("no room");
         }),
         ClaimStep::End, Claim::NotReached, "could not reach it: no room."},
        {"telling no socket yet", with(ownCopy, [](auto& f) { f.lines.socket.clear(); }),
         ClaimStep::Wait},
        {"telling no socket in its while", with(ownCopy, [](auto& f) {
             f.lines.socket.clear();
             f.answerWaitOver = true;
         }),
         ClaimStep::End, Claim::NotReached, "it has not told where it listens"},
        {"this user's copy quitting", with(ownCopy, [](auto& f) { f.lines.quitting = true; }),
         ClaimStep::AwaitEnd},
        {"this user's copy quitting past its while", with(ownCopy, [](auto& f) {
             f.lines.quitting = true;
             f.endWaitOver = true;
         }),
         ClaimStep::End, Claim::StillQuitting, "has not ended within 60 seconds", "the user"},
        {"another user's copy quitting past its while", with(ownCopy, [](auto& f) {
             f.holders = {kMembersCopy};
             f.named = kMembersCopy;
             f.lines.quitting = true;
             f.endWaitOver = true;
         }),
         ClaimStep::End, Claim::StillQuitting, "as the user labA (process 4711)", "kill"},
        {"another user's copy", with(ownCopy, [](auto& f) {
             f.holders = {kMembersCopy};
             f.named = kMembersCopy;
         }),
         ClaimStep::End, Claim::OfAnotherUser,
         "as the user labA (process 4711). Only labA can quit it", "kill"},
        {"a copy on another computer", held({{0, true, false, ""}}, lines(4242, "far.example")),
         ClaimStep::End, Claim::OnAnotherHost, "on the computer far.example (process 4242 there)"},
        // Lines written over in place: the system names the holder here.
        {"another computer's lines, held here, in the holder's while",
         held({kOwnCopy}, lines(4242, "far.example")), ClaimStep::Wait},
        {"another computer's lines, held here by this user's copy",
         with(held({kOwnCopy}, lines(4242, "far.example")),
              [](auto& f) { f.answerWaitOver = true; }),
         ClaimStep::End, Claim::NotReached,
         "its lock file names process 4242 on far.example, not this copy (process 4711)",
         "backup or sync"},
        {"a copy's lines, held by another program",
         with(held({{5150, true, false, ""}}, lines(4711, kHere, socket)),
              [](auto& f) { f.answerWaitOver = true; }),
         ClaimStep::End, Claim::NotACopy,
         "is held by process 5150, not by the copy of Strandwright it names (process 4711)"},
        {"a copy's lines, held by another user's program",
         with(held({{5150, true, false, "labB"}}, lines(4711, kHere, socket)),
              [](auto& f) { f.answerWaitOver = true; }),
         ClaimStep::End, Claim::NotACopyOfAnotherUser,
         "is held by process 5150 of the user labB, which is not a copy of Strandwright. Only "
         "labB can end it",
         "session"},
        {"the lines of a copy that has ended, held from elsewhere",
         with(held({{0, true, false, ""}}, lines(4711, kHere, socket)),
              [](auto& f) { f.answerWaitOver = true; }),
         ClaimStep::End, Claim::NotACopy,
         "is held by another process, not by the copy of Strandwright it names (process 4711)"},
        // A shared lock is never a running copy's.
        {"a shared lock of another program", held({sharedTool}), ClaimStep::End, Claim::NotACopy,
         "is held shared by process 5150, which is not a copy of Strandwright", "session"},
        {"a shared lock of another user's program",
         held({{5150, false, false, "labB"}}), ClaimStep::End, Claim::NotACopyOfAnotherUser,
         "is held shared by process 5150 of the user labB, which is not a copy of Strandwright",
         "session"},
        {"a shared lock of a start taking the folder", held({sharedStart}), ClaimStep::Wait},
        {"a shared lock of a start past its while",
         with(held({sharedStart}), [](auto& f) { f.answerWaitOver = true; }), ClaimStep::End,
         Claim::NotReached, "it holds its lock file shared (process 5150)"},
        // A lock file the member may not open: the lock table alone names the holder,
        // a copy once it has had its while to end (it may be quitting).
        {"another member's private file held by that member's copy",
         with(held({kMembersCopy}),
              [](auto& f) { f.lines.unread = QStringLiteral("Permission denied"); }),
         ClaimStep::Wait},
        {"another member's private file held by that member's copy past its while",
         with(held({kMembersCopy}),
              [](auto& f) {
                  f.lines.unread = QStringLiteral("Permission denied");
                  f.answerWaitOver = true;
              }),
         ClaimStep::End, Claim::OfAnotherUser, "as the user labA (process 4711)", "session"},
        {"another member's private file held shared by another program",
         with(held({{5150, false, false, "labA"}}),
              [](auto& f) { f.lines.unread = QStringLiteral("Permission denied"); }),
         ClaimStep::End, Claim::NotACopyOfAnotherUser, "is held shared by process 5150 of the user labA"},
        {"another member's private file, no holder listed",
         with(held({}), [](auto& f) { f.lines.unread = QStringLiteral("Permission denied"); }),
         ClaimStep::End, Claim::NotSeen,
         "is held, but the system here names no process holding it: its lock file cannot be read "
         "(Permission denied)",
         "session of yours"},
        // Every entry of the table is a process of this computer, shown or not.
        {"another member's private file held by a process the table names none of",
         with(held({kUnnamed}),
              [](auto& f) { f.lines.unread = QStringLiteral("Permission denied"); }),
         ClaimStep::End, Claim::HiddenHolder,
         "is held by a process of this computer that the user labB may not see",
         "another computer"},
        {"held by a process the table names none of, in the holder's while", held({kUnnamed}),
         ClaimStep::Wait},
        {"held by a process the table names none of",
         with(held({kUnnamed}), [](auto& f) { f.answerWaitOver = true; }), ClaimStep::End,
         Claim::HiddenHolder,
         "The lock file /lab/prefs/Strandwright.lock of the preferences folder /lab/prefs is "
         "held by a process of this computer that the user labB may not see (one in another "
         "container, or one that kept the file open after the process that locked it ended).",
         "already running"},
        {"held by a process whose user the system hides",
         with(held({kUserHidden}), [](auto& f) { f.answerWaitOver = true; }), ClaimStep::End,
         Claim::HiddenHolder,
         "is held by process 5150 of this computer, which the user labB may not see.",
         "another computer"},
        {"held by another user's process its open files do not tie to the file",
         with(held({kUntied}), [](auto& f) { f.answerWaitOver = true; }), ClaimStep::End,
         Claim::NotACopyOfAnotherUser,
         "is held by process 6006 of the user root, which is not a copy of Strandwright",
         "another computer"},
        // Neither tied (another member's, on a mirror): the one the lines name.
        {"another user's copy beside an entry that may be another file's",
         with(held({kUntied, untiedMembersCopy}, lines(4711, kHere, socket)), [](auto& f) {
             f.named = kMembersCopy;
             f.namedRuns = true;
         }),
         ClaimStep::End, Claim::OfAnotherUser, "as the user labA (process 4711)", "6006"},
        {"held, no holder listed and no lines, in the holder's while", held({}), ClaimStep::Wait},
        // The start's own lock was free (a mirror keeps the locks apart): the lines
        // alone name the copy. Named exactly, it holds the folder as any holder does;
        // named by an older version's lines, only while it answers.
        {"a free lock, another user's copy named exactly", with(exactly, [](auto& f) {
             f.named = kMembersCopy;
         }),
         ClaimStep::End, Claim::OfAnotherUser,
         "as the user labA (process 4711). Only labA can quit it", "kill"},
        {"a free lock, this user's copy named exactly, reached and silent",
         with(exactly, [](auto& f) { f.asked = Asked::NoAnswer; }), ClaimStep::End,
         Claim::NotAnswered, "(process 4711), but it does not answer"},
        {"a free lock, this user's copy named by older lines, to be asked", olderLines,
         ClaimStep::Ask},
        {"a free lock, this user's copy named by older lines, answered",
         with(olderLines, [](auto& f) { f.asked = Asked::Answered; }), ClaimStep::End,
         Claim::Answered},
        // Silent, it is named as lines cut short would be, never taken for none: older
        // lines may be a later version's cut short.
        {"a free lock, this user's copy named by older lines, reached and silent",
         with(olderLines, [](auto& f) { f.asked = Asked::NoAnswer; }), ClaimStep::End,
         Claim::NotAnswered,
         "(process 4711), but it does not answer. Switch to its window; if it does not respond, "
         "end that process (for example with \"kill 4711\") and start the program again. This "
         "start found the lock of that file free"},
        {"a free lock, this user's copy named by older lines, not reached in its while",
         with(olderLines, [](auto& f) {
             f.asked = Asked::NotReached;
             f.askedWhy = QStringLiteral("its socket takes no connection");
             f.answerWaitOver = true;
         }),
         ClaimStep::End, Claim::NotReached,
         "could not reach it: its socket takes no connection."},
        {"a free lock, another user's copy named by older lines", with(olderLines, [](auto& f) {
             f.named = kMembersCopy;
         }),
         ClaimStep::End, Claim::OfAnotherUser, "as the user labA (process 4711)", "kill"},
        {"a free lock, this user's copy named by older lines, not reached yet",
         with(olderLines, [](auto& f) { f.asked = Asked::NotReached; }), ClaimStep::Wait},
        // Only the lines named the copy, on a disk where a copied folder's file cannot be
        // told from a mirror's: the words say what was found, and the way out.
        {"a free lock, another user's copy named exactly, the way out said",
         with(exactly, [](auto& f) { f.named = kMembersCopy; }), ClaimStep::End,
         Claim::OfAnotherUser,
         "This start found the lock of that file free: the copy its lines name may use the "
         "folder by another road (a mirror of it, or a network disk). If this folder is instead "
         "a copy of the one that copy uses, remove its lock file /lab/prefs/Strandwright.lock "
         "and start the program again.",
         "kill"},
        // Lines cut short name nobody: read again in the holder's while, then held by
        // the holder the table names, or by a copy not named; on a disk whose holders
        // elsewhere this computer does not list, the start runs saving nothing.
        {"lines cut short, in the holder's while", cutLines, ClaimStep::Wait},
        {"lines cut short, the lock free, past the holder's while",
         with(cutLines, [](auto& f) { f.answerWaitOver = true; }), ClaimStep::End,
         Claim::NotNamed,
         "Strandwright may already be running on the preferences folder /lab/prefs: its lock "
         "file /lab/prefs/Strandwright.lock could not be read whole",
         "kill"},
        {"lines cut short, held by this user's copy, past the holder's while",
         with(cutLines, [](auto& f) {
             f.lockFree = false;
             f.holders = {kOwnCopy};
             f.answerWaitOver = true;
         }),
         ClaimStep::End, Claim::NotReached,
         "(its lock file /lab/prefs/Strandwright.lock is held), but this start could not reach "
         "it: its lock file could not be read whole."},
        {"lines cut short on a disk others share, past the holder's while",
         with(cutLines, [](auto& f) {
             f.locksSeenHere = false;
             f.answerWaitOver = true;
         }),
         ClaimStep::End, Claim::Unguarded},
        {"held, no holder listed and no lines",
         with(held({}), [](auto& f) { f.answerWaitOver = true; }), ClaimStep::End,
         Claim::NotSeen, "no process of this computer holds it, and its lock file names none",
         "session of yours"},
        // A copy in a process namespace of its own (a sandbox) writes the number it has
        // there: the lock table's entry, numbered in this start's namespace, and the
        // socket its lines name tie it, never that number.
        {"a sandboxed copy seen from outside by its user, to be asked", sandboxed,
         ClaimStep::Ask},
        {"a sandboxed copy seen from outside by its user, answered",
         with(sandboxed, [](auto& f) { f.asked = Asked::Answered; }), ClaimStep::End,
         Claim::Answered},
        {"a sandboxed copy seen from outside by its user, silent",
         with(sandboxed, [](auto& f) { f.asked = Asked::NoAnswer; }), ClaimStep::End,
         Claim::NotAnswered, "(process 4711), but it does not answer", "may be stopped"},
        {"a sandboxed copy seen from outside by another user",
         with(sandboxed, [](auto& f) { f.holders = {kMembersCopy}; }), ClaimStep::End,
         Claim::OfAnotherUser, "as the user labA (process 4711). Only labA can quit it",
         "may be stopped"},
        {"a sandboxed process that is no copy, past its while",
         with(sandboxed, [](auto& f) {
             f.holders = {{5150, true, false, ""}};
             f.answerWaitOver = true;
         }),
         ClaimStep::End, Claim::NotACopy,
         "is held by process 5150, which is not a copy of Strandwright", "it names"},
        // Seen from a namespace of the start's own, the holder has no number here (and
        // the lines' 1 is the start's own init).
        {"a sandboxed copy of this user's, unseen, to be asked",
         with(sandboxed, [](auto& f) {
             f.holders = {kUnnamed};
             f.socketOwner = ClaimFacts::SocketOwner::ThisUser;
         }),
         ClaimStep::Ask},
        {"a sandboxed copy of this user's, unseen, answered", with(sandboxed, [](auto& f) {
             f.holders = {kUnnamed};
             f.socketOwner = ClaimFacts::SocketOwner::ThisUser;
             f.asked = Asked::Answered;
         }),
         ClaimStep::End, Claim::Answered},
        {"a sandboxed copy of this user's, unseen, silent", with(sandboxed, [](auto& f) {
             f.holders = {kUnnamed};
             f.socketOwner = ClaimFacts::SocketOwner::ThisUser;
             f.asked = Asked::NoAnswer;
         }),
         ClaimStep::End, Claim::NotAnswered,
         "in a process namespace of its own (a sandbox or container) whose processes this start "
         "cannot see, but it does not answer.",
         "process 1"},
        {"a sandboxed copy of another user's, unseen", with(sandboxed, [](auto& f) {
             f.holders = {kUnnamed};
             f.socketOwner = ClaimFacts::SocketOwner::AnotherUser;
             f.socketUser = QStringLiteral("labA");
         }),
         ClaimStep::End, Claim::OfAnotherUser,
         "Strandwright is already running on the preferences folder /lab/prefs as the user labA, "
         "in a process namespace of its own (a sandbox or container) whose processes this start "
         "cannot see. Only labA can quit it",
         "not by the copy"},
        {"a sandboxed holder, unseen, its socket's user unknown", with(sandboxed, [](auto& f) {
             f.holders = {kUnnamed};
             f.answerWaitOver = true;
         }),
         ClaimStep::End, Claim::HiddenHolder,
         "is held by a process of this computer that the user labB may not see", "process 1"},
    };
    for (const ClaimRow& row : rows) {
        SCOPED_TRACE(row.name);
        const ClaimDecision d = fw::decideClaim(row.facts);
        EXPECT_EQ(static_cast<int>(d.step), static_cast<int>(row.step));
        if (row.step != ClaimStep::End) continue;
        EXPECT_EQ(static_cast<int>(d.claim), static_cast<int>(row.claim));
        const QString said = d.words.text();
        EXPECT_TRUE(said.contains(QString::fromUtf8(row.says))) << said.toStdString();
        if (*row.never) {
            EXPECT_FALSE(said.contains(QString::fromUtf8(row.never))) << said.toStdString();
        }
    }
}

}  // namespace

namespace {

// What a copy that lost its lock file to another copy's tells its user: what
// happened (removed or replaced; stopped only when it was), whose copy took the
// folder, and only advice this user can follow.
TEST(StartClaim, ALostFolderIsToldAsItHappened)
{
    const fw::FolderLoss ownCopy{lines(4711), {}, false, false};
    const struct {
        const char* name;
        fw::FolderLoss loss;
        const char* says;
        const char* never;
    } rows[] = {
        {"replaced by this user's copy", ownCopy,
         "Another copy of the program (process 4711 on bench.example) took the preferences "
         "folder /lab/prefs: its lock file took the place of this copy's. This copy saves no "
         "settings from now on, so that it does not overwrite another copy's. Quit this copy and "
         "go on in the other.",
         "stopped"},
        {"replaced while stopped", with(ownCopy, [](auto& l) { l.stopped = true; }),
         "took the preferences folder /lab/prefs while this copy was stopped: its lock file took "
         "the place of this copy's.",
         "removed"},
        // Another copy's lines written over this copy's in its own file, which stayed.
        {"written over in place by this user's copy",
         with(ownCopy, [](auto& l) { l.inPlace = true; }),
         "Another copy of the program (process 4711 on bench.example) took the preferences "
         "folder /lab/prefs: this copy's lock file now names that copy. This copy saves no "
         "settings from now on, so that it does not overwrite another copy's. Quit this copy and "
         "go on in the other.",
         "took the place"},
        {"written over in place while stopped", with(ownCopy, [](auto& l) {
             l.inPlace = true;
             l.stopped = true;
         }),
         "took the preferences folder /lab/prefs while this copy was stopped: this copy's lock "
         "file now names that copy.",
         "took the place"},
        {"removed, and made by another user's copy", with(ownCopy, [](auto& l) {
             l.removed = true;
             l.user = QStringLiteral("labA");
         }),
         "This copy's lock file in the preferences folder /lab/prefs was removed and could not be "
         "made again, and another copy of the program (process 4711 on bench.example, of the user "
         "labA) took the folder. This copy saves no settings from now on, so that it does not "
         "overwrite another copy's. Quit this copy; once the user labA has quit theirs, start the "
         "program again to save settings there.",
         "go on in the other"},
        {"removed while stopped", with(ownCopy, [](auto& l) {
             l.removed = true;
             l.stopped = true;
         }),
         "was removed while this copy was stopped, and another copy", "could not be made"},
        {"made by a start yet to write its lines", fw::FolderLoss{},
         "Another copy of the program (a process yet to say which) took the preferences folder "
         "/lab/prefs: its lock file took the place of this copy's. This copy saves no settings "
         "from now on, so that it does not overwrite another copy's. Quit this copy; once no "
         "other copy runs on the folder, start the program again to save settings there.",
         "go on in the other"},
        {"replaced by another user's file this copy may not read",
         with(fw::FolderLoss{}, [](auto& l) {
             l.by.unread = QStringLiteral("Permission denied");
             l.user = QStringLiteral("labA");
         }),
         "A file of the user labA that this copy may not read (Permission denied) took the place "
         "of its lock file in the preferences folder /lab/prefs: a copy of the program of that "
         "user may hold the folder now.",
         "go on in the other"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fw::LostFolderWords words = fw::wordsOfALostFolder(row.loss, kFolder);
        EXPECT_TRUE(words.message.contains(QString::fromUtf8(row.says)))
            << words.message.toStdString();
        EXPECT_FALSE(words.message.contains(QString::fromUtf8(row.never)))
            << words.message.toStdString();
    }
}

}  // namespace
