// Starts waiting for a copy whose quit is slow (stopped past a start's while to be
// answered): once it ends, one of them runs as the one copy and every other one has
// its whole while again to reach that new copy, as each wait is the holder's own.
#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "framework/one_copy/single_instance.h"
#include "held_quit_x11.h"
#include "program_lock.h"

namespace {

using programtest::kAsked;
using programtest::kMessage;

// The copy's quit begun, it is stopped (its quit held meanwhile), and four starts wait
// for it past a start's while to be answered; once it goes on and ends, one start
// runs, and each other one reaches it and ends, none naming it as stopped or silent.
TEST(ProgramLockReachX11, StartsWaitingForAQuitAllReachTheCopyThatRunsNext)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    programtest::writePreferences(home.path(), {});
    const QString lock = QDir(home.path()).filePath(QStringLiteral("Strandwright.lock"));
    // The quit is held at its preferences write, so that the test stops the copy
    // before it could end.
    programtest::CopyWithAHeldQuit held(home.path());
    programtest::Program& first = held.program;
    ASSERT_NO_FATAL_FAILURE(held.startAndQuit());
    ASSERT_TRUE(programtest::contents(lock).contains("\nquitting=yes\n"))
        << programtest::contents(lock).toStdString();
    const auto copy = static_cast<pid_t>(first.pid());
    ASSERT_EQ(::kill(copy, SIGSTOP), 0);
    ASSERT_TRUE(held.letGo());

    std::vector<std::unique_ptr<programtest::Program>> starts;
    for (int i = 0; i < 4; ++i) {
        starts.push_back(std::make_unique<programtest::Program>(home.path()));
        programtest::logsItsWaits(*starts.back());
        starts.back()->start();
    }
    for (auto& start : starts)
        ASSERT_TRUE(start->waitSaid(programtest::waitingForTheEndOf(copy))) << start->said();
    // The copy stays stopped past a start's while to be answered: the world the test
    // builds, not what it waits for.
    const QDeadlineTimer stopped(fw::SingleInstance::kAnswerWaitMs + 3000);
    fw::RunEventsUntil([&] { return stopped.hasExpired(); }, programtest::kDeadlineMs);
    ASSERT_EQ(::kill(copy, SIGCONT), 0);
    EXPECT_EQ(first.waitEnded(), 0) << first.said();

    ASSERT_TRUE(fw::RunEventsUntil(
        [&] {
            for (auto& start : starts)
                if (start->running() && start->startedReport().empty() &&
                    start->said().find(kMessage.toStdString()) == std::string::npos)
                    return false;
            return true;
        },
        programtest::kDeadlineMs));
    programtest::Program* runs = nullptr;
    qsizetype reached = 0;
    for (auto& start : starts) {
        EXPECT_EQ(start->said().find("may be stopped"), std::string::npos) << start->said();
        EXPECT_EQ(start->said().find("does not answer"), std::string::npos) << start->said();
        if (!start->startedReport().empty()) {
            EXPECT_EQ(runs, nullptr) << "a second copy runs; " << start->said();
            runs = start.get();
        } else {
            EXPECT_FALSE(start->running()) << start->said();
            const int code = start->running() ? -1 : start->waitEnded();
            EXPECT_EQ(code, 0) << start->said();
            reached += code == 0;
        }
    }
    EXPECT_EQ(reached, 3);
    ASSERT_NE(runs, nullptr);
    EXPECT_TRUE(runs->waitSaid(kAsked, reached)) << runs->said();
    EXPECT_EQ(runs->said().find(kMessage.toStdString()), std::string::npos) << runs->said();
    EXPECT_TRUE(runs->endsOnlyWhenEnded()) << runs->said();
}

}  // namespace
