// One running copy per preferences folder, claimed within one process: a later
// claim (made from a thread of its own, as another process would, while this one's
// events run) on the folder, however its path is spelt, is refused once the first
// has answered it; another folder runs beside it; the lock file is held by the
// system's lock alone, never removed, made again when removed while the copy runs;
// what stands at its place is opened only when it is a file; the socket lives in a
// folder of the user's alone; the running copy takes one bounded form of request.
// Two processes on one folder are tested with the built program (tests/app).
#include <gtest/gtest.h>

#include <linux/magic.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "framework/core/file_systems.h"
#include "framework/one_copy/single_instance.h"
#include "lock_child.h"
#include "support/lock_from_afar.h"
#include "support/file_probes.h"
#include "support/manual_clock.h"
#include "support/mounted_folder.h"
#include "support/run_events.h"

namespace {

constexpr int kDeadlineMs = 10000;
using Claim = fw::SingleInstance::Claim;

// A later start's claim on `folder`, made from a thread while this thread's events
// run (the running copy's request reaches it through them). It waits for an answer
// longer than the test waits for it to end: one that ends in time was answered.
Claim claimFromAnotherStart(const QString& folder, const QByteArray& startupId = {})
{
    const int waitMs = 2 * kDeadlineMs;
    std::atomic<Claim> runs = Claim::NotAnswered;
    std::unique_ptr<QThread> start(QThread::create([&] {
        fw::SingleInstance later(folder, waitMs);
        later.setStartupId(startupId);
        runs = later.claim();
    }));
    start->start();
    EXPECT_TRUE(fw::RunEventsUntil([&] { return start->isFinished(); }, kDeadlineMs));
    start->wait();
    return runs;
}

QString lockFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("Strandwright.lock"));
}

// Where a copy listens that holds the folder's lock file, made first where none stands (a
// copy holds the file it finds there).
QString socketOf(const QString& folder)
{
    const QByteArray lock = QFile::encodeName(lockFile(folder));
    ::close(::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    struct stat held {};
    EXPECT_EQ(::stat(lock.constData(), &held), 0);
    fw::LockPlace file;
    file.inode = held.st_ino;
    file.fileDevice = held.st_dev;
    QString failure;
    const QString name = fw::SingleInstance::serverName(folder, file, failure);
    EXPECT_EQ(failure.toStdString(), "");
    return name;
}

// The system's exclusive lock on the lock file, as another process would hold it
// (or, `fromAfar`, another computer); what the file tells is written into it.
class HeldLock {
public:
    HeldLock(const QString& folder, const QByteArray& told, bool fromAfar = false)
        : fd_(::open(QFile::encodeName(lockFile(folder)).constData(),
                     O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644))
    {
        // A lock taken through another open file description stands for another
        // process: flock locks belong to the description.
        EXPECT_GE(fd_, 0);
        if (fromAfar) EXPECT_TRUE(testsupport::lockFromAfar(fd_));
        else EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
        // Ended as every copy ends its lines.
        const QByteArray whole = told + '\n';
        EXPECT_EQ(::write(fd_, whole.constData(), static_cast<size_t>(whole.size())), whole.size());
    }
    ~HeldLock() { release(); }
    void release()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

QByteArray toldBy(qint64 pid, const QString& host, const QString& socket)
{
    return "pid=" + QByteArray::number(pid) + "\nhost=" + host.toUtf8() + "\nsocket=" +
           QFile::encodeName(socket) + '\n';
}

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString folder() const { return home.path(); }
};

TEST_F(SingleInstanceTest, ALaterClaimOnTheFolderIsRefusedAndAsksTheFirstToTheFront)
{
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QFile::link(folder(), home.filePath(QStringLiteral("link"))));
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());

    fw::SingleInstance first(folder());
    QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
    ASSERT_EQ(first.claim(), Claim::Runs);
    EXPECT_EQ(first.listenFailure().toStdString(), "");

    const struct {
        const char* name;
        QString folder;
        Claim claim;
    } laterClaims[] = {
        {"the same folder", folder(), Claim::Answered},
        {"spelt with a trailing ./", folder() + QStringLiteral("/./"), Claim::Answered},
        {"through a link", home.filePath(QStringLiteral("link")), Claim::Answered},
        {"another folder", other.path(), Claim::Runs},
        // The other folder's copy, gone, took nothing of this folder's with it.
        {"the same folder after the other", folder(), Claim::Answered},
    };
    int requests = 0;
    for (const auto& later : laterClaims) {
        SCOPED_TRACE(later.name);
        EXPECT_EQ(claimFromAnotherStart(later.folder), later.claim);
        if (later.claim == Claim::Answered) ++requests;
        EXPECT_TRUE(fw::RunEventsUntil([&] { return asked.count() == requests; }, kDeadlineMs))
            << asked.count() << " requests";
    }
}

TEST_F(SingleInstanceTest, TheRequestCarriesTheLaterStartsStartupId)
{
    ASSERT_TRUE(home.isValid());
    fw::SingleInstance first(folder());
    QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
    ASSERT_EQ(first.claim(), Claim::Runs);
    // One start with none, then two launched ones: each request tells its own; an
    // id that cannot be sent is left out, and the start is still answered.
    const struct {
        QByteArray id;
        QByteArray told;
    } ids[] = {
        {"", ""},
        {"launcher-12-host_TIME4242", "launcher-12-host_TIME4242"},
        {"launcher-13-host_TIME4243", "launcher-13-host_TIME4243"},
        {"two\nlines", ""},
        {QByteArray(fw::SingleInstance::kLongestStartupId + 1, 'x'), ""},
    };
    for (const auto& start : ids) {
        SCOPED_TRACE(start.id.left(40).toStdString());
        asked.clear();
        EXPECT_EQ(claimFromAnotherStart(folder(), start.id), Claim::Answered);
        ASSERT_TRUE(fw::RunEventsUntil([&] { return asked.count() == 1; }, kDeadlineMs));
        EXPECT_EQ(asked.front().front().toByteArray().toStdString(), start.told.toStdString());
    }
}

// A copy comes to the front only for a start on its own lock file: the request names
// the start's file (its device and inode, and whether its disk may be a mirror), the
// answer the copy's. A start on another file, where both disks tell files apart, is
// told so and nothing comes forward; one on a disk that may be a mirror, or an older
// version's start that names no file, is answered as before.
TEST_F(SingleInstanceTest, ACopyComesToTheFrontOnlyForAStartOnItsOwnFile)
{
    ASSERT_TRUE(home.isValid());
    struct stat own {};
    const QByteArray d = "file=", n = ":", local = ":0";
    for (const bool copyOnAMirror : {false, true}) {
        SCOPED_TRACE(copyOnAMirror ? "the copy's disk may be a mirror" : "a local disk");
        if (copyOnAMirror) fw::setFileSystemTypeSeen(FUSE_SUPER_MAGIC);
        fw::SingleInstance first(folder());
        QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
        ASSERT_EQ(first.claim(), Claim::Runs);
        ASSERT_EQ(::stat(QFile::encodeName(lockFile(folder())).constData(), &own), 0);
        const QByteArray device = QByteArray::number(static_cast<qulonglong>(own.st_dev));
        const QByteArray inode = QByteArray::number(static_cast<qulonglong>(own.st_ino));
        const QByteArray other = QByteArray::number(static_cast<qulonglong>(own.st_ino) + 1);
        const QByteArray its = d + device + n + inode + (copyOnAMirror ? ":1" : ":0") + '\n';
        const struct {
            const char* name;
            QByteArray idLine;
            bool front;
        } starts[] = {
            {"an older version's start", "launcher_TIME5", true},
            {"a start on this file", d + device + n + inode + local + " launcher_TIME5", true},
            {"a start on another file of the disk", d + device + n + other + local, false},
            {"a start on another disk", d + device + "1" + n + inode + local, false},
            {"a start through a mirror", d + "77" + n + other + ":1 launcher_TIME5", true},
        };
        const auto request = [&](const QByteArray& idLine) {
            QLocalSocket start;
            start.connectToServer(socketOf(folder()));
            EXPECT_TRUE(start.waitForConnected(kDeadlineMs));
            start.write("front\n" + idLine + '\n');
            EXPECT_TRUE(fw::RunEventsUntil(
                [&] { return start.state() == QLocalSocket::UnconnectedState; }, kDeadlineMs));
            return start.readAll();
        };
        for (const auto& start : starts) {
            SCOPED_TRACE(start.name);
            asked.clear();
            const bool front = start.front || copyOnAMirror;
            EXPECT_EQ(request(start.idLine).toStdString(),
                      ((front ? "front\n" : "another folder\n") + its).toStdString());
            // A request after it is heard after it: the first heard is this start's
            // where it came forward, else the later one's.
            EXPECT_EQ(request("marker").toStdString(), "front\n" + its.toStdString());
            ASSERT_TRUE(
                fw::RunEventsUntil([&] { return asked.count() == (front ? 2 : 1); }, kDeadlineMs));
            EXPECT_EQ(asked.front().front().toByteArray().toStdString(),
                      !front                                 ? "marker"
                      : start.idLine.endsWith("launcher_TIME5") ? "launcher_TIME5"
                                                               : "");
        }
        fw::setFileSystemTypeSeen(0);
    }
}

// A start on a folder whose lock file holds a running copy's lines (copied with the
// folder, or written by hand), in a frame no number ties here, asks the copy at the
// socket they name: that copy holds another file and says so, and the start runs as
// its own folder's copy, bringing nothing to the front.
TEST_F(SingleInstanceTest, AStartOnACopyOfAFolderInUseRunsItsOwnCopy)
{
    ASSERT_TRUE(home.isValid());
    QTemporaryDir copied;
    ASSERT_TRUE(copied.isValid());
    fw::SingleInstance first(folder());
    QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
    ASSERT_EQ(first.claim(), Claim::Runs);
    QFile held(lockFile(folder()));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    QByteArray lines = held.readAll();
    ASSERT_TRUE(lines.contains("\nsocket=")) << lines.toStdString();
    // Its number and namespace as a sandbox's copy would write them.
    const qsizetype host = lines.indexOf("\nhost=");
    const qsizetype namespaceEnd = lines.indexOf('\n', lines.indexOf("\npidns=") + 1);
    lines = "pid=2" + lines.mid(host, lines.indexOf("\npidns=") - host) + "\npidns=4026599999" +
            lines.mid(namespaceEnd);
    QFile written(lockFile(copied.path()));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    ASSERT_EQ(written.write(lines), lines.size());
    written.close();
    EXPECT_EQ(claimFromAnotherStart(copied.path()), Claim::Runs);
    // The first request the copy hears is a later start's on its own folder.
    EXPECT_EQ(claimFromAnotherStart(folder(), "marker"), Claim::Answered);
    ASSERT_TRUE(fw::RunEventsUntil([&] { return asked.count() > 0; }, kDeadlineMs));
    EXPECT_EQ(asked.front().front().toByteArray().toStdString(), "marker");
}

// A copy holding its folder through a FUSE mirror, whose lock the system keeps apart
// from the disk's: lines of a copy it can neither prove nor refute (another process
// namespace's, as a copy started at the same instant on the folder itself writes them)
// written over its own on the disk mirrored, which no watch through the mirror tells
// of, are read all the same, and the copy gives the folder up: lines of another length
// than its own, and lines just as long, which leave the file's size as the mirror
// last saw it.
TEST_F(SingleInstanceTest, ACopyThroughAMirrorReadsLinesWrittenOverItsOwnBeneathIt)
{
    ASSERT_TRUE(home.isValid());
    // Its socket in a quiet folder of its own, whose changes would make it look too.
    const QString run = home.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("run")));
    ASSERT_TRUE(QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", runtime); });
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("prefs")));
    const testsupport::MountedFolder mirror = testsupport::MountedFolder::mirrorOf(
        home.filePath(QStringLiteral("prefs")).toStdString());
    if (mirror.mayNotMount()) GTEST_SKIP() << mirror.why();
    ASSERT_TRUE(mirror.mounted()) << mirror.why();
    // Lines as long as the copy's own change no size: a mirror's cache of the file then
    // keeps showing the copy its own unless it reads past the cache.
    for (const bool sameLength : {false, true}) {
        SCOPED_TRACE(sameLength ? "lines as long as its own" : "lines of another length");
        fw::SingleInstance copy(QString::fromStdString(mirror.path()));
        QSignalSpy taken(&copy, &fw::SingleInstance::folderTaken);
        ASSERT_EQ(copy.claim(), Claim::Runs);
        QFile beneath(lockFile(home.filePath(QStringLiteral("prefs"))));
        ASSERT_TRUE(beneath.open(QIODevice::ReadWrite));
        // Once the copy has told where it listens, its last write.
        ASSERT_TRUE(fw::RunEventsUntil([&] { return beneath.readAll().contains("socket="); },
                                       kDeadlineMs));
        const qsizetype own = beneath.size();
        QByteArray host = "labbox";
        const auto linesFor = [&] {
            return "pid=1\nhost=" + host + "\npidns=4026599999\nsocket=/nowhere\nstarted=5\nboot=" +
                   locktest::thisBoot() + "\n\n";
        };
        while (sameLength && linesFor().size() < own) host += 'x';
        const QByteArray lines = linesFor();
        ASSERT_TRUE(!sameLength || lines.size() == own) << own;
        ASSERT_TRUE(beneath.seek(0));
        ASSERT_EQ(beneath.write(lines), lines.size());
        ASSERT_TRUE(beneath.resize(lines.size()));
        beneath.close();
        EXPECT_TRUE(fw::RunEventsUntil([&] { return taken.count() == 1; }, kDeadlineMs));
    }
}

// The lock file stays in the folder: held, a copy runs; let go, none does.
TEST_F(SingleInstanceTest, TheFolderIsFreeOnceItsCopyHasGoneAndTheLockStays)
{
    ASSERT_TRUE(home.isValid());
    {
        fw::SingleInstance first(folder());
        ASSERT_EQ(first.claim(), Claim::Runs);
    }
    EXPECT_TRUE(QFileInfo(lockFile(folder())).isFile());
    fw::SingleInstance next(folder());
    EXPECT_EQ(next.claim(), Claim::Runs);
}

// Removed (or replaced) while the copy runs, the lock file is made and locked again
// at once, so a later start finds the folder held and reaches the copy.
TEST_F(SingleInstanceTest, ALockRemovedWhileTheCopyRunsIsMadeAgain)
{
    ASSERT_TRUE(home.isValid());
    fw::SingleInstance first(folder());
    QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
    ASSERT_EQ(first.claim(), Claim::Runs);
    const QString lock = lockFile(folder());
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by an empty file" : "removed");
        ASSERT_TRUE(QFile::remove(lock));
        if (replaced) {
            QFile empty(lock);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(fw::RunEventsUntil(
            [&] {
                QFile file(lock);
                return file.open(QIODevice::ReadOnly) && file.readAll().contains("socket=");
            },
            kDeadlineMs));
        asked.clear();
        EXPECT_EQ(claimFromAnotherStart(folder()), Claim::Answered);
        EXPECT_TRUE(fw::RunEventsUntil([&] { return asked.count() == 1; }, kDeadlineMs));
    }
}

// A socket removed while the copy runs (a cleaner of old files) is made again; one
// a killed copy left is replaced.
TEST_F(SingleInstanceTest, ASocketLeftOrRemovedIsMadeAgain)
{
    ASSERT_TRUE(home.isValid());
    const QString socket = socketOf(folder());
    {
        // A killed copy's server leaves its socket's file behind.
        const int left = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socket);
        std::copy(path.cbegin(), path.cend(), address.sun_path);
        ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(left);
        ASSERT_TRUE(QFileInfo(socket).exists());
    }
    fw::SingleInstance first(folder());
    QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
    ASSERT_EQ(first.claim(), Claim::Runs);
    for (int removal = 0; removal <= 2; ++removal) {
        SCOPED_TRACE(removal);
        if (removal > 0) {
            ASSERT_TRUE(QFile::remove(socket));
            ASSERT_TRUE(fw::RunEventsUntil([&] { return QFileInfo(socket).exists(); }, kDeadlineMs));
        }
        EXPECT_EQ(claimFromAnotherStart(folder()), Claim::Answered);
        EXPECT_TRUE(fw::RunEventsUntil([&] { return asked.count() == removal + 1; }, kDeadlineMs));
    }
}

// A socket at the copy's socket's place where a live process listens (another copy's: a
// folder bound at this path in another mount namespace names its socket alike where the
// names do not tell files apart) is never replaced: the copy says it cannot listen there.
TEST_F(SingleInstanceTest, ASocketALiveProcessListensAtIsNeverReplaced)
{
    ASSERT_TRUE(home.isValid());
    const QString socket = socketOf(folder());
    QLocalServer other;
    other.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(other.listen(socket));
    const ino_t theirs = testsupport::inodeOf(socket);
    fw::SingleInstance copy(folder());
    ASSERT_EQ(copy.claim(), Claim::Runs);
    EXPECT_EQ(copy.listenFailure().toStdString(),
              ("another process listens at its socket " + socket).toStdString());
    EXPECT_EQ(testsupport::inodeOf(socket), theirs);
    QLocalSocket start;
    start.connectToServer(socket);
    EXPECT_TRUE(start.waitForConnected(kDeadlineMs));
    EXPECT_TRUE(other.waitForNewConnection(kDeadlineMs));
}

// A copy that takes a start's connection late in the start's while to be answered still
// has a whole while to answer it: "does not answer" is said only of a copy given that. It
// is an older version's, whose answer names no file: answered all the same.
TEST_F(SingleInstanceTest, EachAskAtTheSocketHasAWholeWhileToBeAnswered)
{
    ASSERT_TRUE(home.isValid());
    testsupport::ManualClock clock;  // the holder's while, which the test lets pass
    const QString socket = socketOf(folder());
    HeldLock held(folder(), toldBy(QCoreApplication::applicationPid(),
                                   fw::InstanceLock::thisHost(), socket));
    const QByteArray path = QFile::encodeName(socket);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 4), 0);
    const auto closeListening = qScopeGuard([&] { ::close(listening); });
    // The next connection, once its request is whole.
    const auto request = [&] {
        pollfd comes{listening, POLLIN, 0};
        if (::poll(&comes, 1, kDeadlineMs) != 1) return -1;
        const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        QByteArray got;
        char byte = 0;
        while (got.count('\n') < 2 && ::read(connection, &byte, 1) == 1) got += byte;
        return connection;
    };
    std::atomic<Claim> claimed = Claim::Runs;
    std::atomic<bool> ended = false;
    std::unique_ptr<QThread> start(QThread::create([&] {
        fw::SingleInstance later(folder(), kDeadlineMs);
        claimed = later.claim();
        ended = true;
    }));
    start->start();
    // Its first ask is left unanswered while all but a moment of the holder's while passes.
    const int first = request();
    ASSERT_GE(first, 0);
    clock.advance(kDeadlineMs - 1);
    ::close(first);
    const int second = request();
    ASSERT_GE(second, 0);
    // Answered once an ask that had only that moment would long have given up.
    fw::RunEventsUntil([&] { return ended.load(); }, 500);
    EXPECT_EQ(::send(second, "front\n", 6, MSG_NOSIGNAL), 6);
    EXPECT_TRUE(fw::RunEventsUntil([&] { return ended.load(); }, kDeadlineMs));
    start->wait();
    ::close(second);
    EXPECT_EQ(claimed.load(), Claim::Answered);
}

// The socket's folder is the user's alone: the runtime folder when it is the
// user's own of mode 0700, otherwise one made for the user under the temporary
// folder, refused and named when another user made it or others may use it.
TEST(SocketFolder, IsTheUsersAloneOrRefusedAndNamed)
{
    const uid_t other = ::getuid() == 0 ? 65534 : 0;
    const QString own = QStringLiteral("strandwright-%1").arg(::getuid());
    const struct {
        const char* name;
        // What the test makes: "runtime" a folder of this mode, "link" a link to a
        // 0700 folder, "" none; `fallback` likewise for the folder under temporary,
        // "other" one of another user, "file" a file.
        const char* runtime;
        const char* fallback;
        const char* chosen;  // "runtime", "fallback" or "" (refused)
        const char* failure;
    } rows[] = {
        {"the runtime folder, the user's own", "0700", "", "runtime", ""},
        {"a runtime folder others may use", "0755", "", "fallback", ""},
        {"a runtime folder that is a link", "link", "", "fallback", ""},
        {"no runtime folder", "", "", "fallback", ""},
        {"no runtime folder, the user's own made before", "", "0700", "fallback", ""},
        {"another user's folder in its place", "", "other", "", "it belongs to another user"},
        {"a folder others may use in its place", "", "0777", "",
         "others may use it (its mode is 0777)"},
        {"a link in its place", "", "link", "", "it is a symbolic link"},
        {"a file in its place", "", "file", "", "it is not a folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir top;
        ASSERT_TRUE(top.isValid());
        const QString target = top.filePath(QStringLiteral("target"));
        ASSERT_EQ(::mkdir(QFile::encodeName(target).constData(), 0700), 0);
        const auto make = [&](const QString& path, const std::string& what) {
            const QByteArray p = QFile::encodeName(path);
            if (what.empty()) return;
            if (what == "link") ASSERT_TRUE(QFile::link(target, path));
            else if (what == "file") ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
            else {
                ASSERT_EQ(::mkdir(p.constData(), 0700), 0);
                if (what == "other") ASSERT_EQ(::chown(p.constData(), other, other), 0);
                else ASSERT_EQ(::chmod(p.constData(), std::stoi(what, nullptr, 8)), 0);
            }
        };
        const QString runtime = top.filePath(QStringLiteral("runtime"));
        const QString temporary = top.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(temporary));
        const QString fallback = QDir(temporary).filePath(own);
        make(runtime, row.runtime);
        make(fallback, row.fallback);
        QString failure;
        const QString chosen = fw::SingleInstance::userSocketFolder(runtime, temporary, failure);
        const std::string expected = std::string(row.chosen) == "runtime"    ? runtime.toStdString()
                                     : std::string(row.chosen) == "fallback" ? fallback.toStdString()
                                                                             : "";
        EXPECT_EQ(chosen.toStdString(), expected);
        if (*row.failure == '\0') {
            EXPECT_EQ(failure.toStdString(), "");
            struct stat made {};
            ASSERT_EQ(::lstat(QFile::encodeName(chosen).constData(), &made), 0);
            EXPECT_EQ(made.st_mode & 07777, 0700u);
        } else {
            EXPECT_EQ(failure.toStdString(), ("the folder " + fallback.toStdString() +
                                              " for its socket cannot be used: " + row.failure));
        }
    }
}

// What stands at the lock's place when no copy holds it: a file of any bytes is the
// lock and is held; anything else is named, is never opened as a file (a pipe, a
// link to a device: the claim does not wait on it), stays as it was, and the claim
// runs unguarded.
TEST_F(SingleInstanceTest, OnlyAFileAtTheLocksPlaceIsOpenedAndHeld)
{
    const struct {
        const char* name;
        const char* bytes;  // for a file; else what the test makes
        Claim claim;
        const char* failure;
    } locks[] = {
        {"empty", "", Claim::Runs, ""},
        {"other bytes", "\x01\xffnot a lock\n", Claim::Runs, ""},
        {"a process that is gone", "pid=999999999\nhost=elsewhere\nsocket=/nowhere\n\n", Claim::Runs,
         ""},
        {"a folder", "<folder>", Claim::Unguarded, "a folder stands at its place"},
        {"a link that leads nowhere", "<link gone>", Claim::Unguarded,
         "a symbolic link stands at its place"},
        {"a named pipe", "<fifo>", Claim::Unguarded, "it is not a file"},
        {"a link to /dev/zero", "<link /dev/zero>", Claim::Unguarded,
         "a symbolic link stands at its place"},
    };
    for (const auto& left : locks) {
        SCOPED_TRACE(left.name);
        QTemporaryDir prefs;
        ASSERT_TRUE(prefs.isValid());
        const QString lock = lockFile(prefs.path());
        const std::string what = left.bytes;
        if (what == "<folder>") ASSERT_TRUE(QDir().mkpath(lock + QStringLiteral("/inside")));
        else if (what == "<link gone>") ASSERT_TRUE(QFile::link(QStringLiteral("gone"), lock));
        else if (what == "<link /dev/zero>") ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), lock));
        else if (what == "<fifo>") ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        else {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(left.bytes) >= 0);
        }
        // A claim that waited on what stands there would never end: made on a
        // thread, and waited for with a deadline.
        std::atomic<Claim> claimed = Claim::NotAnswered;
        QString failure;
        std::unique_ptr<QThread> start(QThread::create([&] {
            fw::SingleInstance at(prefs.path(), kDeadlineMs);
            claimed = at.claim();
            failure = at.lockFailure();
        }));
        start->start();
        ASSERT_TRUE(start->wait(QDeadlineTimer(kDeadlineMs))) << "the claim waits";
        EXPECT_EQ(claimed, left.claim);
        EXPECT_EQ(failure.toStdString(), left.failure);
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &after), 0);
        if (left.claim == Claim::Runs) {
            EXPECT_TRUE(S_ISREG(after.st_mode));
            fw::SingleInstance again(prefs.path(), 0);
            // Let go as its claimant ended: the folder is free again.
            EXPECT_EQ(again.claim(), Claim::Runs);
        } else {
            EXPECT_FALSE(S_ISREG(after.st_mode));
        }
    }
}

// A lock held by another process: what it tells decides the words, never a guess.
TEST_F(SingleInstanceTest, ALaterClaimSaysWhatItFoundOfTheHolder)
{
    ASSERT_TRUE(home.isValid());
    const QString socket = socketOf(folder());
    QLocalServer silent;  // reached, never answers: its events do not run meanwhile
    silent.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(silent.listen(socket));
    const qint64 us = QCoreApplication::applicationPid();
    const QString here = fw::InstanceLock::thisHost();
    // A process of this program that has the number of a copy that ended.
    const locktest::Child reused(true);
    const struct {
        const char* name;
        QByteArray told;
        Claim claim;
        qint64 process;
        const char* why;
        bool fromAfar = false;
    } holders[] = {
        {"reached, no answer", toldBy(us, here, socket), Claim::NotAnswered, us, ""},
        {"on another host", toldBy(4242, QStringLiteral("far.example"), socket),
         Claim::OnAnotherHost, 4242, "", true},
        // Lines written over in place: the system names the holder here, a process of
        // this program (of this user's, never reached: it may be stopped). Its number
        // and the lines' are each said with the computer it holds on.
        {"another host named by a holder here", toldBy(4242, QStringLiteral("far.example"), socket),
         Claim::NotReached, us,
         "its lock file names process 4242 of the computer far.example, while process <us> of "
         "this computer holds it and has not written its own lines back (it may be stopped)"},
        {"another host's lines with this holder's number",
         toldBy(us, QStringLiteral("far.example"), socket), Claim::NotReached, us,
         "its lock file names process <us> of the computer far.example, while process <us> of "
         "this computer holds it and has not written its own lines back (it may be stopped)"},
        {"telling it cannot listen", "pid=" + QByteArray::number(us) + "\nhost=" + here.toUtf8() +
         "\nnosocket=no room\n", Claim::NotReached, us, "no room"},
        {"telling no socket yet", "pid=" + QByteArray::number(us) + "\nhost=" + here.toUtf8() + "\n",
         Claim::NotReached, us, "it has not told where it listens"},
        {"a socket nobody listens at", toldBy(us, here, socket + QStringLiteral("-none")),
         Claim::NotReached, us, ""},
        // The system names this process as the holder, not the one the file names.
        {"held by a process it does not name", toldBy(999999999, here, socket), Claim::NotReached,
         us, "its lock file names process 999999999 on <here>, not this copy (process <us>), "
         "which has not written its own lines back (it may be stopped)"},
        // Held from elsewhere, the lines naming a number another process has now: no
        // copy that runs, and none to ask.
        {"held from elsewhere, its lines a number handed on",
         reused.exactLines(1) + "socket=" + QFile::encodeName(socket) + '\n', Claim::NotACopy, 0,
         "", true},
    };
    for (const auto& held : holders) {
        SCOPED_TRACE(held.name);
        HeldLock lock(folder(), held.told, held.fromAfar);
        fw::SingleInstance later(folder(), 50);
        EXPECT_EQ(later.claim(), held.claim);
        EXPECT_EQ(later.runningCopy().seen, held.process);
        if (held.claim == Claim::OnAnotherHost) {
            EXPECT_EQ(later.runningCopy().host, "far.example");
        }
        if (*held.why) {
            EXPECT_EQ(later.notReachedWhy(), QString::fromUtf8(held.why)
                                                 .replace(QLatin1String("<us>"), QString::number(us))
                                                 .replace(QLatin1String("<here>"), here))
                << later.notReachedWhy().toStdString();
        } else if (held.claim == Claim::NotReached) {
            // In the program's words, never the socket library's.
            EXPECT_TRUE(later.notReachedWhy().startsWith(
                QStringLiteral("no socket stands at %1-none in this start's view").arg(socket)))
                << later.notReachedWhy().toStdString();
        }
        EXPECT_FALSE(later.words().text().contains(QStringLiteral("QLocalSocket")));
        EXPECT_FALSE(later.words().text().contains(QStringLiteral("not this copy (process ") +
                                                   QString::number(us) + QStringLiteral(")")) &&
                     later.words().text().contains(QStringLiteral("far.example")));
        while (QLocalSocket* c = silent.nextPendingConnection()) delete c;
    }
}

// What a start's claim ends in where only the lines could name the copy: a folder
// copied while its copy ran is this start's (that copy's lock is on the first
// folder's file); lines read cut short are read again at every look until the
// holder's while is over, and then, the lock free on a local disk, this start's (on a
// disk whose holders elsewhere this computer does not list, it runs unguarded). An
// older version's lines, whole without an end (where it listens, why it cannot, or
// that it began to quit), name no copy where their process has ended or runs another
// program, nor one that holds no lock while this start's is free on a local disk;
// naming a live copy that holds the folder and is not reached, they leave the folder
// to it.
TEST_F(SingleInstanceTest, AClaimBelievesOnlyLinesThatCanNameThisFoldersCopy)
{
    const locktest::Child ended(false);
    const QByteArray cut = ended.exactLines().chopped(5);
    const locktest::Child unlocked(true);
    QProcess otherProgram;
    otherProgram.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(otherProgram.waitForStarted());
    const auto older = [](qint64 pid, const QByteArray& third = "socket=/tmp/strandwright-old/sock") {
        return "pid=" + QByteArray::number(pid) + "\nhost=" +
               fw::InstanceLock::thisHost().toUtf8() + '\n' + third + '\n';
    };
    const QByteArray noSocket = "nosocket=the socket folder could not be made";
    enum class Lines { Copied, Cut, Given, GivenHeld };
    const struct {
        const char* name;
        Lines lines;
        QByteArray text;
        bool sharedDisk;
        Claim claim;
        const char* says;
    } rows[] = {
        {"a folder copied while its copy runs", Lines::Copied, {}, false, Claim::Runs, ""},
        {"lines cut short", Lines::Cut, cut, false, Claim::Runs, ""},
        {"lines cut short on a disk others share", Lines::Cut, cut, true, Claim::Unguarded,
         "its lines could not be read whole, and on a disk other computers share the system "
         "here cannot tell whether a copy holds it"},
        {"an older version's lines, their copy ended", Lines::Given, older(ended.pid()), false,
         Claim::Runs, ""},
        {"an older version's lines, their number another program's",
         Lines::Given, older(otherProgram.processId()), false, Claim::Runs, ""},
        {"an older version's lines of a copy that could not listen, ended", Lines::Given,
         older(ended.pid(), noSocket), false, Claim::Runs, ""},
        {"an older version's lines of a copy that began to quit, ended", Lines::Given,
         older(ended.pid(), "quitting=yes"), false, Claim::Runs, ""},
        {"an older version's lines naming a live copy that holds no lock", Lines::Given,
         older(unlocked.pid()), false, Claim::Runs, ""},
        {"an older version's lines naming a live copy that is not reached", Lines::GivenHeld,
         older(unlocked.pid()), false, Claim::NotReached,
         "Strandwright is already running on the preferences folder <folder> (its lock file "
         "<lock> is held), but this start could not reach it: no socket stands at "
         "/tmp/strandwright-old/sock in this start's view"},
        {"an older version's lines naming a live copy that could not listen", Lines::GivenHeld,
         older(unlocked.pid(), noSocket), false, Claim::NotReached,
         "Strandwright is already running on the preferences folder <folder> (its lock file "
         "<lock> is held), but this start could not reach it: the socket folder could not be "
         "made."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir first, prefs;
        ASSERT_TRUE(first.isValid() && prefs.isValid());
        const QByteArray firstLock = QFile::encodeName(lockFile(first.path()));
        QFile(QFile::decodeName(firstLock)).open(QIODevice::WriteOnly);
        const locktest::Child copy(true, ::getuid(), firstLock);
        const QByteArray text = row.lines == Lines::Copied ? copy.exactLines() + '\n' : row.text;
        {
            QFile file(lockFile(prefs.path()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(text), text.size());
        }
        // The live copy the lines name holds the lock file, as the program does.
        std::unique_ptr<locktest::Child> holder;
        if (row.lines == Lines::GivenHeld) {
            holder = std::make_unique<locktest::Child>(true, ::getuid(),
                                                       QFile::encodeName(lockFile(prefs.path())));
            QFile file(lockFile(prefs.path()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray lines =
                QByteArray(text).replace(QByteArray::number(unlocked.pid()),
                                         QByteArray::number(holder->pid()));
            ASSERT_EQ(file.write(lines), lines.size());
        }
        if (row.sharedDisk) fw::setFileSystemTypeSeen(NFS_SUPER_MAGIC);
        fw::SingleInstance start(prefs.path(), 50);
        const Claim claim = start.claim();
        fw::setFileSystemTypeSeen(0);
        EXPECT_EQ(claim, row.claim);
        const QString said = QString::fromUtf8(row.says)
                                 .replace(QLatin1String("<folder>"), prefs.path())
                                 .replace(QLatin1String("<lock>"), lockFile(prefs.path()));
        if (row.claim == Claim::NotNamed || row.claim == Claim::NotReached) {
            EXPECT_TRUE(start.words().text().startsWith(said)) << start.words().text().toStdString();
        }
        if (row.claim == Claim::Unguarded) {
            EXPECT_EQ(start.lockFailure(), said);
        }
        QFile file(lockFile(prefs.path()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray told = file.readAll();
        if (row.claim == Claim::Runs) {
            EXPECT_TRUE(told.startsWith(
                "pid=" + QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        } else if (!holder) {
            EXPECT_EQ(told, text);
        }
    }
    otherProgram.kill();
    otherProgram.waitForFinished();
}

TEST_F(SingleInstanceTest, ACopyQuittingWithoutAnAnswerLeavesTheFolderToTheLaterClaim)
{
    ASSERT_TRUE(home.isValid());
    // A copy past its last event: it holds the lock and its socket takes
    // connections, but it closes them unanswered and then lets the lock go.
    const QString socket = socketOf(folder());
    HeldLock held(folder(), toldBy(QCoreApplication::applicationPid(),
                                   fw::InstanceLock::thisHost(), socket));
    QLocalServer quitting;
    quitting.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(quitting.listen(socket)) << quitting.errorString().toStdString();
    QObject::connect(&quitting, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* later = quitting.nextPendingConnection()) later->abort();
        quitting.close();
        held.release();
    });
    EXPECT_EQ(claimFromAnotherStart(folder()), Claim::Runs);
}

// A copy whose quit has begun answers no later start and its lock file says it is
// quitting: a later claim waits for its lock, says the copy is still quitting when
// it has not ended in that while, and runs once it has gone.
TEST_F(SingleInstanceTest, ACopyQuittingAnswersNoMoreAndALaterClaimWaitsForItsEnd)
{
    ASSERT_TRUE(home.isValid());
    auto first = std::make_unique<fw::SingleInstance>(folder());
    QSignalSpy asked(first.get(), &fw::SingleInstance::frontRequested);
    ASSERT_EQ(first->claim(), Claim::Runs);
    first->quitBegins();

    QFile lock(lockFile(folder()));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    const QByteArray told = lock.readAll();
    EXPECT_TRUE(told.contains("\nquitting=yes\n")) << told.toStdString();
    EXPECT_FALSE(told.contains("socket=")) << told.toStdString();
    QLocalSocket request;
    request.connectToServer(socketOf(folder()));
    EXPECT_FALSE(request.waitForConnected(kDeadlineMs));

    {
        fw::SingleInstance later(folder(), kDeadlineMs, fw::SingleInstance::kRequestWaitMs, 100);
        EXPECT_EQ(later.claim(), Claim::StillQuitting);
        EXPECT_EQ(later.runningCopy().seen, QCoreApplication::applicationPid());
    }
    first.reset();
    EXPECT_EQ(claimFromAnotherStart(folder()), Claim::Runs);
    EXPECT_EQ(asked.count(), 0);
}

// The running copy takes one form of request: anything else closes the connection
// and asks nothing; so does a request not whole within the copy's wait, and a
// connection beyond the few it keeps; none of it keeps a later start out.
TEST_F(SingleInstanceTest, OnlyOneBoundedFormOfRequestIsTaken)
{
    ASSERT_TRUE(home.isValid());
    QByteArray random(4096, '\0');
    for (char& c : random) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    random[100] = '\n';
    random[200] = '\n';
    const struct {
        const char* name;
        QByteArray sent;
        int requestWaitMs;  // the copy's wait for a whole request
    } refused[] = {
        {"random bytes with two line ends", random, 600000},
        {"another request", "open\n\n", 600000},
        {"a startup id too long", "front\n" + QByteArray(2000, 'a') + '\n', 600000},
        {"a control character in the id", "front\nab\x01" "c\n", 600000},
        {"more after the request", "front\nid\nfront\n", 600000},
        {"10 MB without a line end", QByteArray(10 << 20, 'f'), 600000},
        {"half a request, its wait over", "fro", 1},
        {"the request line alone, its wait over", "front\n", 1},
    };
    for (const auto& request : refused) {
        SCOPED_TRACE(request.name);
        fw::SingleInstance first(folder(), fw::SingleInstance::kAnswerWaitMs, request.requestWaitMs);
        QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
        ASSERT_EQ(first.claim(), Claim::Runs);
        QLocalSocket sender;
        sender.connectToServer(socketOf(folder()));
        ASSERT_TRUE(sender.waitForConnected(kDeadlineMs));
        sender.write(request.sent);
        EXPECT_TRUE(fw::RunEventsUntil(
            [&] { return sender.state() == QLocalSocket::UnconnectedState; }, kDeadlineMs))
            << "still connected";
        EXPECT_EQ(sender.readAll().toStdString(), "");
        EXPECT_EQ(asked.count(), 0);
    }

    // More idle connections than the copy keeps: the extra ones are closed at once,
    // and once the idle ones go a later start is answered.
    fw::SingleInstance first(folder(), fw::SingleInstance::kAnswerWaitMs, 600000);
    QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
    ASSERT_EQ(first.claim(), Claim::Runs);
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < fw::SingleInstance::kMostConnections + 5; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(socketOf(folder()));
        ASSERT_TRUE(idle.back()->waitForConnected(kDeadlineMs));
    }
    const auto closed = [&] {
        return std::count_if(idle.cbegin(), idle.cend(), [](const auto& s) {
            return s->state() == QLocalSocket::UnconnectedState;
        });
    };
    EXPECT_TRUE(fw::RunEventsUntil([&] { return closed() == 5; }, kDeadlineMs)) << closed();
    idle.clear();
    EXPECT_EQ(claimFromAnotherStart(folder()), Claim::Answered);
    EXPECT_TRUE(fw::RunEventsUntil([&] { return asked.count() == 1; }, kDeadlineMs));
}

}  // namespace
