// The one-copy rule played through the readers that gather a start's facts: each world
// (the disk the start reaches the lock file on, the road by which a copy holds a file,
// the copy's state, its user and whether /proc hides it, the process namespaces, the
// boot and the form of its lines) is described to a system view as the kernel would
// show it, and a real start (InstanceLock::tryHold, its look and its steps) reads the
// lock table, /proc and the mount table through that view, deciding by decideStart.
// Checked on every world: the facts the readers gather (what the start may see and
// no more), and the promises on the outcome: a start never runs where a copy holds
// this very file and the start can see it, and never refuses where nothing holds the
// folder.
#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "fake_system_view.h"
#include "framework/one_copy/instance_lock.h"
#include "framework/one_copy/lock_holders.h"
#include "framework/one_copy/lock_lines.h"
#include "one_copy_play.h"

namespace {

using gathertest::FakeFile;
using gathertest::FakeProcess;
using gathertest::FakeSystemView;
using fw::InstanceLock;
using Asked = fw::SocketFacts::Asked;
using onecopytest::Outcome;

enum class Disk { Local, Btrfs, Mirror };
// How the copy holds its file against the start's.
enum class Road {
    SameFile,           // this very file, by the road the start takes
    AnotherFile,        // another folder's (this folder was copied from it)
    BehindMirror,       // the real file, which the start reaches through a mirror
    CopyThroughMirror,  // this file, through a mirror of the start's folder
};
enum class Copy {
    None,          // no copy ever: no lock file
    Gone,          // its lines name a process that has ended
    Zombie,        // ended, its parent yet to reap it
    Reused,        // its number is another program's now
    Live,
    EndsAtFlock,   // ends as the start tries its flock
    EndsAtHold,    // ends as the start first holds its process to read it
    EndsAtNaming,  // ends as the start holds it the second time (to read what the lines name)
    Reinstalled,   // live, the program installed again since it started: its file deleted
};
enum class User { Same, Other, Hidden };  // Hidden: another user's, /proc mounted hidepid
enum class Frame { Same, CopyApart, StartApart };
enum class Boot { This, Earlier };
enum class Lines { Exact, Older };

struct World {
    Disk disk;
    Road road;
    Copy copy;
    User user;
    Frame frame;
    Boot boot;
    Lines lines;
    bool pidfds;  // the kernel gives pidfds; without, kill(pid, 0) finds a process
};

std::string nameOf(const World& w)
{
    static const char* const disks[] = {"local", "btrfs", "mirror"};
    static const char* const roads[] = {"same file", "another file", "behind a mirror",
                                        "copy through a mirror"};
    static const char* const copies[] = {"no copy", "gone",     "zombie",  "number reused",
                                         "live",    "ends at flock", "ends at hold",
                                         "ends at naming", "live, reinstalled under it"};
    static const char* const users[] = {"this user's", "another user's", "hidden by hidepid"};
    static const char* const frames[] = {"one namespace", "copy apart", "start apart"};
    const auto at = [](const char* const* names, auto value) {
        return std::string(names[static_cast<int>(value)]);
    };
    return at(disks, w.disk) + ", " + at(roads, w.road) + ", " + at(copies, w.copy) + ", " +
           at(users, w.user) + ", " + at(frames, w.frame) +
           (w.boot == Boot::Earlier ? ", earlier boot" : "") +
           (w.lines == Lines::Older ? ", older lines" : "") + (w.pidfds ? "" : ", no pidfds");
}

// A copy that runs all the while, listening at its socket.
bool runs(Copy c) { return c == Copy::Live || c == Copy::Reinstalled; }
bool holdsAFlock(Copy c)
{
    return runs(c) || c == Copy::EndsAtFlock || c == Copy::EndsAtHold || c == Copy::EndsAtNaming;
}
bool ends(Copy c) { return c == Copy::EndsAtFlock || c == Copy::EndsAtHold || c == Copy::EndsAtNaming; }

// The worlds that can be, each once: an axis that does not matter in a world takes its
// first value there.
bool valid(const World& w)
{
    if (w.copy == Copy::None)
        return w.road == Road::SameFile && w.user == User::Same && w.frame == Frame::Same &&
               w.boot == Boot::This && w.lines == Lines::Exact && w.pidfds;
    if (!holdsAFlock(w.copy) && w.road != Road::SameFile) return false;
    if (w.copy == Copy::Gone && w.user != User::Same) return false;
    if (w.road == Road::BehindMirror && w.disk != Disk::Mirror) return false;
    if ((w.road == Road::AnotherFile || w.road == Road::CopyThroughMirror) && w.disk == Disk::Mirror)
        return false;
    // A copy that ends is read in one namespace, holding this very file by its lines.
    if (ends(w.copy) && (w.road != Road::SameFile || w.frame != Frame::Same || w.lines != Lines::Exact))
        return false;
    // An earlier boot's lines name a process gone, or a number another's now.
    if (w.boot == Boot::Earlier &&
        ((w.copy != Copy::Gone && w.copy != Copy::Reused) || w.frame != Frame::Same ||
         w.lines != Lines::Exact))
        return false;
    // Without pidfds, the processes of one namespace that a start looks at.
    if (!w.pidfds && (w.copy == Copy::Gone || w.road != Road::SameFile ||
                      w.frame != Frame::Same || w.lines != Lines::Exact || w.boot != Boot::This))
        return false;
    // Older versions knew no namespaces.
    if (w.lines == Lines::Older && w.frame != Frame::Same) return false;
    return true;
}

template <typename Each>
void forEveryWorld(Each each)
{
    for (int disk = 0; disk < 3; ++disk)
        for (int road = 0; road < 4; ++road)
            for (int copy = 0; copy < 9; ++copy)
                for (int user = 0; user < 3; ++user)
                    for (int frame = 0; frame < 3; ++frame)
                        for (int boot = 0; boot < 2; ++boot)
                            for (int lines = 0; lines < 2; ++lines)
                                for (const bool pidfds : {true, false}) {
                                    const World w{Disk(disk),   Road(road), Copy(copy),
                                                  User(user),   Frame(frame), Boot(boot),
                                                  Lines(lines), pidfds};
                                    if (valid(w)) each(w);
                                }
}

constexpr qint64 kCopy = 4711, kCopyStarted = 800, kReusedStarted = 900;
constexpr uid_t kThisUser = 1000, kOtherUser = 1001;
constexpr quint64 kCopySpace = 4026532001, kStartSpace = 4026532002;
const FakeFile kProgram{254, 0, 5000, "fe:00:5000"};

// The start's lock file on each disk: stat's device and inode, and /proc/locks's name.
FakeFile ourFile(Disk disk)
{
    switch (disk) {
    case Disk::Local:
        return {254, 0, 42, "fe:00:42"};
    case Disk::Btrfs:
        return {0, 0x31, 257, "00:2a:257"};  // a subvolume's device; the table prints the disk's
    case Disk::Mirror:
        break;
    }
    return {0, 0x29, 42, "00:29:42"};  // a FUSE mirror of a folder on the ext4 disk
}

FakeFile copysFile(const World& w)
{
    const FakeFile ours = ourFile(w.disk);
    switch (w.road) {
    case Road::SameFile:
        break;
    case Road::AnotherFile:
        // A copied folder: another inode of the disk; a btrfs snapshot keeps the numbers.
        return w.disk == Disk::Btrfs ? FakeFile{0, 0x32, 257, "00:2a:257"}
                                     : FakeFile{254, 0, 77, "fe:00:77"};
    case Road::BehindMirror:
        return {254, 0, 42, "fe:00:42"};
    case Road::CopyThroughMirror:
        return {0, 0x29, ours.inode, "00:29:" + QByteArray::number(ours.inode)};
    }
    return ours;
}

// The number the copy's lines give: its own, in its namespace.
qint64 linesPid(const World& w) { return w.frame == Frame::CopyApart ? 1 : kCopy; }

// The system of the world, as the start sees it.
void describe(const World& w, FakeSystemView& view)
{
    view.users = {{kThisUser, QStringLiteral("labB")}, {kOtherUser, QStringLiteral("labA")},
                  {0, QStringLiteral("root")}};
    view.user = kThisUser;
    view.bootId = "b007";
    view.pidNamespace = w.frame == Frame::StartApart ? kStartSpace : fw::kInitialPidNamespace;
    view.hidepid = w.user == User::Hidden;
    view.pidfds = w.pidfds;
    view.mountInfo = {"29 1 254:0 / / rw,relatime shared:1 - ext4 /dev/mapper/root rw",
                      "36 29 0:42 /home /home rw,relatime shared:5 - btrfs /dev/sda2 rw",
                      "40 29 0:41 / /mirror rw,nosuid shared:9 - fuse.bindfs bindfs rw"};
    view.lockFile = ourFile(w.disk);
    view.lockMount = w.disk == Disk::Local ? 29 : w.disk == Disk::Btrfs ? 36 : 40;
    view.lockKind = fw::fileSystemKind(w.disk == Disk::Local   ? EXT4_SUPER_MAGIC
                                       : w.disk == Disk::Btrfs ? BTRFS_SUPER_MAGIC
                                                               : FUSE_SUPER_MAGIC);
    view.add({.pid = view.self, .started = 500, .uid = kThisUser, .comm = "strandwright",
              .exe = kProgram});
    view.add({.pid = 1, .started = 1, .uid = 0, .comm = "systemd",
              .exe = {254, 0, 7000, "fe:00:7000"}});
    if (w.copy == Copy::None || w.copy == Copy::Gone) return;
    const bool reused = w.copy == Copy::Reused;
    FakeProcess copy{
        .pid = kCopy,
        .nspid = w.frame == Frame::CopyApart ? QList<qint64>{kCopy, 1} : QList<qint64>{},
        .started = reused ? kReusedStarted : kCopyStarted,
        .uid = w.user == User::Same ? kThisUser : kOtherUser,
        .comm = reused ? "bash" : "strandwright",
        .exe = reused ? FakeFile{254, 0, 6000, "fe:00:6000"} : kProgram};
    if (w.copy == Copy::Reinstalled) {
        // It runs the file that stood at the program's path when it started.
        copy.exe = {254, 0, 4999, "fe:00:4999"};
        copy.exeLink = FakeSystemView::exePath(kProgram) + " (deleted)";
    }
    copy.zombie = w.copy == Copy::Zombie;
    copy.inView = w.frame != Frame::StartApart;
    if (holdsAFlock(w.copy)) copy.open.push_back({3, copysFile(w)});
    copy.holdsUntilEnd = w.copy == Copy::EndsAtHold ? 1 : w.copy == Copy::EndsAtNaming ? 2 : 0;
    view.add(copy);
    if (w.copy == Copy::EndsAtFlock) view.afterFlock = [&view] { view.end(kCopy); };
}

// The copy's lines as it wrote them, its socket in `sockets`.
QByteArray linesOf(const World& w, const QString& sockets)
{
    const QByteArray socket = "socket=" + QFile::encodeName(sockets) + "/strandwright-5a1e\n";
    const QByteArray host = InstanceLock::thisHost().toUtf8();
    if (w.lines == Lines::Older) return "pid=" + QByteArray::number(kCopy) + "\nhost=" + host + '\n' + socket;
    const fw::ThisCopy copy{linesPid(w), InstanceLock::thisHost(), kCopyStarted,
                            w.boot == Boot::Earlier ? QStringLiteral("b006") : QStringLiteral("b007"),
                            w.frame == Frame::CopyApart ? kCopySpace : fw::kInitialPidNamespace};
    return fw::lock_file::textOf(fw::lock_file::linesOfThisCopy(copy, socket));
}

// What the start learns asking at the socket the lines name: only a copy that runs
// listens, and only for its own user.
fw::SocketFacts answerOf(const World& w, const QString& socket)
{
    fw::SocketFacts s;
    s.socket = socket;
    s.asked = Asked::NotReached;
    if (!runs(w.copy)) {
        s.failure = fw::SocketFacts::Failure::NobodyListens;
    } else if (w.user != User::Same) {
        s.failure = fw::SocketFacts::Failure::NoAccess;
    } else {
        s.asked = Asked::Answered;
        s.peer.seen = w.frame == Frame::StartApart ? 0 : kCopy;
    }
    return s;
}

struct Played {
    Outcome outcome = Outcome::Stuck;
    fw::OneCopyFacts first;  // what the start's first look gathered
    fw::StartDecision decision;  // what its last decided
};

// A start's loop, each look a real one (InstanceLock::tryHold) over the world's system.
Played play(const World& w, const QString& folder)
{
    InstanceLock lock(folder);
    Played played;
    int looks = 0;
    played.outcome = onecopytest::playStart(
        [&](const onecopytest::Progress& p) {
            lock.tryHold({nullptr, p.answerWaitOver, p.endWaitOver, 60, p.socket});
            if (looks++ == 0) played.first = lock.facts();
            return played.decision = lock.decision();
        },
        [&] { return answerOf(w, lock.facts().lines.socket); });
    return played;
}

// What the system shows a start of the process the lines name, read as a number of
// its own namespace: the copy only where the two share one and it runs; under
// hidepid another user's process runs, its start and program untold.
fw::NamedProcess namedIn(const World& w, qint64 self)
{
    // Where none stood, the start made the file with its own lines: it names itself.
    if (w.copy == Copy::None) return {true, true, {.number = self, .started = 500, .seen = self}};
    const bool hidden = w.user == User::Hidden;
    if (w.frame == Frame::CopyApart)  // its number 1 is this start's init here
        return hidden ? fw::NamedProcess{true, false, {.seen = 1}}
                      : fw::NamedProcess{true, false,
                                         {.number = 1, .started = 1,
                                          .user = QStringLiteral("root"), .seen = 1}};
    // Without a pidfd, nothing tells another user's zombie under hidepid from a process
    // that runs: kill(pid, 0) finds both.
    if (hidden && w.copy == Copy::Zombie && !w.pidfds) return {true, false, {.seen = kCopy}};
    if (w.frame == Frame::StartApart || (!runs(w.copy) && w.copy != Copy::Reused))
        return {};  // gone (a zombie, one that ended between reads) or not in this namespace
    if (hidden) return {true, false, {.seen = kCopy}};
    const bool reused = w.copy == Copy::Reused;
    return {true, !reused,
            {.number = kCopy,
             .started = reused ? kReusedStarted : kCopyStarted,
             .user = w.user == User::Other ? QStringLiteral("labA") : QString(),
             .seen = kCopy}};
}

// The copy's flock as the lock table lists it to the start, if it does: on this file's
// numbers, or a copy of this program's elsewhere; a holder that ended as it was read
// is listed without a process.
std::vector<fw::LockHolder> tableIn(const World& w)
{
    if (!holdsAFlock(w.copy) || w.copy == Copy::EndsAtFlock || w.frame == Frame::StartApart)
        return {};
    const FakeFile theirs = copysFile(w), ours = ourFile(w.disk);
    const bool onThisFile = theirs.where == ours.where;
    const bool hidden = w.user == User::Hidden;
    // Under hidepid nothing tells whether another file's holder runs this program: its
    // flock is listed elsewhere all the same, as a hidden process's, for where it lies.
    const bool ended = w.copy == Copy::EndsAtHold;
    fw::LockHolder h;
    h.who.seen = ended ? 0 : kCopy;
    h.thisProgram = !ended && !hidden;
    h.who.user = ended || w.user != User::Other ? QString() : QStringLiteral("labA");
    // Ended between the table's read and its own, it is listed as one the system does
    // not show: the start waits its while and looks again.
    h.hidden = ended || hidden;
    h.onThisFile = onThisFile;
    // Tied by numbers that name one file (ext4), else by the holder's open files, shown
    // to its own user only.
    h.tied = onThisFile && (w.disk == Disk::Local || (!ended && w.user == User::Same && theirs == ours));
    h.who.number = ended || hidden ? 0 : linesPid(w);
    h.who.started = ended || hidden ? 0 : kCopyStarted;
    const QByteArray device = theirs.where.left(theirs.where.lastIndexOf(':'));
    const bool localDisk = device != "00:29";
    h.place = {QString::fromLatin1(device), theirs.inode, localDisk, localDisk,
               !ended && w.user == User::Same ? makedev(theirs.major, theirs.minor) : 0};
    return {h};
}

bool holdsThisFolder(const World& w) { return runs(w.copy) && w.road != Road::AnotherFile; }

// The start can see the copy: its own flock is refused, or the table shows the copy's
// flock, as this program's or, under hidepid, as the flock of the hidden process the
// lines name by a number of this start's namespace. (A hidden copy of another
// namespace is tied by nothing: the known limit, where its socket is another user's.)
bool canSee(const World& w)
{
    return w.road == Road::SameFile ||
           (w.frame != Frame::StartApart && !(w.user == User::Hidden && w.frame != Frame::Same));
}

// A start that finds the named process alive (its number answers in this start's
// namespace, lines of this boot and namespace, or an older version's of this host) but
// may not look at it (hidepid) holds the folder for it on a disk that can mirror: it
// ends naming it and takes nothing.
bool namedAliveUnseenOnAMirror(const World& w)
{
    return w.disk == Disk::Mirror && w.user == User::Hidden && w.frame == Frame::Same &&
           w.boot == Boot::This &&
           (runs(w.copy) || w.copy == Copy::Reused || (w.copy == Copy::Zombie && !w.pidfds));
}

class OneCopyGatherers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        sockets_ = folder_.filePath(QStringLiteral("sockets"));
        ASSERT_TRUE(QDir().mkpath(sockets_));
    }
    // The lock file as the world left it: none for a copy never run, else its lines;
    // the copy's socket folder (this user's copy's only) where its lines say.
    void lay(const World& w)
    {
        QFile::remove(lockFile());
        if (w.copy == Copy::None) return;
        QFile file(lockFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(linesOf(w, w.user == User::Same ? sockets_ : QStringLiteral("/run/nowhere")));
    }
    QString lockFile() const { return folder_.filePath(QStringLiteral("Strandwright.lock")); }
    // A start played over the world as laid, its own view installed meanwhile.
    Played playedIn(const World& w)
    {
        FakeSystemView view;
        describe(w, view);
        lay(w);
        return play(w, folder_.path());
    }
    QTemporaryDir folder_;
    QString sockets_;
};

TEST_F(OneCopyGatherers, EveryWorldReadThroughTheSystemGathersWhatTheStartMaySeeAndKeepsThePromises)
{
    int worlds = 0;
    forEveryWorld([&](const World& w) {
        ++worlds;
        SCOPED_TRACE(nameOf(w));
        FakeSystemView view;
        describe(w, view);
        lay(w);
        const Played played = play(w, folder_.path());
        ASSERT_NE(played.outcome, Outcome::Stuck) << "step " << static_cast<int>(played.decision.step);
        EXPECT_EQ(played.first.named, namedIn(w, view.self));
        EXPECT_EQ(played.first.table, tableIn(w));
        if (namedAliveUnseenOnAMirror(w)) {
            // A live process by the lines' number that the start may not look at, on a
            // disk that may mirror the folder: named, nothing taken (the copy behind the
            // mirror, as the reused number and the zombie a kernel without pidfds cannot
            // tell from it).
            EXPECT_EQ(played.outcome, Outcome::Refused);
            EXPECT_EQ(played.decision.holder.seen, kCopy);
        } else if (ends(w.copy)) {
            // A copy that ended meanwhile holds nothing by the end of the start's while,
            // also one that ends as the start reads the process its lines name, after
            // the table read just before listed it holding the file.
            EXPECT_EQ(played.outcome, Outcome::Runs);
        } else if (w.frame == Frame::StartApart && w.road != Road::SameFile) {
            // Only the socket ties a copy the start cannot see: this user's answers there.
            EXPECT_EQ(played.outcome, runs(w.copy) && w.user == User::Same
                                          ? Outcome::Answered
                                          : Outcome::Runs);
        } else if (holdsThisFolder(w) && canSee(w)) {
            EXPECT_NE(played.outcome, Outcome::Runs);
        } else if (!holdsThisFolder(w)) {
            EXPECT_TRUE(played.outcome == Outcome::Runs || played.outcome == Outcome::RunsUnguarded);
        }
        if (played.outcome == Outcome::Answered) {
            EXPECT_TRUE(runs(w.copy) && w.user == User::Same);
        }
        if (w.copy == Copy::Reinstalled) {
            // The file it runs was replaced at the program's path: a copy all the same,
            // asked and named as the one whose file stays is.
            World kept = w;
            kept.copy = Copy::Live;
            const Played twin = playedIn(kept);
            EXPECT_EQ(played.outcome, twin.outcome);
            EXPECT_EQ(played.decision.claim, twin.decision.claim);
            EXPECT_TRUE(played.decision == twin.decision);
        }
    });
    EXPECT_EQ(worlds, 381);
}

// A start tries its own flock before it reads the lock table: read first, the table
// would miss a copy that took the lock just after, and the start would find the file
// held by nobody it can name. Held or free, the flock comes first.
TEST_F(OneCopyGatherers, AStartTriesItsFlockBeforeItReadsTheLockTable)
{
    for (const Copy copy : {Copy::Live, Copy::Gone}) {
        const World w{Disk::Local, Road::SameFile, copy, User::Same,
                      Frame::Same, Boot::This,     Lines::Exact, true};
        SCOPED_TRACE(nameOf(w));
        FakeSystemView view;
        describe(w, view);
        lay(w);
        InstanceLock lock(folder_.path());
        lock.tryHold();
        const qsizetype flocked = view.calls.indexOf("flock");
        const qsizetype read = view.calls.indexOf("/proc/locks");
        ASSERT_GE(flocked, 0);
        ASSERT_GE(read, 0);
        EXPECT_LT(flocked, read) << view.calls.join(' ').toStdString();
    }
}

// Everything a start reads of a process the lock table lists (its stat, program,
// status, open files) is read while a pidfd holds it, and whether it has ended is asked
// after the last read, before the pidfd goes: a holder that ends amid the reads, or a
// later process given its number, is never read as the holder.
TEST_F(OneCopyGatherers, ATableHoldersProcIsReadWhileItsPidfdHoldsIt)
{
    for (const User user : {User::Same, User::Other}) {
        const World w{Disk::Local, Road::SameFile, Copy::Live, user,
                      Frame::Same, Boot::This,     Lines::Exact, true};
        SCOPED_TRACE(nameOf(w));
        FakeSystemView view;
        describe(w, view);
        lay(w);
        InstanceLock lock(folder_.path());
        lock.tryHold();
        SCOPED_TRACE(view.calls.join(' ').toStdString());
        const QByteArray holder = QByteArray::number(kCopy);
        int held = 0, reads = 0;
        bool endAsked = false;
        for (const QByteArray& call : view.calls) {
            if (call == "openPidfd " + holder) {
                ++held;
                endAsked = false;
            } else if (call == "pidfdEnded " + holder) {
                endAsked = true;
            } else if (call == "closePidfd " + holder) {
                EXPECT_TRUE(endAsked) << "let go without asking whether it ended";
                --held;
            } else if (call.contains("/proc/" + holder + '/')) {
                ++reads;
                EXPECT_GT(held, 0) << call.toStdString() << ": read while no pidfd holds it";
                EXPECT_FALSE(endAsked) << call.toStdString() << ": read after its end was asked";
            }
        }
        EXPECT_GT(reads, 0);
        EXPECT_EQ(held, 0) << "a pidfd left open";
    }
}

// What never changes while the program runs (the boot's id, this process's namespace
// and user) is kept for the view it was read through: a view installed and gone again
// leaves the machine's.
TEST_F(OneCopyGatherers, WhatIsReadOnceIsReadAgainThroughEachView)
{
    QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    ASSERT_TRUE(boot.open(QIODevice::ReadOnly));
    const QString machine = QString::fromLatin1(boot.readAll().trimmed());
    EXPECT_EQ(fw::bootId(), machine);
    const fw::ThisCopy before = fw::thisCopy(QStringLiteral("bench"), 1);
    {
        FakeSystemView view;
        describe({Disk::Local, Road::SameFile, Copy::None, User::Same, Frame::StartApart,
                  Boot::This, Lines::Exact, true},
                 view);
        EXPECT_EQ(fw::bootId(), QStringLiteral("b007"));
        EXPECT_EQ(fw::pidNamespace(), kStartSpace);
        EXPECT_EQ(fw::thisCopy(QStringLiteral("bench"), 1).user, QStringLiteral("labB"));
    }
    EXPECT_EQ(fw::bootId(), machine);
    EXPECT_EQ(fw::thisCopy(QStringLiteral("bench"), 1), before);
}

}  // namespace
