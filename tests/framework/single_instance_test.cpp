// One running copy per preferences folder, claimed within one process: a later
// claim (made from a thread of its own, as another process would, while this one's
// events run) on the folder, however its path is spelt, is refused once the first
// has answered it; another folder runs beside it; what a killed or quitting copy
// leaves, or a lock no copy holds, never keeps a claim out; a socket removed while
// the copy runs is made again. Two processes on one folder are tested with the
// built program (tests/app).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>

#include "framework/single_instance.h"
#include "support/run_events.h"

namespace {

constexpr int kDeadlineMs = 10000;
using Claim = fw::SingleInstance::Claim;

// A later start's claim on `folder`, made from a thread while this thread's events
// run (the running copy answers from its event loop). It waits for an answer longer
// than the test waits for it to end: one that ends in time was answered.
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
    // One start with none, then two launched ones: each request tells its own.
    const QByteArray ids[] = {"", "launcher-12-host_TIME4242", "launcher-13-host_TIME4243"};
    for (const QByteArray& id : ids) {
        SCOPED_TRACE(id.toStdString());
        asked.clear();
        EXPECT_EQ(claimFromAnotherStart(folder(), id), Claim::Answered);
        ASSERT_TRUE(fw::RunEventsUntil([&] { return asked.count() == 1; }, kDeadlineMs));
        EXPECT_EQ(asked.front().front().toByteArray().toStdString(), id.toStdString());
    }
}

TEST_F(SingleInstanceTest, TheFolderIsFreeOnceItsCopyHasGone)
{
    ASSERT_TRUE(home.isValid());
    {
        fw::SingleInstance first(folder());
        ASSERT_EQ(first.claim(), Claim::Runs);
    }
    EXPECT_FALSE(QFile::exists(lockFile(folder())));
    fw::SingleInstance next(folder());
    EXPECT_EQ(next.claim(), Claim::Runs);
}

TEST_F(SingleInstanceTest, ASocketLeftByAKilledCopyIsReplaced)
{
    ASSERT_TRUE(home.isValid());
    // A killed copy's server leaves its socket's file, where a listen would fail.
    QFile left(fw::SingleInstance::serverName(folder()));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly)) << left.fileName().toStdString();
    left.close();

    fw::SingleInstance first(folder());
    QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
    ASSERT_EQ(first.claim(), Claim::Runs);
    EXPECT_EQ(claimFromAnotherStart(folder()), Claim::Answered);
    EXPECT_TRUE(fw::RunEventsUntil([&] { return asked.count() == 1; }, kDeadlineMs));
}

// The socket lies beside the lock, where every start on the folder looks, or,
// where that path is too long for a socket, in the user's runtime folder; either
// way it is made again when it is removed while the copy runs.
TEST_F(SingleInstanceTest, ASocketRemovedWhileTheCopyRunsIsMadeAgain)
{
    ASSERT_TRUE(home.isValid());
    const QString deep = home.filePath(QString(60, QLatin1Char('d')) + QLatin1Char('/') +
                                       QString(60, QLatin1Char('e')));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const struct {
        const char* name;
        QString folder;
        QString socketFolder;
    } folders[] = {
        {"beside the lock", folder(), folder()},
        {"a folder too long for a socket beside it", deep,
         QFileInfo(runtime).isDir() ? runtime : QStringLiteral("/tmp")},
    };
    for (const auto& at : folders) {
        SCOPED_TRACE(at.name);
        fw::SingleInstance first(at.folder);
        QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
        ASSERT_EQ(first.claim(), Claim::Runs);
        const QString socket = fw::SingleInstance::serverName(at.folder);
        EXPECT_EQ(QFileInfo(socket).absolutePath(), at.socketFolder);
        EXPECT_LE(QFile::encodeName(socket).size(), 106);
        for (int removal = 1; removal <= 2; ++removal) {
            SCOPED_TRACE(removal);
            ASSERT_TRUE(QFile::remove(socket));
            ASSERT_TRUE(fw::RunEventsUntil([&] { return QFile::exists(socket); }, kDeadlineMs));
            EXPECT_EQ(claimFromAnotherStart(at.folder), Claim::Answered);
            EXPECT_TRUE(
                fw::RunEventsUntil([&] { return asked.count() == removal; }, kDeadlineMs));
        }
    }
}

// A lock file that no running copy holds is taken over at once, whatever it holds;
// something that can be no lock file is named, and the claim runs unguarded.
TEST_F(SingleInstanceTest, ALockNoRunningCopyHoldsIsTakenOver)
{
    const struct {
        const char* name;
        const char* bytes;  // null: a folder in its place; "->": a link to none
        Claim claim;
        const char* failure;
    } locks[] = {
        {"empty", "", Claim::Runs, ""},
        {"other bytes", "\x01\xffnot a lock\n", Claim::Runs, ""},
        {"a process that is gone", "999999999\nstrandwright\n\n", Claim::Runs, ""},
        {"a folder", nullptr, Claim::Unguarded, "a folder stands at its place"},
        {"a link that leads nowhere", "->", Claim::Unguarded,
         "a symbolic link stands at its place"},
    };
    for (const auto& left : locks) {
        SCOPED_TRACE(left.name);
        QTemporaryDir prefs;
        ASSERT_TRUE(prefs.isValid());
        const QString lock = lockFile(prefs.path());
        QFile file(lock);
        if (!left.bytes) ASSERT_TRUE(QDir().mkpath(lock + QStringLiteral("/inside")));
        else if (std::string(left.bytes) == "->") ASSERT_TRUE(QFile::link(QStringLiteral("gone"), lock));
        else ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(left.bytes) >= 0);
        file.close();
        ASSERT_TRUE(QFileInfo(lock).exists() || QFileInfo(lock).isSymLink());
        fw::SingleInstance start(prefs.path(), 2 * kDeadlineMs);
        EXPECT_EQ(start.claim(), left.claim);
        EXPECT_EQ(start.lockFailure().toStdString(), left.failure);
        EXPECT_EQ(start.lockFile(), lock);
        if (left.claim == Claim::Runs) {
            // The lock is this copy's now, and later starts reach it.
            QLockFile taken(lock);
            qint64 pid = 0;
            QString host, application;
            ASSERT_TRUE(taken.getLockInfo(&pid, &host, &application));
            EXPECT_EQ(pid, QCoreApplication::applicationPid());
            EXPECT_EQ(claimFromAnotherStart(prefs.path()), Claim::Answered);
        } else {
            // What stands there stays as it was.
            EXPECT_TRUE(QFileInfo(lock).isDir() || QFileInfo(lock).isSymLink());
        }
    }
}

TEST_F(SingleInstanceTest, ALockHeldWithoutAnAnswerEndsTheLaterClaimAfterItsWait)
{
    ASSERT_TRUE(home.isValid());
    // A copy that took the lock and has yet to listen (or hangs).
    QLockFile held(lockFile(folder()));
    held.setStaleLockTime(0);
    ASSERT_TRUE(held.tryLock(0));
    fw::SingleInstance later(folder(), 50);
    EXPECT_EQ(later.claim(), Claim::NotAnswered);
    EXPECT_EQ(later.runningProcess(), QCoreApplication::applicationPid());
    EXPECT_TRUE(held.isLocked());
}

TEST_F(SingleInstanceTest, ACopyQuittingWithoutAnAnswerLeavesTheFolderToTheLaterClaim)
{
    ASSERT_TRUE(home.isValid());
    // A copy past its last event: it holds the lock and its socket takes
    // connections, but it closes them unanswered and then lets the lock go.
    QLockFile held(lockFile(folder()));
    held.setStaleLockTime(0);
    ASSERT_TRUE(held.tryLock(0));
    QLocalServer quitting;
    ASSERT_TRUE(quitting.listen(fw::SingleInstance::serverName(folder())))
        << quitting.errorString().toStdString();
    QObject::connect(&quitting, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* later = quitting.nextPendingConnection()) later->abort();
        quitting.close();
        held.unlock();
    });
    EXPECT_EQ(claimFromAnotherStart(folder()), Claim::Runs);
    EXPECT_FALSE(held.isLocked());
}

}  // namespace
