// The one-copy rule where the lock file's folder is real and more than one copy acts on
// it: two starts, each in the test's process namespace or one of its own and reaching
// the folder itself or through a path-based FUSE mirror whose flocks are its own, the
// second of the first's user or another member of the folder's group who may only read
// the first's files, the second's whole start run at each call the first makes to the
// system (its gathering, its placing and locking its file, and after its lines are
// written), then each copy's looks; and a running copy's look (keep) at what stands at
// the lock file's place once its own file is there, gone or exchanged out, and lines of
// another copy, of no copy, or cut short stand there. The processes, the lock table and
// the disk's kind are a system view's (fake_system_view.h); the files, and the flocks
// of the folder itself, are the kernel's.
#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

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

constexpr qint64 kStarted = 500, kFirst = 4710, kSecond = 4712, kCopy = 4711, kCopyStarted = 800;
constexpr uid_t kThisUser = 1000, kOtherMember = 1001;
constexpr quint64 kOtherSpace = 4026532001;
const FakeFile kProgram{254, 0, 5000, "fe:00:5000"};

// A start (or copy) of this user on a local ext4 disk, the folder's files real; a
// second start of this program, of the same user, where one is played beside it. Each
// start's number is fixed, so its lines have one length on every machine.
void describe(FakeSystemView& view)
{
    view.self = kFirst;
    view.realFiles = true;
    view.users = {{kThisUser, QStringLiteral("labB")},
                  {kOtherMember, QStringLiteral("labC")},
                  {0, QStringLiteral("root")}};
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
    view.lookAs(view.self);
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

// Where a start runs: in the test's initial process namespace, or in one of its own
// (process 1 there, seeing only itself; seen by its number here from outside).
enum class Frame { Here, Apart };
// How it reaches the folder: itself, or a FUSE mirror of it whose flocks are its own.
enum class Road { Folder, Mirror };
// Whether the second may write the first's files: the same user, or another member of
// the folder's group who may only read them (each member's umask 022), and so takes the
// lock by a file of its own put in the place of the first's, as the first does of its.
enum class Member { SameUser, AnotherMember };
struct Start {
    Frame frame;
    Road road;
};
struct Rivals {
    Start first;   // the start the second runs amid
    Start second;  // run whole at each call of the first's
    Member member;
};

std::string nameOf(const Start& s)
{
    return std::string(s.frame == Frame::Here ? "Here" : "Apart") +
           (s.road == Road::Folder ? "Folder" : "Mirror");
}

std::string nameOf(const Rivals& pair)
{
    return nameOf(pair.first) + "_" + nameOf(pair.second) +
           (pair.member == Member::SameUser ? "_SameUser" : "_AnotherMember");
}

void PrintTo(const Rivals& pair, std::ostream* out)
{
    *out << nameOf(pair.first) << " amid which " << nameOf(pair.second) << " runs, "
         << (pair.member == Member::SameUser ? "of the same user" : "another member");
}

// Every pair of starts over the axes, each order.
std::vector<Rivals> everyPair()
{
    std::vector<Rivals> pairs;
    std::vector<Start> starts;
    for (const Frame frame : {Frame::Here, Frame::Apart})
        for (const Road road : {Road::Folder, Road::Mirror}) starts.push_back({frame, road});
    for (const Start& first : starts)
        for (const Start& second : starts)
            for (const Member member : {Member::SameUser, Member::AnotherMember})
                pairs.push_back({first, second, member});
    return pairs;
}

// A bindfs mirror of the folder's disk (libfuse 2, by path), mounted at 40 ("0:41" in
// the mount table).
const gathertest::FakeRoad kMirror{
    0, 0x29, "00:29", 40, fw::fileSystemKind(FUSE_SUPER_MAGIC), true, true};
// The namespaces of their own of the first start and the second.
constexpr quint64 kSpaces[] = {4026532011, 4026532012};

void describe(FakeSystemView& view, const Rivals& pair)
{
    describe(view);
    const qint64 starts[] = {view.self, kSecond};
    for (const int start : {0, 1}) {
        const Start& s = start == 0 ? pair.first : pair.second;
        if (s.frame == Frame::Apart) view.processes[starts[start]].space = kSpaces[start];
        if (s.road == Road::Mirror) view.roads[starts[start]] = kMirror;
    }
    if (pair.member == Member::AnotherMember) view.processes[kSecond].uid = kOtherMember;
    view.lookAs(view.self);
}

class TwoStartsInterleaved : public OneCopyRivals, public ::testing::WithParamInterface<Rivals> {};

// Two starts on one folder, the second run whole as the first makes its n-th call to
// the system (the lock file's own calls too), for every n the first makes, and once
// after it has run and written its lines; then each running copy looks at its file a
// few times, each wait's while passing between looks. Whatever the moment, exactly one
// of them holds the folder, by the file at the lock file's place, and the other did not
// run, or gave the folder up (once, holding no flock): never two copies on one file,
// never none. By one road the two flocks meet, and the other never runs; by the folder
// and a mirror they never do: whoever wrote its lines last holds, and the other finds
// them over its own, or its file holding them. A member who may only read the other's
// file puts one of its own in its place: the copy whose file it replaced through the
// other road gives the folder up, though through a mirror its descriptor still reads its
// own lines and stat shows the new file at the place.
TEST_P(TwoStartsInterleaved, NeverBothRunAndOneHoldsTheFolder)
{
    const Rivals& pair = GetParam();
    QSet<QByteArray> amid;  // the first's calls the second ran at
    for (int at = 1;; ++at) {
        empty();
        FakeSystemView view;
        describe(view, pair);
        testsupport::ManualClock clock;
        const qint64 first = view.self;
        std::unique_ptr<InstanceLock> second;
        Outcome secondOutcome = Outcome::Stuck;
        int calls = 0;
        bool secondRan = false;
        qsizetype interrupted = -1;  // where the call the second ran at is recorded
        const auto runSecond = [&] {
            secondRan = true;
            view.lookAs(kSecond);
            second = std::make_unique<InstanceLock>(folder_.path());
            secondOutcome = playStart(*second);
            view.lookAs(first);
            interrupted = view.calls.size();
        };
        view.beforeEachCall = [&] {
            if (!secondRan && ++calls == at) runSecond();
        };
        InstanceLock lock(folder_.path());
        const Outcome firstOutcome = playStart(lock);
        const bool after = !secondRan;
        if (after) runSecond();
        view.beforeEachCall = nullptr;
        const QByteArray call = after ? QByteArray("its end") : view.calls.value(interrupted);
        amid.insert(call);
        SCOPED_TRACE("the second start ran at the first's call " + std::to_string(at) + " (" +
                     call.toStdString() + ")");
        struct Copy {
            InstanceLock& lock;
            qint64 number;
            Outcome outcome;
            QSignalSpy lost;
            quint64 space;  // its namespace, and its number there, as its lines name them
            qint64 named;
        };
        const bool apart[] = {pair.first.frame == Frame::Apart, pair.second.frame == Frame::Apart};
        const quint64 spaces[] = {apart[0] ? kSpaces[0] : fw::kInitialPidNamespace,
                                  apart[1] ? kSpaces[1] : fw::kInitialPidNamespace};
        Copy copies[] = {{lock, first, firstOutcome, {&lock, &InstanceLock::lost}, spaces[0],
                          apart[0] ? 1 : first},
                         {*second, kSecond, secondOutcome, {second.get(), &InstanceLock::lost},
                          spaces[1], apart[1] ? 1 : kSecond}};
        for (int look = 0; look < 4; ++look) {
            for (Copy& copy : copies) {
                if (copy.outcome != Outcome::Runs) continue;
                view.lookAs(copy.number);
                copy.lock.keep();
            }
            clock.advance(fw::kPutBackWaitMs);
        }
        const ino_t placed = inodeOf(place());
        // By one road the two flocks meet: the start that does not hold never runs.
        const bool flocksMeet = pair.first.road == pair.second.road;
        int holding = 0;
        for (Copy& copy : copies) {
            SCOPED_TRACE(copy.number == first ? "the first start" : "the second start");
            view.lookAs(copy.number);
            if (copy.outcome == Outcome::Runs && copy.lost.isEmpty()) {
                ++holding;
                EXPECT_EQ(copy.lock.heldPlace().inode, placed);
                EXPECT_EQ(view.flocksOn(placed), std::vector<qint64>{copy.number});
                // Its lines stand there, for a later start to reach it by.
                QFile there(place());
                ASSERT_TRUE(there.open(QIODevice::ReadOnly));
                const fw::HolderLines lines = fw::lock_file::linesOfText(there.readAll());
                EXPECT_EQ(lines.form, fw::HolderLines::Form::Whole);
                EXPECT_EQ(lines.who.pidNamespace, copy.space);
                EXPECT_EQ(lines.who.number, copy.named);
                continue;
            }
            EXPECT_TRUE(copy.outcome == Outcome::Refused ||
                        (copy.outcome == Outcome::Runs && copy.lost.size() == 1 && !flocksMeet))
                << testing::PrintToString(copy.outcome) << ", lost " << copy.lost.size();
            EXPECT_EQ(copy.lock.heldPlace().inode, 0u);
            EXPECT_FALSE(view.holdsAFlock(copy.number));
        }
        EXPECT_EQ(holding, 1) << testing::PrintToString(firstOutcome) << ", "
                              << testing::PrintToString(secondOutcome);
        if (after) break;
    }
    // The second ran amid the first's placing and locking of its file, and its reads.
    for (const char* call : {"open", "flock", "rename", "pwrite", "/proc/locks"})
        EXPECT_TRUE(amid.contains(call)) << call;
}

INSTANTIATE_TEST_SUITE_P(OneCopyRivals, TwoStartsInterleaved, ::testing::ValuesIn(everyPair()),
                         [](const ::testing::TestParamInfo<Rivals>& info) {
                             return nameOf(info.param);
                         });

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

// Moves a running copy's own file from the lock file's place at `place` as `w` says,
// and puts there what stands in `w`: a live copy holds it (as a process of the view).
void arrange(const KeepWorld& w, const QString& place, FakeSystemView& view)
{
    const QByteArray path = QFile::encodeName(place);
    switch (w.own) {
    case Own::AtItsPlace:
        break;
    case Own::Removed:
        ASSERT_EQ(::unlink(path.constData()), 0);
        break;
    case Own::RenamedAway:
        ASSERT_EQ(::rename(path.constData(), (path + ".old").constData()), 0);
        break;
    case Own::ExchangedOut:
        ASSERT_EQ(::rename(path.constData(), (path + fw::lock_file::kBeside + "start").constData()),
                  0);
        break;
    }
    if (w.stand != Stand::Nothing) {
        QFile there(place);
        ASSERT_TRUE(there.open(QIODevice::WriteOnly | QIODevice::Truncate));
        there.write(linesOf(w.stand));
    }
    const ino_t placed = inodeOf(place);
    const QByteArray inode = QByteArray::number(static_cast<qulonglong>(placed));
    const FakeFile theirs = w.stand == Stand::LiveMirrored
                                ? FakeFile{0, 0x29, placed, "00:29:" + inode}
                                : FakeFile{254, 0, placed, "fe:00:" + inode};
    if (w.stand == Stand::LiveCopy || w.stand == Stand::LiveMirrored)
        view.add({.pid = kCopy, .started = kCopyStarted, .uid = kThisUser, .comm = "strandwright",
                  .exe = kProgram, .open = {{3, theirs}}});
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
            const ino_t ownFile = copy.heldPlace().inode;
            ASSERT_NO_FATAL_FAILURE(arrange(w, place(), view));
            const ino_t placed = inodeOf(place());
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

// A running copy's look at a file standing at the lock file's place tries its own flock
// there first, as a start's look does, and reads the lock table after: read first, the
// table would miss a copy that took the file just after, and the copy would take back a
// file held by one it never saw. Held by another or free, the flock comes first.
TEST_F(OneCopyRivals, ARunningCopyTriesItsFlockAtThePlaceBeforeItReadsTheLockTable)
{
    for (const Own own : {Own::RenamedAway, Own::ExchangedOut})
        for (const Stand stand : {Stand::LiveCopy, Stand::GoneCopy}) {
            const KeepWorld w{own, stand};
            SCOPED_TRACE(nameOf(w));
            empty();
            FakeSystemView view;
            describe(view);
            testsupport::ManualClock clock;
            InstanceLock copy(folder_.path());
            ASSERT_EQ(copy.tryHold(), InstanceLock::State::Held);
            ASSERT_NO_FATAL_FAILURE(arrange(w, place(), view));
            // Its look at the place: at once, or once the while of a start that exchanged
            // its file out to put it back is over.
            view.calls.clear();
            for (int look = 0; look < 2 && !view.calls.contains("/proc/locks"); ++look) {
                view.calls.clear();
                copy.keep();
                clock.advance(fw::kPutBackWaitMs);
            }
            const qsizetype flocked = view.calls.indexOf("flock");
            const qsizetype read = view.calls.indexOf("/proc/locks");
            ASSERT_GE(flocked, 0) << view.calls.join(' ').toStdString();
            ASSERT_GE(read, 0) << view.calls.join(' ').toStdString();
            EXPECT_LT(flocked, read) << view.calls.join(' ').toStdString();
        }
}

}  // namespace
