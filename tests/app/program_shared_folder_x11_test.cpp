// A preferences folder a lab's group shares, its members' copies quitting as a user
// quits them: a copy whose lock file another member's copy replaced while it was
// stopped (through a mirror of the folder, whose locks the system lists apart) saves
// nothing and says so once; a start during a member's quit waits for it and runs,
// whatever the lock file was left as.
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <string>

#include "group_folder.h"
#include "program_windows_x11.h"
#include "support/mounted_folder.h"

namespace {

using programtest::Client;
using programtest::GroupFolder;

// A member's copy runs on the folder and is stopped while its lock file is removed;
// another member starts on a mirror of the folder (bindfs), where the first copy's
// lock is not seen, and puts a lock file of its own in place. Let go, the first copy
// says once which copy took the folder, and its quit leaves the preferences file as
// it was; the other copy runs on. (While the first copy's lines stand there, a start
// through the mirror names that copy and ends: program_lock_members_test.)
TEST(SharedFolderX11, ACopyWhoseLockFileAMirrorsCopyReplacedSavesNothingAndSaysSoOnce)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as two members needs root";
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    ASSERT_NO_FATAL_FAILURE(group.givePreferencesTo(GroupFolder::kSecond));
    const testsupport::MountedFolder mirror =
        testsupport::MountedFolder::mirrorOf(group.shared.path().toStdString());
    if (mirror.mayNotMount()) GTEST_SKIP() << mirror.why();
    ASSERT_TRUE(mirror.mounted()) << mirror.why();

    auto first = group.member(GroupFolder::kSecond, 022, QStringLiteral("xcb"));
    first->start();
    ASSERT_TRUE(first->waitStarted()) << first->said();
    Client main;
    ASSERT_TRUE(programtest::waitOnlyWindow(*first, "Strandwright", main)) << first->said();
    const QByteArray before = programtest::contents(group.stored);

    ASSERT_EQ(::kill(static_cast<pid_t>(first->pid()), SIGSTOP), 0);
    // Stopped before the lock goes: until then it would make the lock again.
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(first->pid()));
            const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
            return line.mid(line.lastIndexOf(')') + 2, 1) == "T";
        },
        programtest::kDeadlineMs));
    ASSERT_TRUE(QFile::remove(group.lockFile));
    auto mirrored = group.member(GroupFolder::kFirst, 077, QStringLiteral("offscreen"),
                                 QString::fromStdString(mirror.path()) + QStringLiteral("/prefs"));
    mirrored->start();
    ASSERT_TRUE(mirrored->waitStarted()) << mirrored->said();
    ASSERT_EQ(::kill(static_cast<pid_t>(first->pid()), SIGCONT), 0);

    const QByteArray other = "another copy of the program (process " +
                             QByteArray::number(mirrored->pid()) + " on " +
                             QSysInfo::machineHostName().toUtf8() + ", of the user " +
                             GroupFolder::nameOf(GroupFolder::kFirst) + ")";
    const QByteArray folder = QFileInfo(group.prefs).canonicalFilePath().toUtf8();
    const QByteArray said = GroupFolder::kSaid + "A" + other.mid(1) +
                            " took the preferences folder " + folder +
                            " while this copy was stopped: its lock file took the place of this "
                            "copy's.";
    EXPECT_TRUE(first->waitSaid(said)) << first->said();
    Client taken;
    ASSERT_TRUE(programtest::waitWindowBeside(*first, main.window, taken)) << first->said();
    programtest::closeAsTheUserDoes(taken.window);
    programtest::closeAsTheUserDoes(main.window);
    ASSERT_TRUE(first->waitSaid(GroupFolder::kSaid + "The settings were not saved: " + other +
                                " holds the preferences folder " + folder + "."))
        << first->said();
    Client message;
    ASSERT_TRUE(programtest::waitWindowBeside(*first, main.window, message, taken.window))
        << first->said();
    programtest::closeAsTheUserDoes(message.window);
    EXPECT_EQ(first->waitEnded(), 0) << first->said();
    EXPECT_EQ(programtest::contents(group.stored), before);
    const std::string all = first->said();
    EXPECT_EQ(all.find(said.toStdString()), all.rfind(said.toStdString())) << all;
    const std::string warned = "was replaced by another copy's";
    EXPECT_EQ(all.find(warned), all.rfind(warned)) << all;
    EXPECT_EQ(all.find("cannot be made again"), std::string::npos) << all;
    EXPECT_TRUE(mirrored->endsOnlyWhenEnded()) << mirrored->said();
}

// A member's lock file left private (an earlier version made it with the umask
// 077): that member's copy runs on it and quits, its quit held at its preferences
// write. Another member's start meanwhile reads that the copy is quitting, waits for
// it to end and runs as the one copy.
TEST(SharedFolderX11, AStartDuringAMembersQuitWaitsWhateverItsLockFileWasLeft)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as two members needs root";
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    ASSERT_NO_FATAL_FAILURE(group.givePreferencesTo(GroupFolder::kFirst));
    programtest::writeFile(group.lockFile, "");
    ASSERT_EQ(::chown(QFile::encodeName(group.lockFile).constData(), GroupFolder::kFirst,
                      GroupFolder::kLab),
              0);
    ASSERT_NO_FATAL_FAILURE(group.leavePrivateLock());

    const QString hold = QDir(group.sockets).filePath(QStringLiteral("hold"));
    auto first = group.member(GroupFolder::kFirst, 077, QStringLiteral("xcb"));
    first->preload(QStringLiteral(SW_FLOCK_GATE_LIB));
    first->setEnvironment(QStringLiteral("SW_SYNC_HOLD"), hold);
    first->start();
    ASSERT_TRUE(first->waitStarted()) << first->said();
    Client main;
    ASSERT_TRUE(programtest::waitOnlyWindow(*first, "Strandwright", main)) << first->said();
    programtest::writeFile(hold, "");
    programtest::closeAsTheUserDoes(main.window);
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return QFile::exists(hold + QStringLiteral(".waiting")) || !first->running(); },
        programtest::kDeadlineMs))
        << first->said();

    auto second = group.member(GroupFolder::kSecond, 022);
    second->setEnvironment(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("strandwright.startup.info=true;"
                                          "strandwright.dialogs.info=true;"
                                          "strandwright.instance.info=true"));
    second->start();
    EXPECT_TRUE(second->waitSaid("is quitting (process " + QByteArray::number(first->pid()) +
                                 "); waiting for it to end"))
        << second->said();
    ASSERT_TRUE(second->running()) << "it ended with " << second->waitEnded() << "; "
                                   << second->said();

    ASSERT_TRUE(QFile::remove(hold));
    EXPECT_EQ(first->waitEnded(), 0) << first->said();
    ASSERT_TRUE(second->waitStarted()) << second->said();
    EXPECT_TRUE(group.waitHeldBy(*second)) << group.toldThere().toStdString();
    EXPECT_TRUE(second->endsOnlyWhenEnded()) << second->said();
}

}  // namespace
