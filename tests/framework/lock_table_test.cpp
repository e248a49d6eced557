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
#include "framework/one_copy/lock_holders.h"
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
    EXPECT_EQ(fw::lockTable(fd), byPath) << "read through a descriptor and through the path";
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
        EXPECT_EQ(found[0].who.seen, flock.pid());
        EXPECT_TRUE(found[0].exclusive);
        EXPECT_EQ(found[0].who.user, QString());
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
    // the table gives the numbers the lock file has, and another device for the file.
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const fw::LockPlace ours = fw::lockPlaceOf(fd);
    const std::vector<fw::LockHolder> table = fw::lockTable(fd, true);
    ::close(fd);
    const auto its = std::ranges::find_if(
        table, [&](const fw::LockHolder& holder) { return holder.who.seen == elsewhere.pid(); });
    ASSERT_NE(its, table.end());
    EXPECT_TRUE(its->onThisFile);
    EXPECT_FALSE(its->tied);
    EXPECT_EQ(its->place.device, ours.device);
    EXPECT_EQ(its->place.inode, ours.inode);
    EXPECT_NE(its->place.fileDevice, 0u);
    EXPECT_NE(its->place.fileDevice, ours.fileDevice);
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
    EXPECT_TRUE(fw::namedProcess(child.pid()).runs);
    EXPECT_EQ(fw::namedProcess(child.pid()).who.started, locktest::startTimeOf(child.pid()));
    ASSERT_TRUE(child.endUnreaped());
    ASSERT_EQ(::kill(child.pid(), 0), 0) << "reaped already";
    EXPECT_EQ(fw::namedProcess(child.pid()), fw::NamedProcess{});
}

// The table places a copy's flock (a process running this program) where the start
// places its own file, whether or not it lies on that file: the two are compared as
// they are read. Its own number and start are told as the system gives them.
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
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QByteArray elsewhere = QFile::encodeName(other.filePath(QStringLiteral("lock")));
    QFile(QFile::decodeName(elsewhere)).open(QIODevice::WriteOnly);
    const int away = ::open(elsewhere.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(away, 0);
    for (const bool onIt : {true, false}) {
        SCOPED_TRACE(onIt ? "read on its file" : "read on another file");
        const std::vector<fw::LockHolder> table = fw::lockTable(onIt ? fd : away, true);
        const auto its = std::ranges::find_if(
            table, [&](const fw::LockHolder& holder) { return holder.who.seen == child.pid(); });
        ASSERT_NE(its, table.end());
        EXPECT_EQ(its->onThisFile, onIt);
        EXPECT_EQ(its->place, place);
        EXPECT_TRUE(its->thisProgram);
        EXPECT_EQ(its->who.number, child.pid());
        EXPECT_EQ(its->who.started, locktest::startTimeOf(child.pid()));
    }
    ::close(fd);
    ::close(away);
    EXPECT_EQ(place.locksListedHere, fw::fileSystemAt(path.constData()).locksSeenHere);
    EXPECT_EQ(place.ownFilesOnly, fw::fileSystemAt(path.constData()).showsOnlyItsOwn);
    // The mount table's names place other processes' flocks: only a disk that shows its
    // own files alone is one.
    EXPECT_TRUE(fw::fileSystemNamed("ext4").showsOnlyItsOwn);
    EXPECT_TRUE(fw::fileSystemNamed("tmpfs").showsOnlyItsOwn);
    EXPECT_TRUE(fw::fileSystemNamed("btrfs").showsOnlyItsOwn);
    EXPECT_FALSE(fw::fileSystemNamed("fuse.bindfs").showsOnlyItsOwn);
    EXPECT_FALSE(fw::fileSystemNamed("overlay").showsOnlyItsOwn);
    EXPECT_FALSE(fw::fileSystemNamed("nfs4").showsOnlyItsOwn);
}

}  // namespace
