// A start while the running copy quits, that copy's quit held at its preferences
// write for as long as the test decides (a slow disk, a network folder): the start
// waits for the copy to end and then runs as the one copy, never ending with
// nothing running.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "program_windows_x11.h"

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
    const QString hold = QDir(home.path()).filePath(QStringLiteral("hold"));
    programtest::Program first(home.path(), QStringLiteral("xcb"));
    first.preload(QStringLiteral(SW_FLOCK_GATE_LIB));
    first.setEnvironment(QStringLiteral("SW_SYNC_HOLD"), hold);
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    programtest::Client main;
    ASSERT_TRUE(programtest::waitOnlyWindow(first, "Strandwright", main)) << first.said();

    // The user quits (Quit closes the main window as its close box does); the
    // quit is held at its preferences write.
    programtest::writeFile(hold, "");
    programtest::closeAsTheUserDoes(main.window);
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return QFile::exists(hold + QStringLiteral(".waiting")) || !first.running(); },
        programtest::kDeadlineMs))
        << first.said();
    ASSERT_TRUE(first.running()) << first.said();

    programtest::Program second(home.path());
    second.setEnvironment(QStringLiteral("QT_LOGGING_RULES"),
                          QStringLiteral("strandwright.startup.info=true;"
                                         "strandwright.dialogs.info=true;"
                                         "strandwright.instance.info=true"));
    second.start();
    EXPECT_TRUE(second.waitSaid("is quitting (process " + QByteArray::number(first.pid()) +
                                "); waiting for it to end"))
        << second.said();
    ASSERT_TRUE(second.running()) << "it ended with " << second.waitEnded() << "; "
                                  << second.said();

    ASSERT_TRUE(QFile::remove(hold));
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
