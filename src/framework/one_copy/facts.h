#pragma once
// Everything one look (a start's or a running copy's) observed of the lock file and of what
// may hold it, raw, as the system here showed it; decision.h judges it.
#include <QString>

#include <vector>

namespace fw {

// The process namespace every other descends from: the kernel gives its
// /proc/PID/ns/pid the inode 0xEFFFFFFC whatever the machine (PROC_PID_INIT_INO).
inline constexpr quint64 kInitialPidNamespace = 0xEFFFFFFCu;

// A flock's place: the device as /proc/locks prints it ("fe:00"), the inode, and the disk's
// kind (FileSystemKind); `fileDevice` is stat's device as the holder's own descriptor shows
// it (btrfs numbers each subvolume apart, while the table prints one device for them all),
// 0 where the system does not show this user the holder's open files.
struct LockPlace {
    QString device;
    quint64 inode = 0;
    bool locksListedHere = false;
    bool ownFilesOnly = false;
    quint64 fileDevice = 0;
    // Numbers tell files apart: every lock on it listed here, and no mirror of another disk.
    bool tellsFilesApart() const { return locksListedHere && ownFilesOnly; }
    bool operator==(const LockPlace&) const = default;
};

// Who a copy is, from its lines, a lock-table row or the socket's peer: boot, namespace,
// number and start name its process alone; `seen`, `user` and `host` serve the words.
struct CopyIdentity {
    qint64 number = 0;         // its number in the namespace it runs in, 0: not told
    QString host = {};         // the host its lines say
    qint64 started = 0;        // when it started (clock ticks since the boot), 0: not told
    QString boot = {};         // the boot's id, "": not told
    quint64 pidNamespace = 0;  // the inode /proc/PID/ns/pid names, 0: not told
    QString user = {};         // its user's name where another user's (this copy: its own)
    qint64 seen = 0;           // its number as this process sees it, 0: none it can see
    // It names its process exactly (not by its number alone).
    bool exact() const { return started > 0 && !boot.isEmpty(); }
    // It runs in a process namespace of its own (a sandbox's, a container's).
    bool apart() const { return pidNamespace != 0 && pidNamespace != kInitialPidNamespace; }
    bool operator==(const CopyIdentity&) const = default;
};

using ThisCopy = CopyIdentity;

// One flock of the lock table and its holder. The table lists only locks taken on this
// computer: the holder runs here, whether or not the system shows it to this user.
struct LockHolder {
    CopyIdentity who;       // who.seen 0: the table names none that runs (hidden)
    bool exclusive = true;  // exclusive (a running copy's), or shared
    bool thisProgram = false;  // the process runs this program
    // Tied to this very file: its numbers name this file alone, or the holder's open files
    // carry it. Not so where another file may share the numbers and the holder's open files
    // are hidden (another user's process on a btrfs subvolume or a mirror).
    bool tied = true;
    bool hidden = false;
    // Else a flock of a copy of this program on another file, listed for where it lies.
    bool onThisFile = true;
    LockPlace place = {};  // where the table places it
    bool operator==(const LockHolder&) const = default;
};

struct HolderLines {
    enum class Form {
        None,    // no lines (nothing, or bytes that are no lines)
        Whole,   // this version's, ended by an empty line
        Older,   // an older version's whole: number, host and one of socket, nosocket or
                 // quitting, each once, with no end
        Cut,     // read without their end: cut short by a mirror's cached size or a
                 // write under way; nothing else is taken from them
        Unread,  // a file this user may not open (`unread` says why)
    };
    Form form = Form::None;
    CopyIdentity who;  // number, host, namespace; start and boot where this version's
    QString socket;    // where it listens, "" while it does not (yet)
    QString noSocket;  // why it cannot listen
    bool quitting = false;
    QString unread;
    bool known() const { return who.number > 0 && !who.host.isEmpty(); }
    bool operator==(const HolderLines&) const = default;
};

// The process whose number the lines give, read as a number of this start's namespace.
struct NamedProcess {
    bool runs = false;         // a process of that number runs (of any user)
    bool thisProgram = false;  // it runs this program
    CopyIdentity who;          // who.started 0: the system does not tell
    bool operator==(const NamedProcess&) const = default;
};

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
        Busy,        // another holds it
        NeedsWrite,  // refused for a file open only for reading (a network disk's lock)
        NotKept,     // the file system keeps no such lock
    };
    Opened opened = Opened::ReadWrite;
    QString openWhy;  // not opened: the system's words, or what stands there
    QString owner;    // its owner's name where another user's
    Answer exclusive = Answer::NotTried;  // the exclusive lock's answer
    Answer shared = Answer::NotTried;     // tried where the exclusive one NeedsWrite
    QString lockWhy;                      // NotKept, NeedsWrite: the system's words
    bool atItsPlace = true;  // the file locked is still the one at the lock's place
    // A take-over by a file of this user's was tried and failed: why; "" otherwise.
    QString takeOverWhy;
    // A file of this user's was put in its place, exchanged with what stood there:
    // the exclusive locks other processes hold on what it replaced.
    bool placed = false;
    std::vector<LockHolder> replaced;
    bool operator==(const LockFacts&) const = default;
};

struct SocketFacts {
    enum class Asked {
        NotAsked,
        Answered,
        NoAnswer,    // reached, no answer in time, its process runs
        AnotherFolder,  // answered that it holds another file than this start's
        OtherUser,   // a process of another user listens there
        NotReached,  // no connection, or one closed unanswered
    };
    enum class Failure {
        None,
        NoSocket,     // nothing stands at its path in this start's view
        NobodyListens,  // a socket stands there, and nothing listens at it
        NoAccess,     // this user may not reach it
        TimedOut,     // no connection in time
        Closed,       // the connection was closed unanswered
        Other,
    };
    QString socket;  // the socket asked (the lines' then)
    Asked asked = Asked::NotAsked;
    Failure failure = Failure::None;
    CopyIdentity peer;  // the process that took the connection (seen 0: not seen here)
    // Whose the socket's folder is, which a copy makes for its user alone.
    enum class Owner { Unknown, ThisUser, AnotherUser };
    Owner owner = Owner::Unknown;
    QString ownerName;  // AnotherUser: that user's name
    bool operator==(const SocketFacts&) const = default;
};

// A wait of a running copy's, kept from one look to the next.
struct KeepWait {
    enum class For {
        Nothing,
        PutBack,  // the start that exchanged this copy's file out, to put it back
        Lines,    // the file without lines at the place, to be given them
    };
    For what = For::Nothing;
    qint64 since = 0;  // the clock's time when it began
    bool operator==(const KeepWait&) const = default;
};

// What a running copy found of its own file and of the lock file's place.
struct KeepLook {
    enum class Own {
        AtItsPlace,    // the file this copy holds stands at the lock file's place
        ExchangedOut,  // it stands beside it, under the name a start gives its own file
        Away,          // removed, or renamed elsewhere
    };
    enum class Place {
        NotLooked,   // not looked at: the decision asks for it where it needs it
        Nothing,     // nothing stands at the place
        File,        // a file, opened: its lines, the locks on it, this copy's lock
        Unreadable,  // a file this user may not open
        Unopened,    // something stands there that cannot be opened as a file (why)
        Vanished,    // gone again between the look and the open
    };
    Own own = Own::AtItsPlace;
    Place place = Place::NotLooked;
    KeepWait wait;   // the wait running since the last look
    qint64 now = 0;  // the clock's time
    bool operator==(const KeepLook&) const = default;
};

struct OneCopyFacts {
    ThisCopy self;
    // A start's lock file, or what a running copy looked at (its own, or what is at its place).
    HolderLines lines;
    LockFacts lock;
    LockPlace ours;
    NamedProcess named;
    // Every flock of the lock table on the file's device and inode, and every exclusive
    // one held by a process running this program wherever it lies.
    std::vector<LockHolder> table;
    SocketFacts socket;
    // The holder had its while to write its lines and answer; a quitting one, to end.
    bool answerWaitOver = false;
    bool endWaitOver = false;
    KeepLook keep;  // a running copy's look
    // Where the words point the user.
    QString folder;
    QString lockFile;
    int endWaitSeconds = 0;
    // The table shows another process holding the file looked at exclusively.
    bool shownHeld() const
    {
        for (const LockHolder& holder : table)
            if (holder.onThisFile && holder.exclusive && holder.who.seen != self.seen) return true;
        return false;
    }
};

}  // namespace fw
