// The built program's claim on its preferences folder at its edges: two starts at
// one moment with the first one's lock call held back; the lock file removed or
// replaced while a copy runs; a copy whose window's thread is busy; the place of
// the copy's socket taken by something else, or its folder by another user; a lock
// held by another user's process or copy, from another host, or by a process that
// is not the copy it names; many idle connections to the running copy. Each ends
// with one copy running and every start told the truth.
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/instance_lock.h"
#include "framework/single_instance.h"
#include "group_folder.h"
#include "program_process.h"
#include "support/lock_from_afar.h"
#include "support/mounted_folder.h"

namespace {

using programtest::GroupFolder;

const QByteArray kAsked = "strandwright.startup: brought to the front by a later start";
const QByteArray kMessage = "strandwright.dialogs: message: ";
constexpr uid_t kOtherUser = 65534;

class ProgramLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        programtest::writePreferences(home.path(), {});
    }
    QString lock() const { return QDir(home.path()).filePath(QStringLiteral("Strandwright.lock")); }
    // What the running copy's lock file tells, "" when it cannot be read.
    QByteArray told() const
    {
        QFile file(lock());
        return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
    }
    // Where the running copy listens, as its lock file tells.
    QString socket() const
    {
        for (const QByteArray& line : told().split('\n'))
            if (line.startsWith("socket=")) return QFile::decodeName(line.mid(7));
        return {};
    }
    QString folder() const { return QFileInfo(home.path()).canonicalFilePath(); }
    // Preloads the gates the test opens (tests/app/flock_gate).
    static void preloadGates(programtest::Program& program)
    {
        program.preload(QStringLiteral(SW_FLOCK_GATE_LIB));
    }
    // Preloads the gates, the one `variable` names opened by the file `gate`.
    static void setGate(programtest::Program& program, const char* variable, const QString& gate)
    {
        preloadGates(program);
        program.setEnvironment(QString::fromLatin1(variable), gate);
    }

    QTemporaryDir home;
};

// The first start is held in its lock call, on the lock file an earlier copy left
// or, where none stands, on its own file made beside it to take its place; a
// second start then takes the folder. Let go, the first finds the folder held, asks
// the second to the front and ends: one copy runs.
TEST_F(ProgramLock, TwoStartsWithTheFirstsLockCallHeldBackLeaveOneCopy)
{
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "a lock file left by an earlier copy" : "no lock file yet");
        const QString gate = home.filePath(QStringLiteral("gate"));
        QFile::remove(gate);
        QFile::remove(gate + QStringLiteral(".waiting"));
        if (left) programtest::writeFile(lock(), "");
        programtest::Program first(home.path());
        setGate(first, "SW_FLOCK_GATE", gate);
        if (!left) first.setEnvironment(QStringLiteral("SW_FLOCK_GATE_OWN"), QStringLiteral("1"));
        first.start();
        ASSERT_TRUE(fw::RunEventsUntil(
            [&] { return QFile::exists(gate + QStringLiteral(".waiting")) || !first.running(); },
            programtest::kDeadlineMs))
            << first.said();
        ASSERT_EQ(QFileInfo(lock()).isFile(), left);

        programtest::Program second(home.path());
        second.start();
        ASSERT_TRUE(second.waitStarted()) << second.said();
        programtest::writeFile(gate, "");

        EXPECT_EQ(first.waitEnded(), 0) << first.said();
        EXPECT_EQ(first.startedReport(), "") << first.said();
        EXPECT_TRUE(second.waitSaid(kAsked)) << second.said();
        EXPECT_TRUE(second.endsOnlyWhenEnded()) << second.said();
    }
}

// The lock file removed or replaced while the copy runs is made and locked again at
// once, holding only the copy's own lines (whatever the file put in its place held):
// a later start reaches the copy rather than running beside it.
TEST_F(ProgramLock, ALockRemovedWhileTheCopyRunsKeepsASecondCopyOut)
{
    programtest::Program first(home.path());
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    const QByteArray own = told();
    ASSERT_TRUE(own.contains("socket=")) << own.toStdString();
    const struct {
        const char* name;
        const char* put;  // what the file put in its place holds; nullptr: removed
    } changes[] = {
        {"removed", nullptr},
        {"replaced by an empty file", ""},
        // A backup or sync tool restoring an old file, longer than the copy's lines.
        {"replaced by a longer file", "nosocket=left from an old copy\n"},
    };
    int asked = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // Replaced in one step, as a tool that saves a file does: written beside it
        // and renamed over it (written in its place after a remove, it could meet
        // the copy's own new file and empty it).
        if (change.put) {
            const QString beside = lock() + QStringLiteral(".new");
            programtest::writeFile(beside, *change.put ? own + change.put : QByteArray());
            ASSERT_EQ(std::rename(QFile::encodeName(beside).constData(),
                                  QFile::encodeName(lock()).constData()),
                      0);
        } else {
            ASSERT_TRUE(QFile::remove(lock()));
        }
        ASSERT_TRUE(fw::RunEventsUntil([&] { return told() == own; }, programtest::kDeadlineMs))
            << first.said() << told().toStdString();
        programtest::Program second(home.path());
        second.start();
        EXPECT_EQ(second.waitEnded(), 0) << second.said();
        EXPECT_EQ(second.startedReport(), "") << second.said();
        EXPECT_TRUE(first.waitSaid(kAsked, ++asked)) << first.said();
    }
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// The running copy's lock file written over in place (the same file) with the
// lines of a copy on another computer: the system names the running copy as the
// lock's holder, so a later start reaches it rather than sending the user to that
// computer, and the copy's own lines are back.
TEST_F(ProgramLock, ALockWrittenOverInPlaceWithAnotherHostsLinesIsNotBelieved)
{
    programtest::Program first(home.path());
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    const QByteArray own = told();
    ASSERT_TRUE(own.contains("socket=")) << own.toStdString();
    const auto inode = [&] {
        struct stat info {};
        return ::stat(QFile::encodeName(lock()).constData(), &info) == 0 ? info.st_ino : 0;
    };
    const ino_t before = inode();
    {
        QFile file(lock());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write("pid=999999\nhost=elsewhere\n"), 26);
    }
    ASSERT_EQ(inode(), before);

    programtest::Program second(home.path());
    second.start();
    EXPECT_EQ(second.waitEnded(), 0) << second.said();
    EXPECT_EQ(second.said().find("elsewhere"), std::string::npos) << second.said();
    EXPECT_TRUE(first.waitSaid(kAsked)) << first.said();
    EXPECT_EQ(told(), own);
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// Every rewrite of the copy's lock file (its first lines, where it listens, its own
// lines written back over others written in place) is held wherever it would cut
// the file to nothing before its lines, as a loaded machine may hold it: no such
// moment comes, so a start or copy looking then never finds the file without lines.
TEST_F(ProgramLock, TheLockFileIsNeverCutToNothingBeforeItsLines)
{
    const QString gate = home.filePath(QStringLiteral("cut"));
    const QString cut = gate + QStringLiteral(".waiting");
    programtest::Program first(home.path());
    setGate(first, "SW_CUT_GATE", gate);
    first.start();
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return QFile::exists(cut) || !first.startedReport().empty() || !first.running(); },
        programtest::kDeadlineMs))
        << first.said();
    EXPECT_FALSE(QFile::exists(cut)) << "held with its file holding: " << told().toStdString();
    programtest::writeFile(gate, "");
    ASSERT_TRUE(first.waitStarted()) << first.said();
    const QByteArray own = told();
    ASSERT_TRUE(own.contains("socket=")) << own.toStdString();

    ASSERT_TRUE(QFile::remove(gate));
    QFile::remove(cut);
    {
        QFile file(lock());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write("pid=999999\nhost=elsewhere\n"), 26);
    }
    ASSERT_TRUE(fw::RunEventsUntil([&] { return QFile::exists(cut) || told() == own; },
                                   programtest::kDeadlineMs))
        << first.said() << told().toStdString();
    EXPECT_FALSE(QFile::exists(cut)) << "held with its file holding: " << told().toStdString();
    // The copy's last cut, as it ends, goes by.
    programtest::writeFile(gate, "");
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// The copy's lock file is held right as it takes its place where none stood, at
// the first start and when the copy makes it again after it was removed, as a
// loaded machine may hold it: it names the copy then already, so a start or copy
// looking in that moment (through a mirror of the folder, where the copy's lock is
// not seen) never finds a file without lines to take as nobody's.
TEST_F(ProgramLock, ALockFileTakesItsPlaceWithItsLines)
{
    const QString gate = home.filePath(QStringLiteral("placed"));
    const QString placed = gate + QStringLiteral(".waiting");
    programtest::Program first(home.path());
    setGate(first, "SW_PLACE_GATE", gate);
    const auto heldAsPlaced = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(fw::RunEventsUntil([&] { return QFile::exists(placed) || !first.running(); },
                                       programtest::kDeadlineMs))
            << first.said();
        EXPECT_TRUE(told().startsWith("pid=" + QByteArray::number(first.pid()) + '\n'))
            << told().toStdString();
        programtest::writeFile(gate, "");
    };
    first.start();
    heldAsPlaced("at the first start");
    ASSERT_TRUE(first.waitStarted()) << first.said();
    const QByteArray own = told();
    ASSERT_TRUE(own.contains("socket=")) << own.toStdString();

    ASSERT_TRUE(QFile::remove(placed));
    ASSERT_TRUE(QFile::remove(gate));
    ASSERT_TRUE(QFile::remove(lock()));
    heldAsPlaced("made again after it was removed");
    ASSERT_TRUE(fw::RunEventsUntil([&] { return told() == own; }, programtest::kDeadlineMs))
        << first.said() << told().toStdString();
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// The same user starts the program again on the folder reached through a mirror
// (bindfs), where the system keeps that start's lock apart from the running copy's:
// the lock file names the running copy, which runs this program and answers, so the
// start asks it to the front and ends, writing nothing. Once that copy has ended,
// its lines left in the file name no copy: a start through the mirror runs.
TEST_F(ProgramLock, ASecondStartThroughAMirrorOfTheFolderAsksTheCopyToTheFront)
{
    const testsupport::MountedFolder mirror =
        testsupport::MountedFolder::mirrorOf(home.path().toStdString());
    if (mirror.mayNotMount()) GTEST_SKIP() << mirror.why();
    ASSERT_TRUE(mirror.mounted()) << mirror.why();
    const QString mirrored = QString::fromStdString(mirror.path());
    ASSERT_TRUE(QFileInfo(QDir(mirrored).filePath(QStringLiteral("Strandwright3Prefs.plist")))
                    .isFile());

    programtest::Program first(home.path());
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    const QByteArray own = told();
    ASSERT_TRUE(own.contains("socket=")) << own.toStdString();
    const QByteArray stored = programtest::contents(
        QDir(home.path()).filePath(QStringLiteral("Strandwright3Prefs.plist")));

    programtest::Program second(home.path());
    second.setEnvironment(QStringLiteral("STRANDWRIGHT_PREFS_DIR"), mirrored);
    second.start();
    EXPECT_EQ(second.waitEnded(), 0) << second.said();
    EXPECT_EQ(second.startedReport(), "") << second.said();
    EXPECT_TRUE(first.waitSaid(kAsked)) << first.said();
    EXPECT_EQ(told(), own);
    EXPECT_EQ(programtest::contents(
                  QDir(home.path()).filePath(QStringLiteral("Strandwright3Prefs.plist"))),
              stored);
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();

    programtest::Program third(home.path());
    third.setEnvironment(QStringLiteral("STRANDWRIGHT_PREFS_DIR"), mirrored);
    third.start();
    EXPECT_TRUE(third.waitStarted()) << third.said();
    EXPECT_TRUE(third.endsOnlyWhenEnded()) << third.said();
}

// The copy's window's thread held busy (a long task): the copy still answers a
// later start at once, and comes to the front once its window's thread is free.
TEST_F(ProgramLock, ACopyWhoseWindowIsBusyStillAnswers)
{
    const QString gate = home.filePath(QStringLiteral("gate"));
    programtest::Program first(home.path());
    preloadGates(first);
    first.setEnvironment(QStringLiteral("SW_BUSY_GATE"), gate);
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    // The main thread's id is the process's.
    ASSERT_EQ(::syscall(SYS_tgkill, first.pid(), first.pid(), SIGUSR1), 0);
    ASSERT_TRUE(fw::RunEventsUntil([&] { return QFile::exists(gate + QStringLiteral(".busy")); },
                                   programtest::kDeadlineMs));

    programtest::Program second(home.path());
    second.start();
    EXPECT_EQ(second.waitEnded(), 0) << second.said();
    EXPECT_EQ(second.startedReport(), "") << second.said();
    programtest::writeFile(gate, "");
    EXPECT_TRUE(first.waitSaid(kAsked)) << first.said();
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// Something other than the socket at its place when the copy starts: the copy says
// so, and listens as soon as the place is cleared; meanwhile a later start says it
// could not reach the copy, and why, rather than calling it hung.
TEST_F(ProgramLock, ASocketsPlaceTakenIsNamedAndListenedOnOnceItClears)
{
    QString failure;
    const QString place = fw::SingleInstance::serverName(home.path(), failure);
    ASSERT_FALSE(place.isEmpty()) << failure.toStdString();
    ASSERT_TRUE(QDir().mkpath(place));
    programtest::Program first(home.path());
    first.start();
    const QString why = QStringLiteral("something other than its socket stands at ") + place;
    EXPECT_TRUE(first.waitSaid(kMessage + "A later start of the program cannot bring this copy "
                                          "to the front: " +
                               why.toUtf8() +
                               ". It will say so instead. Remove what stands in the way; the "
                               "program listens again as soon as it can."))
        << first.said();
    {
        programtest::Program second(home.path());
        second.start();
        EXPECT_TRUE(second.waitSaid(
            kMessage + "Strandwright is already running on the preferences folder " +
            folder().toUtf8() + " (its lock file " + lock().toUtf8() +
            " is held), but this start could not reach it: " + why.toUtf8() + "."))
            << second.said();
        EXPECT_EQ(second.startedReport(), "") << second.said();
    }
    ASSERT_TRUE(QDir().rmdir(place));
    ASSERT_TRUE(fw::RunEventsUntil([&] { return socket() == place; }, programtest::kDeadlineMs))
        << first.said() << told().toStdString();
    programtest::Program third(home.path());
    third.start();
    EXPECT_EQ(third.waitEnded(), 0) << third.said();
    EXPECT_TRUE(first.waitSaid(kAsked)) << first.said();
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// Another user made the folder the copy's socket would go in (the temporary
// folder's, no runtime folder set): the copy refuses it and says so, and a later
// start is told why it cannot reach the copy, never answered by that user. Once
// that folder goes, the copy listens and a later start reaches it.
TEST_F(ProgramLock, ASocketFolderOfAnotherUserIsRefusedAndNamed)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QString taken = QDir(temporary.path()).filePath(QStringLiteral("strandwright-%1").arg(::getuid()));
    ASSERT_EQ(::mkdir(QFile::encodeName(taken).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), kOtherUser, kOtherUser), 0);
    const auto inTheirTemporaryFolder = [&](programtest::Program& program) {
        program.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), QString());
        program.setEnvironment(QStringLiteral("TMPDIR"), temporary.path());
    };
    programtest::Program first(home.path());
    inTheirTemporaryFolder(first);
    first.start();
    const QByteArray why = "the folder " + taken.toUtf8() +
                           " for its socket cannot be used: it belongs to another user";
    EXPECT_TRUE(first.waitSaid(kMessage + "A later start of the program cannot bring this copy "
                                          "to the front: " + why + "."))
        << first.said();
    programtest::Program second(home.path());
    inTheirTemporaryFolder(second);
    second.start();
    EXPECT_TRUE(second.waitSaid(kMessage + "Strandwright is already running on the preferences "
                                           "folder " + folder().toUtf8() + " (its lock file " +
                                lock().toUtf8() + " is held), but this start could not reach it: " +
                                why + "."))
        << second.said();
    EXPECT_TRUE(second.running()) << second.said();  // waits for the user at its message

    // The folder gone, the copy makes it its own and listens, as its words promised.
    ASSERT_TRUE(QDir().rmdir(taken));
    ASSERT_TRUE(fw::RunEventsUntil([&] { return !socket().isEmpty(); }, programtest::kDeadlineMs))
        << first.said() << told().toStdString();
    EXPECT_FALSE(told().contains("nosocket=")) << told().toStdString();
    programtest::Program third(home.path());
    inTheirTemporaryFolder(third);
    third.start();
    EXPECT_EQ(third.waitEnded(), 0) << third.said();
    EXPECT_TRUE(first.waitSaid(kAsked)) << first.said();
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// A process of another user that listens where the lock says and answers anything.
class OtherUsersListener {
public:
    // Listens at `folder`/s, a folder it is given.
    explicit OtherUsersListener(const QString& folder) : socket_(QDir(folder).filePath(QStringLiteral("s")))
    {
        const QByteArray dir = QFile::encodeName(folder);
        EXPECT_EQ(::chown(dir.constData(), kOtherUser, kOtherUser), 0);
        const QByteArray path = QFile::encodeName(socket_);
        pid_ = ::fork();
        if (pid_ != 0) return;
        // Only calls a child of a threaded process may make, until it ends.
        if (::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 8) != 0)
            ::_exit(3);
        for (;;) {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0) continue;
            if (::write(c, "front\n", 6) != 6) {
            }
            ::close(c);
        }
    }
    ~OtherUsersListener()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }
    QString socket() const { return socket_; }
    bool listening() const { return QFileInfo(socket_).exists(); }

private:
    QString socket_;
    pid_t pid_;
};

// The system's lock on the lock file held by a child of the test running as
// another user, as that user's copy holds it.
class OtherUsersLock {
public:
    explicit OtherUsersLock(const QString& lock)
    {
        const QByteArray path = QFile::encodeName(lock);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls a child of a threaded process may make, until it ends.
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
                ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
                ::flock(fd, LOCK_EX) != 0)
                ::_exit(2);
            for (;;) ::pause();
        }
    }
    ~OtherUsersLock()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

// A lock held by another process, with what it tells: the start says what it
// found (whose copy it is, or that the holder is not the copy the file names),
// ends with a failure and does not run; it advises ending a process only where
// that process was reached and did not answer.
TEST_F(ProgramLock, ALockHeldElsewhereIsNamedAsItIs)
{
    enum class Holder {
        OtherUsersAnswer,
        AnotherHost,
        AnotherHostNamedHere,
        OtherUsersCopy,
        NotTheCopyNamed
    };
    const struct {
        const char* name;
        Holder holder;
    } holders[] = {
        {"another user's answer at the socket named", Holder::OtherUsersAnswer},
        {"another host", Holder::AnotherHost},
        // Lines written over in place: the system names this process as the holder.
        {"another host named by a holder here", Holder::AnotherHostNamedHere},
        {"another user's copy", Holder::OtherUsersCopy},
        {"a process other than the copy named", Holder::NotTheCopyNamed},
    };
    const QByteArray here = fw::InstanceLock::thisHost().toUtf8();
    const QByteArray us = QByteArray::number(QCoreApplication::applicationPid());
    for (const auto& row : holders) {
        SCOPED_TRACE(row.name);
        char open[] = "/tmp/sw-other-XXXXXX";
        ASSERT_NE(::mkdtemp(open), nullptr);
        ASSERT_EQ(::chmod(open, 0755), 0);
        std::unique_ptr<OtherUsersListener> other;
        std::unique_ptr<OtherUsersLock> otherLock;
        // The test's own hold on the lock file, through which it writes what the
        // file tells.
        const int held = ::open(QFile::encodeName(lock()).constData(),
                                O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(held, 0);
        QByteArray text;
        QByteArray said = "Strandwright is already running on the preferences folder " +
                          folder().toUtf8();
        switch (row.holder) {
        case Holder::OtherUsersAnswer:
            other = std::make_unique<OtherUsersListener>(QString::fromLocal8Bit(open));
            ASSERT_TRUE(fw::RunEventsUntil([&] { return other->listening(); },
                                           programtest::kDeadlineMs));
            text = "pid=" + us + "\nhost=" + here + "\nsocket=" + QFile::encodeName(other->socket());
            said += " (its lock file " + lock().toUtf8() +
                    " is held), but this start could not reach it: what listens at its socket " +
                    QFile::encodeName(other->socket()) + " is a process of another user.";
            break;
        case Holder::AnotherHost:
            text = "pid=4242\nhost=far.example";
            said += " on the computer far.example (process 4242 there). Quit it there, or start "
                    "the program with another preferences folder (STRANDWRIGHT_PREFS_DIR), and "
                    "start the program again.";
            break;
        case Holder::AnotherHostNamedHere:
            text = "pid=4242\nhost=far.example";
            said = "The lock file " + lock().toUtf8() + " of the preferences folder " +
                   folder().toUtf8() + " is held by process " + us +
                   ", not by the copy of Strandwright it names (process 4242). End what holds it "
                   "(a backup or sync tool, for example), or start the program with another "
                   "preferences folder (STRANDWRIGHT_PREFS_DIR), and start the program again.";
            break;
        case Holder::OtherUsersCopy: {
            otherLock = std::make_unique<OtherUsersLock>(lock());
            // Held once the test's own lock call is refused.
            ASSERT_TRUE(fw::RunEventsUntil(
                [&] {
                    if (::flock(held, LOCK_EX | LOCK_NB) != 0) return true;
                    ::flock(held, LOCK_UN);
                    return false;
                },
                programtest::kDeadlineMs));
            const QByteArray pid = QByteArray::number(otherLock->pid());
            text = "pid=" + pid + "\nhost=" + here + "\nsocket=" + open + "/s";
            const QByteArray user = ::getpwuid(kOtherUser)->pw_name;
            said += " as the user " + user + " (process " + pid + "). Only " + user +
                    " can quit it; or start the program with another preferences folder "
                    "(STRANDWRIGHT_PREFS_DIR).";
            break;
        }
        case Holder::NotTheCopyNamed:
            // The copy named has ended; the test holds the lock.
            text = "pid=999999999\nhost=" + here + "\nsocket=" + open + "/s";
            said = "The lock file " + lock().toUtf8() + " of the preferences folder " +
                   folder().toUtf8() + " is held by process " + us +
                   ", not by the copy of Strandwright it names (process 999999999). End what "
                   "holds it (a backup or sync tool, for example), or start the program with "
                   "another preferences folder (STRANDWRIGHT_PREFS_DIR), and start the program "
                   "again.";
            break;
        }
        if (row.holder == Holder::AnotherHost) {
            // Over a shared disk: the system here names no holder of it.
            ASSERT_TRUE(testsupport::lockFromAfar(held));
        } else if (!otherLock) {
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        text += '\n';
        ASSERT_EQ(::write(held, text.constData(), static_cast<size_t>(text.size())), text.size());

        programtest::Program start(home.path());
        start.start();
        EXPECT_TRUE(start.waitSaid(kMessage + said)) << start.said();
        EXPECT_EQ(start.said().find("kill"), std::string::npos) << start.said();
        EXPECT_EQ(start.startedReport(), "") << start.said();
        ::close(held);
        other.reset();
        otherLock.reset();
        QDir(QString::fromLocal8Bit(open)).removeRecursively();
    }
}

// Far more idle connections than the copy has file handles: it closes what it does
// not keep and the few it keeps once their wait is over, keeps its handles for its
// own work, and a later start is answered.
TEST_F(ProgramLock, ManyIdleConnectionsLeaveTheCopyAnswering)
{
    constexpr rlim_t kCopysHandles = 256;
    constexpr int kConnections = 1100;
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_cur < kConnections + 200) {
        own.rlim_cur = std::max<rlim_t>(own.rlim_max, 4096);
        own.rlim_max = own.rlim_cur;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &own), 0);
    }
    programtest::Program first(home.path());
    first.setChildSetup([] {
        const rlimit few{kCopysHandles, kCopysHandles};
        ::setrlimit(RLIMIT_NOFILE, &few);
    });
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    const QByteArray path = QFile::encodeName(socket());
    ASSERT_FALSE(path.isEmpty()) << told().toStdString();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));

    struct Connections {
        std::vector<int> fds;
        ~Connections()
        {
            for (const int fd : fds) ::close(fd);
        }
    } idle;
    QDeadlineTimer deadline(programtest::kDeadlineMs);
    while (static_cast<int>(idle.fds.size()) < kConnections && !deadline.hasExpired()) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        // A full queue of connections not yet taken: tried again.
        while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
               errno == EAGAIN && !deadline.hasExpired())
            ::usleep(1000);
        idle.fds.push_back(fd);
    }
    ASSERT_EQ(idle.fds.size(), static_cast<size_t>(kConnections)) << first.said();
    const auto handles = [&] {
        return QDir(QStringLiteral("/proc/%1/fd").arg(first.pid())).entryList(QDir::System).size();
    };
    EXPECT_LT(handles(), 128) << "the copy's open files with the connections held";
    // Each connection is closed by the copy: at once, or after its wait.
    const auto closedByTheCopy = [&] {
        for (const int fd : idle.fds) {
            pollfd p{fd, POLLIN, 0};
            char byte = 0;
            if (::poll(&p, 1, 0) != 1 || ::recv(fd, &byte, 1, MSG_PEEK) != 0) return false;
        }
        return true;
    };
    EXPECT_TRUE(fw::RunEventsUntil(closedByTheCopy, programtest::kDeadlineMs));

    programtest::Program second(home.path());
    second.start();
    EXPECT_EQ(second.waitEnded(), 0) << second.said();
    EXPECT_TRUE(first.waitSaid(kAsked)) << first.said();
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// Used by two members in turn, each with the common umask 022: the lock file the
// first member's copy made is theirs alone to write, yet the second member's copy
// holds the folder with its own lines, that member's later start reaches it, and
// the first member's start names that member's copy truly.
TEST_F(ProgramLock, AFolderAGroupSharesWorksForEachMemberInTurn)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as two members needs root";
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());

    // The first member's copy ends without a word, as a logout ends it.
    auto first = group.member(GroupFolder::kFirst, 022);
    first->start();
    ASSERT_TRUE(first->waitStarted()) << first->said();
    EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
    struct stat left {};
    ASSERT_EQ(::stat(QFile::encodeName(group.lockFile).constData(), &left), 0);
    ASSERT_EQ(left.st_uid, GroupFolder::kFirst);
    ASSERT_EQ(left.st_mode & 0777, 0644u);

    auto second = group.member(GroupFolder::kSecond, 022);
    second->start();
    ASSERT_TRUE(second->waitStarted()) << second->said();
    EXPECT_TRUE(group.waitHeldBy(*second))
        << group.toldThere().toStdString() << second->said();
    EXPECT_EQ(second->said().find("could not be written"), std::string::npos) << second->said();

    auto secondAgain = group.member(GroupFolder::kSecond, 022);
    secondAgain->start();
    EXPECT_EQ(secondAgain->waitEnded(), 0) << secondAgain->said();
    EXPECT_TRUE(second->waitSaid(kAsked)) << second->said();

    auto firstAgain = group.member(GroupFolder::kFirst, 022);
    firstAgain->start();
    EXPECT_TRUE(firstAgain->waitSaid(group.runningAs(GroupFolder::kSecond, second->pid())))
        << firstAgain->said();
    EXPECT_EQ(firstAgain->startedReport(), "") << firstAgain->said();
    EXPECT_TRUE(second->endsOnlyWhenEnded()) << second->said();
}

// A member whose files are that member's alone (umask 077) runs on the folder: the
// lock file is readable by the group all the same, so the other member's start
// names that copy and writes nothing. One left private by an earlier version, which
// the other member may not even open, is taken once free: the other member's copy
// runs as the one copy through a file of its own, except in a sticky folder, which
// lets no file take the left one's place: that start says so truly and whom to ask.
TEST_F(ProgramLock, AMembersLockIsNamedWhileHeldAndAPrivateOneTakenOnceFree)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as two members needs root";
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    ASSERT_NO_FATAL_FAILURE(group.expectAMembersLockNamedWhileHeld());
    ASSERT_NO_FATAL_FAILURE(group.leavePrivateLock());

    const QByteArray prefs = QFile::encodeName(group.prefs);
    ASSERT_EQ(::chmod(prefs.constData(), 03770), 0);
    auto sticky = group.member(GroupFolder::kSecond, 022);
    sticky->start();
    const QByteArray firstName = QByteArray::number(GroupFolder::kFirst);
    EXPECT_TRUE(sticky->waitSaid(
        kMessage + "The lock file " + group.lockFile.toUtf8() + " could not be made: it is the "
        "user " + firstName + "'s, this user may not open it, and no file of this user's can be "
        "put in its place (Operation not permitted). Another copy of the program could run on "
        "the same preferences folder unnoticed, so the settings are not saved in this run. Once "
        "no copy of the program runs on the folder, the user " + firstName + " (or the folder's "
        "owner) can remove it; then start the program again."))
        << sticky->said();
    sticky.reset();
    ASSERT_EQ(::chmod(prefs.constData(), 02770), 0);

    auto secondAgain = group.member(GroupFolder::kSecond, 022);
    secondAgain->start();
    ASSERT_TRUE(secondAgain->waitStarted()) << secondAgain->said();
    EXPECT_EQ(secondAgain->said().find(kMessage.toStdString()), std::string::npos)
        << secondAgain->said();
    EXPECT_TRUE(group.waitHeldBy(*secondAgain))
        << group.toldThere().toStdString() << secondAgain->said();
    // The one copy: the member's later start reaches it.
    auto later = group.member(GroupFolder::kSecond, 022);
    later->start();
    EXPECT_EQ(later->waitEnded(), 0) << later->said();
    EXPECT_TRUE(secondAgain->waitSaid(kAsked)) << secondAgain->said();
    EXPECT_TRUE(secondAgain->endsOnlyWhenEnded()) << secondAgain->said();
}

// Two starts of a member take a private lock file left free by the same road at
// one moment: the one held at its own file's lock finds, once let go, that the file
// its own replaced is the other's, held: it puts that back and reaches the other
// copy, which keeps the folder.
TEST_F(ProgramLock, ATakeOverThatReplacedAHeldFilePutsItBack)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as two members needs root";
    GroupFolder group;
    ASSERT_NO_FATAL_FAILURE(group.make());
    auto first = group.member(GroupFolder::kFirst, 077);
    first->start();
    ASSERT_TRUE(first->waitStarted()) << first->said();
    EXPECT_TRUE(first->endsOnlyWhenEnded()) << first->said();
    ASSERT_NO_FATAL_FAILURE(group.leavePrivateLock());

    const QString gate = QDir(group.sockets).filePath(QStringLiteral("gate"));
    auto held = group.member(GroupFolder::kSecond, 022);
    preloadGates(*held);
    held->setEnvironment(QStringLiteral("SW_FLOCK_GATE"), gate);
    held->setEnvironment(QStringLiteral("SW_FLOCK_GATE_OWN"), QStringLiteral("1"));
    held->start();
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return QFile::exists(gate + QStringLiteral(".waiting")) || !held->running(); },
        programtest::kDeadlineMs))
        << held->said();

    auto other = group.member(GroupFolder::kSecond, 022);
    other->start();
    ASSERT_TRUE(other->waitStarted()) << other->said();
    ASSERT_TRUE(group.waitHeldBy(*other)) << group.toldThere().toStdString();
    programtest::writeFile(gate, "");

    EXPECT_EQ(held->waitEnded(), 0) << held->said();
    EXPECT_EQ(held->startedReport(), "") << held->said();
    EXPECT_TRUE(other->waitSaid(kAsked)) << other->said();
    EXPECT_TRUE(group.waitHeldBy(*other)) << group.toldThere().toStdString();
    EXPECT_EQ(other->said().find("replaced"), std::string::npos) << other->said();
    EXPECT_TRUE(other->endsOnlyWhenEnded()) << other->said();
}

// On a btrfs subvolume, where a desktop install keeps its users' homes, stat gives
// the lock file the subvolume's device number while the system's lock table prints
// the file system's own, and a file of another subvolume may have the same inode
// number. A member's copy holds the folder: another member's start names that copy
// and ends, writing nothing. Once it has ended, leaving its lock file private (as an
// earlier version did), a flock on a file of the other subvolume with the same
// numbers in the lock table stops no start: the other member's copy runs.
TEST_F(ProgramLock, AMembersLockOnABtrfsSubvolumeIsHeldByItsCopyAlone)
{
    if (::geteuid() != 0) GTEST_SKIP() << "running the program as two members needs root";
    const testsupport::MountedFolder disk = testsupport::MountedFolder::btrfsSubvolume();
    if (disk.mayNotMount()) GTEST_SKIP() << disk.why();
    ASSERT_TRUE(disk.mounted()) << disk.why();
    GroupFolder group(disk.path());
    ASSERT_NO_FATAL_FAILURE(group.make());
    ASSERT_NO_FATAL_FAILURE(group.expectAMembersLockNamedWhileHeld());
    ASSERT_NO_FATAL_FAILURE(group.leavePrivateLock());

    struct stat left {};
    ASSERT_EQ(::stat(QFile::encodeName(group.lockFile).constData(), &left), 0);
    // Small subvolumes number their inodes alike: a few files find the lock's number.
    QString same;
    for (int i = 0; i < 1000 && same.isEmpty(); ++i) {
        const QString candidate =
            QString::fromStdString(disk.other()) + QStringLiteral("/f%1").arg(i);
        programtest::writeFile(candidate, "");
        struct stat made {};
        ASSERT_EQ(::stat(QFile::encodeName(candidate).constData(), &made), 0);
        if (made.st_ino == left.st_ino) same = candidate;
    }
    ASSERT_FALSE(same.isEmpty()) << "no file of the other subvolume has inode " << left.st_ino;
    const OtherUsersLock elsewhere(same);
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] {
            const int fd = ::open(QFile::encodeName(same).constData(), O_RDONLY | O_CLOEXEC);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
            return held;
        },
        programtest::kDeadlineMs));

    auto second = group.member(GroupFolder::kSecond, 022);
    second->start();
    ASSERT_TRUE(second->waitStarted()) << second->said();
    EXPECT_TRUE(group.waitHeldBy(*second))
        << group.toldThere().toStdString() << second->said();
    EXPECT_TRUE(second->endsOnlyWhenEnded()) << second->said();
}

}  // namespace
