#pragma once
// One copy per preferences folder, decided in one place over what a look observed (facts.h):
// what a start does, and what a running copy does with its lock file at each look. Both share
// one judgement of whom the lines name and whether that copy holds this very file:
// - lines name a process here only by this boot's id (the host name is shown, never decided
//   by), and by number only in their pid namespace; another namespace's copy is tied through
//   the lock table (number and start), else through its socket;
// - on a local disk a free flock proves no copy holds this file; on a disk that may mirror
//   another, lines naming a live copy hold the folder unless neither table nor socket ties it;
// - a running copy whose lines another copy wrote over in place gives the folder up where
//   that copy holds this file, or where nothing here can prove or refute it.
// A running copy's waits end at a monotonic deadline (limit_clock.h), however often it looks.
#include <QString>

#include "framework/one_copy/facts.h"
#include "framework/one_copy/words.h"

namespace fw {

// How long a copy whose file a start exchanged out of its place waits for the start to put
// it back or take the folder; a start killed or stopped in between does neither.
inline constexpr qint64 kPutBackWaitMs = 5000;
// How long a copy waits for a file without lines put at its place to be given them:
// a start makes its file with its lines, and writes them at once into a file it took.
inline constexpr qint64 kLinesWaitMs = 1000;

// Every claim but Runs and Unguarded: the start ends without touching the folder.
enum class Claim {
    Runs,           // this copy holds the lock
    Unguarded,      // no lock can be held: runs, saving nothing
    Answered,       // a running copy holds the folder and was asked to the front
    NotAnswered,    // a running copy was reached and did not answer in time
    NotReached,     // a copy of this user's holds the folder and could not be reached
    OnAnotherHost,  // a copy on another computer holds the folder
    OfAnotherUser,  // a copy of another user holds the folder
    NotACopy,       // a process of this user's that is no copy of the program holds it
    NotACopyOfAnotherUser,  // a process of another user's that is none
    StillQuitting,  // a copy quitting holds the folder and did not end in time
    NotSeen,        // held, but the system here names no process holding it
    HiddenHolder,   // held by a process of this computer the system does not show this user
    NotNamed,       // its lock file could not be read whole: held by a copy not named
};

struct FolderLoss {
    // That copy as this copy sees it (seen 0: it cannot; another computer's: its number
    // there); its user where another's, or the owner of a file this copy may not read.
    CopyIdentity to;
    QString unread;        // the file at its place cannot be read: why
    bool removed = false;  // this copy's file was removed and could not be made again
    bool stopped = false;  // this copy was stopped meanwhile
    // That copy wrote its lines into this copy's file, in place (through a mirror).
    bool inPlace = false;
    bool operator==(const FolderLoss&) const = default;
};

// Why a start ends or runs saving nothing, or a copy cannot keep its file (claim_words.h).
enum class Reason {
    Told,                    // what the system or the copy said: %1
    NoSocketInView,          // %1 its socket
    NobodyListens,           // %1 its socket
    SocketBarred,            // %1 its socket
    SocketTimedOut,          // %1 its socket
    ClosedUnanswered,
    SocketTakesNone,         // %1 its socket
    OtherUserAtSocket,       // %1 its socket
    SocketsCopyHoldsAnother, // %1 its socket
    NotToldWhereItListens,
    NotToldMayBeStopped,     // %1 the process holding it
    LinesUnreadable,         // %1 why
    LinesUnreadableNoHolder, // %1 why
    LinesNotWhole,
    LinesNotWholeOnASharedDisk,
    HeldSharedByAStart,      // %1 the process
    NoHolderNoLines,
    LinesOfAnotherComputer,  // %1 the lines' process, %2 their computer, %3 the holder
    LinesOfAnotherProcess,   // %1 the lines' process, %2 their host, %3 the holder
    ReadOnlyNoOwnFile,       // %1 why no file of this user's could take its place
    OthersFileNoOwnFile,     // %1 its user, %2 why no file of this user's could
    OthersFileOnASharedDisk, // %1 its user
    ReadOnlyNotLocked,       // %1 the system's words
    NoLockKept,              // %1 the system's words
    ReplacedByWhatCannotOpen,  // %1 the system's words
    CannotLockAgain,         // %1 the system's words
};

struct StartDecision {
    enum class Step {
        Hold,        // this start holds the file: it runs
        OpenAgain,   // the file was replaced between its open and its lock
        TakeOver,    // a file of this user's goes in its place, the old one held meanwhile
        PutBack,     // what the take-over replaced is held: put back, then look again
        Ask,         // ask the copy at the lines' socket to the front, then decide again
        AwaitEnd,    // the copy is quitting: look again a moment later, the end wait running
        End,         // the start ends, saying `words` (Answered: nothing)
        Unguarded,   // no lock can be held: the start runs saving nothing (why)
        Wait,        // look again a moment later
    };
    Step step = Step::Wait;
    Claim claim = Claim::Runs;  // End
    // End: the holder named, as this start sees it (seen 0: unseen), on `host`.
    CopyIdentity holder;
    qint64 named = 0;    // End (NotACopy): the process the lines name, 0 for none
    Words why;           // Unguarded, End (NotReached, NotSeen): why
    QString owner;       // Unguarded: the user whose lock file stands in the way
    Words words;         // End
    // Hold: the lines named a live copy whose flock lies on another file.
    bool namedHoldsAnother = false;
    bool operator==(const StartDecision&) const = default;
};

// What a running copy does with its lock file at one look (OneCopyFacts::keep).
struct KeepDecision {
    enum class Step {
        Keep,            // the copy's file is the lock: it goes on
        Wait,            // look again a moment later
        LookAtThePlace,  // look at what stands at the place, then decide again
        PutOwnBack,      // the copy's own file goes back to its place; the start's goes
        MakeAgain,       // a new file of the copy's, with its lines, goes at the place
        TakeBack,        // the file at the place is nobody's: the copy holds it
        GiveUp,          // another copy holds the folder: lost, for good
        CannotKeep,      // nothing can be done now (why); looked at again at a change
    };
    Step step = Step::Keep;
    // GiveUp: the copy the lines name, as in FolderLoss::to.
    CopyIdentity holder;
    Words why;  // CannotKeep
    // TakeBack: the lines named a live copy whose flock lies on another file.
    bool namedHoldsAnother = false;
    KeepWait wait;         // the wait from this look on
    bool inPlace = false;  // GiveUp: that copy's lines were written over this copy's
    bool operator==(const KeepDecision&) const = default;
};

StartDecision decideStart(const OneCopyFacts& facts);
KeepDecision decideKeep(const OneCopyFacts& facts);

// What a copy that lost its folder tells its user once, and each held-back save's reason.
struct LostFolderWords {
    QString message;
    QString reason;
};
LostFolderWords wordsOfALostFolder(const FolderLoss& loss, const QString& folder,
                                   const Words::Translate& translate = {});

}  // namespace fw
