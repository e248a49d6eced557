// The one-copy rule where the lock file's folder is real and more than one copy acts on
// it: two starts, the second's whole start run at each call the first makes to the
// system (its gathering, its placing and locking its file, and after its lines are
// written); and a running copy's look (keep) at what stands at the lock file's place
// once its own file is there, gone or exchanged out, and lines of another copy, of no
// copy, or cut short stand there. The processes, the lock table and the disk's kind are
// a system view's (fake_system_view.h); the files and their flocks are the kernel's.
#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "fake_system_view.h"
#include "framework/one_copy/instance_lock.h"
#include "framework/one_copy/lock_file.h"
#include "framework/one_copy/lock_holders.h"
#include "framework/one_copy/lock_lines.h"
#include "one_copy_play.h"
#include "support/file_probes.h"
#include "support/manual_clock.h"

namespace {

using gathertest::FakeFile;
using gathertest::FakeSystemView;
using fw::InstanceLock;
using onecopytest::Outcome;
using testsupport::inodeOf;
using testsupport::lockedByAProcess;

constexpr qint64 kStarted = 500, kSecond = 4712, kCopy = 4711, kCopyStarted = 800;
constexpr uid_t kThisUser = 1000;
constexpr quint64 kOtherSpace = 4026532001;
const FakeFile kProgram{254, 0, 5000, "fe:00:5000"};

// A start (or copy) of this user on a local ext4 disk, the folder's files real; a
// second start of this program, of the same user, where one is played beside it.
void describe(FakeSystemView& view)
{
    view.realFiles = true;
    view.users = {{kThisUser, QStringLiteral("labB")}, {0, QStringLiteral("root")}};
    view.user = kThisUser;
    view.bootId = "b007";
    view.pidNamespace = fw::kInitialPidNamespace;
    view.mountInfo = {"29 1 254:0 / / rw,relatime shared:1 - ext4 /dev/mapper/root rw",
                      "40 29 0:41 / /mirror rw,nosuid shared:9 - fuse.bindfs bindfs rw"};
    view.lockFile = {254, 0, 0, "fe:00:0"};
    view.lockMount = 29;
    view.lockKind = fw::fileSystemKind(EXT4_SUPER_MAGIC);
    for (const qint64 start : {view.self, kSecond})
        view.add({.pid = start, .started = kStarted, .uid = kThisUser, .comm = "strandwright",
                  .exe = kProgram});
    view.add({.pid = 1, .started = 1, .uid = 0, .comm = "systemd",
              .exe = {254, 0, 7000, "fe:00:7000"}});
    // What never changes while the program runs is read now, not amid a start's look.
    fw::thisCopy(InstanceLock::thisHost(), kStarted);
}

// A start's loop, each look a real one; nothing listens at a socket its lines name.
Outcome playStart(InstanceLock& lock)
{
    return onecopytest::playStart(
        [&](const onecopytest::Progress& p) {
            lock.tryHold({nullptr, p.answerWaitOver, p.endWaitOver, 60, p.socket});
            return lock.decision();
        },
        [&] {
            fw::SocketFacts s;
            s.socket = lock.facts().lines.socket;
            s.asked = fw::SocketFacts::Asked::NotReached;
            s.failure = fw::SocketFacts::Failure::NobodyListens;
            return s;
        });
}

class OneCopyRivals : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    // A folder as a fresh world finds it: empty.
    void empty()
    {
        QDir folder(folder_.path());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(folder.remove(name));
    }
    QString place() const { return folder_.filePath(QStringLiteral("Strandwright.lock")); }
    QTemporaryDir folder_;
};

// Two starts on one folder, the second (another process of this program and user) run
// whole as the first makes its n-th call to the system, for every n the first makes,
// and once after it has run and written its lines. Whatever the moment, one of them
// holds the folder, at the lock file's place, and the other does not run: never two
// copies on one file, never a start refused where the folder is free.
TEST_F(OneCopyRivals, TwoStartsInterleavedAtEveryCallOfTheFirstNeverBothRunAndOneHoldsTheFolder)
{
    int interleavings = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE("the second start runs at the first's call " + std::to_string(at));
        empty();
        FakeSystemView view;
        describe(view);
        const qint64 first = view.self;
        std::unique_ptr<InstanceLock> second;
        Outcome secondOutcome = Outcome::Stuck;
        int calls = 0;
        bool secondRan = false;
        const auto runSecond = [&] {
            secondRan = true;
            view.self = kSecond;
            second = std::make_unique<InstanceLock>(folder_.path());
            secondOutcome = playStart(*second);
            view.self = first;
        };
        view.beforeEachCall = [&] {
            if (!secondRan && ++calls == at) runSecond();
        };
        InstanceLock lock(folder_.path());
        const Outcome firstOutcome = playStart(lock);
        const bool after = !secondRan;
        if (after) runSecond();
        ++interleavings;
        const bool firstRuns = firstOutcome == Outcome::Runs;
        const bool secondRuns = secondOutcome == Outcome::Runs;
        EXPECT_FALSE(firstRuns && secondRuns);
        ASSERT_TRUE(firstRuns || secondRuns)
            << testing::PrintToString(firstOutcome) << ", " << testing::PrintToString(secondOutcome);
        EXPECT_EQ(firstRuns ? secondOutcome : firstOutcome, Outcome::Refused);
        const InstanceLock& holder = firstRuns ? lock : *second;
        EXPECT_EQ(holder.heldPlace().inode, inodeOf(place()));
        EXPECT_TRUE(lockedByAProcess(place()));
        if (after) break;
    }
    EXPECT_EQ(interleavings, 42);
}

// Where a running copy's own file stands when it looks.
enum class Own {
    AtItsPlace,
    Removed,
    RenamedAway,   // to another name in the folder
    ExchangedOut,  // beside the place, under the name a start gives its own file
};
// What stands at the place: the copy's own file, its lines written over, or another.
enum class Stand {
    Nothing,
    LiveCopy,     // lines of a live copy of this program, holding this very file
    LiveMirrored, // ... holding it through a mirror of the folder, its flock kept apart
    OtherSpace,   // lines of a copy of another process namespace that no flock here ties
    GoneCopy,     // lines of a copy that has ended
    NoLines,
    CutLines,
};
enum class Kept { Kept, MadeAgain, TakenBack, PutBack, GaveUp };

struct KeepWorld {
    Own own;
    Stand stand;
};

std::string nameOf(const KeepWorld& w)
{
    static const char* const owns[] = {"at its place", "removed", "renamed away", "exchanged out"};
    static const char* const stands[] = {"nothing",         "a live copy's lines",
                                         "a live copy's through a mirror", "another namespace's",
                                         "a gone copy's",   "no lines",
                                         "cut lines"};
    return std::string("own file ") + owns[static_cast<int>(w.own)] + ", at the place " +
           stands[static_cast<int>(w.stand)];
}

void PrintTo(Kept kept, std::ostream* out)
{
    static const char* const names[] = {"kept", "made again", "taken back", "put back", "gave up"};
    *out << names[static_cast<int>(kept)];
}

// The promise: a copy gives the folder up exactly where another copy holds this very
// file, or the lines there name a copy it can neither prove nor refute (lines still cut
// short after their while may name any copy, where the file is not the one it holds);
// otherwise it keeps its file, or holds the place again (its own put back, one made
// again, or the file there, which nobody holds, taken back).
Kept promised(const KeepWorld& w)
{
    if (w.stand == Stand::LiveCopy || w.stand == Stand::LiveMirrored ||
        w.stand == Stand::OtherSpace || (w.stand == Stand::CutLines && w.own != Own::AtItsPlace))
        return Kept::GaveUp;
    switch (w.own) {
    case Own::AtItsPlace:
        return Kept::Kept;
    case Own::ExchangedOut:
        return Kept::PutBack;
    case Own::Removed:
    case Own::RenamedAway:
        break;
    }
    return w.stand == Stand::Nothing ? Kept::MadeAgain : Kept::TakenBack;
}

// The lines a world's copy wrote: a copy of this host and boot, started before this one.
QByteArray linesOf(Stand stand)
{
    const bool apart = stand == Stand::OtherSpace;
    const fw::ThisCopy copy{apart ? 1 : kCopy, InstanceLock::thisHost(), kCopyStarted,
                            QStringLiteral("b007"), apart ? kOtherSpace : fw::kInitialPidNamespace};
    const QByteArray text = fw::lock_file::textOf(
        fw::lock_file::linesOfThisCopy(copy, "socket=/run/nowhere/strandwright-5a1e\n"));
    switch (stand) {
    case Stand::NoLines:
        return {};
    case Stand::CutLines:
        return text.left(text.size() / 2);
    default:
        return text;
    }
}

// A running copy's looks (keep) at every arrangement of its own file and what stands at
// its place, each through the real gatherers, the waits' whiles passing between looks:
// what it ends up doing is the promised one, lost() said once where it gives up, and a
// copy that goes on holds the file at the place.
TEST_F(OneCopyRivals, ARunningCopyGivesItsFolderUpExactlyWhereAnotherCopyHoldsItOrMayHoldIt)
{
    int worlds = 0;
    for (const Own own : {Own::AtItsPlace, Own::Removed, Own::RenamedAway, Own::ExchangedOut})
        for (const Stand stand : {Stand::Nothing, Stand::LiveCopy, Stand::LiveMirrored,
                                  Stand::OtherSpace, Stand::GoneCopy, Stand::NoLines,
                                  Stand::CutLines}) {
            const KeepWorld w{own, stand};
            // A file always stands at the place of one there or exchanged out; the file
            // this copy holds at its place no other holds on this disk, only through a
            // mirror.
            if ((stand == Stand::Nothing && (own == Own::AtItsPlace || own == Own::ExchangedOut)) ||
                (stand == Stand::LiveCopy && own == Own::AtItsPlace))
                continue;
            ++worlds;
            SCOPED_TRACE(nameOf(w));
            empty();
            FakeSystemView view;
            describe(view);
            testsupport::ManualClock clock;
            InstanceLock copy(folder_.path());
            ASSERT_EQ(copy.tryHold(), InstanceLock::State::Held);
            QSignalSpy lost(&copy, &InstanceLock::lost);
            // Its message stands from here on, as long as its user leaves it.
            bool lockedAtTheLoss = false;
            QObject::connect(&copy, &InstanceLock::lost,
                             [&] { lockedAtTheLoss = lockedByAProcess(place()); });
            const QByteArray path = QFile::encodeName(place());
            const ino_t ownFile = copy.heldPlace().inode;
            switch (own) {
            case Own::AtItsPlace:
                break;
            case Own::Removed:
                ASSERT_EQ(::unlink(path.constData()), 0);
                break;
            case Own::RenamedAway:
                ASSERT_EQ(::rename(path.constData(), (path + ".old").constData()), 0);
                break;
            case Own::ExchangedOut:
                ASSERT_EQ(::rename(path.constData(),
                                   (path + fw::lock_file::kBeside + "start").constData()),
                          0);
                break;
            }
            if (stand != Stand::Nothing) {
                QFile there(place());
                ASSERT_TRUE(there.open(QIODevice::WriteOnly | QIODevice::Truncate));
                there.write(linesOf(stand));
            }
            const ino_t placed = inodeOf(place());
            const QByteArray inode = QByteArray::number(static_cast<qulonglong>(placed));
            const FakeFile theirs = stand == Stand::LiveMirrored
                                      ? FakeFile{0, 0x29, placed, "00:29:" + inode}
                                      : FakeFile{254, 0, placed, "fe:00:" + inode};
            if (stand == Stand::LiveCopy || stand == Stand::LiveMirrored)
                view.add({.pid = kCopy, .started = kCopyStarted, .uid = kThisUser,
                          .comm = "strandwright", .exe = kProgram, .open = {{3, theirs}}});
            // Looks until it gives up, each wait's while over before the next.
            for (int look = 0; look < 3 && copy.keep(); ++look) clock.advance(fw::kPutBackWaitMs);
            Kept kept = Kept::GaveUp;
            if (lost.isEmpty()) {
                const ino_t held = copy.heldPlace().inode;
                EXPECT_EQ(held, inodeOf(place())) << "holds a file that is not at the place";
                kept = held == placed && own != Own::AtItsPlace ? Kept::TakenBack
                       : held != ownFile                        ? Kept::MadeAgain
                       : own == Own::ExchangedOut               ? Kept::PutBack
                                                                : Kept::Kept;
            } else {
                EXPECT_EQ(lost.size(), 1);
                EXPECT_EQ(copy.heldPlace().inode, 0u);
                EXPECT_FALSE(lockedAtTheLoss) << "still holds a flock on the file at its place";
            }
            EXPECT_EQ(kept, promised(w));
        }
    EXPECT_EQ(worlds, 25);
}

}  // namespace
