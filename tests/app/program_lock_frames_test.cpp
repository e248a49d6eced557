// The built program reading lock lines in the frame they were written in: an older
// version's lines, which end without an empty line; a copy in a process namespace of
// its own (as a sandbox or container starts it), whose number holds only there, also
// with a host name of its own, or reached through a mirror of its folder; a start in a
// namespace of its own, which cannot see the copy; a folder copied into another btrfs
// subvolume, whose lock file has the same numbers in the lock table. Each ends with
// one copy per folder and every start told the truth.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/one_copy/instance_lock.h"
#include "group_folder.h"
#include "program_frames.h"
#include "program_lock.h"
#include "program_process.h"
#include "support/mounted_folder.h"

namespace {

using programtest::EndedWithItsNamespace;
using programtest::exclusiveFlocksOn;
using programtest::forkedBy;
using programtest::GroupFolder;
using programtest::inAContainerNamedAs;
using programtest::inANamespaceAs;
using programtest::kAsked;
using programtest::kMessage;
using programtest::ProgramLock;
using programtest::whyNot;

// A copy of an older version killed left its lines (no empty line at their end), its
// third line where it listened, why it could not, or that it began to quit; their
// number is now another program's, or nobody's. Each start runs as the folder's one
// copy, saying nothing.
TEST_F(ProgramLock, AnOlderVersionsLinesOfACopyGoneNameNoCopy)
{
    QProcess otherProgram;
    otherProgram.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(otherProgram.waitForStarted());
    for (const char* third : {"socket=/tmp/strandwright-old/sock",
                              "nosocket=the socket folder could not be made", "quitting=yes"})
        for (const qint64 number : {qint64(4190000), otherProgram.processId()}) {
            SCOPED_TRACE(std::string(third) + " of process " + std::to_string(number));
            programtest::writeFile(lock(), "pid=" + QByteArray::number(number) + "\nhost=" +
                                               fw::InstanceLock::thisHost().toUtf8() + '\n' +
                                               third + '\n');
            programtest::Program start(home.path());
            start.start();
            EXPECT_TRUE(start.waitStarted()) << start.said();
            EXPECT_EQ(start.said().find(kMessage.toStdString()), std::string::npos)
                << start.said();
            EXPECT_TRUE(start.endsOnlyWhenEnded()) << start.said();
        }
    otherProgram.kill();
    otherProgram.waitForFinished();
}

// What a start says of `user`'s copy on `folder` where it cannot see the copy's
// process, `where` placing it.
QByteArray unseenCopyOf(const QString& folder, uid_t user, const QByteArray& where)
{
    const QByteArray name = GroupFolder::nameOf(user);
    return kMessage + "Strandwright is already running on the preferences folder " +
           QFileInfo(folder).canonicalFilePath().toUtf8() + " as the user " + name + ", " +
           where + ". Only " + name +
           " can quit it; or start the program with another preferences folder "
           "(STRANDWRIGHT_PREFS_DIR).";
}

// The same member's start outside reaches `copy`, which runs in a namespace of its
// own: the copy comes to the front and the start ends, saying nothing. Answers the
// start, still running where it runs beside the copy.
std::unique_ptr<programtest::Program> expectReachedFromOutside(const GroupFolder& group,
                                                               programtest::Program& copy,
                                                               const QString& folder = {})
{
    auto outside = group.member(GroupFolder::kFirst, 022, QStringLiteral("offscreen"), folder);
    outside->start();
    EXPECT_EQ(outside->waitEnded(), 0) << outside->said();
    EXPECT_EQ(outside->said().find(kMessage.toStdString()), std::string::npos) << outside->said();
    EXPECT_EQ(outside->startedReport(), "") << outside->said();
    EXPECT_TRUE(copy.waitSaid(kAsked)) << copy.said();
    return outside;
}

// A member's copy runs in a process namespace of its own, its lines naming it as
// process 1. The same member's start outside it reaches it through its socket.
// Another member's start, in a namespace of its own where process 1 is that start and
// the copy cannot be seen, names the copy as the first member's, never as a process
// that may be stopped nor as another process than the copy its lines name. No second
// copy runs.
TEST_F(ProgramLock, ACopyInAProcessNamespaceOfItsOwnIsReachedOrNamedTruly)
{
    const std::string why = whyNot(inANamespaceAs(GroupFolder::kFirst));
    if (!why.empty()) GTEST_SKIP() << why;
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    auto sandboxed = group.member(GroupFolder::kFirst, 022);
    sandboxed->setChildSetup([] { ::umask(022); });
    sandboxed->startThrough(inANamespaceAs(GroupFolder::kFirst));
    const EndedWithItsNamespace sandboxEnds(*sandboxed);
    ASSERT_TRUE(sandboxed->waitStarted()) << sandboxed->said();
    ASSERT_TRUE(group.toldThere().startsWith("pid=1\n")) << group.toldThere().toStdString();
    const std::vector<std::string> before = group.entries();

    expectReachedFromOutside(group, *sandboxed);

    auto other = group.member(GroupFolder::kSecond, 022);
    other->setChildSetup([] { ::umask(022); });
    {
        other->startThrough(inANamespaceAs(GroupFolder::kSecond));
        const EndedWithItsNamespace otherEnds(*other);
        EXPECT_TRUE(other->waitSaid(unseenCopyOf(
            group.prefs, GroupFolder::kFirst,
            "in another process namespace than this start's (each in a sandbox or container), "
            "so this start cannot see its process")))
            << other->said();
        EXPECT_EQ(other->said().find("may be stopped"), std::string::npos) << other->said();
        EXPECT_EQ(other->said().find("not by the copy"), std::string::npos) << other->said();
        EXPECT_EQ(other->startedReport(), "") << other->said();
    }
    EXPECT_EQ(group.entries(), before);
    EXPECT_TRUE(sandboxed->running()) << sandboxed->said();
}

// A member's copy runs as usual; another member starts in a process namespace of
// its own (a sandbox), where the copy's process cannot be seen: the start names the
// copy as the first member's, running outside the start's namespace, and runs none.
TEST_F(ProgramLock, AStartInAProcessNamespaceOfItsOwnNamesTheCopyOutsideIt)
{
    const std::string why = whyNot(inANamespaceAs(GroupFolder::kSecond));
    if (!why.empty()) GTEST_SKIP() << why;
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    auto first = group.member(GroupFolder::kFirst, 022);
    first->start();
    ASSERT_TRUE(first->waitStarted()) << first->said();
    ASSERT_TRUE(group.waitHeldBy(*first)) << group.toldThere().toStdString() << first->said();
    const std::vector<std::string> before = group.entries();

    auto other = group.member(GroupFolder::kSecond, 022);
    other->setChildSetup([] { ::umask(022); });
    {
        other->startThrough(inANamespaceAs(GroupFolder::kSecond));
        const EndedWithItsNamespace otherEnds(*other);
        EXPECT_TRUE(other->waitSaid(unseenCopyOf(
            group.prefs, GroupFolder::kFirst,
            "outside the process namespace this start runs in (a sandbox or container), so "
            "this start cannot see its process")))
            << other->said();
        EXPECT_EQ(other->startedReport(), "") << other->said();
    }
    EXPECT_EQ(group.entries(), before);
    EXPECT_EQ(first->said().find(kAsked.toStdString()), std::string::npos) << first->said();
    EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
}

// A member's copy runs in a container that names its host itself, on this computer:
// its lines carry that host name with this boot's id. The same member's start
// outside reaches it; another member's start outside, which sees the copy's process,
// names it with its number here. No second copy runs.
TEST_F(ProgramLock, ACopyInAContainerWithAHostNameOfItsOwnIsReachedOrNamed)
{
    const QString host = QStringLiteral("labbox");
    const std::string why = whyNot(inAContainerNamedAs(GroupFolder::kFirst, host));
    if (!why.empty()) GTEST_SKIP() << why;
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    auto contained = group.member(GroupFolder::kFirst, 022);
    contained->setChildSetup([] { ::umask(022); });
    contained->startThrough(inAContainerNamedAs(GroupFolder::kFirst, host));
    const EndedWithItsNamespace containerEnds(*contained);
    ASSERT_TRUE(contained->waitStarted()) << contained->said();
    const QByteArray boot =
        programtest::contents(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed();
    ASSERT_TRUE(group.toldThere().startsWith("pid=1\nhost=" + host.toUtf8() + '\n'))
        << group.toldThere().toStdString();
    ASSERT_TRUE(group.toldThere().contains("\nboot=" + boot + '\n'))
        << group.toldThere().toStdString();
    const std::vector<std::string> before = group.entries();

    expectReachedFromOutside(group, *contained);

    auto other = group.member(GroupFolder::kSecond, 022);
    other->start();
    EXPECT_TRUE(other->waitSaid(group.runningAs(GroupFolder::kFirst, forkedBy(*contained))))
        << other->said();
    EXPECT_EQ(other->said().find("may be stopped"), std::string::npos) << other->said();
    EXPECT_EQ(other->startedReport(), "") << other->said();
    other.reset();
    EXPECT_EQ(group.entries(), before);
    EXPECT_TRUE(contained->running()) << contained->said();
}

// A member's copy runs in a process namespace of its own on the folder, while starts
// come through a mirror of the folder (bindfs), whose locks the system keeps apart
// from the disk's. The same member's start through the mirror reaches the copy and
// ends; another member's names it. Never does a second copy hold a lock on the file.
TEST_F(ProgramLock, ACopyInAProcessNamespaceOfItsOwnIsReachedThroughAMirrorOfItsFolder)
{
    const std::string why = whyNot(inANamespaceAs(GroupFolder::kFirst));
    if (!why.empty()) GTEST_SKIP() << why;
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    const testsupport::MountedFolder mirror =
        testsupport::MountedFolder::mirrorOf(group.shared.path().toStdString());
    if (mirror.mayNotMount()) GTEST_SKIP() << mirror.why();
    ASSERT_TRUE(mirror.mounted()) << mirror.why();
    const QString mirrored = QString::fromStdString(mirror.path()) + QStringLiteral("/prefs");

    auto sandboxed = group.member(GroupFolder::kFirst, 022);
    sandboxed->setChildSetup([] { ::umask(022); });
    sandboxed->startThrough(inANamespaceAs(GroupFolder::kFirst));
    const EndedWithItsNamespace sandboxEnds(*sandboxed);
    ASSERT_TRUE(sandboxed->waitStarted()) << sandboxed->said();
    ASSERT_TRUE(group.toldThere().startsWith("pid=1\n")) << group.toldThere().toStdString();
    struct stat held {};
    ASSERT_EQ(::stat(QFile::encodeName(group.lockFile).constData(), &held), 0);
    const auto table = [] { return programtest::contents("/proc/locks").toStdString(); };
    ASSERT_EQ(exclusiveFlocksOn(held.st_ino), 1) << table();
    const std::vector<std::string> before = group.entries();

    {
        const auto through = expectReachedFromOutside(group, *sandboxed, mirrored);
        EXPECT_EQ(exclusiveFlocksOn(held.st_ino), 1) << table();
    }

    auto other = group.member(GroupFolder::kSecond, 022, QStringLiteral("offscreen"), mirrored);
    other->start();
    EXPECT_TRUE(other->waitSaid(
        group.runningAs(GroupFolder::kFirst, forkedBy(*sandboxed), mirrored)))
        << other->said();
    EXPECT_EQ(other->startedReport(), "") << other->said();
    EXPECT_EQ(exclusiveFlocksOn(held.st_ino), 1) << table();
    other.reset();
    EXPECT_EQ(group.entries(), before);
    EXPECT_TRUE(sandboxed->running()) << sandboxed->said();
}

// On btrfs, a snapshot of the subvolume holding a member's folder while its copy runs
// keeps the lock file's inode number, and the lock table prints one device for both
// subvolumes. The snapshot's folder is another folder, whose lock nobody holds:
// another member's start there runs a copy of its own, and so does the first
// member's own start on a second snapshot. The first copy is never asked to the
// front.
TEST_F(ProgramLock, AFolderInAnotherBtrfsSubvolumeRunsACopyOfItsOwn)
{
    programtest::BtrfsGroupFolder btrfs;
    if (!btrfs.skip().empty()) GTEST_SKIP() << btrfs.skip();
    ASSERT_NO_FATAL_FAILURE(btrfs.make());
    GroupFolder& group = btrfs.group;
    auto first = group.member(GroupFolder::kFirst, 022);
    first->start();
    ASSERT_TRUE(first->waitStarted()) << first->said();
    ASSERT_TRUE(group.waitHeldBy(*first)) << group.toldThere().toStdString() << first->said();
    const QByteArray toldFirst = group.toldThere();

    const QString home = QString::fromStdString(btrfs.disk.path());
    for (const auto& [user, name] : {std::pair{GroupFolder::kSecond, "snapshot"},
                                     std::pair{GroupFolder::kFirst, "own-snapshot"}}) {
        SCOPED_TRACE(name);
        const QString snapshot = QFileInfo(home).absolutePath() + '/' + QLatin1String(name);
        QProcess made;
        made.start(QStringLiteral("btrfs"),
                   {QStringLiteral("subvolume"), QStringLiteral("snapshot"), home, snapshot});
        ASSERT_TRUE(made.waitForFinished(programtest::kDeadlineMs) && made.exitCode() == 0)
            << made.readAllStandardError().toStdString();
        const QString copied = QString(group.prefs).replace(home, snapshot);
        const QString copiedLock = QString(group.lockFile).replace(home, snapshot);
        ASSERT_EQ(programtest::contents(copiedLock), toldFirst);

        auto start = group.member(user, 022, QStringLiteral("offscreen"), copied);
        start->start();
        EXPECT_TRUE(start->waitStarted()) << start->said();
        EXPECT_EQ(start->said().find(kMessage.toStdString()), std::string::npos) << start->said();
        EXPECT_TRUE(fw::RunEventsUntil(
            [&] {
                return programtest::contents(copiedLock)
                    .startsWith("pid=" + QByteArray::number(start->pid()) + '\n');
            },
            programtest::kDeadlineMs))
            << programtest::contents(copiedLock).toStdString();
        EXPECT_TRUE(start->endsOnlyWhenEnded()) << start->said();
    }
    EXPECT_EQ(first->said().find(kAsked.toStdString()), std::string::npos) << first->said();
    EXPECT_EQ(group.toldThere(), toldFirst);
    EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
}

}  // namespace
