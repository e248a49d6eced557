#pragma once
// Whether a start runs on its preferences folder, waits, names the holder of the
// folder's lock file or runs unguarded: one decision over the facts the start
// observed, with the words it says. The system calls that gather the facts stay
// thin (InstanceLock, SingleInstance); the table test feeds the facts of every
// case a start meets and checks the step and the words.
//
// Two steps: the lock file (decideLock: how it opened, the lock's answer, every
// entry of the lock table on it, the folder, the file system's kind, whom its lines
// name) and, when another process holds it, its holder (decideClaim: the lock
// table's entries with their processes, users and programs, the lines the file
// holds, the answer at the socket they name, the waits). Whom the lines name is
// decided by whomLinesName; what a running copy does with its lock file at each
// look, by decideKeep (keep_decision.h).
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>
#include <vector>

namespace fw {

// A text said to the user: looked up by key (the English text when there is no
// translation), its %1, %2... filled with `args`.
struct Words {
    const char* key = "";
    const char* english = "";
    QStringList args;
    // Sentences said after this one, each its own text.
    std::vector<Words> then = {};
    using Translate = std::function<QString(std::string_view key, std::string_view english)>;
    // The text, translated by `translate` where one is given.
    QString text(const Translate& translate = {}) const;
    bool operator==(const Words&) const = default;
};

// One lock the system's lock table lists on the lock file, and its holder as the
// system tells it.
// The table lists only locks taken on this computer: an entry's holder runs here,
// whether or not the system shows it to this user.
struct LockHolder {
    qint64 process = 0;     // 0: the table names none that runs (see hidden)
    bool exclusive = true;  // exclusive (a running copy's), or shared
    bool thisProgram = false;  // the process runs this program
    QString user;           // its user's name where that is another user, else ""
    // Tied to this very file: its device and inode name this file alone, or the
    // holder's open files carry it. Not so where another file may share the numbers
    // and the system does not show this user the holder's open files (another
    // user's process on a mirror's file system): named, but never decided by.
    bool tied = true;
    // The system does not show this user whose process it is: none named in the
    // table (it runs in another process namespace, or a process that inherited the
    // locked file holds it after its locker ended), or one whose user it hides.
    bool hidden = false;
    bool operator==(const LockHolder&) const = default;
};

// What the lock file's opening and locking showed.
struct LockFacts {
    enum class Opened {
        ReadWrite,
        ReadOnly,      // this user may only read it
        NotPermitted,  // this user may not open it at all
        Refused,       // something other than a file stands there, or the open failed
    };
    enum class Answer {
        NotTried,
        Locked,
        Busy,       // another holds it
        NeedsWrite, // refused for a file open only for reading (a network disk's lock)
        NotKept,    // the file system keeps no such lock
    };
    Opened opened = Opened::ReadWrite;
    QString openWhy;               // not opened: the system's words, or what stands there
    Answer exclusive = Answer::NotTried;  // the exclusive lock's answer
    Answer shared = Answer::NotTried;     // tried where the exclusive one NeedsWrite
    QString lockWhy;               // NotKept, NeedsWrite: the system's words
    bool atItsPlace = true;        // the file locked is still the one at the lock's place
    std::vector<LockHolder> holders;  // the lock table's entries on it (not opened)
    QString owner;                 // its owner's name where another user's
    bool locksSeenHere = true;     // the file system lists every holder here
    // Held by this start, yet its lines name another copy of this program that runs
    // here and wrote them (Named::ALiveCopy): a start through a mirror of the folder,
    // whose lock the system keeps apart from that copy's. An older version's lines
    // too: that copy is asked to the front, or named, never taken for none.
    bool namesALiveCopy = false;
    // ... yet the lock table shows that copy's locks each on a file that cannot be this
    // one (locksElsewhere): it holds another folder (this one a copy of it), not this.
    bool namedLocksElsewhere = false;
    // Held by this start, yet its lines were read without their end (cut short): they
    // may name any copy, and are read again (HolderLines::cut).
    bool linesCut = false;
    // A take-over by a file of this user's was tried and failed: why; "" otherwise.
    QString takeOverWhy;
    // A file of this user's was put in its place, exchanged with what stood there:
    // the exclusive locks other processes hold on what it replaced.
    bool placed = false;
    std::vector<LockHolder> replaced;
    bool operator==(const LockFacts&) const = default;
};

struct LockDecision {
    enum class Step {
        Hold,           // this start holds the file: it runs
        OpenAgain,      // the file was replaced between its open and its lock
        TakeOver,       // a file of this user's goes in its place, the old one held meanwhile
        PutBack,        // what the take-over replaced is held: put back; HeldByAnother
        HeldByAnother,  // another process holds it: decideClaim names it
        Unguarded,      // no lock can be held: the start runs saving nothing (why)
    };
    Step step = Step::Hold;
    QString why;
    // The user whose lock file stands in the way, "" where that is not what does.
    QString owner;
    bool operator==(const LockDecision&) const = default;
};

LockDecision decideLock(const LockFacts& facts);

// What the holder's lock file tells, as read by a later start.
struct HolderLines {
    qint64 pid = 0;
    QString host;
    QString socket;    // where it listens, "" while it does not (yet)
    QString noSocket;  // why it cannot listen
    bool quitting = false;
    // When its process started (clock ticks since the boot) and the boot's id: with
    // the number, they name that process alone. An older version writes neither.
    qint64 started = 0;
    QString boot;
    // The process namespace the number holds in (the inode /proc/PID/ns/pid names),
    // 0 where the lines do not say (an older version's).
    quint64 pidNamespace = 0;
    // Why the lines could not be read (another user's file this user may not open),
    // "" when they were.
    QString unread;
    // Read without their end (the empty line): cut short by a mirror's cached size or
    // a write under way. Nothing else is taken from them.
    bool cut = false;
    bool known() const { return pid > 0 && !host.isEmpty(); }
    // They name their process exactly (not an older version's lines).
    bool exact() const { return started > 0 && !boot.isEmpty(); }
    bool operator==(const HolderLines&) const = default;
};

// This process, as its lock file's lines name it.
struct ThisCopy {
    qint64 pid = 0;
    QString host;
    qint64 started = 0;  // 0: the system does not tell
    QString boot;        // "": the system does not tell
    quint64 pidNamespace = 0;  // 0: the system does not tell
};

// A flock as the lock table places it: the file system's device as /proc/locks
// prints it ("fe:00") and the inode, whether that disk is a local one (every holder
// of a lock there in this computer's table), and whether it shows only its own files
// (FileSystemKind::showsOnlyItsOwn: no overlay of another's); and the device stat
// gives the file, as the holder's own descriptor shows it (btrfs numbers each
// subvolume apart, while the table prints one device for them all), 0 where the
// system does not show this user the holder's open files.
struct LockPlace {
    QString device;
    quint64 inode = 0;
    bool local = false;
    bool ownFilesOnly = false;
    quint64 fileDevice = 0;
    bool operator==(const LockPlace&) const = default;
};

// Whether every flock of the copy a lock file's lines name (`theirs`) is on a file
// that cannot be this start's lock file (`ours`): another inode of its device, the
// same numbers on a file the holder's own descriptor shows on another device (another
// subvolume), or a file of another device where both are local disks that show only
// their own files.
// Where this file is reached through a disk that is not local (a program's file
// system, a network disk), or the table lists none of that copy's, nothing tells:
// false.
bool locksElsewhere(const LockPlace& ours, const std::vector<LockPlace>& theirs);

// What the system of this computer tells of the process a lock file's lines name.
struct NamedProcess {
    bool runs = false;         // a process of that number runs (of any user)
    bool thisProgram = false;  // it runs this program
    QString user;              // its user's name where another user's, else ""
    qint64 started = 0;        // when it started, 0 where the system does not tell
    bool operator==(const NamedProcess&) const = default;
};

// Whom a lock file's lines name.
enum class Named {
    NoCopy,     // nobody: no lines, exact lines whose process has ended or whose
                // number (or boot) another process has now, or an older version's
                // whose process has ended or runs another program
    ThisCopy,   // this process
    ALiveCopy,  // another copy of this program that runs here and wrote them: exact
                // lines of any user's copy, or an older version's naming one
    Unproven,   // lines of another computer, of another process namespace, or of a
                // process whose start this computer does not show, that nothing here
                // can prove or refute by their number
};

// Whom `lines` name: what the system tells of their process (`named`, where they
// name one on this computer) against this process (`self`). A process is the copy
// that wrote them only where all they tell is its own.
Named whomLinesName(const HolderLines& lines, const NamedProcess& named, const ThisCopy& self);

// What a later start found of the process holding the lock file.
struct ClaimFacts {
    enum class Asked {
        NotAsked,
        Answered,
        NoAnswer,    // reached, no answer in time, its process runs
        OtherUser,   // a process of another user listens there
        NotReached,  // no connection, or one closed unanswered
    };
    HolderLines lines;
    std::vector<LockHolder> holders;  // every entry of the lock table on the file
    LockHolder named;     // what the system tells of the process the lines name
    bool namedRuns = false;  // that process runs on this computer
    QString thisHost;
    QString thisUser;     // the name of the user starting
    Asked asked = Asked::NotAsked;
    QString askedWhy;     // why the copy at the socket was not reached
    qint64 answeredBy = 0;  // the process that took the connection
    bool answerWaitOver = false;  // the holder has had its while to write and answer
    bool endWaitOver = false;     // a quitting copy has had its while to end
    // This start's own lock was free: only the lines name the copy (through a mirror
    // of the folder, the system keeps the locks apart).
    bool lockFree = false;
    // The lock file's disk lists every holder of a lock in this computer's table (not
    // a disk other computers share, nor a program's file system).
    bool locksSeenHere = true;
    // The lines' number holds in another process namespace than this start's (a copy
    // in a sandbox or container, or this start in one): never read as a number here.
    // The copy is tied by the lock table (its number here, 0 where it cannot be seen)
    // and by the socket its lines name, whose folder is its user's alone.
    bool linesOfAnotherNamespace = false;
    enum class SocketOwner { Unknown, ThisUser, AnotherUser };
    SocketOwner socketOwner = SocketOwner::Unknown;
    QString socketUser;  // AnotherUser: that user's name
    // Where the words point the user.
    QString folder;
    QString lockFile;
    int endWaitSeconds = 0;
};

// Every claim but Runs and Unguarded means this start ends without reading or
// writing anything in the folder.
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

struct ClaimDecision {
    enum class Step {
        Ask,       // ask the copy at lines.socket to the front, then decide again
        Wait,      // look again a moment later
        AwaitEnd,  // the copy is quitting: look again a moment later, the end wait running
        End,       // the start ends, saying `words` (Answered: nothing)
    };
    Step step = Step::Wait;
    Claim claim = Claim::NotReached;
    qint64 process = 0;  // the holder named
    QString host;        // the computer it runs on
    QString user;        // its user where another user's
    qint64 named = 0;    // NotACopy: the process the lines name, 0 for none
    QString why;         // NotReached, NotSeen: why it was not reached
    Words words;
    bool operator==(const ClaimDecision&) const = default;
};

ClaimDecision decideClaim(const ClaimFacts& facts);

// How a running copy lost its lock file to another copy's.
struct FolderLoss {
    HolderLines by;    // what the file now at its place tells (by.unread: not readable)
    QString user;      // that copy's user (or the unreadable file's owner) where another
                       // user's, "" otherwise
    bool removed = false;  // this copy's file was removed and could not be made again
    bool stopped = false;  // this copy was stopped meanwhile
    // That copy wrote its lines over this copy's in this copy's own file, which
    // stayed at its place (through a mirror of the folder).
    bool inPlace = false;
    bool operator==(const FolderLoss&) const = default;
};

// What a copy that lost its folder tells its user once, and the reason each held-back
// save gives, translated by `translate` where one is given.
struct LostFolderWords {
    QString message;
    QString reason;
};
LostFolderWords wordsOfALostFolder(const FolderLoss& loss, const QString& folder,
                                   const Words::Translate& translate = {});

}  // namespace fw
