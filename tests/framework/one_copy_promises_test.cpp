// The promises of the one-copy rule, on every world a generator makes from a few
// axes: the disk a start reaches the folder's lock file on, the road by which a copy
// holds a file (this very one, the real one behind a mirror the start reaches, a
// mirror of this one, another folder's), whether that copy runs, is gone or its number
// is another process's, its user, which process namespaces the copy and the start run
// in, the computer and boot its lines name, the form of its lines, and whether it
// answers at its socket. Each world's facts are made as the system would show them to
// the start (a start in a namespace of its own sees no process outside it, nor its
// flocks; another user's open files are hidden; the number of another namespace names
// some unrelated process here), and the start's loop is played: asking where told,
// the holder's while and a quitting copy's while passing. On every world:
// - never two copies on one file: where a copy holds this folder, the start does not
//   run (it may run unguarded, saving nothing, where it cannot tell);
// - never a refusal where nothing holds the folder: the start runs;
// - the words name no process, user, host or namespace the facts do not show, and
//   place a sandbox on the side the namespaces show.
// Where the start can see neither the copy's process nor its lock (the start in a
// namespace of its own, its lock free), only the socket can tie the copy: the same
// user's copy that answers there is asked to the front (whichever folder it holds),
// and otherwise the start runs. A running copy's look is played on the same worlds:
// lines another copy wrote over its own give the folder up exactly where that copy
// holds this very file and the copy can see it.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <set>
#include <string>

#include "framework/one_copy/decision.h"
#include "one_copy_play.h"

namespace {

using fw::KeepDecision;
using fw::StartDecision;
using fw::OneCopyFacts;
using Step = StartDecision::Step;
using KeepStep = KeepDecision::Step;
using Form = fw::HolderLines::Form;
using Answer = fw::LockFacts::Answer;
using Asked = fw::SocketFacts::Asked;
using onecopytest::Outcome;
using onecopytest::playStart;
using onecopytest::Progress;

enum class Disk { Local, Btrfs, Mirror, Network };
enum class Copy { None, Gone, Reused, Live };
// How the copy holds its file against the start's.
enum class Road {
    SameFile,           // this very file, by the road the start takes
    ThroughMirror,      // the real file, which the start reaches through a mirror
    CopyThroughMirror,  // this file, through a mirror of the start's folder
    OtherFolder,        // another folder's file (this folder was copied from it)
};
enum class Frame { Same, CopyApart, StartApart, BothApart };
enum class Where { ThisHost, OwnHostName, AnotherComputer, EarlierBoot };
enum class Lines { None, Exact, Quitting, NumberOnly, Older, OlderNoSocket, OlderQuitting, Cut };
enum class Listens { Answers, Silent, OutOfReach };

struct World {
    Disk disk;
    Copy copy;
    Road road;
    Frame frame;
    Where where;
    Lines lines;
    Listens listens;
    bool otherUser;
};

const char* const kDisks[] = {"local", "btrfs", "mirror", "network"};
const char* const kCopies[] = {"no copy", "gone", "number reused", "live"};
const char* const kRoads[] = {"same file", "through a mirror", "copy through a mirror",
                              "other folder"};
const char* const kFrames[] = {"one namespace", "copy apart", "start apart", "both apart"};
const char* const kWheres[] = {"this host", "own host name", "another computer", "earlier boot"};
const char* const kLines[] = {"no lines", "exact",         "quitting",        "number only",
                              "older",    "older nosocket", "older quitting", "cut"};
const char* const kListens[] = {"answers", "silent", "out of reach"};

std::string nameOf(const World& w)
{
    const auto at = [](auto names, auto value) { return std::string(names[static_cast<int>(value)]); };
    return at(kDisks, w.disk) + ", " + at(kCopies, w.copy) + ", " + at(kRoads, w.road) + ", " +
           at(kFrames, w.frame) + ", " + at(kWheres, w.where) + ", " + at(kLines, w.lines) + ", " +
           at(kListens, w.listens) + (w.otherUser ? ", another user's" : ", this user's");
}

bool older(Lines l) { return l == Lines::Older || l == Lines::OlderNoSocket || l == Lines::OlderQuitting; }
bool withSocket(Lines l) { return l == Lines::Exact || l == Lines::NumberOnly || l == Lines::Older; }

// The worlds that can be, each once: an axis that does not matter in a world takes its
// first value there.
bool valid(const World& w)
{
    const bool noHolder = w.copy != Copy::Live;
    if (w.copy == Copy::None)
        return w.lines == Lines::None && w.road == Road::SameFile && w.frame == Frame::Same &&
               w.where == Where::ThisHost && w.listens == Listens::Answers && !w.otherUser;
    if (w.lines == Lines::None && (w.copy != Copy::Live || w.road != Road::SameFile)) return false;
    if (noHolder && w.road != Road::SameFile) return false;
    if (w.road == Road::ThroughMirror && w.disk != Disk::Mirror) return false;
    if ((w.road == Road::CopyThroughMirror || w.road == Road::OtherFolder) &&
        w.disk != Disk::Local && w.disk != Disk::Btrfs)
        return false;
    // Older versions knew no namespaces, nor containers' host names.
    if ((older(w.lines) || w.lines == Lines::NumberOnly) &&
        (w.frame != Frame::Same || w.where == Where::OwnHostName))
        return false;
    // Another computer's copy holds the file of a network disk; on a local disk, a copy
    // here holds it, another computer's lines written over its own (a backup restored).
    if (w.where == Where::AnotherComputer &&
        (w.frame != Frame::Same || w.copy == Copy::Reused ||
         (w.disk != Disk::Network &&
          (w.disk == Disk::Mirror || w.copy != Copy::Live || w.road != Road::SameFile))))
        return false;
    if (w.where == Where::EarlierBoot &&
        (w.copy != Copy::Gone || w.frame != Frame::Same || older(w.lines) ||
         w.lines == Lines::NumberOnly))
        return false;
    if (w.disk == Disk::Network && w.where != Where::AnotherComputer && w.frame != Frame::Same)
        return false;
    // Only a copy that runs listens, and only with lines that say where.
    if ((noHolder || !withSocket(w.lines)) && w.listens != Listens::Answers) return false;
    return true;
}

// How many worlds the axes make.
constexpr int kWorlds = 1358;

constexpr quint64 kCopySpace = 4026532001, kStartSpace = 4026532002;
constexpr qint64 kSelf = 1000, kCopyHere = 4711, kFarCopy = 5150, kStarted = 800;
const QString kHost = QStringLiteral("bench.example");
const QString kBoot = QStringLiteral("b007");
const QString kSocket = QStringLiteral("/tmp/strandwright-4321/strandwright-5a1e");
const QString kCopysUser = QStringLiteral("labA");

bool startApart(const World& w) { return w.frame == Frame::StartApart || w.frame == Frame::BothApart; }
bool copyApart(const World& w) { return w.frame == Frame::CopyApart || w.frame == Frame::BothApart; }
// The copy runs on another computer, holding the file of a network disk.
bool afar(const World& w) { return w.where == Where::AnotherComputer && w.disk == Disk::Network; }
// A start in a namespace of its own, with a /proc of its own, sees no process outside
// it, and the lock table shows it none of their flocks; another computer's are not here.
bool seen(const World& w) { return !startApart(w) && !afar(w); }
bool holdsThisFolder(const World& w) { return w.copy == Copy::Live && w.road != Road::OtherFolder; }

fw::LockPlace ourPlace(const World& w)
{
    switch (w.disk) {
    case Disk::Local:
        return {QStringLiteral("fe:00"), 42, true, true, 0x10};
    case Disk::Btrfs:
        return {QStringLiteral("00:2a"), 257, true, true, 0x31};
    case Disk::Mirror:
        return {QStringLiteral("00:29"), 42, false, false, 0x29};
    case Disk::Network:
        break;
    }
    return {QStringLiteral("00:3c"), 42, false, false, 0x3c};
}

// Where the table places the copy's flock; the file's device only where its user is
// this start's (another user's open files are hidden).
fw::LockPlace copysPlace(const World& w)
{
    fw::LockPlace place = ourPlace(w);
    switch (w.road) {
    case Road::SameFile:
        break;
    case Road::ThroughMirror:
        place = {QStringLiteral("fe:00"), 42, true, true, 0x10};
        break;
    case Road::CopyThroughMirror:
        place = {QStringLiteral("00:29"), place.inode, false, false, 0x29};
        break;
    case Road::OtherFolder:
        // A copied folder: another inode of the disk; on btrfs a snapshot keeps the numbers.
        if (w.disk == Disk::Btrfs) place.fileDevice = 0x32;
        else place.inode = 77;
        break;
    }
    if (w.otherUser) place.fileDevice = 0;
    return place;
}

// The lines the copy wrote, as the start reads them (`whileOver`: a write under way has
// ended by then; a mirror's cached size has not let go).
fw::HolderLines linesOf(const World& w, bool whileOver)
{
    fw::HolderLines l;
    if (w.copy == Copy::None || w.lines == Lines::None) return l;
    if (w.lines == Lines::Cut && !(whileOver && w.copy == Copy::Live && w.disk != Disk::Mirror)) {
        l.form = Form::Cut;
        return l;
    }
    l.form = older(w.lines) ? Form::Older : Form::Whole;
    // Another computer's process has a number of its own there: no word may swap the two.
    l.who.number = copyApart(w) ? 1 : w.where == Where::AnotherComputer ? kFarCopy : kCopyHere;
    l.who.host = w.where == Where::OwnHostName       ? QStringLiteral("labbox")
             : w.where == Where::AnotherComputer ? QStringLiteral("far.example")
                                                 : kHost;
    switch (w.lines) {
    case Lines::Older:
        l.socket = kSocket;
        return l;
    case Lines::OlderNoSocket:
        l.noSocket = QStringLiteral("the socket folder could not be made");
        return l;
    case Lines::OlderQuitting:
        l.quitting = true;
        return l;
    case Lines::NumberOnly:
        l.socket = kSocket;
        return l;
    default:
        break;
    }
    l.who.pidNamespace = copyApart(w) ? kCopySpace : fw::kInitialPidNamespace;
    l.who.started = kStarted;
    l.who.boot = w.where == Where::EarlierBoot       ? QStringLiteral("b006")
             : w.where == Where::AnotherComputer ? QStringLiteral("f001")
                                                 : kBoot;
    if (w.lines == Lines::Quitting) l.quitting = true;
    else l.socket = kSocket;
    return l;
}

// What the system here shows of the process the lines' number names, read as a number
// of the start's namespace: the copy itself only where the two share one; otherwise
// whatever has that number here (made to look like a copy, which nothing may believe).
fw::NamedProcess namedBy(const World& w, const fw::HolderLines& l)
{
    if (l.who.number <= 0) return {};
    const fw::NamedProcess lookalike{true, true, {.started = kStarted}};
    if (copyApart(w) || startApart(w) || w.where == Where::AnotherComputer ||
        w.where == Where::EarlierBoot)
        return lookalike;
    switch (w.copy) {
    case Copy::Live:
        return {true, true, {.started = kStarted, .user = w.otherUser ? kCopysUser : QString()}};
    case Copy::Reused:
        return {true, false, {.started = 900}};
    case Copy::Gone:
    case Copy::None:
        break;
    }
    return {};
}

// The copy's flock as the lock table lists it to the start, where it does.
std::vector<fw::LockHolder> tableOf(const World& w)
{
    if (w.copy != Copy::Live || !seen(w)) return {};
    fw::LockHolder h{{.user = w.otherUser ? kCopysUser : QString(), .seen = kCopyHere}, true, true};
    h.place = copysPlace(w);
    const fw::LockPlace ours = ourPlace(w);
    h.onThisFile = h.place.device == ours.device && h.place.inode == ours.inode;
    // Tied by numbers that name one file, else by its open files, shown to its user.
    const bool sameFile = w.road == Road::SameFile;
    h.tied = h.onThisFile && sameFile && (w.disk == Disk::Local || !w.otherUser);
    h.who.number = copyApart(w) ? 1 : kCopyHere;
    h.who.started = kStarted;
    return {h};
}

// What the start learns asking at the socket the lines name.
fw::SocketFacts answerOf(const World& w, const QString& socket)
{
    fw::SocketFacts s;
    s.socket = socket;
    const bool listening = w.copy == Copy::Live && !afar(w) &&
                           withSocket(w.lines) && w.listens != Listens::OutOfReach;
    if (!listening) {
        s.asked = Asked::NotReached;
        s.failure = w.listens == Listens::OutOfReach ? fw::SocketFacts::Failure::NoSocket
                                                     : fw::SocketFacts::Failure::NobodyListens;
    } else if (w.otherUser) {
        s.asked = Asked::NotReached;
        s.failure = fw::SocketFacts::Failure::NoAccess;
    } else {
        // The copy compares the start's file with its own: another folder's on disks
        // that show only their own files says so, and comes to no front.
        s.asked = w.listens != Listens::Answers  ? Asked::NoAnswer
                  : w.road == Road::OtherFolder ? Asked::AnotherFolder
                                                : Asked::Answered;
        s.peer.seen = seen(w) ? kCopyHere : 0;
    }
    return s;
}

fw::ThisCopy selfOf(const World& w)
{
    const qint64 own = startApart(w) ? 1 : kSelf;
    return {own, kHost, 500, kBoot, startApart(w) ? kStartSpace : fw::kInitialPidNamespace,
            QStringLiteral("labB"), own};
}

OneCopyFacts startFacts(const World& w, const Progress& p)
{
    OneCopyFacts f;
    f.self = selfOf(w);
    f.lines = linesOf(w, p.answerWaitOver);
    f.named = namedBy(w, f.lines);
    f.table = tableOf(w);
    f.ours = ourPlace(w);
    f.lock.opened = fw::LockFacts::Opened::ReadWrite;
    f.lock.exclusive = w.copy == Copy::Live && w.road == Road::SameFile ? Answer::Busy : Answer::Locked;
    if (p.socket.socket == f.lines.socket) f.socket = p.socket;
    f.socket.socket = f.lines.socket;
    if (!f.lines.socket.isEmpty()) {
        // The socket's folder is its user's where the start's temporary folder shows it.
        const bool shown = w.listens != Listens::OutOfReach && !afar(w);
        f.socket.owner = !shown        ? fw::SocketFacts::Owner::Unknown
                         : w.otherUser ? fw::SocketFacts::Owner::AnotherUser
                                       : fw::SocketFacts::Owner::ThisUser;
        if (shown && w.otherUser) f.socket.ownerName = kCopysUser;
    }
    f.answerWaitOver = p.answerWaitOver;
    f.endWaitOver = p.endWaitOver;
    f.folder = QStringLiteral("/lab/prefs");
    f.lockFile = QStringLiteral("/lab/prefs/Strandwright.lock");
    f.endWaitSeconds = 60;
    return f;
}

struct Played {
    Outcome outcome = Outcome::Stuck;
    StartDecision decision;
    OneCopyFacts facts;
};

// The start's loop, as SingleInstance plays it.
Played play(const World& w)
{
    Played played;
    played.outcome = playStart(
        [&](const Progress& p) {
            played.facts = startFacts(w, p);
            return played.decision = fw::decideStart(played.facts);
        },
        [&] { return answerOf(w, played.facts.lines.socket); });
    return played;
}

// Checks the words against the facts they were said on.
void expectTrueWords(const Played& played)
{
    const OneCopyFacts& f = played.facts;
    const StartDecision& d = played.decision;
    const QString said = d.words.text() + QLatin1Char(' ') + d.why.text();
    const bool sameSpace = f.lines.who.pidNamespace == 0 || f.lines.who.pidNamespace == f.self.pidNamespace;
    std::set<qint64> processes{0};
    for (const fw::LockHolder& holder : f.table) processes.insert(holder.who.seen);
    processes.insert(f.socket.peer.seen);
    if (sameSpace) processes.insert(f.lines.who.number);
    // Another computer's copy is named with its number there.
    if (d.claim == fw::Claim::OnAnotherHost) {
        EXPECT_NE(f.lines.who.boot, f.self.boot) << said.toStdString();
        processes.insert(f.lines.who.number);
    }
    EXPECT_TRUE(processes.contains(d.holder.seen)) << d.holder.seen << ": " << said.toStdString();
    // Each number in its role: "names process N" quotes the lines; every other process
    // named, or to be killed, is the holder the decision names.
    static const QRegularExpression process(QStringLiteral("(names \\(?)?(?:process|kill) (\\d+)"));
    for (auto m = process.globalMatch(said); m.hasNext();) {
        const auto match = m.next();
        const qint64 number = match.captured(2).toLongLong();
        EXPECT_EQ(number, match.captured(1).isEmpty() ? d.holder.seen : f.lines.who.number)
            << said.toStdString();
    }
    std::set<QString> users{f.self.user, f.socket.ownerName, f.lock.owner};
    for (const fw::LockHolder& holder : f.table) users.insert(holder.who.user);
    if (sameSpace) users.insert(f.named.who.user);
    static const QRegularExpression user(QStringLiteral("the user (\\w+)"));
    for (auto m = user.globalMatch(said); m.hasNext();)
        EXPECT_TRUE(users.contains(m.next().captured(1))) << said.toStdString();
    static const QRegularExpression computer(QStringLiteral("the computer ([\\w.]+)"));
    for (auto m = computer.globalMatch(said); m.hasNext();) {
        const QString host = m.next().captured(1);
        EXPECT_TRUE(host == f.lines.who.host || host == f.self.host) << said.toStdString();
    }
    if (f.lines.who.host != f.self.host) {
        EXPECT_FALSE(said.contains(QStringLiteral("not this copy"))) << said.toStdString();
    }
    // A sandbox is placed where the namespaces the facts show place it.
    const quint64 ours = f.self.pidNamespace, theirs = f.lines.who.pidNamespace;
    const bool apart = ours != 0 && theirs != 0 && ours != theirs;
    const quint64 init = fw::kInitialPidNamespace;
    if (said.contains(QStringLiteral("this start runs in a sandbox or container"))) {
        EXPECT_NE(ours, init) << said.toStdString();
    } else if (said.contains(QStringLiteral("process namespace"))) {
        EXPECT_TRUE(apart) << said.toStdString();
    }
    if (said.contains(QStringLiteral("outside the process namespace this start runs in"))) {
        EXPECT_TRUE(ours != init && theirs == init) << said.toStdString();
    }
    if (said.contains(QStringLiteral("in a process namespace of its own"))) {
        EXPECT_TRUE(ours == init && theirs != init) << said.toStdString();
    }
    // Another computer's lock is never listed here: on a disk whose locks all are, none holds.
    if (said.contains(QStringLiteral("another computer sharing the folder"))) {
        EXPECT_FALSE(f.ours.locksListedHere) << said.toStdString();
    }
    // A start in a namespace of its own sees no flock outside it.
    if (said.contains(QStringLiteral("no process of this computer"))) {
        EXPECT_EQ(ours, init) << said.toStdString();
    }
    if (said.contains(QStringLiteral("each in a sandbox"))) {
        EXPECT_TRUE(ours != init && theirs != init) << said.toStdString();
    }
    for (const char* library : {"QLocalSocket", "Invalid name", "connectToServer"})
        EXPECT_FALSE(said.contains(QString::fromLatin1(library))) << said.toStdString();
}

template <typename Each>
void forEveryWorld(Each each)
{
    for (int disk = 0; disk < 4; ++disk)
        for (int copy = 0; copy < 4; ++copy)
            for (int road = 0; road < 4; ++road)
                for (int frame = 0; frame < 4; ++frame)
                    for (int where = 0; where < 4; ++where)
                        for (int lines = 0; lines < 8; ++lines)
                            for (int listens = 0; listens < 3; ++listens)
                                for (const bool otherUser : {false, true}) {
                                    const World w{Disk(disk),   Copy(copy),       Road(road),
                                                  Frame(frame), Where(where),     Lines(lines),
                                                  Listens(listens), otherUser};
                                    if (valid(w)) each(w);
                                }
}

TEST(OneCopyPromises, EveryStartKeepsOneCopyRefusesOnlyAHeldFolderAndSaysOnlyWhatItSaw)
{
    int worlds = 0;
    forEveryWorld([&](const World& w) {
        ++worlds;
        SCOPED_TRACE(nameOf(w));
        const Played played = play(w);
        ASSERT_NE(played.outcome, Outcome::Stuck)
            << "step " << static_cast<int>(played.decision.step);
        const bool unseenFree = w.copy == Copy::Live && startApart(w) && w.road != Road::SameFile;
        if (unseenFree) {
            // Only the socket ties a copy the start cannot see, and only one that holds
            // this very file: another folder's copy answers so.
            const bool tied = !w.otherUser && withSocket(w.lines) &&
                              w.listens != Listens::OutOfReach &&
                              (w.road != Road::OtherFolder || w.listens == Listens::Silent);
            if (tied) {
                EXPECT_TRUE(played.outcome == Outcome::Answered || played.outcome == Outcome::Refused);
            } else {
                EXPECT_TRUE(played.outcome == Outcome::Runs || played.outcome == Outcome::RunsUnguarded);
            }
        } else if (holdsThisFolder(w)) {
            EXPECT_NE(played.outcome, Outcome::Runs);
        } else {
            EXPECT_TRUE(played.outcome == Outcome::Runs || played.outcome == Outcome::RunsUnguarded);
        }
        if (played.outcome == Outcome::Answered) {
            EXPECT_TRUE(w.copy == Copy::Live && !w.otherUser && w.listens == Listens::Answers);
        }
        // The words of every outcome that says any: a refusal, an unguarded run.
        if (played.decision.step == Step::End) expectTrueWords(played);
    });
    // Every axis's product less the worlds that cannot be: a change to the generator
    // that loses worlds shows here.
    EXPECT_EQ(worlds, kWorlds);
}

// Lines the copy can neither prove nor refute: another computer's, or a number of
// another process namespace than its own that no flock it sees ties to a copy.
bool unprovable(const World& w)
{
    const bool numbered = w.lines == Lines::Exact || w.lines == Lines::Quitting;
    const bool tied = w.copy == Copy::Live && seen(w);
    return w.where == Where::AnotherComputer ||
           (numbered && (copyApart(w) || startApart(w)) && !tied);
}

// A running copy's look at its own file, its lines written over in place by the
// world's copy (through a mirror, or by hand from another folder's file). Written
// back, lines it can neither prove nor refute would leave two copies running where two
// starts meet at one instant, each sure of its own lines: it gives the folder up.
TEST(OneCopyPromises, ACopyGivesItsFolderUpExactlyWhereAnotherItSeesHoldsIt)
{
    forEveryWorld([&](const World& w) {
        if (w.copy == Copy::None || w.lines == Lines::None || w.lines == Lines::Cut ||
            (w.road == Road::SameFile && w.copy == Copy::Live))
            return;  // a copy by the same road could not have written into a file held
        SCOPED_TRACE(nameOf(w));
        OneCopyFacts f = startFacts(w, {true, true, {}});
        f.keep.own = fw::KeepLook::Own::AtItsPlace;
        f.keep.now = 100000;
        f.lock.exclusive = Answer::Locked;  // its own, held
        fw::LockHolder own{{.seen = f.self.seen}, true, true};
        own.place = f.ours;
        f.table.push_back(own);
        const KeepDecision d = fw::decideKeep(f);
        const bool givesUp = (holdsThisFolder(w) && seen(w)) || unprovable(w);
        EXPECT_EQ(d.step, givesUp ? KeepStep::GiveUp : KeepStep::Keep);
        if (givesUp) {
            EXPECT_TRUE(d.inPlace);
            // Named only by what the copy sees: a copy tied here by its number here,
            // another computer's by its number there, any other by none.
            const bool tied = holdsThisFolder(w) && seen(w);
            EXPECT_EQ(d.holder.user, tied && w.otherUser ? kCopysUser : QString());
            EXPECT_EQ(d.holder.seen, tied                                ? kCopyHere
                                 : w.where == Where::AnotherComputer ? f.lines.who.number
                                                                     : 0);
        }
    });
}

}  // namespace
