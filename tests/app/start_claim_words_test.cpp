// What a start that ends without running says of the process holding the lock,
// told from what the system shows of that process (its user, its executable), not
// from the lock file's lines: another user's copy is named with its user and given
// no advice only that user could follow; a process of this program is never called
// another tool; "another session of yours" is said only of the user's own copy.
// The claims are made in this process against holders it forks, which run this
// test's own executable (or another one, where they exec it).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "app/startup.h"
#include "framework/one_copy/instance_lock.h"
#include "framework/one_copy/lock_holders.h"
#include "framework/one_copy/single_instance.h"
#include "support/run_events.h"

namespace {

using Claim = fw::SingleInstance::Claim;
constexpr uid_t kOtherUser = 65534;
constexpr int kDeadlineMs = 60000;

// A child holding the system's lock (`how`: exclusive or shared) on `lock` as
// `user`, pausing, or running `program` (which keeps the lock's descriptor) where
// one is given.
class ChildHolding {
public:
    ChildHolding(const QString& lock, uid_t user, const char* program = nullptr,
                 int how = LOCK_EX)
    {
        const QByteArray path = QFile::encodeName(lock);
        pid_ = ::fork();
        if (pid_ != 0) return;
        // Only calls a child of a threaded process may make, until it ends.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0 ||
            ::flock(fd, how) != 0)
            ::_exit(2);
        if (program) ::execl(program, program, "1000", static_cast<char*>(nullptr));
        for (;;) ::pause();
    }
    ~ChildHolding()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ChildHolding(const ChildHolding&) = delete;
    ChildHolding& operator=(const ChildHolding&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

// Whether some process holds the lock file (this one's own lock call is refused).
bool held(const QString& lock)
{
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
    const bool refused = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) ::close(fd);
    return refused;
}

TEST(StartClaimWords, NameTheHolderAsTheSystemShowsIt)
{
    if (::geteuid() != 0) GTEST_SKIP() << "holding a lock as another user needs root";
    const QByteArray here = fw::InstanceLock::thisHost().toUtf8();
    const QString other = QString::fromLocal8Bit(::getpwuid(kOtherUser)->pw_name);
    const struct {
        const char* name;
        uid_t user;
        const char* program;  // the holder runs it; nullptr: this test's executable
        const char* lines;    // what the lock file tells; "<pid>" is the holder's
        Claim claim;
        const char* says;     // "<pid>" the holder's, "<user>" the other user's name
        const char* never;
        int how = LOCK_EX;  // the holder's lock
    } rows[] = {
        {"another user's copy, quitting and not ending", kOtherUser, nullptr,
         "pid=<pid>\nhost=<here>\nquitting=yes\n\n", Claim::StillQuitting,
         "as the user <user> (process <pid>), but has not ended within 0 seconds", "kill"},
        {"this user's copy, stopped, its lines written over", ::geteuid(), nullptr,
         "pid=4242\nhost=far.example\n\n", Claim::NotReached,
         "its lock file names process 4242 of the computer far.example, while process <pid> "
         "of this computer holds it",
         "not this copy"},
        {"another user's copy holding the file a quit of this user's left empty", kOtherUser,
         nullptr, "", Claim::OfAnotherUser, "as the user <user> (process <pid>). Only <user>",
         "session of yours"},
        {"another user's process that is no copy", kOtherUser, "/bin/sleep", "",
         Claim::NotACopyOfAnotherUser,
         "is held by process <pid> of the user <user>, which is not a copy of Strandwright. "
         "Only <user> can end it",
         "backup or sync tool"},
        // A shared lock is never a running copy's, whoever holds it.
        {"a shared lock of this user's process that is no copy", ::geteuid(), "/bin/sleep", "",
         Claim::NotACopy,
         "The lock file <lock> of the preferences folder <folder> is held shared by process "
         "<pid>, which is not a copy of Strandwright.",
         "session of yours", LOCK_SH},
        {"a shared lock of another user's process that is no copy", kOtherUser, "/bin/sleep", "",
         Claim::NotACopyOfAnotherUser,
         "is held shared by process <pid> of the user <user>, which is not a copy of "
         "Strandwright. Only <user> can end it",
         "session of yours", LOCK_SH},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir prefs;
        ASSERT_TRUE(prefs.isValid());
        const QString lock = QDir(prefs.path()).filePath(QStringLiteral("Strandwright.lock"));
        ChildHolding holder(lock, row.user, row.program, row.how);
        ASSERT_TRUE(fw::RunEventsUntil([&] { return held(lock); }, kDeadlineMs));
        const QByteArray pid = QByteArray::number(holder.pid());
        const auto filled = [&](const char* text) {
            return QString::fromUtf8(QByteArray(text)
                                         .replace("<lock>", QFile::encodeName(lock))
                                         .replace("<folder>", QFile::encodeName(prefs.path()))
                                         .replace("<pid>", pid)
                                         .replace("<here>", here)
                                         .replace("<user>", other.toUtf8()));
        };
        {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray lines = filled(row.lines).toUtf8();
            ASSERT_EQ(file.write(lines), lines.size());
        }
        fw::SingleInstance start(prefs.path(), 200, fw::SingleInstance::kRequestWaitMs, 200);
        const Claim claim = start.claim();
        EXPECT_EQ(claim, row.claim);
        const QString said = Startup::RunningCopyNotReachedText(start);
        EXPECT_TRUE(said.contains(filled(row.says))) << said.toStdString();
        EXPECT_FALSE(said.contains(QLatin1String(row.never))) << said.toStdString();
    }
}

// The lock held through a descriptor a process inherited from its locker, which has
// ended: the table names no process that runs, yet the holder runs on this computer.
TEST(StartClaimWords, AHolderTheTableNamesNoneOfIsAProcessOfThisComputer)
{
    QTemporaryDir prefs;
    ASSERT_TRUE(prefs.isValid());
    const QString lock = QDir(prefs.path()).filePath(QStringLiteral("Strandwright.lock"));
    const QByteArray path = QFile::encodeName(lock);
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t locker = ::fork();
    if (locker == 0) {
        // Only calls a child of a threaded process may make, until it ends.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(2);
        const pid_t heir = ::fork();
        if (heir == 0)
            for (;;) ::pause();
        ::_exit(heir > 0 && ::write(told[1], &heir, sizeof heir) == sizeof heir ? 0 : 2);
    }
    ::close(told[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(locker, &status, 0), locker);
    pid_t heir = 0;
    const bool heirTold = ::read(told[0], &heir, sizeof heir) == sizeof heir;
    ::close(told[0]);
    ASSERT_TRUE(heirTold && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const struct Ended {
        pid_t heir;
        ~Ended() { ::kill(heir, SIGKILL); }
    } ended{heir};
    ASSERT_TRUE(held(lock));

    fw::SingleInstance start(prefs.path(), 200, fw::SingleInstance::kRequestWaitMs, 200);
    EXPECT_EQ(start.claim(), Claim::HiddenHolder);
    const QString said = Startup::RunningCopyNotReachedText(start);
    EXPECT_TRUE(said.contains(QStringLiteral("is held by a process of this computer that the "
                                             "user %1 may not see")
                                  .arg(fw::userName(::getuid()))))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("another computer"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("already running"))) << said.toStdString();
}

// A folder whose name holds "%2" and "%1" is named as it is, however many other
// arguments the words have.
TEST(StartClaimWords, AFolderNamedWithPercentSignsIsNamedAsItIs)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = QDir(home.path()).filePath(QStringLiteral("run%2 %1"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString lock = QDir(folder).filePath(QStringLiteral("Strandwright.lock"));
    ChildHolding holder(lock, ::geteuid(), "/bin/sleep");
    ASSERT_TRUE(fw::RunEventsUntil([&] { return held(lock); }, kDeadlineMs));

    fw::SingleInstance start(folder, 200, fw::SingleInstance::kRequestWaitMs, 200);
    EXPECT_EQ(start.claim(), Claim::NotACopy);
    const QString said = Startup::RunningCopyNotReachedText(start);
    EXPECT_TRUE(said.startsWith(QStringLiteral("The lock file %1 of the preferences folder %2 is "
                                               "held by process %3, which is not a copy of "
                                               "Strandwright.")
                                    .arg(lock, folder, QString::number(holder.pid()))))
        << said.toStdString();
}

}  // namespace
