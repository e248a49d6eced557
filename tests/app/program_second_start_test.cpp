// One running copy of the built program per preferences folder: a second start on
// the folder brings the running copy to the front and ends at once (exit 0)
// without reading or writing the preferences; two starts at the same instant leave
// one running; a copy killed without quitting keeps no later start out.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "program_process.h"

namespace {

const QByteArray kAsked = "strandwright.startup: brought to the front by a later start";

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

class SecondStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        programtest::writePreferences(
            home.path(), {programtest::key("Last_used_template_sequence", QStringLiteral("t"))});
    }
    QString preferences() const
    {
        return QDir(home.path()).filePath(QStringLiteral("Strandwright3Prefs.plist"));
    }
    QStringList files() const
    {
        return QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir home;
};

TEST_F(SecondStart, BringsTheRunningCopyForwardAndEndsTouchingNoPreferences)
{
    programtest::Program first(home.path());
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    const QByteArray stored = contents(preferences());
    const QStringList before = files();

    programtest::Program second(home.path());
    second.start();
    EXPECT_EQ(second.waitEnded(), 0) << second.said();
    EXPECT_EQ(second.startedReport(), "") << second.said();
    EXPECT_EQ(contents(preferences()), stored);
    EXPECT_EQ(files(), before);

    EXPECT_TRUE(first.waitSaid(kAsked)) << first.said();
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

TEST_F(SecondStart, TwoStartsAtOnceLeaveOneRunning)
{
    programtest::Program one(home.path());
    programtest::Program two(home.path());
    one.start();
    two.start();
    ASSERT_TRUE(fw::RunEventsUntil([&] { return !one.running() || !two.running(); },
                                   programtest::kDeadlineMs))
        << one.said() << two.said();
    programtest::Program& ended = one.running() ? two : one;
    programtest::Program& runs = one.running() ? one : two;
    EXPECT_EQ(ended.waitEnded(), 0) << ended.said();
    EXPECT_EQ(ended.startedReport(), "") << ended.said();
    ASSERT_TRUE(runs.waitStarted()) << runs.said();
    EXPECT_TRUE(runs.waitSaid(kAsked)) << runs.said();
    EXPECT_TRUE(runs.endsOnlyWhenEnded()) << runs.said();
}

TEST_F(SecondStart, ACopyKilledWithoutQuittingKeepsNoStartOut)
{
    programtest::Program killed(home.path());
    killed.start();
    ASSERT_TRUE(killed.waitStarted()) << killed.said();
    killed.killNow();

    programtest::Program next(home.path());
    next.start();
    ASSERT_TRUE(next.waitStarted()) << next.said();
    // The killed copy's lock and socket were taken over: a later start reaches this one.
    programtest::Program later(home.path());
    later.start();
    EXPECT_EQ(later.waitEnded(), 0) << later.said();
    EXPECT_TRUE(next.waitSaid(kAsked)) << next.said();
    EXPECT_TRUE(next.endsOnlyWhenEnded()) << next.said();
}

}  // namespace
