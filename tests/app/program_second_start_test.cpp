// One running copy of the built program per preferences folder: a second start on
// the folder brings the running copy to the front and ends at once (exit 0)
// without reading or writing the preferences, whatever its temporary folder and
// after the running copy's socket was removed; two starts at the same instant leave
// one running; a copy killed without quitting, or a lock file no copy holds, keeps
// no later start out; a lock that cannot be made, and a running copy that does not
// answer, are named in a message.
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>
#include <string>

#include "program_process.h"

namespace {

const QByteArray kAsked = "strandwright.startup: brought to the front by a later start";
const QByteArray kMessage = "strandwright.dialogs: message: ";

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

    QString lock() const { return QDir(home.path()).filePath(QStringLiteral("Strandwright.lock")); }

    QTemporaryDir home;
};

TEST_F(SecondStart, BringsTheRunningCopyForwardAndEndsTouchingNoPreferences)
{
    programtest::Program first(home.path());
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    const QByteArray stored = programtest::contents(preferences());
    const QStringList before = files();

    programtest::Program second(home.path());
    second.start();
    EXPECT_EQ(second.waitEnded(), 0) << second.said();
    EXPECT_EQ(second.startedReport(), "") << second.said();
    EXPECT_EQ(programtest::contents(preferences()), stored);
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

// The running copy is reached whatever the later start's environment says about
// where sockets go (its runtime folder set or not, another temporary folder), and
// also after its socket, or the socket's folder, was removed (a cleaner of old
// files) while it runs; the preferences folder's path is too long for a socket
// beside it.
TEST_F(SecondStart, ReachesTheRunningCopyWhateverItsEnvironmentAndAfterItsSocketWent)
{
    QTemporaryDir deep;
    ASSERT_TRUE(deep.isValid());
    const QString folder = QDir(deep.path()).filePath(QString(110, QLatin1Char('p')) + QLatin1Char('/') +
                                                      QString(110, QLatin1Char('q')));
    ASSERT_TRUE(QDir().mkpath(folder));
    programtest::writePreferences(folder, {});
    QTemporaryDir firstTemporary, runtime;
    ASSERT_TRUE(firstTemporary.isValid() && runtime.isValid());
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner));
    programtest::Program first(folder);
    first.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), QString());
    first.setEnvironment(QStringLiteral("TMPDIR"), firstTemporary.path());
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();

    // Where the running copy listens, as its lock file tells.
    const auto socket = [&] {
        QFile lock(QDir(folder).filePath(QStringLiteral("Strandwright.lock")));
        if (!lock.open(QIODevice::ReadOnly)) return QString();
        for (const QByteArray& line : lock.read(4096).split('\n'))
            if (line.startsWith("socket=")) return QFile::decodeName(line.mid(7));
        return QString();
    };
    enum class Removed { Nothing, Socket, SocketsFolder };
    const struct {
        const char* name;
        Removed removed;    // while the copy runs
        QString runtime;    // the later start's XDG_RUNTIME_DIR; null: none
        QString temporary;  // the later start's TMPDIR; null: the test's own
    } starts[] = {
        {"another temporary folder", Removed::Nothing, QString(), QString()},
        {"a runtime folder of its own", Removed::Nothing, runtime.path(), QString()},
        {"the socket removed", Removed::Socket, QString(), firstTemporary.path()},
        {"the socket removed, a runtime folder", Removed::Socket, runtime.path(), QString()},
        // A cleaner of the temporary folder.
        {"the socket's folder removed", Removed::SocketsFolder, QString(), QString()},
    };
    int asked = 0;
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        if (start.removed != Removed::Nothing) {
            const QString removed = socket();
            ASSERT_FALSE(removed.isEmpty());
            if (start.removed == Removed::Socket) {
                ASSERT_TRUE(QFile::remove(removed));
            } else {
                // In one step: removed in place, the copy could make its socket in it
                // again before the folder goes.
                const QString place = QFileInfo(removed).absolutePath();
                const QString gone = place + QStringLiteral(".gone");
                ASSERT_TRUE(QDir().rename(place, gone));
                ASSERT_TRUE(QDir(gone).removeRecursively());
            }
            // The running copy makes it again.
            EXPECT_TRUE(fw::RunEventsUntil([&] { return QFileInfo::exists(removed); },
                                           programtest::kDeadlineMs))
                << first.said();
        }
        programtest::Program second(folder);
        second.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), start.runtime);
        if (!start.temporary.isNull()) second.setEnvironment(QStringLiteral("TMPDIR"), start.temporary);
        second.start();
        EXPECT_EQ(second.waitEnded(), 0) << second.said();
        EXPECT_EQ(second.startedReport(), "") << second.said();
        ++asked;
        EXPECT_TRUE(first.waitSaid(kAsked, asked)) << first.said();
    }
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// A running copy that does not answer (here stopped): the later start waits its
// while, then names that copy's process and what to do, and does not start.
TEST_F(SecondStart, SaysSoWhenTheRunningCopyDoesNotAnswer)
{
    programtest::Program first(home.path());
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    ASSERT_EQ(::kill(static_cast<pid_t>(first.pid()), SIGSTOP), 0);

    programtest::Program second(home.path());
    second.start();
    const QByteArray said = kMessage + "Strandwright is already running on the preferences folder " +
                            QFileInfo(home.path()).canonicalFilePath().toUtf8() + " (process " +
                            QByteArray::number(first.pid()) +
                            "), but it does not answer. Switch to its window; if it does not "
                            "respond, end that process (for example with \"kill " +
                            QByteArray::number(first.pid()) +
                            "\") and start the program again.";
    EXPECT_TRUE(second.waitSaid(said)) << second.said();
    EXPECT_EQ(second.startedReport(), "") << second.said();

    ::kill(static_cast<pid_t>(first.pid()), SIGCONT);
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// What a start finds in the lock file's place when no copy runs.
struct LeftLock {
    const char* name;
    void (*leave)(const QString& lock);
    // Why the start says it could make no lock file, "" for none: it starts as usual.
    const char* message;
};

const LeftLock kLeftLocks[] = {
    // A power loss just after a start.
    {"Empty", [](const QString& lock) { programtest::writeFile(lock, ""); }, ""},
    {"OtherBytes", [](const QString& lock) { programtest::writeFile(lock, "\x7f\x01garbage"); },
     ""},
    {"Folder", [](const QString& lock) { QDir().mkpath(lock); }, "a folder stands at its place"},
    // Neither is opened as a file: the start does not wait on them.
    {"NamedPipe",
     [](const QString& lock) { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); },
     "it is not a file"},
    {"LinkToDevZero",
     [](const QString& lock) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), lock)); },
     "a symbolic link stands at its place"},
};

const char kLockNotMade[] =
    "The lock file %1 could not be made: %2. Another copy of the program could run on the "
    "same preferences folder unnoticed, so the settings are not saved in this run. Remove "
    "what stands at that place (or let the folder be written) and start the program again.";

void PrintTo(const LeftLock& left, std::ostream* os) { *os << left.name; }

class LockNoCopyHolds : public SecondStart, public ::testing::WithParamInterface<LeftLock> {};

TEST_P(LockNoCopyHolds, KeepsNoStartOutAndIsNamedWhenItCannotBeTaken)
{
    const LeftLock& left = GetParam();
    left.leave(lock());
    programtest::Program program(home.path());
    program.start();
    if (*left.message == '\0') {
        ASSERT_TRUE(program.waitStarted()) << program.said();
        EXPECT_FALSE(program.said().find(kMessage.toStdString()) != std::string::npos)
            << program.said();
        // The lock is this copy's: a later start reaches it.
        programtest::Program later(home.path());
        later.start();
        EXPECT_EQ(later.waitEnded(), 0) << later.said();
        EXPECT_TRUE(program.waitSaid(kAsked)) << program.said();
    } else {
        // The start waits for the user at the message.
        EXPECT_TRUE(program.waitSaid(
            kMessage + QString::fromLatin1(kLockNotMade).arg(lock(), QLatin1String(left.message)).toUtf8()))
            << program.said();
        // What stands there stays.
        struct stat there {};
        ASSERT_EQ(::lstat(QFile::encodeName(lock()).constData(), &there), 0);
        EXPECT_FALSE(S_ISREG(there.st_mode));
    }
    EXPECT_TRUE(program.endsOnlyWhenEnded()) << program.said();
}

INSTANTIATE_TEST_SUITE_P(Left, LockNoCopyHolds, ::testing::ValuesIn(kLeftLocks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
