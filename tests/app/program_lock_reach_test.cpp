// The built program reaching, or naming, the copy that holds a preferences folder only
// where that copy holds this very file: a start on a copy of a folder in use, whose
// lock file names the copy of the other folder, runs a copy of its own; lines of a
// copy nothing here can tie to the file, written over a running copy's own, take the
// folder; a start whose /proc hides the holder does not take its folder through a
// mirror; a copy in another process namespace is named by its number as the one who
// speaks sees it; and a socket out of reach is said so from either side.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>

#include "framework/one_copy/instance_lock.h"
#include "group_folder.h"
#include "program_frames.h"
#include "program_lock.h"
#include "program_process.h"
#include "support/file_probes.h"
#include "support/mounted_folder.h"

namespace {

using programtest::EndedWithItsNamespace;
using programtest::exclusiveFlocksOn;
using programtest::forkedBy;
using programtest::GroupFolder;
using programtest::kAsked;
using programtest::kMessage;
using programtest::Program;
using programtest::ProgramLock;
using programtest::whyNot;
using testsupport::inodeOf;
using testsupport::lockedByAProcess;

// This boot's id, as the lock file's lines carry it.
QByteArray thisBoot()
{
    return programtest::contents(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed();
}

// Lets events run until `program` has said `text`, has run, or has ended: a wrong
// outcome ends the wait as soon as a right one would.
void waitSaidOrRan(Program& program, const QByteArray& text)
{
    fw::RunEventsUntil(
        [&] {
            return program.said().find(text.toStdString()) != std::string::npos ||
                   !program.startedReport().empty() || !program.running();
        },
        programtest::kDeadlineMs);
}

// Whether `program` showed a message whose words match `pattern`.
bool showedAMessage(Program& program, const QString& pattern)
{
    return QString::fromStdString(program.said())
        .contains(QRegularExpression(QRegularExpression::escape(kMessage) + pattern));
}

// Whether `program` said "process 1": a number of another namespace than its own.
bool namesProcess1(Program& program)
{
    return QString::fromStdString(program.said())
        .contains(QRegularExpression(QStringLiteral("process 1\\b")));
}

// The group's folder and a mirror (bindfs) of it.
struct MirroredGroup {
    GroupFolder group;
    testsupport::MountedFolder mirror =
        testsupport::MountedFolder::mirrorOf(group.shared.path().toStdString());
    QString prefs = QString::fromStdString(mirror.path()) + QStringLiteral("/prefs");
    // Why a test cannot have one on this system ("" where it can).
    std::string skip() const { return mirror.mayNotMount() ? mirror.why() : std::string(); }
    void make()
    {
        ASSERT_TRUE(mirror.mounted()) << mirror.why();
        group.make();
    }
};

// Lines of another process namespace of this boot, hand-edited from a live copy's.
QByteArray ofAnotherNamespace(const QByteArray& lines)
{
    return QString::fromUtf8(lines)
        .replace(QRegularExpression(QStringLiteral("^pid=\\d+$"),
                                    QRegularExpression::MultilineOption),
                 QStringLiteral("pid=2"))
        .replace(QRegularExpression(QStringLiteral("^pidns=\\d+$"),
                                    QRegularExpression::MultilineOption),
                 QStringLiteral("pidns=4026599999"))
        .toUtf8();
}

// Where the first member's start on a folder whose lock file names the copy running on
// another folder runs: in a sandbox, in a container with a host name of its own, or
// outside any namespace.
struct Elsewhere {
    const char* name;
    QStringList (*wrapper)();  // none: started as it is
    // The copy's lines as the start's folder holds them.
    QByteArray (*lines)(const QByteArray& copied);
};

void PrintTo(const Elsewhere& where, std::ostream* out) { *out << where.name; }

const Elsewhere kElsewhere[] = {
    {"InASandbox", [] { return programtest::inANamespaceAs(GroupFolder::kFirst); },
     [](const QByteArray& copied) { return copied; }},
    {"InAContainer",
     [] { return programtest::inAContainerNamedAs(GroupFolder::kFirst, "labbox"); },
     [](const QByteArray& copied) { return copied; }},
    {"OutsideWithLinesOfAnotherNamespace", [] { return QStringList(); }, ofAnotherNamespace},
};

class ACopyIsReachedOnlyForItsOwnFile : public ::testing::TestWithParam<Elsewhere> {};

// The first member's copy runs on the group's folder; the folder is copied (cp -a,
// its lock file's lines naming that copy). The member's start on the copy, wherever
// it runs, finds its own lock free and that copy's lock on another file: it runs a
// copy of its own there, holding its lock, and never asks the first copy to the
// front, whose socket answers for the other folder only.
TEST_P(ACopyIsReachedOnlyForItsOwnFile, AStartOnACopyOfItsFolderRunsItsOwn)
{
    const QStringList wrapper = GetParam().wrapper();
    const std::string why = wrapper.isEmpty()
                                ? (::geteuid() == 0 ? "" : "running members needs root")
                                : whyNot(wrapper);
    if (!why.empty()) GTEST_SKIP() << why;
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    auto first = group.member(GroupFolder::kFirst, 022);
    ASSERT_NO_FATAL_FAILURE(group.startHolding(*first));

    const QString copied = group.shared.filePath(QStringLiteral("prefs-copy"));
    QProcess copying;
    copying.start(QStringLiteral("cp"), {QStringLiteral("-a"), group.prefs, copied});
    ASSERT_TRUE(copying.waitForFinished(programtest::kDeadlineMs) && copying.exitCode() == 0)
        << copying.readAllStandardError().toStdString();
    const QString copiedLock = copied + QStringLiteral("/Strandwright.lock");
    programtest::writeFile(copiedLock, GetParam().lines(group.toldThere()));

    auto start = group.member(GroupFolder::kFirst, 022, QStringLiteral("offscreen"), copied);
    std::optional<EndedWithItsNamespace> startEnds;
    if (wrapper.isEmpty()) {
        start->start();
    } else {
        start->setChildSetup([] { ::umask(022); });
        start->startThrough(wrapper);
        startEnds.emplace(*start);
    }
    EXPECT_TRUE(start->waitStarted()) << start->said();
    EXPECT_TRUE(lockedByAProcess(copiedLock)) << programtest::contents(copiedLock).toStdString();
    EXPECT_EQ(start->said().find(kMessage.toStdString()), std::string::npos) << start->said();
    EXPECT_EQ(first->said().find(kAsked.toStdString()), std::string::npos) << first->said();
    EXPECT_EQ(first->said().find(kMessage.toStdString()), std::string::npos) << first->said();
    startEnds.reset();
    start.reset();
    EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
}

INSTANTIATE_TEST_SUITE_P(ProgramLock, ACopyIsReachedOnlyForItsOwnFile,
                         ::testing::ValuesIn(kElsewhere),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines of a copy of another process namespace of this boot, which nothing here ties
// to the file (no lock of its own number, no socket), are written over a running
// copy's own in place: another copy took the folder, and the running one gives it up
// saying so, never naming a process 1 it cannot see, rather than writing its own
// lines back over a copy it cannot rule out.
TEST_F(ProgramLock, LinesOfAnUntiedCopyWrittenOverACopysOwnTakeTheFolder)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running a member needs root";
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    auto first = group.member(GroupFolder::kFirst, 022);
    ASSERT_NO_FATAL_FAILURE(group.startHolding(*first));
    const ino_t held = inodeOf(group.lockFile);

    const QByteArray lines = "pid=1\nhost=" + fw::InstanceLock::thisHost().toUtf8() +
                             "\npidns=4026599999\nsocket=/nonexistent/sock\nstarted=12345\n"
                             "boot=" + thisBoot() + "\n\n";
    QFile over(group.lockFile);
    ASSERT_TRUE(over.open(QIODevice::ReadWrite));
    ASSERT_EQ(over.write(lines), lines.size());
    ASSERT_TRUE(over.resize(lines.size()));
    over.close();
    ASSERT_EQ(inodeOf(group.lockFile), held);

    const QByteArray own = "pid=" + QByteArray::number(first->pid()) + '\n';
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] {
            return first->said().find("took the preferences folder") != std::string::npos ||
                   group.toldThere().startsWith(own);
        },
        programtest::kDeadlineMs))
        << group.toldThere().toStdString();
    EXPECT_TRUE(showedAMessage(*first,
                               QRegularExpression::escape("Another copy of the program (") +
                                   "[^\\n]*took the preferences folder"))
        << first->said() << group.toldThere().toStdString();
    EXPECT_FALSE(namesProcess1(*first)) << first->said();
}

// The second member's copy holds the folder; the first member starts through a mirror
// of it (whose lock the system keeps apart) with a /proc that hides the other member's
// processes. The start cannot see the copy its lines name, yet its socket's folder is
// that member's: it names the copy and runs none, and the copy keeps the folder.
TEST_F(ProgramLock, AStartThatMayNotSeeTheHolderNamesItThroughAMirror)
{
    const QStringList wrapper = programtest::seeingItsOwnProcessesAloneAs(GroupFolder::kFirst);
    const std::string why = whyNot(wrapper);
    if (!why.empty()) GTEST_SKIP() << why;
    MirroredGroup mirrored;
    if (!mirrored.skip().empty()) GTEST_SKIP() << mirrored.skip();
    ASSERT_NO_FATAL_FAILURE(mirrored.make());
    GroupFolder& group = mirrored.group;
    auto second = group.member(GroupFolder::kSecond, 022);
    ASSERT_NO_FATAL_FAILURE(group.startHolding(*second));
    const ino_t held = inodeOf(group.lockFile);

    auto start = group.member(GroupFolder::kFirst, 022, QStringLiteral("offscreen"),
                              mirrored.prefs);
    start->setChildSetup([] { ::umask(022); });
    start->startThrough(wrapper);
    const QByteArray named = "as the user " + GroupFolder::nameOf(GroupFolder::kSecond);
    waitSaidOrRan(*start, named);
    EXPECT_TRUE(showedAMessage(*start, "[^\\n]*" + QRegularExpression::escape(named)))
        << start->said();
    EXPECT_EQ(start->startedReport(), "") << start->said();
    EXPECT_EQ(inodeOf(group.lockFile), held);
    EXPECT_EQ(exclusiveFlocksOn(inodeOf(group.lockFile)), 1)
        << programtest::contents("/proc/locks").toStdString();
    EXPECT_EQ(second->said().find("took the preferences folder"), std::string::npos)
        << second->said();
    EXPECT_TRUE(group.toldThere().startsWith("pid=" + QByteArray::number(second->pid()) + '\n'))
        << group.toldThere().toStdString();
}

// The first member's copy holds the folder; the second member starts in a process
// namespace of its own through a mirror of the folder and runs (a mirror keeps the
// locks apart, and nothing here ties that copy's number to the file in time). The
// first copy gives the folder up naming the other copy by its number as the first
// copy sees it, never by the number it has inside its namespace.
TEST_F(ProgramLock, ACopyInAnotherNamespaceIsNamedByItsNumberAsTheSpeakerSeesIt)
{
    const std::string why = whyNot(programtest::inANamespaceAs(GroupFolder::kSecond));
    if (!why.empty()) GTEST_SKIP() << why;
    MirroredGroup mirrored;
    if (!mirrored.skip().empty()) GTEST_SKIP() << mirrored.skip();
    ASSERT_NO_FATAL_FAILURE(mirrored.make());
    GroupFolder& group = mirrored.group;
    auto first = group.member(GroupFolder::kFirst, 022);
    ASSERT_NO_FATAL_FAILURE(group.startHolding(*first));

    auto second = group.member(GroupFolder::kSecond, 022, QStringLiteral("offscreen"),
                               mirrored.prefs);
    second->setChildSetup([] { ::umask(022); });
    second->startThrough(programtest::inANamespaceAs(GroupFolder::kSecond));
    const EndedWithItsNamespace secondEnds(*second);
    ASSERT_TRUE(second->waitStarted()) << second->said();
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return first->said().find("took the preferences folder") != std::string::npos; },
        programtest::kDeadlineMs))
        << first->said();
    EXPECT_NE(first->said().find(
                  (kMessage + "Another copy of the program (process " +
                   QByteArray::number(forkedBy(*second)) + " on " +
                   fw::InstanceLock::thisHost().toUtf8() + ", of the user " +
                   GroupFolder::nameOf(GroupFolder::kSecond) + ") took the preferences folder " +
                   QFileInfo(group.prefs).canonicalFilePath().toUtf8())
                      .toStdString()),
              std::string::npos)
        << first->said();
    EXPECT_FALSE(namesProcess1(*first)) << first->said();
}

// A temporary folder of its own (a sandbox's private /tmp) on either side hides the
// socket from the start: the copy makes it in its own, or the start looks in its own.
// The start finds the copy but no socket where its lines say it listens, and says so
// in the program's own words, placing the private folder on either side (nothing it
// sees tells which); it runs no copy of its own.
TEST_F(ProgramLock, ASocketOutOfTheStartsViewIsNamedAsOutOfReach)
{
    for (const bool copyApart : {true, false}) {
        SCOPED_TRACE(copyApart ? "the copy's own temporary folder"
                               : "the start's own temporary folder");
        if (::geteuid() != 0) GTEST_SKIP() << "making namespaces and running members needs root";
        GroupFolder group;
        // The probe mounts over the folder the group's folder makes.
        ASSERT_NO_FATAL_FAILURE(group.make());
        const QStringList wrapper =
            programtest::withATemporaryFolderOfItsOwnAs(GroupFolder::kFirst, group.sockets);
        const std::string why = whyNot(wrapper);
        if (!why.empty()) GTEST_SKIP() << why;
        const auto started = [&](Program& program, bool apart) {
            if (!apart) return program.start();
            program.setChildSetup([] { ::umask(022); });
            program.startThrough(wrapper);
        };
        auto copy = group.member(GroupFolder::kFirst, 022);
        started(*copy, copyApart);
        ASSERT_TRUE(copy->waitStarted()) << copy->said();
        ASSERT_TRUE(group.waitHeldBy(*copy)) << group.toldThere().toStdString();
        QString socket;
        for (const QByteArray& line : group.toldThere().split('\n'))
            if (line.startsWith("socket=")) socket = QFile::decodeName(line.mid(7));
        ASSERT_FALSE(socket.isEmpty()) << group.toldThere().toStdString();
        ASSERT_EQ(QFileInfo::exists(socket), !copyApart);

        auto start = group.member(GroupFolder::kFirst, 022);
        started(*start, !copyApart);
        waitSaidOrRan(*start, "could not reach it");
        EXPECT_NE(start->said().find(
                      ("but this start could not reach it: no socket stands at " +
                       QFile::encodeName(socket) +
                       " in this start's view, where its lock file says it listens (this start "
                       "or that copy may run in a sandbox or container with a temporary folder "
                       "of its own).")
                          .toStdString()),
                  std::string::npos)
            << start->said();
        EXPECT_EQ(start->said().find("QLocalSocket"), std::string::npos) << start->said();
        EXPECT_EQ(start->said().find("Invalid name"), std::string::npos) << start->said();
        EXPECT_EQ(start->startedReport(), "") << start->said();
        EXPECT_EQ(copy->said().find(kAsked.toStdString()), std::string::npos) << copy->said();
        start.reset();
        EXPECT_TRUE(copy->endsOnlyWhenEnded()) << copy->said();
    }
}

}  // namespace
