// A running copy's lock file, held within this process: lines hold the folder for
// the live copy they name exactly (an older version's, for this user's copy), a
// number handed on names none; the copy's waits end at their deadline on the clock
// however often it looks; lines of a live copy written over its own in place lose it
// the folder, said as it happened. A later start's claim: single_instance_test.
#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "framework/one_copy/instance_lock.h"
#include "framework/core/file_systems.h"
#include "framework/one_copy/decision.h"
#include "framework/one_copy/lock_file.h"
#include "lock_child.h"
#include "support/manual_clock.h"

namespace {

using locktest::Child;
using locktest::linesOf;
using locktest::Naming;

QString lockFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("Strandwright.lock"));
}

void writeLockFile(const QString& folder, const QByteArray& text)
{
    QFile file(lockFile(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
}

ino_t inodeOf(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 ? info.st_ino : 0;
}

QByteArray contentsOf(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lines in a lock file this start can lock through a mirror of the folder (a disk
// that may show another's files, whose lock the system keeps apart from the running
// copy's): they hold the folder for the copy they name where it runs and wrote them,
// its number, its start time and the boot's id all its own, whoever's copy it is; an
// older version's lines, which carry the number alone, hold it for a copy of that
// number. A number another process has now (handed on after the copy ended, or after
// a reboot) names no copy: the start holds the folder. On a local disk the start's free
// lock is proof: a copy that holds no lock holds no folder, whatever the lines say.
TEST(InstanceLockTest, LinesHoldTheFolderForTheLiveCopyTheyNameExactly)
{
    using State = fw::InstanceLock::State;
    const uid_t other = 65534;
    const struct {
        const char* name;
        bool live;
        bool othersCopy;
        Naming naming;
        State state;
        bool unreaped = false;  // ended after its lines were written, not reaped
        bool local = false;     // reached on a local disk, not through a mirror
    } rows[] = {
        {"this user's copy, named exactly", true, false, Naming::Exactly, State::HeldByAnother},
        {"another user's copy, named exactly", true, true, Naming::Exactly, State::HeldByAnother},
        {"its number, another process's now", true, false, Naming::AnotherStart, State::Held},
        {"its number, another user's process's now", true, true, Naming::AnotherStart,
         State::Held},
        {"an earlier boot's lines", true, false, Naming::EarlierBoot, State::Held},
        {"an older version's lines, this user's copy", true, false, Naming::Older,
         State::HeldByAnother},
        {"an older version's lines, another user's copy", true, true, Naming::Older,
         State::HeldByAnother},
        {"a copy that has ended, named exactly", false, false, Naming::Exactly, State::Held},
        // Killed while the launcher that started it has yet to wait for it.
        {"a copy that has ended, its parent yet to reap it", true, false, Naming::Exactly,
         State::Held, true},
        {"on a local disk, a copy that holds no lock, named exactly", true, false,
         Naming::Exactly, State::Held, false, true},
        {"on a local disk, another user's copy that holds no lock, named by older lines", true,
         true, Naming::Older, State::Held, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.othersCopy && ::geteuid() != 0) continue;  // another user's process needs root
        QTemporaryDir prefs;
        ASSERT_TRUE(prefs.isValid());
        Child copy(row.live, row.othersCopy ? other : ::getuid());
        writeLockFile(prefs.path(), fw::lock_file::textOf(linesOf(copy, row.naming)));
        if (row.unreaped) {
            ASSERT_TRUE(copy.endUnreaped());
        }
        fw::InstanceLock start(prefs.path());
        if (!row.local) fw::setFileSystemTypeSeen(FUSE_SUPER_MAGIC);
        EXPECT_EQ(start.tryHold(), row.state);
        fw::setFileSystemTypeSeen(0);
    }
}

// A copy's lock on a folder of its own, and the losses it tells.
struct HeldFolder {
    QTemporaryDir prefs;
    fw::InstanceLock lock{prefs.path()};
    QSignalSpy lost{&lock, &fw::InstanceLock::lost};
};

// A copy's waits end at their deadline on the clock, however often it looks (it
// looks at every change in its socket's folder, which other programs may change a
// thousand times a second): for the start that exchanged its file out to look at it
// to put it back or take the folder, and for a file without lines put in its place
// to be given them. Then it decides: a start killed left its file nobody holds, and
// the copy's own goes back; a start stopped holding its own holds the folder, and
// the copy gives it up, once; a file left without lines is nobody's, and the copy
// holds it with its own lines.
TEST(InstanceLockTest, ACopysWaitsEndAtTheirDeadlineHoweverOftenItLooks)
{
    enum class Left { KilledStart, StoppedStart, NoLines };
    const struct {
        const char* name;
        Left left;
        qint64 waitMs;
        bool kept;
    } rows[] = {
        {"a start killed after its exchange", Left::KilledStart, fw::kPutBackWaitMs, true},
        {"a start stopped after its exchange", Left::StoppedStart, fw::kPutBackWaitMs, false},
        {"a file without lines put in its place", Left::NoLines, fw::kLinesWaitMs, true},
    };
    const QByteArray us = QByteArray::number(QCoreApplication::applicationPid());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::ManualClock clock;
        HeldFolder held;
        ASSERT_EQ(held.lock.tryHold(), fw::InstanceLock::State::Held);
        const QByteArray path = QFile::encodeName(lockFile(held.prefs.path()));
        const QByteArray beside = path + ".new-start";
        const ino_t own = inodeOf(path);
        const int start = ::open(beside.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(start, 0);
        if (row.left == Left::NoLines) {
            ASSERT_EQ(::rename(beside.constData(), path.constData()), 0);
        } else {
            const QByteArray lines = fw::lock_file::textOf(Child(false).lines());
            ASSERT_EQ(::write(start, lines.constData(), size_t(lines.size())), lines.size());
            if (row.left == Left::StoppedStart) {
                ASSERT_EQ(::flock(start, LOCK_EX | LOCK_NB), 0);
            }
            ASSERT_EQ(::renameat2(AT_FDCWD, beside.constData(), AT_FDCWD, path.constData(),
                                  RENAME_EXCHANGE),
                      0);
        }
        const auto waiting = [&] {
            return held.lost.count() == 0 && inodeOf(path) != own &&
                   (row.left != Left::NoLines || contentsOf(path).isEmpty());
        };
        int given = 0;  // the look that gave the folder up
        for (int look = 1; look <= 5000 && given == 0; ++look)
            if (!held.lock.keep()) given = look;
        EXPECT_EQ(given, 0) << "gave the folder up before its deadline";
        EXPECT_TRUE(waiting()) << "decided before its deadline";
        clock.advance(row.waitMs - 1);
        EXPECT_TRUE(held.lock.keep());
        EXPECT_TRUE(waiting()) << "decided before its deadline";

        clock.advance(1);
        EXPECT_EQ(held.lock.keep(), row.kept);
        EXPECT_EQ(held.lost.count(), row.kept ? 0 : 1);
        if (row.left == Left::NoLines) {
            EXPECT_TRUE(contentsOf(path).startsWith("pid=" + us + '\n')) << contentsOf(path).data();
        } else if (row.kept) {
            EXPECT_EQ(inodeOf(path), own);
            EXPECT_EQ(inodeOf(beside), ino_t(0));
        }
        EXPECT_EQ(held.lock.keep(), row.kept);
        EXPECT_EQ(held.lost.count(), row.kept ? 0 : 1);
        ::close(start);
    }
}

// The copy's lines written over in place (the same file) with the lines of another
// copy of this program that runs and may hold this very file (a start through a
// mirror of the folder, whose lock the system keeps apart): that copy holds the
// folder, and this one gives it up, once, saying truly what happened. Lines of a
// process that has ended, of a number another process has now, or of a copy whose
// lock the table shows on a local disk while this copy holds its own (the lines
// copied by hand from another folder's lock file) name no copy holding this folder:
// this copy keeps it.
TEST(InstanceLockTest, LinesOfAnotherLiveCopyWrittenInPlaceLoseTheFolder)
{
    const struct {
        const char* name;
        bool live;
        Naming naming;
        bool loses;
        bool locksElsewhere = false;  // the copy holds a lock of its own on a local disk
    } rows[] = {
        {"a copy that runs, named exactly", true, Naming::Exactly, true},
        {"a copy that runs, named by an older version's lines", true, Naming::Older, true},
        {"a number another process has now", true, Naming::AnotherStart, false},
        {"a process that ended", false, Naming::Older, false},
        {"a copy that runs holding another folder's lock", true, Naming::Exactly, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HeldFolder held;
        ASSERT_EQ(held.lock.tryHold(), fw::InstanceLock::State::Held);
        QTemporaryDir elsewhere;
        ASSERT_TRUE(elsewhere.isValid());
        const QByteArray otherLock = QFile::encodeName(lockFile(elsewhere.path()));
        QFile(QFile::decodeName(otherLock)).open(QIODevice::WriteOnly);
        const Child other(row.live, ::getuid(), row.locksElsewhere ? otherLock : QByteArray());
        writeLockFile(held.prefs.path(), fw::lock_file::textOf(linesOf(other, row.naming)));
        // Written through a mirror, the copy's lock is not on this disk: this copy's
        // look sees its own file as a mirror's client would.
        if (!row.locksElsewhere) fw::setFileSystemTypeSeen(FUSE_SUPER_MAGIC);
        EXPECT_EQ(held.lock.keep(), !row.loses);
        fw::setFileSystemTypeSeen(0);
        EXPECT_EQ(held.lost.count(), row.loses ? 1 : 0);
        if (row.loses) {
            EXPECT_EQ(held.lock.loss().to.number, other.pid());
            const QString said =
                fw::wordsOfALostFolder(held.lock.loss(), held.prefs.path()).message;
            EXPECT_TRUE(said.contains(QStringLiteral(" took the preferences folder ") +
                                      held.prefs.path() +
                                      QStringLiteral(": this copy's lock file now names that "
                                                     "copy.")))
                << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("took the place"))) << said.toStdString();
        }
    }
}

// A folder copied while its copy ran (cp -a, a backup restored, a new member's
// folder made from a running member's) carries lines naming that copy exactly; the
// lock table shows that copy's lock on the first folder's file, another file of this
// disk: the copy holds that folder, not this one, and the start holds it with its own
// lines, whoever's the copy is. Reached through a disk that may mirror another (a
// program's file system), nothing tells the two files apart: the lines hold it.
TEST(InstanceLockTest, AFolderCopiedWhileItsCopyRunsIsFree)
{
    using State = fw::InstanceLock::State;
    const struct {
        const char* name;
        bool othersCopy;
        bool throughAMirror;
        State state;
    } rows[] = {
        {"this user's copy", false, false, State::Held},
        {"another user's copy", true, false, State::Held},
        {"reached through a file system that may mirror another", false, true,
         State::HeldByAnother},
    };
    const QByteArray us = QByteArray::number(QCoreApplication::applicationPid());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.othersCopy && ::geteuid() != 0) continue;  // another user's process needs root
        QTemporaryDir first, copied;
        ASSERT_TRUE(first.isValid() && copied.isValid());
        // Entered by the other user, its copy locking the first folder's file.
        ASSERT_EQ(::chmod(QFile::encodeName(first.path()).constData(), 0755), 0);
        writeLockFile(first.path(), {});
        const Child copy(true, row.othersCopy ? 65534 : ::getuid(),
                         QFile::encodeName(lockFile(first.path())));
        const QByteArray lines = fw::lock_file::textOf(copy.exactLines());
        writeLockFile(first.path(), lines);
        writeLockFile(copied.path(), lines);
        if (row.throughAMirror) fw::setFileSystemTypeSeen(FUSE_SUPER_MAGIC);
        fw::InstanceLock start(copied.path());
        const State state = start.tryHold();
        fw::setFileSystemTypeSeen(0);
        EXPECT_EQ(state, row.state);
        const QByteArray told = contentsOf(QFile::encodeName(lockFile(copied.path())));
        if (row.state == State::Held) {
            EXPECT_TRUE(told.startsWith("pid=" + us + '\n')) << told.data();
        } else {
            EXPECT_EQ(told, lines);
        }
        EXPECT_EQ(contentsOf(QFile::encodeName(lockFile(first.path()))), lines);
    }
}

// Lines are read whole or not at all: a read that ends before the empty line that
// ends them was cut short (a mirror's cached size, a write under way), and tells
// nothing; this version's lines cut short at any length never read as an older
// version's, which end without that line: its number, host and where it listens (or
// why it cannot, or that it began to quit), whole, and nothing else. Other bytes, or
// none, name nobody.
TEST(InstanceLockTest, LinesCutShortTellNothing)
{
    using Form = fw::HolderLines::Form;
    const Child copy(true);
    const QByteArray whole = fw::lock_file::textOf(copy.exactLines() + "socket=/tmp/s\n");
    const fw::ThisCopy self{copy.pid(), fw::InstanceLock::thisHost(), 77,
                            QString::fromLatin1(locktest::thisBoot()), 4026531836};
    const QByteArray ours = fw::lock_file::textOf(fw::lock_file::linesOfThisCopy(self, "socket=/tmp/s\n"));
    // Where the system tells no namespace, the lines still say so in their place.
    const QByteArray untold = fw::lock_file::textOf(fw::lock_file::linesOfThisCopy(
        {copy.pid(), fw::InstanceLock::thisHost(), 77, self.boot, 0}, "quitting=yes\n"));
    const QByteArray olders[] = {copy.lines() + "socket=/tmp/s\n",
                                 copy.lines() + "nosocket=the socket folder could not be made\n",
                                 copy.lines() + "quitting=yes\n"};
    QTemporaryDir prefs;
    ASSERT_TRUE(prefs.isValid());
    const auto read = [&](const QByteArray& text) {
        writeLockFile(prefs.path(), text);
        QFile file(lockFile(prefs.path()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return fw::lock_file::linesOf(file.handle());
    };
    const fw::HolderLines all = read(whole);
    EXPECT_EQ(all.who.number, copy.pid());
    EXPECT_EQ(all.socket, QStringLiteral("/tmp/s"));
    EXPECT_EQ(all.form, Form::Whole);
    fw::HolderLines cut;
    cut.form = Form::Cut;
    // Cut at every length, as a mirror's cached size stops a read anywhere.
    for (const QByteArray& text : {whole, ours, untold, olders[0], olders[1], olders[2]}) {
        for (qsizetype size = 1; size < text.size(); ++size) {
            SCOPED_TRACE(text.left(size).toStdString());
            EXPECT_EQ(read(text.left(size)), cut);
        }
    }
    EXPECT_EQ(read(ours).who.pidNamespace, 4026531836u);
    EXPECT_TRUE(read(untold).quitting);
    for (const QByteArray& older : olders) {
        SCOPED_TRACE(older.toStdString());
        const fw::HolderLines read_ = read(older);
        EXPECT_EQ(read_.form, Form::Older);
        EXPECT_EQ(read_.who.number, copy.pid());
        EXPECT_EQ(read_.who.host, fw::InstanceLock::thisHost());
        EXPECT_EQ(read(older + "boot=" + locktest::thisBoot() + '\n'), cut);
        EXPECT_EQ(read(older + "socket=/tmp/t\n"), cut);
    }
    EXPECT_EQ(read(olders[0]).socket, QStringLiteral("/tmp/s"));
    EXPECT_EQ(read(olders[1]).noSocket, QStringLiteral("the socket folder could not be made"));
    EXPECT_TRUE(read(olders[2]).quitting);
    EXPECT_EQ(read(copy.lines() + "quitting=no\n"), cut);
    EXPECT_EQ(read({}), fw::HolderLines{});
    EXPECT_EQ(read("\x7f\x01garbage"), fw::HolderLines{});
    // Rewritten in place, the old tail past the end: the lines read whole.
    EXPECT_EQ(read(whole + "host=elsewhere\n"), all);
}

// Lines cut short never let a start hold the folder nor take the file's place while
// the holder's while lasts (a write under way ends, a mirror's cached size lets go):
// whoever they seem to name (here a copy that has ended, which whole lines would name
// nobody), the file is left as it is. Past that while, the start's free lock on a
// local disk tells that no copy holds the file: the start holds it; through a disk
// that may mirror another, it still does not.
TEST(InstanceLockTest, ALockFileReadCutShortIsNeverTaken)
{
    using State = fw::InstanceLock::State;
    const Child ended(false);
    const QByteArray whole = fw::lock_file::textOf(ended.exactLines() + "socket=/tmp/s\n");
    const QByteArray cut = whole.left(whole.size() - 9);
    const struct {
        const char* name;
        QByteArray text;
        bool whileOver;
        bool throughAMirror;
        State state;
    } rows[] = {
        {"whole", whole, false, false, State::Held},
        {"cut short", cut, false, false, State::HeldByAnother},
        {"cut short at the end of a line", ended.lines(), false, false, State::HeldByAnother},
        {"cut short past the holder's while", cut, true, false, State::Held},
        {"cut short past the holder's while, through a mirror", cut, true, true,
         State::HeldByAnother},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir prefs;
        ASSERT_TRUE(prefs.isValid());
        writeLockFile(prefs.path(), row.text);
        fw::InstanceLock start(prefs.path());
        fw::InstanceLock::Claiming claiming;
        claiming.answerWaitOver = row.whileOver;
        if (row.throughAMirror) fw::setFileSystemTypeSeen(FUSE_SUPER_MAGIC);
        EXPECT_EQ(start.tryHold(claiming), row.state);
        fw::setFileSystemTypeSeen(0);
        if (row.state != State::Held) {
            EXPECT_EQ(contentsOf(QFile::encodeName(lockFile(prefs.path()))), row.text);
            EXPECT_EQ(start.facts().lines.form, fw::HolderLines::Form::Cut);
            // Its own lock on the file let go: only a start that holds writes.
            const int fd = ::open(QFile::encodeName(lockFile(prefs.path())).constData(),
                                  O_RDONLY | O_CLOEXEC);
            EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
            ::close(fd);
        }
    }
}

}  // namespace
