// One running copy per preferences folder, claimed in one process: a later claim on
// the folder (however its path is spelt) is refused and asks the first to come to
// the front; another folder runs beside it; what a killed copy leaves never keeps
// a claim out. Two processes on one folder are tested with the built program
// (tests/app).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "framework/single_instance.h"
#include "support/run_events.h"

namespace {

constexpr int kDeadlineMs = 10000;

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
        fw::SingleInstance second(later.folder);
        EXPECT_EQ(second.claim(), later.runs);
        if (!later.runs) ++requests;
        ASSERT_TRUE(fw::RunEventsUntil([&] { return asked.count() == requests; }, kDeadlineMs))
            << asked.count() << " requests";
    }
}

TEST_F(SingleInstanceTest, TheFolderIsFreeOnceItsCopyHasGone)
{
    ASSERT_TRUE(home.isValid());
    {
        fw::SingleInstance first(folder());
        ASSERT_TRUE(first.claim());
    }
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("Strandwright.lock"))));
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
    fw::SingleInstance second(folder());
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(fw::RunEventsUntil([&] { return asked.count() == 1; }, kDeadlineMs));
}

TEST_F(SingleInstanceTest, ALockHeldWithoutAnAnswerEndsTheLaterClaimAfterItsWait)
{
    ASSERT_TRUE(home.isValid());
    // A copy that took the lock and has yet to listen (or never will).
    QLockFile held(QDir(folder()).filePath(QStringLiteral("Strandwright.lock")));
    held.setStaleLockTime(0);
    ASSERT_TRUE(held.tryLock(0));
    fw::SingleInstance later(folder(), 50);
    EXPECT_FALSE(later.claim());
    EXPECT_TRUE(held.isLocked());
}

}  // namespace
