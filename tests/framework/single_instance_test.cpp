// One running copy per preferences folder, claimed within one process: a later
// claim (made from a thread of its own, as another process would, while this one's
// events run) on the folder, however its path is spelt, is refused once the first
// has answered it; another folder runs beside it; what a killed or quitting copy
// leaves never keeps a claim out. Two processes on one folder are tested with the
// built program (tests/app).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>

#include "framework/single_instance.h"
#include "support/run_events.h"

namespace {

constexpr int kDeadlineMs = 10000;

// A later start's claim on `folder`, made from a thread while this thread's events
// run (the running copy answers from its event loop). It waits for an answer longer
// than the test waits for it to end: one that ends in time was answered.
bool claimFromAnotherStart(const QString& folder, const QByteArray& startupId = {})
{
    const int waitMs = 2 * kDeadlineMs;
    std::atomic<bool> runs = false;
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
    ASSERT_TRUE(first.claim());

    const struct {
        const char* name;
        QString folder;
        bool runs;
    } laterClaims[] = {
        {"the same folder", folder(), false},
        {"spelt with a trailing ./", folder() + QStringLiteral("/./"), false},
        {"through a link", home.filePath(QStringLiteral("link")), false},
        {"another folder", other.path(), true},
        // The other folder's copy, gone, took nothing of this folder's with it.
        {"the same folder after the other", folder(), false},
    };
    int requests = 0;
    for (const auto& later : laterClaims) {
        SCOPED_TRACE(later.name);
        EXPECT_EQ(claimFromAnotherStart(later.folder), later.runs);
        if (!later.runs) ++requests;
        EXPECT_TRUE(fw::RunEventsUntil([&] { return asked.count() == requests; }, kDeadlineMs))
            << asked.count() << " requests";
    }
}

TEST_F(SingleInstanceTest, TheRequestCarriesTheLaterStartsStartupId)
{
    ASSERT_TRUE(home.isValid());
    fw::SingleInstance first(folder());
    QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
    ASSERT_TRUE(first.claim());
    // One start with none, then two launched ones: each request tells its own.
    const QByteArray ids[] = {"", "launcher-12-host_TIME4242", "launcher-13-host_TIME4243"};
    for (const QByteArray& id : ids) {
        SCOPED_TRACE(id.toStdString());
        asked.clear();
        EXPECT_FALSE(claimFromAnotherStart(folder(), id));
        ASSERT_TRUE(fw::RunEventsUntil([&] { return asked.count() == 1; }, kDeadlineMs));
        EXPECT_EQ(asked.front().front().toByteArray().toStdString(), id.toStdString());
    }
}

TEST_F(SingleInstanceTest, TheFolderIsFreeOnceItsCopyHasGone)
{
    ASSERT_TRUE(home.isValid());
    {
        fw::SingleInstance first(folder());
        ASSERT_TRUE(first.claim());
    }
    EXPECT_FALSE(QFile::exists(lockFile(folder())));
    fw::SingleInstance next(folder());
    EXPECT_TRUE(next.claim());
}

TEST_F(SingleInstanceTest, ASocketLeftByAKilledCopyIsReplaced)
{
    ASSERT_TRUE(home.isValid());
    // A killed copy's server leaves its socket's file, where a listen would fail.
    QFile left(QDir(QDir::tempPath()).filePath(fw::SingleInstance::serverName(folder())));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly)) << left.fileName().toStdString();
    left.close();

    fw::SingleInstance first(folder());
    QSignalSpy asked(&first, &fw::SingleInstance::frontRequested);
    ASSERT_TRUE(first.claim());
    EXPECT_FALSE(claimFromAnotherStart(folder()));
    EXPECT_TRUE(fw::RunEventsUntil([&] { return asked.count() == 1; }, kDeadlineMs));
}

TEST_F(SingleInstanceTest, ALockHeldWithoutAnAnswerEndsTheLaterClaimAfterItsWait)
{
    ASSERT_TRUE(home.isValid());
    // A copy that took the lock and has yet to listen (or hangs).
    QLockFile held(lockFile(folder()));
    held.setStaleLockTime(0);
    ASSERT_TRUE(held.tryLock(0));
    fw::SingleInstance later(folder(), 50);
    EXPECT_FALSE(later.claim());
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
    EXPECT_TRUE(claimFromAnotherStart(folder()));
    EXPECT_FALSE(held.isLocked());
}

}  // namespace
