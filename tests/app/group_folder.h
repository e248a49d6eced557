#pragma once
// A preferences folder a lab's group shares, and the lab's members running the
// built program on it (the tests run as root and start each member's copy as that
// member).
#include <sys/stat.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "program_process.h"
#include "support/mounted_folder.h"

namespace programtest {

// A preferences folder a lab's group shares (root:lab 2770, no access list) with its
// preferences file (root:lab 0660), and the lab's members, each running the program
// with a umask of their own.
struct GroupFolder {
    // What the program writes before each message it shows.
    static inline const QByteArray kSaid = "strandwright.dialogs: message: ";

    static constexpr gid_t kLab = 4322;
    static constexpr uid_t kFirst = 4321, kSecond = 4323;

    GroupFolder() = default;
    // Made in the folder `base` rather than the temporary folder.
    explicit GroupFolder(const std::string& base)
        : shared(QString::fromStdString(base) + QStringLiteral("/group-XXXXXX"))
    {
    }

    QTemporaryDir shared;
    QString prefs = shared.filePath(QStringLiteral("prefs"));
    QString sockets = shared.filePath(QStringLiteral("tmp"));
    QString lockFile = QDir(prefs).filePath(QStringLiteral("Strandwright.lock"));
    QString stored = QDir(prefs).filePath(QStringLiteral("Strandwright3Prefs.plist"));

    void make()
    {
        ASSERT_TRUE(shared.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0711), 0);
        for (const auto& [folder, mode] : {std::pair{prefs, 02770}, std::pair{sockets, 01777}}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kLab), 0);
            ASSERT_EQ(
                ::chmod(QFile::encodeName(folder).constData(), static_cast<mode_t>(mode)), 0);
        }
        programtest::writePreferences(prefs, {});
        ASSERT_EQ(::chown(QFile::encodeName(stored).constData(), 0, kLab), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(stored).constData(), 0660), 0);
    }
    // A member's name as the program says it: the user database's where the machine
    // names the member, else the number.
    static QByteArray nameOf(uid_t user)
    {
        const passwd* entry = ::getpwuid(user);
        return entry ? QByteArray(entry->pw_name) : QByteArray::number(user);
    }
    QByteArray toldThere() const { return programtest::contents(lockFile); }
    // Lets events run until the lock file names `copy` as its holder.
    bool waitHeldBy(programtest::Program& copy) const
    {
        const QByteArray process = QByteArray::number(copy.pid());
        return fw::RunEventsUntil([&] { return toldThere().startsWith("pid=" + process + '\n'); },
                                  programtest::kDeadlineMs);
    }
    // Starts `copy` and lets events run until it runs holding the folder.
    void startHolding(programtest::Program& copy) const
    {
        copy.start();
        ASSERT_TRUE(copy.waitStarted()) << copy.said();
        ASSERT_TRUE(waitHeldBy(copy)) << toldThere().toStdString() << copy.said();
    }
    // A member's start on the folder, or on `folder` (the folder by another path), on
    // the Qt platform `platform`.
    std::unique_ptr<programtest::Program> member(
        uid_t user, mode_t umask, const QString& platform = QStringLiteral("offscreen"),
        const QString& folder = {}) const
    {
        auto program =
            std::make_unique<programtest::Program>(folder.isEmpty() ? prefs : folder, platform);
        program->setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), QString());
        program->setEnvironment(QStringLiteral("TMPDIR"), sockets);
        program->setChildSetup([user, umask] {
            const gid_t lab[] = {kLab};
            if (::setgroups(1, lab) != 0 || ::setresgid(user, user, user) != 0 ||
                ::setresuid(user, user, user) != 0)
                ::_exit(126);
            ::umask(umask);
        });
        return program;
    }
    // What the start says of the member's copy running on the folder (reached by the
    // path `folder` where one is given).
    QByteArray runningAs(uid_t user, qint64 process, const QString& folder = {}) const
    {
        const QByteArray name = nameOf(user);
        return kSaid + "Strandwright is already running on the preferences folder " +
               QFileInfo(folder.isEmpty() ? prefs : folder).canonicalFilePath().toUtf8() +
               " as the user " + name +
               " (process " + QByteArray::number(process) + "). Only " + name +
               " can quit it; or start the program with another preferences folder "
               "(STRANDWRIGHT_PREFS_DIR).";
    }
    // The first member's copy runs with the umask 077, yet its lock file is readable
    // by the group that may enter the folder (and by no one else): while it runs, the
    // second member's start tests its lock, names it and ends, writing nothing; then
    // the first member's copy ends.
    void expectAMembersLockNamedWhileHeld() const
    {
        auto first = member(kFirst, 077);
        first->start();
        ASSERT_TRUE(first->waitStarted()) << first->said();
        struct stat left {};
        ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &left), 0);
        ASSERT_EQ(left.st_uid, kFirst);
        ASSERT_EQ(left.st_mode & 0777, 0640u);
        const std::vector<std::string> before = entries();

        auto second = member(kSecond, 022);
        second->start();
        EXPECT_TRUE(second->waitSaid(runningAs(kFirst, first->pid()))) << second->said();
        EXPECT_EQ(second->startedReport(), "") << second->said();
        EXPECT_EQ(entries(), before);
        second.reset();
        EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
    }
    // The lock file left as an earlier version of the program left it with the
    // umask 077: only its maker may open it.
    void leavePrivateLock() const
    {
        ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(), 0600), 0);
    }
    // The preferences file made `user`'s, as that member's save leaves it.
    void givePreferencesTo(uid_t user) const
    {
        ASSERT_EQ(::chown(QFile::encodeName(stored).constData(), user, kLab), 0);
    }
    // Every entry of the folder with its owner and bytes.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> all;
        for (const QFileInfo& entry : QDir(prefs).entryInfoList(QDir::Files | QDir::Hidden))
            all.push_back(entry.fileName().toStdString() + " " +
                          std::to_string(entry.ownerId()) + " " +
                          programtest::contents(entry.filePath()).toStdString());
        return all;
    }
};

// A group folder on a subvolume of a loop-mounted btrfs (MountedFolder::
// btrfsSubvolume), whose other subvolume is disk.other().
struct BtrfsGroupFolder {
    testsupport::MountedFolder disk = testsupport::MountedFolder::btrfsSubvolume();
    GroupFolder group{disk.path()};
    // Why a test cannot have one on this system ("" where it can): the members' starts
    // and the mount need root, the mount a loop device and the btrfs tools.
    std::string skip() const { return disk.mayNotMount() ? disk.why() : std::string(); }
    void make()
    {
        ASSERT_TRUE(disk.mounted()) << disk.why();
        group.make();
    }
};

}  // namespace programtest
