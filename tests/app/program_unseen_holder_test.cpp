// A lock the system's table lists on the lock file, held by a process of this
// computer that the starting member may not look at: the start names that process
// of this computer, never a copy on another computer.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <string>

#include "group_folder.h"
#include "program_process.h"
#include "support/mounted_folder.h"

namespace {

using programtest::GroupFolder;

// The folder reached through a mirror (bindfs), whose file system's inode numbers
// may name other files too: root holds the lock file through the mirror's path, and
// a member, who may not see root's open files, starts there.
TEST(ProgramUnseenHolder, AnotherUsersLockThroughAMirrorIsNamedAsAProcessOfThisComputer)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as a member needs root";
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    const testsupport::MountedFolder mirror =
        testsupport::MountedFolder::mirrorOf(group.shared.path().toStdString());
    if (mirror.mayNotMount()) GTEST_SKIP() << mirror.why();
    ASSERT_TRUE(mirror.mounted()) << mirror.why();
    const QString prefs =
        QFileInfo(QString::fromStdString(mirror.path()) + QStringLiteral("/prefs"))
            .canonicalFilePath();
    const QString lock = prefs + QStringLiteral("/Strandwright.lock");

    const int held =
        ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::fchmod(held, 0666), 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    auto start = group.member(GroupFolder::kSecond, 022, QStringLiteral("offscreen"), prefs);
    start->start();
    const QByteArray process = QByteArray::number(QCoreApplication::applicationPid());
    EXPECT_TRUE(start->waitSaid(GroupFolder::kSaid + "The lock file " + lock.toUtf8() +
                                " of the preferences folder " + prefs.toUtf8() +
                                " is held by process " + process +
                                " of the user root, which is not a copy of Strandwright. Only "
                                "root can end it"))
        << start->said();
    EXPECT_EQ(start->said().find("another computer"), std::string::npos) << start->said();
    EXPECT_EQ(start->startedReport(), "") << start->said();
    ::close(held);
}

}  // namespace
