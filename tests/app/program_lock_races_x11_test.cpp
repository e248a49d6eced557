// Starts waiting for a member's slow quit on a folder a lab's group shares, some of
// them in a sandbox or container that cannot see the copy that runs next: each meets
// that copy as it is made (its lock taken, its lines not yet written) and is told the
// truth of it, never that no process of this computer holds the folder.
#include <signal.h>
#include <sys/types.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "framework/one_copy/single_instance.h"
#include "group_folder.h"
#include "held_quit_x11.h"
#include "program_frames.h"
#include "program_process.h"

namespace {

using programtest::GroupFolder;
using programtest::Program;

// Whether the process `pid` is stopped (its state in /proc/PID/stat, after the name).
bool isStopped(pid_t pid)
{
    const QByteArray line = programtest::contents(QStringLiteral("/proc/%1/stat").arg(pid));
    return line.mid(line.lastIndexOf(')') + 2, 1) == "T";
}

// A start waiting for the quit, and the looks it takes at a held lock file (a byte
// each, as the preloaded gates count them).
struct Waiting {
    std::unique_ptr<Program> start;
    QString looks;
    bool unseen = false;  // it cannot see the copy that runs next
    std::unique_ptr<programtest::EndedWithItsNamespace> ends = {};
    // The start's process, the namespace's first where it runs in one of its own.
    pid_t process() const
    {
        return unseen ? programtest::forkedBy(*start) : static_cast<pid_t>(start->pid());
    }
    qint64 looked() const { return QFileInfo(looks).size(); }
};

// The first member's copy quits, its quit held past a start's while to be answered;
// meanwhile the first member starts in a sandbox, in a container with a host name of
// its own and plainly, and the second member plainly, each waiting for the copy to
// end. It ends; the second member's start takes the lock and is held before it writes
// its lines (the others stopped until then), and the others look at the folder in
// that moment: the sandboxed and the contained start cannot see that copy nor its
// lock, yet none says that no process of this computer holds the folder; once the
// copy runs, each start is told whose copy it is.
TEST(ProgramLockRacesX11, StartsMeetingTheNextCopyHalfMadeAreToldTheTruth)
{
    const QStringList contained = programtest::inAContainerNamedAs(GroupFolder::kFirst, "labbox");
    const std::string why = programtest::whyNot(contained);
    if (!why.empty()) GTEST_SKIP() << why;
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    ASSERT_NO_FATAL_FAILURE(group.givePreferencesTo(GroupFolder::kFirst));
    const QDir sockets(group.sockets);
    const QString hold = sockets.filePath(QStringLiteral("hold"));
    auto first = group.member(GroupFolder::kFirst, 022, QStringLiteral("xcb"));
    programtest::holdQuitWhile(*first, hold);
    ASSERT_NO_FATAL_FAILURE(programtest::startAndQuitHeld(*first, hold));
    ASSERT_TRUE(group.toldThere().contains("\nquitting=yes\n")) << group.toldThere().toStdString();

    const QString gate = sockets.filePath(QStringLiteral("gate"));
    std::vector<Waiting> waiting;
    for (const auto& [name, wrapper, user] :
         {std::tuple{"sandboxed", programtest::inANamespaceAs(GroupFolder::kFirst),
                     GroupFolder::kFirst},
          std::tuple{"contained", contained, GroupFolder::kFirst},
          std::tuple{"plain", QStringList(), GroupFolder::kFirst},
          std::tuple{"next", QStringList(), GroupFolder::kSecond}}) {
        Waiting& one = waiting.emplace_back();
        one.start = group.member(user, 022);
        one.looks = sockets.filePath(QLatin1String(name) + QStringLiteral(".looks"));
        programtest::writeFile(one.looks, "");
        ASSERT_TRUE(QFile::setPermissions(one.looks, QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::WriteOther));
        programtest::logsItsWaits(*one.start);
        one.start->preload(QStringLiteral(SW_FLOCK_GATE_LIB));
        one.start->setEnvironment(QStringLiteral("SW_REFUSED_MARK"), one.looks);
        if (user == GroupFolder::kSecond)
            one.start->setEnvironment(QStringLiteral("SW_LOCKED_GATE"), gate);
        if (wrapper.isEmpty()) {
            one.start->start();
            continue;
        }
        one.unseen = true;
        one.start->setChildSetup([] { ::umask(022); });
        one.start->startThrough(wrapper);
        one.ends = std::make_unique<programtest::EndedWithItsNamespace>(*one.start);
    }
    for (Waiting& one : waiting)
        ASSERT_TRUE(one.start->waitSaid(programtest::waitingForTheEndOf(first->pid())))
            << one.start->said();
    // The quit stays held past a start's while to be answered: the world the test
    // builds, not what it waits for.
    const QDeadlineTimer held(fw::SingleInstance::kAnswerWaitMs + 3000);
    fw::RunEventsUntil([&] { return held.hasExpired(); }, programtest::kDeadlineMs);

    // Every start but the second member's stopped, the copy ends, and that start takes
    // the lock, held before it writes its lines.
    Waiting& next = waiting.back();
    std::vector<Waiting*> others;
    for (Waiting& one : waiting)
        if (&one != &next) others.push_back(&one);
    for (Waiting* one : others) ASSERT_EQ(::kill(one->process(), SIGSTOP), 0);
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] {
            for (Waiting* one : others)
                if (!isStopped(one->process())) return false;
            return true;
        },
        programtest::kDeadlineMs));
    ASSERT_TRUE(QFile::remove(hold));
    EXPECT_EQ(first->waitEnded(), 0) << first->said();
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return QFile::exists(gate + QStringLiteral(".waiting")) || !next.start->running(); },
        programtest::kDeadlineMs))
        << next.start->said();

    // The others look at the folder while that copy is half made: each has looked twice
    // at the lock it holds (so has judged what one look saw), or has said its words.
    const auto spoke = [](Program& start) {
        return start.said().find(GroupFolder::kSaid.toStdString()) != std::string::npos;
    };
    std::vector<qint64> before;
    for (Waiting* one : others) before.push_back(one->looked());
    for (Waiting* one : others) ASSERT_EQ(::kill(one->process(), SIGCONT), 0);
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] {
            for (size_t i = 0; i < others.size(); ++i)
                if (others[i]->looked() < before[i] + 2 && !spoke(*others[i]->start) &&
                    others[i]->start->running())
                    return false;
            return true;
        },
        programtest::kDeadlineMs));
    programtest::writeFile(gate, "");
    ASSERT_TRUE(next.start->waitStarted()) << next.start->said();
    EXPECT_TRUE(group.waitHeldBy(*next.start)) << group.toldThere().toStdString();

    const QByteArray whose = "as the user " + GroupFolder::nameOf(GroupFolder::kSecond);
    for (Waiting* one : others) {
        Program& start = *one->start;
        fw::RunEventsUntil(
            [&] { return spoke(start) || !start.running() || !start.startedReport().empty(); },
            programtest::kDeadlineMs);
        const std::string said = start.said();
        EXPECT_TRUE(said.find("no process of this computer holds it") == std::string::npos &&
                    said.find("from another computer") == std::string::npos)
            << "told that no copy of this computer holds the folder; " << said;
        EXPECT_TRUE(spoke(start) && said.find(whose.toStdString()) != std::string::npos)
            << "not told whose copy runs; " << said;
        EXPECT_EQ(start.startedReport(), "") << said;
    }
    EXPECT_EQ(next.start->said().find(GroupFolder::kSaid.toStdString()), std::string::npos)
        << next.start->said();
    EXPECT_TRUE(next.start->endsOnlyWhenEnded()) << next.start->said();
}

}  // namespace
