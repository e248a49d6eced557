// The built program on a preferences folder a lab's group shares, started as its
// members (the tests run as root): each member in turn holds the folder with a lock
// file of their own where they may not write another's; a member's lock is named
// while held and a private one taken once free; two takes at one moment leave one
// copy; a btrfs subvolume's numbers tie a lock to its file alone; a start through a
// mirror of the folder names the copy holding it. Each ends with one copy running and
// every start told the truth.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>
#include <vector>

#include "group_folder.h"
#include "program_lock.h"
#include "program_process.h"
#include "support/mounted_folder.h"

namespace {

using programtest::GroupFolder;
using programtest::kAsked;
using programtest::kMessage;
using programtest::OtherUsersLock;
using programtest::ProgramLock;

// Used by two members in turn, each with the common umask 022: the lock file the
// first member's copy made is theirs alone to write, yet the second member's copy
// holds the folder with its own lines, that member's later start reaches it, and
// the first member's start names that member's copy truly.
TEST_F(ProgramLock, AFolderAGroupSharesWorksForEachMemberInTurn)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as two members needs root";
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());

    // The first member's copy ends without a word, as a logout ends it.
    auto first = group.member(GroupFolder::kFirst, 022);
    first->start();
    ASSERT_TRUE(first->waitStarted()) << first->said();
    EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
    struct stat left {};
    ASSERT_EQ(::stat(QFile::encodeName(group.lockFile).constData(), &left), 0);
    ASSERT_EQ(left.st_uid, GroupFolder::kFirst);
    ASSERT_EQ(left.st_mode & 0777, 0644u);

    auto second = group.member(GroupFolder::kSecond, 022);
    second->start();
    ASSERT_TRUE(second->waitStarted()) << second->said();
    EXPECT_TRUE(group.waitHeldBy(*second))
        << group.toldThere().toStdString() << second->said();
    EXPECT_EQ(second->said().find("could not be written"), std::string::npos) << second->said();

    auto secondAgain = group.member(GroupFolder::kSecond, 022);
    secondAgain->start();
    EXPECT_EQ(secondAgain->waitEnded(), 0) << secondAgain->said();
    EXPECT_TRUE(second->waitSaid(kAsked)) << second->said();

    auto firstAgain = group.member(GroupFolder::kFirst, 022);
    firstAgain->start();
    EXPECT_TRUE(firstAgain->waitSaid(group.runningAs(GroupFolder::kSecond, second->pid())))
        << firstAgain->said();
    EXPECT_EQ(firstAgain->startedReport(), "") << firstAgain->said();
    EXPECT_TRUE(second->endsOnlyWhenEnded()) << second->said();
}

// A member whose files are that member's alone (umask 077) runs on the folder: the
// lock file is readable by the group all the same, so the other member's start
// names that copy and writes nothing. One left private by an earlier version, which
// the other member may not even open, is taken once free: the other member's copy
// runs as the one copy through a file of its own, except in a sticky folder, which
// lets no file take the left one's place: that start says so truly and whom to ask.
TEST_F(ProgramLock, AMembersLockIsNamedWhileHeldAndAPrivateOneTakenOnceFree)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as two members needs root";
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    ASSERT_NO_FATAL_FAILURE(group.expectAMembersLockNamedWhileHeld());
    ASSERT_NO_FATAL_FAILURE(group.leavePrivateLock());

    const QByteArray prefs = QFile::encodeName(group.prefs);
    ASSERT_EQ(::chmod(prefs.constData(), 03770), 0);
    auto sticky = group.member(GroupFolder::kSecond, 022);
    sticky->start();
    const QByteArray firstName = GroupFolder::nameOf(GroupFolder::kFirst);
    EXPECT_TRUE(sticky->waitSaid(
        kMessage + "The lock file " + group.lockFile.toUtf8() + " could not be made: it is the "
        "user " + firstName + "'s, this user may not open it, and no file of this user's can be "
        "put in its place (Operation not permitted). Another copy of the program could run on "
        "the same preferences folder unnoticed, so the settings are not saved in this run. Once "
        "no copy of the program runs on the folder, the user " + firstName + " (or the folder's "
        "owner) can remove it; then start the program again."))
        << sticky->said();
    sticky.reset();
    ASSERT_EQ(::chmod(prefs.constData(), 02770), 0);

    auto secondAgain = group.member(GroupFolder::kSecond, 022);
    secondAgain->start();
    ASSERT_TRUE(secondAgain->waitStarted()) << secondAgain->said();
    EXPECT_EQ(secondAgain->said().find(kMessage.toStdString()), std::string::npos)
        << secondAgain->said();
    EXPECT_TRUE(group.waitHeldBy(*secondAgain))
        << group.toldThere().toStdString() << secondAgain->said();
    // The one copy: the member's later start reaches it.
    auto later = group.member(GroupFolder::kSecond, 022);
    later->start();
    EXPECT_EQ(later->waitEnded(), 0) << later->said();
    EXPECT_TRUE(secondAgain->waitSaid(kAsked)) << secondAgain->said();
    EXPECT_TRUE(secondAgain->endsOnlyWhenEnded()) << secondAgain->said();
}

// Two starts of a member take a private lock file left free by the same road at
// one moment: the one held at its own file's lock finds, once let go, that the file
// its own replaced is the other's, held: it puts that back and reaches the other
// copy, which keeps the folder.
TEST_F(ProgramLock, ATakeOverThatReplacedAHeldFilePutsItBack)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as two members needs root";
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    auto first = group.member(GroupFolder::kFirst, 077);
    first->start();
    ASSERT_TRUE(first->waitStarted()) << first->said();
    EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
    ASSERT_NO_FATAL_FAILURE(group.leavePrivateLock());

    const QString gate = QDir(group.sockets).filePath(QStringLiteral("gate"));
    auto held = group.member(GroupFolder::kSecond, 022);
    preloadGates(*held);
    held->setEnvironment(QStringLiteral("SW_FLOCK_GATE"), gate);
    held->setEnvironment(QStringLiteral("SW_FLOCK_GATE_OWN"), QStringLiteral("1"));
    held->start();
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return QFile::exists(gate + QStringLiteral(".waiting")) || !held->running(); },
        programtest::kDeadlineMs))
        << held->said();

    auto other = group.member(GroupFolder::kSecond, 022);
    other->start();
    ASSERT_TRUE(other->waitStarted()) << other->said();
    ASSERT_TRUE(group.waitHeldBy(*other)) << group.toldThere().toStdString();
    programtest::writeFile(gate, "");

    EXPECT_EQ(held->waitEnded(), 0) << held->said();
    EXPECT_EQ(held->startedReport(), "") << held->said();
    EXPECT_TRUE(other->waitSaid(kAsked)) << other->said();
    EXPECT_TRUE(group.waitHeldBy(*other)) << group.toldThere().toStdString();
    EXPECT_EQ(other->said().find("replaced"), std::string::npos) << other->said();
    EXPECT_TRUE(other->endsOnlyWhenEnded()) << other->said();
}

// On a btrfs subvolume, where a desktop install keeps its users' homes, stat gives
// the lock file the subvolume's device number while the system's lock table prints
// the file system's own, and a file of another subvolume may have the same inode
// number. A member's copy holds the folder: another member's start names that copy
// and ends, writing nothing. Once it has ended, leaving its lock file private (as an
// earlier version did), a flock on a file of the other subvolume with the same
// numbers in the lock table stops no start: the other member's copy runs.
TEST_F(ProgramLock, AMembersLockOnABtrfsSubvolumeIsHeldByItsCopyAlone)
{
    programtest::BtrfsGroupFolder btrfs;
    if (!btrfs.skip().empty()) GTEST_SKIP() << btrfs.skip();
    ASSERT_NO_FATAL_FAILURE(btrfs.make());
    GroupFolder& group = btrfs.group;
    ASSERT_NO_FATAL_FAILURE(group.expectAMembersLockNamedWhileHeld());
    ASSERT_NO_FATAL_FAILURE(group.leavePrivateLock());

    struct stat left {};
    ASSERT_EQ(::stat(QFile::encodeName(group.lockFile).constData(), &left), 0);
    // Small subvolumes number their inodes alike: a few files find the lock's number.
    QString same;
    for (int i = 0; i < 1000 && same.isEmpty(); ++i) {
        const QString candidate =
            QString::fromStdString(btrfs.disk.other()) + QStringLiteral("/f%1").arg(i);
        programtest::writeFile(candidate, "");
        struct stat made {};
        ASSERT_EQ(::stat(QFile::encodeName(candidate).constData(), &made), 0);
        if (made.st_ino == left.st_ino) same = candidate;
    }
    ASSERT_FALSE(same.isEmpty()) << "no file of the other subvolume has inode " << left.st_ino;
    const OtherUsersLock elsewhere(same);
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] {
            const int fd = ::open(QFile::encodeName(same).constData(), O_RDONLY | O_CLOEXEC);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
            return held;
        },
        programtest::kDeadlineMs));

    auto second = group.member(GroupFolder::kSecond, 022);
    second->start();
    ASSERT_TRUE(second->waitStarted()) << second->said();
    EXPECT_TRUE(group.waitHeldBy(*second))
        << group.toldThere().toStdString() << second->said();
    EXPECT_TRUE(second->endsOnlyWhenEnded()) << second->said();
}

// Two members, the folder reached directly and through a mirror of it (bindfs),
// whose locks the system keeps apart. The first member's copy ran and ended; the
// second member's copy holds the folder now with a file of its own put in place of
// the first member's. The first member starts again through the mirror: the lock
// file's lines name the second member's copy exactly, a copy of this program that
// runs, so the start names it and ends, writing nothing, and that copy keeps the
// folder without a word. Once it has ended, a start through the mirror runs.
TEST_F(ProgramLock, AMembersStartThroughAMirrorAfterATakeOverNamesTheCopyHoldingTheFolder)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as two members needs root";
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    const testsupport::MountedFolder mirror =
        testsupport::MountedFolder::mirrorOf(group.shared.path().toStdString());
    if (mirror.mayNotMount()) GTEST_SKIP() << mirror.why();
    ASSERT_TRUE(mirror.mounted()) << mirror.why();
    const QString mirrored =
        QFileInfo(QString::fromStdString(mirror.path()) + QStringLiteral("/prefs"))
            .canonicalFilePath();

    auto first = group.member(GroupFolder::kFirst, 077);
    first->start();
    ASSERT_TRUE(first->waitStarted()) << first->said();
    EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
    auto second = group.member(GroupFolder::kSecond, 022);
    second->start();
    ASSERT_TRUE(second->waitStarted()) << second->said();
    ASSERT_TRUE(group.waitHeldBy(*second)) << group.toldThere().toStdString() << second->said();
    const std::vector<std::string> before = group.entries();

    auto through = group.member(GroupFolder::kFirst, 077, QStringLiteral("offscreen"), mirrored);
    through->start();
    const QByteArray name = GroupFolder::nameOf(GroupFolder::kSecond);
    EXPECT_TRUE(through->waitSaid(
        kMessage + "Strandwright is already running on the preferences folder " +
        mirrored.toUtf8() + " as the user " + name + " (process " +
        QByteArray::number(second->pid()) + "). Only " + name +
        " can quit it; or start the program with another preferences folder "
        "(STRANDWRIGHT_PREFS_DIR)."))
        << through->said();
    EXPECT_EQ(through->startedReport(), "") << through->said();
    through.reset();
    EXPECT_EQ(group.entries(), before);
    EXPECT_EQ(second->said().find(kMessage.toStdString()), std::string::npos) << second->said();
    EXPECT_TRUE(second->endsOnlyWhenEnded()) << second->said();

    auto after = group.member(GroupFolder::kFirst, 077, QStringLiteral("offscreen"), mirrored);
    after->start();
    EXPECT_TRUE(after->waitStarted()) << after->said();
    EXPECT_TRUE(after->endsOnlyWhenEnded()) << after->said();
}

// A member's folder copied (cp -a, as a new member's folder is made from a running
// member's) while that member's copy runs: the copy's lock file carries lines naming
// that copy exactly, but the lock table shows its lock on the first folder's file,
// another file of the same disk. Another member's start on the copy runs a copy of
// its own there, never told that the first member's copy holds it.
TEST_F(ProgramLock, AMembersFolderCopiedWhileItsCopyRunsIsFreeForAnother)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as two members needs root";
    GroupFolder group, copy;
    ASSERT_NO_FATAL_FAILURE(group.make());
    ASSERT_NO_FATAL_FAILURE(copy.make());
    auto first = group.member(GroupFolder::kFirst, 022);
    first->start();
    ASSERT_TRUE(first->waitStarted()) << first->said();
    ASSERT_TRUE(group.waitHeldBy(*first)) << group.toldThere().toStdString() << first->said();
    // Copied as cp -a copies it: its bytes, its owner and its mode.
    struct stat left {};
    ASSERT_EQ(::stat(QFile::encodeName(group.lockFile).constData(), &left), 0);
    ASSERT_TRUE(QFile::copy(group.lockFile, copy.lockFile));
    ASSERT_EQ(::chown(QFile::encodeName(copy.lockFile).constData(), left.st_uid, left.st_gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(copy.lockFile).constData(), left.st_mode & 07777), 0);
    copy.givePreferencesTo(GroupFolder::kSecond);

    auto second = copy.member(GroupFolder::kSecond, 022);
    second->start();
    EXPECT_TRUE(second->waitStarted()) << second->said();
    EXPECT_TRUE(copy.waitHeldBy(*second)) << copy.toldThere().toStdString() << second->said();
    EXPECT_EQ(second->said().find(kMessage.toStdString()), std::string::npos) << second->said();
    EXPECT_EQ(first->said().find(kMessage.toStdString()), std::string::npos) << first->said();
    EXPECT_TRUE(second->endsOnlyWhenEnded()) << second->said();
    EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
}

}  // namespace
