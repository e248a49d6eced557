// A start while the running copy quits, that copy's quit held at its preferences
// write for as long as the test decides (a slow disk, a network folder): the start
// waits for the copy to end and then runs as the one copy, never ending with
// nothing running.
#include <QDir>
#include <QTemporaryDir>

#include "held_quit_x11.h"

namespace {

const QByteArray kAsked = "strandwright.startup: brought to the front by a later start";

TEST(ProgramStartDuringQuitX11, WaitsForTheQuittingCopyAndRunsAsTheOneCopy)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    programtest::writePreferences(home.path(), {});
    const QString preferences =
        QDir(home.path()).filePath(QStringLiteral("Strandwright3Prefs.plist"));
    const QByteArray before = programtest::contents(preferences);
    programtest::CopyWithAHeldQuit held(home.path());
    programtest::Program& first = held.program;
    ASSERT_NO_FATAL_FAILURE(held.startAndQuit());

    programtest::Program second(home.path());
    programtest::logsItsWaits(second);
    second.start();
    EXPECT_TRUE(second.waitSaid(programtest::waitingForTheEndOf(first.pid()))) << second.said();
    ASSERT_TRUE(second.running()) << "it ended with " << second.waitEnded() << "; "
                                  << second.said();

    ASSERT_TRUE(held.letGo());
    EXPECT_EQ(first.waitEnded(), 0) << first.said();
    EXPECT_NE(programtest::contents(preferences), before);  // its quit wrote them
    ASSERT_TRUE(second.waitStarted()) << second.said();
    EXPECT_EQ(second.startedReport().rfind("main window \"Strandwright\" shown", 0), 0u)
        << second.said();

    // It is the one copy: a later start reaches it.
    programtest::Program third(home.path());
    third.start();
    EXPECT_EQ(third.waitEnded(), 0) << third.said();
    EXPECT_TRUE(second.waitSaid(kAsked)) << second.said();
    EXPECT_TRUE(second.endsOnlyWhenEnded()) << second.said();
}

}  // namespace
