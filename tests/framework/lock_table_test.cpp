// Which entries of the system's lock table hold a lock file, read through the one
// reader the starts use: a flock tied to this very file, never a POSIX or an
// open-file-description lock (they neither block nor are blocked by a flock here),
// and never tied to it a flock on another file that carries the same numbers in the
// table (a file of another btrfs subvolume). Each disk is a real one: the test's temporary
// folder, and a loop-mounted btrfs where the tests may mount.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/file_systems.h"
#include "framework/lock_holders.h"
#include "lock_child.h"
#include "support/mounted_folder.h"
#include "support/run_events.h"

namespace {

constexpr int kDeadlineMs = 60000;

// A child holding locks on the file `path`: a flock, or an OFD read lock and a
// POSIX write lock (as another program's record locks would).
class ChildLocking {
public:
    enum class How { Flock, RecordLocks };
    ChildLocking(const std::string& path, How how)
    {
        pid_ = ::fork();
        if (pid_ != 0) return;
        // Only calls a child of a threaded process may make, until it ends.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) ::_exit(2);
        if (how == How::Flock) {
            if (::flock(fd, LOCK_EX) != 0) ::_exit(3);
        } else {
            const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            // Apart: the two kinds would refuse each other on the same bytes.
            struct flock read {}, write {};
            read.l_type = F_RDLCK;
            read.l_len = 1;
            write.l_type = F_WRLCK;
            write.l_start = 1;
            if (other < 0 || ::fcntl(fd, F_OFD_SETLK, &read) != 0 ||
                ::fcntl(other, F_SETLK, &write) != 0)
                ::_exit(3);
        }
        ::close(::open((path + ".locked").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
        for (;;) ::pause();
    }
    ~ChildLocking()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ChildLocking(const ChildLocking&) = delete;
    ChildLocking& operator=(const ChildLocking&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

ino_t inodeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

void makeFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Lets events run until the child holding locks on `held` has them.
bool waitLocked(const std::string& held)
{
    return fw::RunEventsUntil(
        [&] { return QFile::exists(QString::fromStdString(held) + QStringLiteral(".locked")); },
        kDeadlineMs);
}

// What the lock table shows on `lock`, read through its path and a descriptor alike.
std::vector<fw::LockHolder> locksShown(const std::string& lock)
{
    const std::vector<fw::LockHolder> byPath = fw::locksOnPath(lock.c_str());
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(fw::locksOn(fd), byPath) << "read through a descriptor and through the path";
    ::close(fd);
    return byPath;
}

void expectOnlyItsFlock(const std::string& folder, const std::string& otherSubvolume)
{
    const std::string lock = folder + "/Strandwright.lock";
    ASSERT_NO_FATAL_FAILURE(makeFile(lock));
    {
        SCOPED_TRACE("an OFD and a POSIX lock on it");
        const ChildLocking records(lock, ChildLocking::How::RecordLocks);
        ASSERT_TRUE(waitLocked(lock));
        EXPECT_TRUE(locksShown(lock).empty());
        SCOPED_TRACE("and a flock beside them");
        std::remove((lock + ".locked").c_str());
        const ChildLocking flock(lock, ChildLocking::How::Flock);
        ASSERT_TRUE(waitLocked(lock));
        const std::vector<fw::LockHolder> found = locksShown(lock);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].process, flock.pid());
        EXPECT_TRUE(found[0].exclusive);
        EXPECT_EQ(found[0].user, QString());
        EXPECT_TRUE(found[0].tied);
    }
    if (otherSubvolume.empty()) return;
    SCOPED_TRACE("a flock on a file of another subvolume with the same inode number");
    // Small subvolumes number their inodes alike: a few files find the lock's number.
    const ino_t wanted = inodeOf(lock);
    std::string same;
    for (int i = 0; i < 1000 && same.empty(); ++i) {
        const std::string candidate = otherSubvolume + "/f" + std::to_string(i);
        ASSERT_NO_FATAL_FAILURE(makeFile(candidate));
        if (inodeOf(candidate) == wanted) same = candidate;
    }
    ASSERT_FALSE(same.empty()) << "no file of the other subvolume has inode " << wanted;
    const ChildLocking elsewhere(same, ChildLocking::How::Flock);
    ASSERT_TRUE(waitLocked(same));
    // Listed by its numbers, as a holder this user may not look at would be, but
    // never tied to the lock file.
    for (const fw::LockHolder& holder : locksShown(lock)) EXPECT_FALSE(holder.tied);
    // Its own descriptor, shown to its user, places it on the other subvolume's file:
    // a copy holding that lock holds another folder.
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(fw::locksElsewhere(fw::lockPlaceOf(fd), fw::flocksOf(elsewhere.pid())));
    ::close(fd);
}

TEST(LockTable, OnlyAFlockOnThisVeryFileHoldsIt)
{
    {
        SCOPED_TRACE("the temporary folder's disk");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        expectOnlyItsFlock(dir.path().toStdString(), {});
    }
    // On btrfs, stat gives a subvolume's files a device of their own, the table the
    // file system's, and the inode numbers repeat from one subvolume to the next.
    const testsupport::MountedFolder btrfs = testsupport::MountedFolder::btrfsSubvolume();
    if (btrfs.mayNotMount()) GTEST_SKIP() << "btrfs: " << btrfs.why();
    ASSERT_TRUE(btrfs.mounted()) << btrfs.why();
    SCOPED_TRACE("a btrfs subvolume");
    expectOnlyItsFlock(btrfs.path(), btrfs.other());
}

// The table as the system makes it, a page at a time: a lock of another file let
// go or taken between two pages repeats an entry of the lock file or skips it. The
// entries on the file are those two reads running agree on.
TEST(LockTable, ATableThatMovedWhileReadIsReadAgain)
{
    const QByteArray where = "fe:00:42";
    const QByteArray held = "2: FLOCK  ADVISORY  WRITE 700 fe:00:42 0 EOF\n";
    const QByteArray others = "1: FLOCK  ADVISORY  WRITE 500 fe:00:7 0 EOF\n";
    const QByteArray waiting = "3: -> FLOCK  ADVISORY  WRITE 800 fe:00:42 0 EOF\n";
    const QByteArray whole = others + held + waiting;
    const QByteArray seen = "FLOCK ADVISORY WRITE 700 fe:00:42 0 EOF";
    const struct {
        const char* name;
        std::vector<QByteArray> reads;
    } rows[] = {
        {"read whole at once", {whole, whole}},
        {"an entry repeated", {whole + held, whole, whole}},
        {"an entry skipped", {others + waiting, whole, whole}},
        {"its place moved", {whole, held + others, held + others}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::size_t next = 0;
        const QList<QByteArray> lines = fw::flockLinesOn({where}, [&] {
            return row.reads.at(std::min(next++, row.reads.size() - 1));
        });
        EXPECT_EQ(lines, QList<QByteArray>{seen});
    }
}

// A process is live only while it runs: what the reads of one process answered, in
// their order (held first, /proc read, then asked whether it ended meanwhile), tells
// whether it runs and when it started. A zombie, or a process gone at any read, runs
// not; one the system hides from this user runs, its start untold.
TEST(LockTable, AProcessRunsOnlyWhileItRunsAtEveryRead)
{
    const QByteArray running = "4711 (strand wright) S 1 4711 4711 0 -1 4194560 3 0 0 0 0 0 0 0 "
                               "20 0 1 0 8123 1000 10 0";
    const auto in = [&](const char* state) {
        return QByteArray(running).replace(" S ", QByteArray(" ") + state + ' ');
    };
    const struct {
        const char* name;
        fw::ProcessReads reads;
        fw::ProcessState state;
    } rows[] = {
        {"running", {true, running, false}, {true, 8123}},
        {"asleep on a disk", {true, in("D"), false}, {true, 8123}},
        {"stopped", {true, in("T"), false}, {true, 8123}},
        {"a zombie, its parent yet to reap it", {true, in("Z"), false}, {}},
        {"dead", {true, in("X"), false}, {}},
        {"ended as it was read", {true, running, true}, {}},
        {"gone between two reads", {true, {}, true}, {}},
        {"none of that number", {false, {}, false}, {}},
        {"hidden from this user", {true, {}, false}, {true, 0}},
        {"a name holding parentheses", {true, "9 (a) S (b) R 1 9 9 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 77 0", false},
         {true, 77}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fw::processStateOf(row.reads), row.state);
    }
}

// The same through the system: a child that has ended, its parent (this test) yet
// to reap it, runs not and names no process, though the system still answers to its
// number; one that runs does.
TEST(LockTable, AChildEndedButNotReapedRunsNot)
{
    locktest::Child child(true);
    EXPECT_TRUE(fw::processRuns(child.pid()));
    EXPECT_TRUE(fw::namedProcess(child.pid()).runs);
    EXPECT_EQ(fw::namedProcess(child.pid()).started, locktest::startTimeOf(child.pid()));
    ASSERT_TRUE(child.endUnreaped());
    ASSERT_EQ(::kill(child.pid(), 0), 0) << "reaped already";
    EXPECT_FALSE(fw::processRuns(child.pid()));
    EXPECT_EQ(fw::namedProcess(child.pid()), fw::NamedProcess{});
}

// Where the lock table shows the copy its lines name holding its lock: on another
// file that cannot be this one (another inode of this device; another local disk,
// both showing only their own files), that copy holds another folder. Reached
// through a disk that may mirror another, or the copy's lock on one, nothing tells.
TEST(LockTable, ACopysLockElsewhereIsTheLockOfAnotherFolder)
{
    const fw::LockPlace ours{QStringLiteral("fe:00"), 42, true, true};
    const fw::LockPlace sameFile = ours;
    const fw::LockPlace otherInode{QStringLiteral("fe:00"), 7, true, true};
    const fw::LockPlace otherDisk{QStringLiteral("00:2a"), 42, true, true};
    const fw::LockPlace mirror{QStringLiteral("00:3b"), 42, false, false};
    const fw::LockPlace overlay{QStringLiteral("00:4c"), 42, true, false};
    const fw::LockPlace throughAMirror{QStringLiteral("00:3b"), 42, false, false};
    // btrfs: the table prints one device for every subvolume; the holder's descriptor,
    // where shown, gives the subvolume's own.
    const fw::LockPlace subvolume{QStringLiteral("00:2f"), 257, true, true, 0x31};
    const fw::LockPlace otherSubvolume{QStringLiteral("00:2f"), 257, true, true, 0x32};
    const fw::LockPlace unshownSubvolume{QStringLiteral("00:2f"), 257, true, true, 0};
    const struct {
        const char* name;
        fw::LockPlace ours;
        std::vector<fw::LockPlace> theirs;
        bool elsewhere;
    } rows[] = {
        {"another inode of this disk (a copied folder)", ours, {otherInode}, true},
        {"another local disk", ours, {otherDisk}, true},
        {"this very file", ours, {sameFile}, false},
        {"a disk that may mirror this one", ours, {mirror}, false},
        {"an overlay that may show this disk's files", ours, {overlay}, false},
        {"another inode of an overlay", overlay,
         {{QStringLiteral("00:4c"), 7, true, false}}, true},
        {"from an overlay, another disk", overlay, {otherDisk}, false},
        {"one of its locks on this very file", ours, {otherInode, sameFile}, false},
        {"no lock of that copy listed", ours, {}, false},
        {"this file reached through a disk that may mirror another", throughAMirror,
         {otherInode}, false},
        {"the same numbers on another subvolume, as its holder's descriptor shows",
         subvolume, {otherSubvolume}, true},
        {"the same numbers on this subvolume, as its holder's descriptor shows", subvolume,
         {subvolume}, false},
        {"the same numbers, its holder's descriptors not shown", subvolume,
         {unshownSubvolume}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fw::locksElsewhere(row.ours, row.theirs), row.elsewhere);
    }
    EXPECT_TRUE(fw::fileSystemNamed("ext4").showsOnlyItsOwn);
    EXPECT_TRUE(fw::fileSystemNamed("tmpfs").showsOnlyItsOwn);
    EXPECT_FALSE(fw::fileSystemNamed("fuse.bindfs").showsOnlyItsOwn);
    EXPECT_FALSE(fw::fileSystemNamed("overlay").showsOnlyItsOwn);
    EXPECT_FALSE(fw::fileSystemNamed("nfs4").showsOnlyItsOwn);
}

// The table places a process's flock where the start places its own file: the two
// are compared as they are read.
TEST(LockTable, AProcesssFlockIsPlacedAsItsFileIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("held")));
    QFile made(QFile::decodeName(path));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    const locktest::Child child(true, ::getuid(), path);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const fw::LockPlace place = fw::lockPlaceOf(fd);
    ::close(fd);
    EXPECT_EQ(fw::flocksOf(child.pid()), std::vector<fw::LockPlace>{place});
    EXPECT_EQ(place.local, fw::fileSystemAt(path.constData()).locksSeenHere);
    EXPECT_EQ(place.ownFilesOnly, fw::fileSystemAt(path.constData()).showsOnlyItsOwn);
}

}  // namespace
