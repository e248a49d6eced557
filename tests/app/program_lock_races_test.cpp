// The built program's claim where two roads to one folder, or two folders at one
// path, meet: two members' starts released at one instant, one on the folder and one
// through a mirror of it, leave one copy holding it and the other told; a copy that
// gave its folder up to a copy through a mirror keeps no lock on the file that took
// its place; two folders bound at one path in two mount namespaces each keep a socket
// of their own. Each ends with one copy per folder and every start told the truth.
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <optional>
#include <string>

#include "group_folder.h"
#include "program_frames.h"
#include "program_lock.h"
#include "program_process.h"
#include "support/file_probes.h"
#include "support/mounted_folder.h"

namespace {

using programtest::EndedWithItsNamespace;
using programtest::forkedBy;
using programtest::GroupFolder;
using programtest::kAsked;
using programtest::kMessage;
using programtest::Program;
using programtest::ProgramLock;
using programtest::whyNot;
using testsupport::inodeOf;

// Whether `start` said words of its own (a refused start's message, or a loss's,
// stands until answered: the program runs on meanwhile).
bool spoke(Program& start)
{
    return start.said().find(kMessage.toStdString()) != std::string::npos;
}

// Lets events run until `start` runs, has said its words, or has ended: a wrong
// outcome ends the wait as soon as a right one would.
void waitSettled(Program& start)
{
    fw::RunEventsUntil(
        [&] { return !start.startedReport().empty() || spoke(start) || !start.running(); },
        programtest::kDeadlineMs);
}

// The socket the lock file's `lines` name.
QString socketIn(const QByteArray& lines)
{
    for (const QByteArray& line : lines.split('\n'))
        if (line.startsWith("socket=")) return QFile::decodeName(line.mid(7));
    return {};
}

// Whether `start` waits, in the shell its wrapper runs first, for a writer of the FIFO
// that shell reads: it goes on the moment the test opens the FIFO for writing.
bool waitsAtTheFifo(Program& start)
{
    const pid_t shell = forkedBy(start);
    if (shell <= 0) return false;
    const pid_t reader =
        programtest::contents(QStringLiteral("/proc/%1/task/%1/children").arg(shell))
            .trimmed()
            .toInt();
    return reader > 0 && programtest::contents(QStringLiteral("/proc/%1/wchan").arg(reader)) ==
                             "wait_for_partner";
}

// A host name as long as this machine's, and another: lines naming either are as long.
QString aHostNameAsLongAsThisOnes()
{
    const QString here = QSysInfo::machineHostName();
    return QString(here.size(), here.startsWith('x') ? QLatin1Char('y') : QLatin1Char('x'));
}

// How a member's start is framed: plainly, in a sandbox (a process namespace of its
// own, /proc its own), or in a container (a host name of its own as well).
enum class Frame { Plain, Sandbox, Container };

// A pair of members released at one instant: the second on the folder, the first
// through a mirror of it (bindfs), whose lock the system keeps apart from the disk's.
struct Pair {
    Frame onTheFolder;
    Frame throughTheMirror;
    mode_t umask;  // 022: neither member may write the other's file; 002: each may
};

std::string nameOf(const testing::TestParamInfo<Pair>& info)
{
    static const char* const frames[] = {"Plain", "Sandbox", "Container"};
    return std::string(frames[static_cast<int>(info.param.onTheFolder)]) + "OnTheFolder_" +
           frames[static_cast<int>(info.param.throughTheMirror)] + "ThroughAMirror_Umask" +
           (info.param.umask == 022 ? "022" : "002");
}

// `user`'s start framed by `frame`, its shell running `first` before the program; the
// wrapper forks, so the shell's children and the program are the forked process's.
QStringList framed(Frame frame, const QString& first, uid_t user)
{
    switch (frame) {
    case Frame::Plain:
        return programtest::unsharedAfter({QStringLiteral("--fork")}, first, user);
    case Frame::Sandbox:
        return programtest::unsharedAfter(
            {QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc")},
            first, user);
    case Frame::Container:
        break;
    }
    return programtest::unsharedAfter(
        {QStringLiteral("--uts"), QStringLiteral("--pid"), QStringLiteral("--fork"),
         QStringLiteral("--mount-proc")},
        QStringLiteral("printf %s %1 > /proc/sys/kernel/hostname && %2")
            .arg(aHostNameAsLongAsThisOnes(), first),
        user);
}

class TwoMembersReleasedAtOneInstant : public ProgramLock,
                                       public testing::WithParamInterface<Pair> {};

// Two members start at one instant, one on the folder and one through a mirror of it;
// where either runs in a namespace of its own, neither can see the other's process.
// Where both run in namespaces of their own, their lines are as long as each other's:
// a file written over by the other keeps the size the mirror last saw. Round after
// round, one copy holds the folder, its lines in the lock file, and the other has said
// its words (its start was refused, or it gave the folder up): never two copies
// running without a word, never none.
TEST_P(TwoMembersReleasedAtOneInstant, LeaveOneCopy)
{
    const Pair pair = GetParam();
    const std::string why =
        whyNot(framed(Frame::Container, QStringLiteral("true"), GroupFolder::kSecond));
    if (!why.empty()) GTEST_SKIP() << why;
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    const testsupport::MountedFolder mirror =
        testsupport::MountedFolder::mirrorOf(group.shared.path().toStdString());
    if (mirror.mayNotMount()) GTEST_SKIP() << mirror.why();
    ASSERT_TRUE(mirror.mounted()) << mirror.why();
    const QString mirrored = QString::fromStdString(mirror.path()) + QStringLiteral("/prefs");
    const QString fifo = group.shared.filePath(QStringLiteral("release"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString held = QStringLiteral("cat '%1' >/dev/null").arg(fifo);
    const mode_t umask = pair.umask;

    for (int round = 1; round <= 8 && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto onTheFolder = group.member(GroupFolder::kSecond, umask);
        auto throughTheMirror =
            group.member(GroupFolder::kFirst, umask, QStringLiteral("offscreen"), mirrored);
        for (Program* start : {onTheFolder.get(), throughTheMirror.get()})
            start->setChildSetup([umask] { ::umask(umask); });
        onTheFolder->startThrough(framed(pair.onTheFolder, held, GroupFolder::kSecond));
        const EndedWithItsNamespace folderEnds(*onTheFolder);
        throughTheMirror->startThrough(framed(pair.throughTheMirror, held, GroupFolder::kFirst));
        const EndedWithItsNamespace mirrorEnds(*throughTheMirror);
        ASSERT_TRUE(fw::RunEventsUntil(
            [&] { return waitsAtTheFifo(*onTheFolder) && waitsAtTheFifo(*throughTheMirror); },
            programtest::kDeadlineMs));
        ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_CLOEXEC));

        // A copy that runs without a word; the loser's words may come at its next look.
        const auto holds = [&](Program& copy) {
            return copy.running() && !copy.startedReport().empty() && !spoke(copy);
        };
        fw::RunEventsUntil(
            [&] {
                const bool folderHolds = holds(*onTheFolder);
                const bool mirrorHolds = holds(*throughTheMirror);
                return (folderHolds || spoke(*onTheFolder) || !onTheFolder->running()) &&
                       (mirrorHolds || spoke(*throughTheMirror) || !throughTheMirror->running()) &&
                       !(folderHolds && mirrorHolds);
            },
            programtest::kDeadlineMs);
        const bool folderHolds = holds(*onTheFolder);
        const bool mirrorHolds = holds(*throughTheMirror);
        const std::string both = onTheFolder->said() + throughTheMirror->said();
        ASSERT_EQ(int{folderHolds} + int{mirrorHolds}, 1)
            << "copies running on the folder without a word; its lock file holds:\n"
            << group.toldThere().toStdString() << both;
        EXPECT_TRUE(spoke(folderHolds ? *throughTheMirror : *onTheFolder)) << both;
        Program& holder = folderHolds ? *onTheFolder : *throughTheMirror;
        const QByteArray told = group.toldThere();
        const Frame frame = folderHolds ? pair.onTheFolder : pair.throughTheMirror;
        // The holder's own lines: its host, and its number as its frame gives it.
        const QString host =
            frame == Frame::Container ? aHostNameAsLongAsThisOnes() : QSysInfo::machineHostName();
        EXPECT_TRUE(told.contains("\nhost=" + host.toUtf8() + '\n')) << told.toStdString() << both;
        const QByteArray number = QByteArray::number(frame == Frame::Plain ? forkedBy(holder) : 1);
        EXPECT_TRUE(told.startsWith("pid=" + number + '\n')) << told.toStdString() << both;
    }
}

INSTANTIATE_TEST_SUITE_P(ProgramLock, TwoMembersReleasedAtOneInstant,
                         testing::Values(Pair{Frame::Container, Frame::Sandbox, 022},
                                         Pair{Frame::Container, Frame::Sandbox, 002},
                                         Pair{Frame::Sandbox, Frame::Container, 022},
                                         Pair{Frame::Plain, Frame::Sandbox, 022},
                                         Pair{Frame::Sandbox, Frame::Plain, 022},
                                         Pair{Frame::Plain, Frame::Plain, 022}),
                         nameOf);

// The exclusive flocks `process` holds through its open files on a file of inode
// `inode` (its fdinfo lists the locks of each).
int exclusiveFlocksOf(qint64 process, ino_t inode)
{
    const QByteArray end = ':' + QByteArray::number(static_cast<qulonglong>(inode));
    const QDir fds(QStringLiteral("/proc/%1/fdinfo").arg(process));
    int count = 0;
    for (const QString& fd : fds.entryList(QDir::Files))
        for (const QByteArray& line : programtest::contents(fds.filePath(fd)).split('\n')) {
            // lock: 1: FLOCK ADVISORY WRITE <process> <device>:<inode> 0 EOF
            const QList<QByteArray> field = line.simplified().split(' ');
            if (field.size() > 6 && field[0] == "lock:" && field[2] == "FLOCK" &&
                field[4] == "WRITE" && field[6].endsWith(end))
                ++count;
        }
    return count;
}

// The first member's copy runs on a folder on tmpfs; the second member starts in a
// sandbox through a mirror of it (bindfs), whose lock the system keeps apart, and
// runs (it cannot see the first copy), its file taking the lock file's place. The
// first copy gives the folder up, its message standing, and keeps no lock on the file
// that took its place: once the second copy is killed, the first member's start runs
// as the folder's one copy.
TEST_F(ProgramLock, ACopyThatGaveItsFolderUpKeepsNoLockOnTheFileThatTookItsPlace)
{
    const std::string why = whyNot(programtest::inANamespaceAs(GroupFolder::kSecond));
    if (!why.empty()) GTEST_SKIP() << why;
    const testsupport::MountedFolder disk = testsupport::MountedFolder::tmpfs();
    if (disk.mayNotMount()) GTEST_SKIP() << disk.why();
    ASSERT_TRUE(disk.mounted()) << disk.why();
    GroupFolder group(disk.path());
    ASSERT_NO_FATAL_FAILURE(group.make());
    const testsupport::MountedFolder mirror =
        testsupport::MountedFolder::mirrorOf(group.shared.path().toStdString());
    if (mirror.mayNotMount()) GTEST_SKIP() << mirror.why();
    ASSERT_TRUE(mirror.mounted()) << mirror.why();
    const QString mirrored = QString::fromStdString(mirror.path()) + QStringLiteral("/prefs");

    auto first = group.member(GroupFolder::kFirst, 022);
    ASSERT_NO_FATAL_FAILURE(group.startHolding(*first));
    auto second = group.member(GroupFolder::kSecond, 022, QStringLiteral("offscreen"), mirrored);
    second->setChildSetup([] { ::umask(022); });
    second->startThrough(programtest::inANamespaceAs(GroupFolder::kSecond));
    std::optional<EndedWithItsNamespace> secondEnds(std::in_place, *second);
    ASSERT_TRUE(second->waitStarted()) << second->said();
    ASSERT_TRUE(first->waitSaid("took the preferences folder")) << first->said();

    const ino_t taken = inodeOf(group.lockFile);
    EXPECT_EQ(exclusiveFlocksOf(first->pid(), taken), 0)
        << "the copy that gave the folder up locks the file of inode " << taken
        << " at its place; the system's lock table:\n"
        << programtest::contents(QStringLiteral("/proc/locks")).toStdString();
    secondEnds.reset();
    auto later = group.member(GroupFolder::kFirst, 022);
    later->start();
    waitSettled(*later);
    EXPECT_FALSE(spoke(*later)) << later->said();
    EXPECT_NE(later->startedReport(), "") << later->said();
}

// `start` ends without a word, having brought `copy` to the front.
void expectReaches(Program& start, Program& copy)
{
    waitSettled(start);
    ASSERT_FALSE(spoke(start)) << start.said();
    ASSERT_FALSE(start.running()) << start.said();
    EXPECT_EQ(start.waitEnded(), 0) << start.said();
    EXPECT_TRUE(copy.waitSaid(kAsked)) << copy.said();
}

// A member's copy runs on a folder; in a mount namespace of its own, where another
// folder is bound at that path, the same member runs a copy on that one. Each copy
// listens at a socket of its own, which stays put, and a start on each side of the
// binding reaches its own copy.
TEST_F(ProgramLock, TwoFoldersAtOnePathEachKeepASocketOfItsOwn)
{
    if (::geteuid() != 0) GTEST_SKIP() << "making namespaces and running members needs root";
    GroupFolder group, other;
    const QStringList bound = programtest::unsharedAfter(
        {QStringLiteral("--mount")},
        QStringLiteral("mount --bind '%1' '%2'").arg(other.prefs, group.prefs),
        GroupFolder::kFirst);
    ASSERT_NO_FATAL_FAILURE(group.make());
    ASSERT_NO_FATAL_FAILURE(other.make());
    const std::string why = whyNot(bound);
    if (!why.empty()) GTEST_SKIP() << why;
    auto first = group.member(GroupFolder::kFirst, 022);
    ASSERT_NO_FATAL_FAILURE(group.startHolding(*first));
    auto second = group.member(GroupFolder::kFirst, 022);
    second->setChildSetup([] { ::umask(022); });
    second->startThrough(bound);
    ASSERT_TRUE(second->waitStarted()) << second->said();
    ASSERT_TRUE(other.waitHeldBy(*second)) << other.toldThere().toStdString() << second->said();

    const QString socket = socketIn(group.toldThere());
    const QString otherSocket = socketIn(other.toldThere());
    EXPECT_NE(socket, otherSocket) << "both copies listen at " << socket.toStdString();
    const ino_t listening = inodeOf(socket), otherListening = inodeOf(otherSocket);

    auto here = group.member(GroupFolder::kFirst, 022);
    here->start();
    expectReaches(*here, *first);
    auto there = group.member(GroupFolder::kFirst, 022);
    there->setChildSetup([] { ::umask(022); });
    there->startThrough(QStringList{QStringLiteral("nsenter"), QStringLiteral("-t"),
                                    QString::number(second->pid()), QStringLiteral("-m")} +
                        programtest::asMember(GroupFolder::kFirst));
    expectReaches(*there, *second);
    EXPECT_EQ(inodeOf(socket), listening);
    EXPECT_EQ(inodeOf(otherSocket), otherListening);
    EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
    EXPECT_TRUE(second->endsOnlyWhenEnded()) << second->said();
}

}  // namespace
