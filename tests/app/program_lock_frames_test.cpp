// The built program reading lock lines in the frame they were written in: an older
// version's lines, which end without an empty line; a copy in a process namespace of
// its own (as a sandbox or container starts it), whose number holds only there; a
// folder copied into another btrfs subvolume, whose lock file has the same numbers in
// the lock table. Each ends with one copy per folder and every start told the truth.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <string>

#include "framework/instance_lock.h"
#include "group_folder.h"
#include "program_lock.h"
#include "program_process.h"

namespace {

using programtest::GroupFolder;
using programtest::kAsked;
using programtest::kMessage;
using programtest::ProgramLock;

// A copy of an older version killed left its lines (no empty line at their end);
// their number is now another program's, or nobody's. Each start runs as the folder's
// one copy, saying nothing.
TEST_F(ProgramLock, AnOlderVersionsLinesOfACopyGoneNameNoCopy)
{
    QProcess otherProgram;
    otherProgram.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(otherProgram.waitForStarted());
    for (const qint64 number : {qint64(4190000), otherProgram.processId()}) {
        SCOPED_TRACE(number);
        programtest::writeFile(lock(), "pid=" + QByteArray::number(number) + "\nhost=" +
                                           fw::InstanceLock::thisHost().toUtf8() +
                                           "\nsocket=/tmp/strandwright-old/sock\n");
        programtest::Program start(home.path());
        start.start();
        EXPECT_TRUE(start.waitStarted()) << start.said();
        EXPECT_EQ(start.said().find(kMessage.toStdString()), std::string::npos) << start.said();
        EXPECT_TRUE(start.endsOnlyWhenEnded()) << start.said();
    }
    otherProgram.kill();
    otherProgram.waitForFinished();
}

// The wrapper that starts `user`'s copy (a member of the lab) in a process namespace of
// its own, with a /proc of its own, as a sandbox does: the copy is its process 1.
QStringList inANamespaceAs(uid_t user)
{
    return {QStringLiteral("unshare"),
            QStringLiteral("--pid"),
            QStringLiteral("--fork"),
            QStringLiteral("--mount-proc"),
            QStringLiteral("setpriv"),
            QStringLiteral("--reuid=%1").arg(user),
            QStringLiteral("--regid=%1").arg(GroupFolder::kLab),
            QStringLiteral("--groups=%1").arg(GroupFolder::kLab)};
}

// Ends the program started through inANamespaceAs as it goes, however the test
// ends: unshare's child, the namespace's process 1, outlives unshare (setpriv's
// change of user drops the signal unshare would have it sent at its end).
class EndedWithItsNamespace {
public:
    explicit EndedWithItsNamespace(programtest::Program& program) : program_(program) {}
    EndedWithItsNamespace(const EndedWithItsNamespace&) = delete;
    EndedWithItsNamespace& operator=(const EndedWithItsNamespace&) = delete;
    ~EndedWithItsNamespace()
    {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(program_.pid()));
        const pid_t copy =
            children.open(QIODevice::ReadOnly) ? children.readAll().trimmed().toInt() : 0;
        if (copy > 0) ::kill(copy, SIGKILL);
        program_.waitEnded();
    }

private:
    programtest::Program& program_;
};

// Whether unshare and its tools are here, and this system lets the test make a
// process namespace: "" where it does, else why not.
std::string whyNoNamespace()
{
    if (::geteuid() != 0) return "making a process namespace and running members needs root";
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("--pid"), QStringLiteral("--fork"),
                                            QStringLiteral("--mount-proc"),
                                            QStringLiteral("setpriv"), QStringLiteral("true")});
    if (!probe.waitForFinished(programtest::kDeadlineMs) || probe.exitCode() != 0)
        return "this system lets no process namespace be made (unshare --pid --mount-proc): " +
               probe.readAllStandardError().trimmed().toStdString();
    return {};
}

// A member's copy runs in a process namespace of its own, its lines naming it as
// process 1. The same member's start outside it reaches it through its socket: the
// copy comes to the front and the start ends. Another member's start, in a namespace
// of its own where process 1 is that start and the copy cannot be seen, names the
// copy as the first member's, never as a process that may be stopped nor as another
// process than the copy its lines name. No second copy runs.
TEST_F(ProgramLock, ACopyInAProcessNamespaceOfItsOwnIsReachedOrNamedTruly)
{
    const std::string why = whyNoNamespace();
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

    auto outside = group.member(GroupFolder::kFirst, 022);
    outside->start();
    EXPECT_EQ(outside->waitEnded(), 0) << outside->said();
    EXPECT_EQ(outside->startedReport(), "") << outside->said();
    EXPECT_TRUE(sandboxed->waitSaid(kAsked)) << sandboxed->said();

    auto other = group.member(GroupFolder::kSecond, 022);
    other->setChildSetup([] { ::umask(022); });
    {
        other->startThrough(inANamespaceAs(GroupFolder::kSecond));
        const EndedWithItsNamespace otherEnds(*other);
        EXPECT_TRUE(other->waitSaid(
            kMessage + "Strandwright is already running on the preferences folder " +
            QFileInfo(group.prefs).canonicalFilePath().toUtf8() + " as the user " +
            QByteArray::number(GroupFolder::kFirst) +
            ", in a process namespace of its own (a sandbox or container) whose processes this "
            "start cannot see. Only " +
            QByteArray::number(GroupFolder::kFirst) + " can quit it"))
            << other->said();
        EXPECT_EQ(other->said().find("may be stopped"), std::string::npos) << other->said();
        EXPECT_EQ(other->said().find("not by the copy"), std::string::npos) << other->said();
        EXPECT_EQ(other->startedReport(), "") << other->said();
    }
    EXPECT_EQ(group.entries(), before);
    EXPECT_TRUE(sandboxed->running()) << sandboxed->said();
}

// On btrfs, a snapshot of the subvolume holding a member's folder while its copy runs
// keeps the lock file's inode number, and the lock table prints one device for both
// subvolumes. Another member's start on the snapshot's folder cannot look at the
// copy's open files: it names the copy and says how to free the folder if it is a
// copy. The first member's own start there sees through the copy's descriptor that
// its lock is on the first subvolume's file: it runs as the snapshot folder's copy,
// and the first copy is never asked to the front.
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

    const QString home = QString::fromStdString(btrfs.disk.path());
    const QString snapshot = QFileInfo(home).absolutePath() + QStringLiteral("/snapshot");
    QProcess made;
    made.start(QStringLiteral("btrfs"), {QStringLiteral("subvolume"), QStringLiteral("snapshot"),
                                         home, snapshot});
    ASSERT_TRUE(made.waitForFinished(programtest::kDeadlineMs) && made.exitCode() == 0)
        << made.readAllStandardError().toStdString();
    const QString copied = QString(group.prefs).replace(home, snapshot);
    const QString copiedLock = QString(group.lockFile).replace(home, snapshot);
    ASSERT_EQ(programtest::contents(copiedLock), group.toldThere());
    const QByteArray toldFirst = group.toldThere();

    auto other = group.member(GroupFolder::kSecond, 022, QStringLiteral("offscreen"), copied);
    other->start();
    EXPECT_TRUE(other->waitSaid(
        kMessage + "Strandwright is already running on the preferences folder " +
        QFileInfo(copied).canonicalFilePath().toUtf8() + " as the user " +
        QByteArray::number(GroupFolder::kFirst)))
        << other->said();
    EXPECT_TRUE(other->waitSaid("If this folder is instead a copy of the one that copy uses, "
                                "remove its lock file"))
        << other->said();
    other.reset();

    auto own = group.member(GroupFolder::kFirst, 022, QStringLiteral("offscreen"), copied);
    own->start();
    EXPECT_TRUE(own->waitStarted()) << own->said();
    EXPECT_TRUE(programtest::contents(copiedLock)
                    .startsWith("pid=" + QByteArray::number(own->pid()) + '\n'))
        << programtest::contents(copiedLock).toStdString();
    EXPECT_EQ(first->said().find(kAsked.toStdString()), std::string::npos) << first->said();
    EXPECT_EQ(group.toldThere(), toldFirst);
    EXPECT_TRUE(own->endsOnlyWhenEnded()) << own->said();
    EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
}

}  // namespace
