// The built program's claim on its preferences folder at its edges: two starts at
// one moment with the first one's lock call held back; the lock file removed or
// replaced while a copy runs; a copy whose window's thread is busy; the place of
// the copy's socket taken by something else, or its folder by another user; a lock
// held by another user's process or copy, from another host, or by a process that
// is not the copy it names; a dead copy's number another copy has now; many idle
// connections to the running copy. Each ends with one copy running and every start
// told the truth. The members of a group sharing the folder: program_lock_members_test.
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
#include <QDeadlineTimer>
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

#include "framework/one_copy/instance_lock.h"
#include "framework/one_copy/single_instance.h"
#include "program_lock.h"
#include "program_process.h"
#include "support/lock_from_afar.h"
#include "support/mounted_folder.h"

namespace {

using programtest::kAsked;
using programtest::kMessage;
using programtest::kOtherUser;
using programtest::OtherUsersLock;
using programtest::ProgramLock;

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

// The running copy's lock file written over in place (the same file): with the lines
// of a process of this computer that has ended (by hand, a backup restored), the
// system names the running copy as the lock's holder, so a later start reaches it and
// the copy's own lines are back; with the lines of a copy on another computer, which
// it can neither prove nor refute, the copy gives the folder up and says so (written
// back, two copies would run where two starts meet at one instant), and a later start
// runs as the folder's one copy.
TEST_F(ProgramLock, ALockWrittenOverInPlaceIsWrittenBackOnlyWhereItNamesNoCopy)
{
    const QByteArray here = fw::InstanceLock::thisHost().toUtf8();
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "another computer's lines" : "an ended process's lines");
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
            const QByteArray lines =
                "pid=999999\nhost=" + (elsewhere ? QByteArray("elsewhere") : here) + "\n\n";
            ASSERT_EQ(file.write(lines), lines.size());
        }
        ASSERT_EQ(inode(), before);

        programtest::Program second(home.path());
        second.start();
        if (elsewhere) {
            EXPECT_TRUE(first.waitSaid(kMessage + "Another copy of the program (process 999999 "
                                                  "on elsewhere) took the preferences folder"))
                << first.said();
            EXPECT_TRUE(second.waitStarted()) << second.said();
            EXPECT_TRUE(fw::RunEventsUntil(
                [&] { return told().startsWith("pid=" + QByteArray::number(second.pid())); },
                programtest::kDeadlineMs))
                << told().toStdString();
            EXPECT_TRUE(second.endsOnlyWhenEnded()) << second.said();
        } else {
            EXPECT_EQ(second.waitEnded(), 0) << second.said();
            EXPECT_TRUE(first.waitSaid(kAsked)) << first.said();
            EXPECT_EQ(told(), own);
        }
        EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
    }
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
        // An ended process's lines, which the copy writes its own back over.
        const QByteArray ended =
            "pid=999999\nhost=" + fw::InstanceLock::thisHost().toUtf8() + "\n\n";
        ASSERT_EQ(file.write(ended), ended.size());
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

// A folder copied while its copy runs (cp -a: its lock file too, lines naming that
// copy exactly): the lock table shows that copy's lock on the first folder's file,
// another file of the same disk, so a start on the copy runs a copy of its own there
// with its own lines, and the first copy is not asked to the front.
TEST_F(ProgramLock, AFolderCopiedWhileItsCopyRunsRunsACopyOfItsOwn)
{
    programtest::Program first(home.path());
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    const QByteArray own = told();
    QTemporaryDir copied;
    ASSERT_TRUE(copied.isValid());
    for (const QString& name : QDir(home.path()).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(QDir(home.path()).filePath(name), copied.filePath(name)));
    ASSERT_EQ(programtest::contents(copied.filePath(QStringLiteral("Strandwright.lock"))), own);

    programtest::Program second(copied.path());
    second.start();
    EXPECT_TRUE(second.waitStarted()) << second.said();
    EXPECT_TRUE(programtest::contents(copied.filePath(QStringLiteral("Strandwright.lock")))
                    .startsWith("pid=" + QByteArray::number(second.pid()) + '\n'));
    EXPECT_EQ(first.said().find(kAsked.toStdString()), std::string::npos) << first.said();
    EXPECT_EQ(told(), own);
    EXPECT_TRUE(second.endsOnlyWhenEnded()) << second.said();
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// Starts `program` as the process `number`, which none has now: the system gives a
// new process the number after the last it gave (/proc/sys/kernel/ns_last_pid, which
// root may set). Another process of the machine may take it first: tried again, a
// start given another number ending before it runs the program. False where the
// number cannot be set.
bool startAsNumber(programtest::Program& program, qint64 number)
{
    program.setChildSetup([number] {
        if (::getpid() != number) ::_exit(97);
    });
    QDeadlineTimer deadline(programtest::kDeadlineMs);
    while (!deadline.hasExpired()) {
        const int last = ::open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
        const QByteArray before = QByteArray::number(number - 1);
        const bool set = last >= 0 && ::write(last, before.constData(), size_t(before.size())) ==
                                          before.size();
        if (last >= 0) ::close(last);
        if (!set) return false;
        program.start();
        if (program.pid() == number) return true;
        program.waitEnded();
    }
    return false;
}

// A copy killed leaves its lines in its lock file; its process number is handed on
// to another copy of the program, of the same user, running on another folder (as a
// wrap of the numbers or a reboot hands numbers on). The lines name no copy, so a
// start on the folder runs at once. Lines of an older version, which carry the
// number alone, naming that copy as well: it never answers for this folder, and the
// start runs once it has had its while to answer.
TEST_F(ProgramLock, ADeadCopysNumberHandedOnNamesNoCopy)
{
    if (::geteuid() != 0) GTEST_SKIP() << "giving a process a chosen number needs root";
    programtest::Program dead(home.path());
    dead.start();
    ASSERT_TRUE(dead.waitStarted()) << dead.said();
    const qint64 number = dead.pid();
    const QByteArray left = told();
    ASSERT_TRUE(left.contains("socket=")) << left.toStdString();
    dead.killNow();

    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    programtest::writePreferences(other.path(), {});
    programtest::Program elsewhere(other.path());
    ASSERT_TRUE(startAsNumber(elsewhere, number)) << "the number " << number << " is not free";
    ASSERT_TRUE(elsewhere.waitStarted()) << elsewhere.said();
    ASSERT_EQ(told(), left);

    const struct {
        const char* name;
        QByteArray lines;
    } rows[] = {
        {"the dead copy's lines", left},
        {"an older version's lines", "pid=" + QByteArray::number(number) + "\nhost=" +
                                         fw::InstanceLock::thisHost().toUtf8() + "\nsocket=" +
                                         QFile::encodeName(socket()) + "\n\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        programtest::writeFile(lock(), row.lines);
        programtest::Program start(home.path());
        start.start();
        EXPECT_TRUE(start.waitStarted()) << start.said();
        EXPECT_EQ(start.said().find(kMessage.toStdString()), std::string::npos) << start.said();
        start.killNow();
    }
    EXPECT_TRUE(elsewhere.endsOnlyWhenEnded()) << elsewhere.said();
}

// Whether the copy was stopped is read in order with what it sees (a lost folder's
// words say so): SIGCONT stays blocked in every thread of the running copy, its
// listener's too, and no handler of it, which may run late on any thread, counts it.
TEST_F(ProgramLock, EveryThreadOfTheCopyKeepsSIGCONTBlockedAndNoneCatchesIt)
{
    programtest::Program copy(home.path());
    copy.start();
    ASSERT_TRUE(copy.waitStarted()) << copy.said();
    const QString tasks = QStringLiteral("/proc/%1/task").arg(copy.pid());
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_GE(threads.size(), 2) << "the copy's listener runs in a thread of its own";
    const qulonglong cont = 1ULL << (SIGCONT - 1);
    for (const QString& thread : threads) {
        SCOPED_TRACE(thread.toStdString());
        QFile status(tasks + QLatin1Char('/') + thread + QStringLiteral("/status"));
        ASSERT_TRUE(status.open(QIODevice::ReadOnly));
        qulonglong blocked = 0, caught = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            const qulonglong set = line.mid(7).trimmed().toULongLong(nullptr, 16);
            if (line.startsWith("SigBlk:")) blocked = set;
            if (line.startsWith("SigCgt:")) caught = set;
        }
        EXPECT_NE(blocked & cont, 0u) << std::hex << "SigBlk " << blocked;
        EXPECT_EQ(caught & cont, 0u) << std::hex << "SigCgt " << caught;
    }
    EXPECT_TRUE(copy.endsOnlyWhenEnded()) << copy.said();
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
    // The lock file the copy will hold, made first: its socket's name tells it apart.
    programtest::writeFile(lock(), {});
    struct stat held {};
    ASSERT_EQ(::stat(QFile::encodeName(lock()).constData(), &held), 0);
    fw::LockPlace file;
    file.inode = held.st_ino;
    file.fileDevice = held.st_dev;
    QString failure;
    const QString place = fw::SingleInstance::serverName(home.path(), file, failure);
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
        text += "\n\n";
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

}  // namespace
