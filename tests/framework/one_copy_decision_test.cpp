// The one decision over what a start or a running copy observed, as rows: whom the
// lines name and whether that copy holds this very file, what a running copy does at
// each look, and the words said (a text's arguments, a lost folder). The start's own
// rows are in one_copy_start_test; the system calls that gather the facts are tested
// with real holders in lock_table_test, single_instance_test and tests/app.
#include <string_view>

#include "one_copy_rows.h"

namespace {

using namespace onecopytest;

// A text's arguments go in as they are, each to its own place: a folder named
// "run%2 %1" takes nothing of the arguments after it, in the English text or in a
// translation that orders them otherwise.
TEST(OneCopyDecisionWords, PutEachArgumentInItsPlaceAsItIs)
{
    const auto reordered = [](std::string_view, std::string_view) {
        return QStringLiteral("%2 hält %1");
    };
    const fw::Words unseen{"P", "100% %1 apart", {}};
    const struct {
        const char* name;
        fw::Words words;
        fw::Words::Translate translate;
        const char* says;
    } rows[] = {
        {"no arguments", {"K", "100% sure", {}}, {}, "100% sure"},
        {"a folder holding %N", {"K", "The lock file %1 of %2 is held by %3.",
                                 {"/d/run%2 %1/x.lock", "/d/run%2 %1", "process 7"}},
         {}, "The lock file /d/run%2 %1/x.lock of /d/run%2 %1 is held by process 7."},
        {"an argument repeated", {"K", "%1 (%2). Only %2 can end it.", {"%1%2", "lab%1"}}, {},
         "%1%2 (lab%1). Only lab%1 can end it."},
        {"translated, its order its own", {"K", "%1 holds %2", {"a%2", "b%1"}}, reordered,
         "b%1 hält a%2"},
        // A text translated apart fills the places after the arguments.
        {"a text of its own after the arguments", {"K", "%1, %2.", {"/d/run%2"}, {unseen}}, {},
         "/d/run%2, 100% %1 apart."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.words.text(row.translate), QString::fromUtf8(row.says));
    }
}



// Whom lines name, as the decision acts on it.
// Whom lines name: nobody, this process, a live copy, or one nothing here can tell. The
// decision acts on the first two alike: neither is another copy.
enum class Whom { NoCopy, ThisCopy, ALiveCopy, Unproven };

constexpr qint64 kNow = 100000;

// Whom `lines` name, `process` running under their number and `table` listing the
// flocks of copies: a running copy finding a free file at its place (on a mirror, where
// the free flock proves nothing) gives the folder up to the copy they name (its number
// said) or to one it cannot tell (none said), and takes back a file naming nobody or
// itself.
Whom whom(const HolderLines& lines, const NamedProcess& process,
          const std::vector<LockHolder>& table)
{
    OneCopyFacts keep;
    keep.self = thisCopy();
    keep.lines = lines;
    keep.named = process;
    keep.table = table;
    keep.ours = kMirror;
    keep.lock.exclusive = Answer::Locked;
    keep.keep.own = Own::Away;
    keep.keep.place = Place::File;
    keep.keep.now = kNow;
    keep.keep.wait = {For::Lines, kNow - fw::kLinesWaitMs};
    const KeepDecision kept = fw::decideKeep(keep);
    // Given up to a copy seen here, by its number here; one of another computer is
    // named with its host, one this copy cannot see by no number.
    if (kept.step == KeepStep::GiveUp)
        return kept.holder.seen > 0 && kept.holder.host.isEmpty() ? Whom::ALiveCopy : Whom::Unproven;
    EXPECT_EQ(static_cast<int>(kept.step), static_cast<int>(KeepStep::TakeBack));
    return Whom::NoCopy;
}

// Their process is the copy that wrote them only where all they tell (number, boot,
// start time, namespace) is its own and it runs this program, of any user; an older
// version's lines, which tell the number alone, name a live copy of this program of any
// user, and no copy where their process has ended or runs another program. A boot's id
// places the process on this computer, whatever the host name (a container's own); a
// number of another process namespace is no number here, whatever has it: the lock
// table ties that copy by its own number and start.
TEST(OneCopyDecision, LinesNameTheirProcessOnlyWhereAllTheyTellIsItsOwn)
{
    const fw::ThisCopy self = thisCopy();
    const HolderLines exact = linesOf(kCopy);
    const HolderLines older = olderLinesOf(kCopy);
    const NamedProcess copy = aLiveCopy();
    const NamedProcess none;
    const LockHolder sandboxedCopy = with(flockOn(kLocal), [](LockHolder& h) { h.who.number = 1; });
    const struct {
        const char* name;
        HolderLines lines;
        NamedProcess process;
        Whom named;
        std::vector<LockHolder> table = {};
    } rows[] = {
        {"no lines", {}, none, Whom::NoCopy},
        {"a copy of this user's, exactly", exact, copy, Whom::ALiveCopy},
        {"a copy of another user's, exactly", exact, aLiveCopy(QStringLiteral("labA")),
         Whom::ALiveCopy},
        {"its number, another process's now", exact,
         with(copy, [](auto& p) { p.who.started = 900; }), Whom::NoCopy},
        {"its number, another program's process's now", exact,
         with(copy, [](auto& p) { p.thisProgram = false; }), Whom::NoCopy},
        {"a process that has ended", exact, none, Whom::NoCopy},
        {"an earlier boot's", with(exact, [](auto& l) { l.who.boot = QStringLiteral("b006"); }), copy,
         Whom::NoCopy},
        {"a process whose start the system does not show", exact,
         with(copy, [](auto& p) { p.who.started = 0; }), Whom::Unproven},
        {"this process", with(exact, [&](auto& l) {
             l.who.number = self.number;
             l.who.started = self.started;
         }),
         none, Whom::NoCopy},
        {"this process's number before it", with(exact, [&](auto& l) { l.who.number = self.number; }), none,
         Whom::NoCopy},
        // This boot's id: a process of this computer, under a host name of its own.
        {"another computer's host name with this boot's id, its process ended",
         with(exact, [](auto& l) { l.who.host = kFar; }), none, Whom::NoCopy},
        {"another computer's host name with this boot's id, a copy here",
         with(exact, [](auto& l) { l.who.host = kFar; }), copy, Whom::ALiveCopy},
        {"another computer's, in its own boot", farLines(), copy, Whom::Unproven},
        {"another computer's older lines", with(older, [](auto& l) { l.who.host = kFar; }), copy,
         Whom::Unproven},
        {"older lines, a copy of this user's", older, copy, Whom::ALiveCopy},
        {"older lines, a copy of another user's", older, aLiveCopy(QStringLiteral("labA")),
         Whom::ALiveCopy},
        {"older lines, another program", older,
         with(copy, [](auto& p) { p.thisProgram = false; }), Whom::NoCopy},
        {"older lines, a process that has ended", older, none, Whom::NoCopy},
        {"its namespace named, this one's", with(exact, [&](auto& l) {
             l.who.pidNamespace = self.pidNamespace;
         }),
         copy, Whom::ALiveCopy},
        // A copy in a sandbox writes the number its namespace gives it (1, often).
        {"another namespace's number, a copy here has it",
         with(exact, [](auto& l) { l.who.pidNamespace = kSandbox; }), copy, Whom::Unproven},
        {"another namespace's number, this process's here", with(exact, [&](auto& l) {
             l.who.number = self.number;
             l.who.started = self.started;
             l.who.pidNamespace = kSandbox;
         }),
         none, Whom::Unproven},
        {"another namespace's number, the table ties its copy", sandboxLines(), none,
         Whom::ALiveCopy, {sandboxedCopy}},
        // This process is number 1 of its own sandbox too, started in the same tick as
        // the copy in another sandbox that wrote the lines: its own flock ties nothing.
        {"another namespace's number, this process's own number and start there",
         sandboxLines(), none, Whom::Unproven,
         {with(sandboxedCopy, [&](LockHolder& h) { h.who.seen = self.number; })}},
        {"another namespace's number, the table's copy of that number started otherwise",
         sandboxLines(), none, Whom::Unproven,
         {with(sandboxedCopy, [](LockHolder& h) { h.who.started = 900; })}},
        {"older lines, this process", with(older, [&](auto& l) { l.who.number = self.number; }), none,
         Whom::NoCopy},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<int>(whom(row.lines, row.process, row.table)),
                  static_cast<int>(row.named));
    }
}


// Where the lock table shows the copy the lines name holding its flocks: on another file
// that cannot be this one, that copy holds another folder; a start holds, a running
// copy keeps. Where this look's own flock lies on a local disk, no flock on a local disk
// is on this very file, whatever numbers the table prints. Reached through a disk that
// may mirror another, or the copy's flock on one, each flock must lie where this file
// cannot be; else the copy holds the folder: a start asks it, a running copy whose
// lines it wrote over gives the folder up.
TEST(OneCopyDecision, ACopysFlockElsewhereIsTheFlockOfAnotherFolder)
{
    const LockPlace otherDisk = disk("00:2a", 42, true, true);
    const LockPlace overlayInode = disk("00:4c", 7, true, false);
    // btrfs: the table prints one device for every subvolume; the holder's descriptor,
    // where shown, gives the subvolume's own.
    const LockPlace subvolume = disk("00:2f", 257, true, true, 0x31);
    const LockPlace otherSubvolume = disk("00:2f", 257, true, true, 0x32);
    const LockPlace unshownSubvolume = disk("00:2f", 257, true, true, 0);
    const struct {
        const char* name;
        LockPlace ours;
        std::vector<LockPlace> theirs;
        bool elsewhere;
    } rows[] = {
        {"another inode of this disk (a copied folder)", kLocal, {kOtherInode}, true},
        {"another local disk", kLocal, {otherDisk}, true},
        {"this very file", kLocal, {kLocal}, true},
        {"a disk that may mirror this one", kLocal, {kMirror}, false},
        {"an overlay that may show this disk's files", kLocal, {kOverlay}, false},
        {"another inode of an overlay", kOverlay, {overlayInode}, true},
        {"from an overlay, another disk", kOverlay, {otherDisk}, false},
        {"from an overlay, this very file's numbers", kOverlay, {kOverlay}, false},
        {"one of its locks on this very file", kLocal, {kOtherInode, kLocal}, true},
        {"no lock of that copy listed", kLocal, {}, true},
        {"this file reached through a disk that may mirror another", kMirror, {kOtherInode},
         false},
        {"through a disk that may mirror another, no lock of that copy listed", kMirror, {},
         false},
        {"the same numbers on another subvolume, as its holder's descriptor shows", subvolume,
         {otherSubvolume}, true},
        {"the same numbers on this subvolume, as its holder's descriptor shows", subvolume,
         {subvolume}, true},
        {"the same numbers, its holder's descriptors not shown", subvolume, {unshownSubvolume},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<LockHolder> table;
        for (const LockPlace& place : row.theirs)
            table.push_back(with(flockOn(place), [&](LockHolder& h) {
                h.onThisFile = h.tied =
                    place.device == row.ours.device && place.inode == row.ours.inode;
            }));
        OneCopyFacts freeLock = start(Answer::Locked, row.ours);
        namingALiveCopy(freeLock);
        freeLock.table = table;
        EXPECT_EQ(fw::decideStart(freeLock),
                  row.elsewhere ? namedHoldsAnother(Step::Hold) : stepped(Step::Ask));
        // A running copy whose own file now tells that copy's lines, its own flock held.
        OneCopyFacts kept = freeLock;
        kept.table.push_back(with(flock(thisCopy().number, true), [&](LockHolder& h) {
            h.place = row.ours;
        }));
        KeepDecision givenUp;
        givenUp.step = KeepStep::GiveUp;
        givenUp.holder.seen = kCopy;
        givenUp.inPlace = true;
        EXPECT_EQ(fw::decideKeep(kept), row.elsewhere ? KeepDecision{} : givenUp);
    }
}

fw::FolderLoss lossTo(qint64 pid)
{
    fw::FolderLoss loss;
    loss.to.number = loss.to.seen = pid;
    loss.to.host = pid > 0 ? kHere : QString();
    return loss;
}

// What a copy that lost its lock file to another copy's tells its user: what
// happened (removed or replaced; stopped only when it was), whose copy took the
// folder, and only advice this user can follow.
TEST(OneCopyDecisionWords, ALostFolderIsToldAsItHappened)
{
    const fw::FolderLoss ownCopy = lossTo(kCopy);
    const struct {
        const char* name;
        fw::FolderLoss loss;
        const char* says;
        const char* never;
    } rows[] = {
        {"replaced by this user's copy", ownCopy,
         "Another copy of the program (process 4711 on bench.example) took the preferences "
         "folder /lab/prefs: its lock file took the place of this copy's. This copy saves no "
         "settings from now on, so that it does not overwrite another copy's. Quit this copy and "
         "go on in the other.",
         "stopped"},
        {"replaced while stopped", with(ownCopy, [](auto& l) { l.stopped = true; }),
         "took the preferences folder /lab/prefs while this copy was stopped: its lock file took "
         "the place of this copy's.",
         "removed"},
        // Another copy's lines written over this copy's in its own file, which stayed.
        {"written over in place by this user's copy",
         with(ownCopy, [](auto& l) { l.inPlace = true; }),
         "Another copy of the program (process 4711 on bench.example) took the preferences "
         "folder /lab/prefs: this copy's lock file now names that copy. This copy saves no "
         "settings from now on, so that it does not overwrite another copy's. Quit this copy and "
         "go on in the other.",
         "took the place"},
        {"written over in place while stopped", with(ownCopy, [](auto& l) {
             l.inPlace = true;
             l.stopped = true;
         }),
         "took the preferences folder /lab/prefs while this copy was stopped: this copy's lock "
         "file now names that copy.",
         "took the place"},
        {"removed, and made by another user's copy", with(ownCopy, [](auto& l) {
             l.removed = true;
             l.to.user = QStringLiteral("labA");
         }),
         "This copy's lock file in the preferences folder /lab/prefs was removed and could not be "
         "made again, and another copy of the program (process 4711 on bench.example, of the user "
         "labA) took the folder. This copy saves no settings from now on, so that it does not "
         "overwrite another copy's. Quit this copy; once the user labA has quit theirs, start the "
         "program again to save settings there.",
         "go on in the other"},
        {"removed while stopped", with(ownCopy, [](auto& l) {
             l.removed = true;
             l.stopped = true;
         }),
         "was removed while this copy was stopped, and another copy", "could not be made"},
        {"made by a start yet to write its lines", lossTo(0),
         "Another copy of the program (a process yet to say which) took the preferences folder "
         "/lab/prefs: its lock file took the place of this copy's. This copy saves no settings "
         "from now on, so that it does not overwrite another copy's. Quit this copy; once no "
         "other copy runs on the folder, start the program again to save settings there.",
         "go on in the other"},
        // Its lines name process 1 of a sandbox's namespace, which this copy sees by
        // another number or not at all: never "process 1".
        {"written over in place by a copy this copy cannot see", with(ownCopy, [](auto& l) {
             l.to.number = 1;
             l.to.host = QStringLiteral("labbox");
             l.to.seen = 0;
             l.inPlace = true;
         }),
         "Another copy of the program (a copy on labbox that this copy cannot see) took the "
         "preferences folder /lab/prefs: this copy's lock file now names that copy.",
         "process 1"},
        {"written over in place by another user's copy seen by another number",
         with(ownCopy, [](auto& l) {
             l.to.number = 1;
             l.to.seen = 5150;
             l.to.user = QStringLiteral("labA");
             l.inPlace = true;
         }),
         "Another copy of the program (process 5150 on bench.example, of the user labA) took the "
         "preferences folder",
         "process 1"},
        {"replaced by another user's file this copy may not read", with(lossTo(0), [](auto& l) {
             l.unread = QStringLiteral("Permission denied");
             l.to.user = QStringLiteral("labA");
         }),
         "A file of the user labA that this copy may not read (Permission denied) took the place "
         "of its lock file in the preferences folder /lab/prefs: a copy of the program of that "
         "user may hold the folder now.",
         "go on in the other"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fw::LostFolderWords words = fw::wordsOfALostFolder(row.loss, kFolder);
        EXPECT_TRUE(words.message.contains(QString::fromUtf8(row.says)))
            << words.message.toStdString();
        EXPECT_FALSE(words.message.contains(QString::fromUtf8(row.never)))
            << words.message.toStdString();
    }
}

// A running copy's look on a local disk: its own file `own` (holding its flock where at
// its place), what stands at the place `place`.
OneCopyFacts at(Own own, Place place = Place::NotLooked)
{
    OneCopyFacts f;
    f.self = thisCopy();
    f.ours = kLocal;
    f.keep.own = own;
    f.keep.place = place;
    f.keep.now = kNow;
    if (own == Own::AtItsPlace) f.lock.exclusive = Answer::Locked;
    return f;
}

// Its own file, or a file at the place, whose lines name `named`; the copy's lock on a
// file at the place answering `lock`.
OneCopyFacts file(Own own, Whom named, Answer lock = Answer::Locked)
{
    OneCopyFacts f = at(own, own == Own::AtItsPlace ? Place::NotLooked : Place::File);
    f.lock.exclusive = lock;
    switch (named) {
    case Whom::ThisCopy:
        f.lines = linesOf(f.self.number, f.self.started);
        break;
    case Whom::NoCopy:
        f.lines = linesOf(kCopy);
        break;
    case Whom::ALiveCopy:
        namingALiveCopy(f);
        break;
    case Whom::Unproven:
        f.lines = farLines();
        break;
    }
    return f;
}

// A file whose lines were read without their end, nobody holding it.
OneCopyFacts cut(Own own)
{
    return with(file(own, Whom::NoCopy), [](auto& f) { f.lines = cutLines(); });
}

OneCopyFacts waiting(OneCopyFacts f, For what, qint64 since)
{
    f.keep.wait.what = what;
    f.keep.wait.since = since;
    return f;
}

KeepDecision keepStep(KeepStep step, For what = For::Nothing, qint64 since = 0)
{
    KeepDecision d;
    d.step = step;
    d.wait.what = what;
    d.wait.since = since;
    return d;
}

KeepDecision cannotKeep(const QString& why)
{
    KeepDecision d = keepStep(KeepStep::CannotKeep);
    d.why = sayingOnly(why);
    return d;
}

struct KeepRow {
    const char* name;
    OneCopyFacts facts;
    KeepDecision decision;
};

// The folder lost to copy `process` (0: none seen), of the computer `host` where
// another's.
KeepDecision givenUp(qint64 process = 0, bool inPlace = false, const QString& host = {})
{
    KeepDecision d = keepStep(KeepStep::GiveUp);
    d.holder.seen = process;
    d.inPlace = inPlace;
    d.holder.host = host;
    return d;
}

// Every step from every place: the copy's own file at its place, exchanged out by a
// start, or gone; and what stands at the place then. Each wait begins at the look
// that first finds what it waits for and ends at its deadline on the clock, not
// after a count of looks.

TEST(OneCopyDecisionKeep, EachLookKeepsWaitsPutsBackMakesTakesOrGivesUp)
{
    const qint64 putBack = fw::kPutBackWaitMs;
    const qint64 lines = fw::kLinesWaitMs;
    const OneCopyFacts exchanged = at(Own::ExchangedOut);
    const OneCopyFacts exchangedPast = waiting(exchanged, For::PutBack, kNow - putBack);
    // What stands at the place, a file without lines nobody holds.
    const OneCopyFacts noLines = at(Own::Away, Place::File);
    const OneCopyFacts freeNoLines =
        with(noLines, [](auto& f) { f.lock.exclusive = Answer::Locked; });
    // Another process's flock on the file at the place, as the system shows it (this
    // copy then tries no lock of its own).
    const auto shown = [](auto& f) { f.table = {flock(2020, true)}; };
    // A start through a mirror of the folder holds its flock there, apart from this
    // copy's.
    const auto itsFlockOnAMirror = [](auto& f) { f.table.push_back(flockOn(kMirror)); };
    const KeepRow rows[] = {
        {"its own file at its place", file(Own::AtItsPlace, Whom::ThisCopy), keepStep(KeepStep::Keep)},
        // Written over in place: another copy's lines (through a mirror, which keeps
        // the locks apart) give the folder up; any others are written back.
        {"its own file, a live copy's lines written over in place",
         with(file(Own::AtItsPlace, Whom::ALiveCopy), itsFlockOnAMirror), givenUp(kCopy, true)},
        // Its own flock on a local disk: that copy's flocks, all on local disks, are
        // on other files.
        {"its own file, the lines of a live copy holding another folder written over in place",
         with(file(Own::AtItsPlace, Whom::ALiveCopy),
              [](auto& f) { f.table = {flockOn(kOtherInode)}; }),
         keepStep(KeepStep::Keep)},
        // Lines this copy can neither prove nor refute: written back, two copies would
        // run, each sure of its own lines, where two starts meet at one instant.
        {"its own file, another computer's lines written over in place",
         file(Own::AtItsPlace, Whom::Unproven), givenUp(4242, true, kFar)},
        {"its own file, another namespace's lines nothing here ties written over in place",
         with(file(Own::AtItsPlace, Whom::NoCopy), [](auto& f) { f.lines = sandboxLines(); }),
         givenUp(0, true)},
        {"its own file, the lines of a process the system hides written over in place",
         with(file(Own::AtItsPlace, Whom::NoCopy),
              [](auto& f) { f.named = with(aLiveCopy(), [](auto& p) { p.who.started = 0; }); }),
         givenUp(0, true)},
        {"its own file, a dead copy's lines written over in place",
         file(Own::AtItsPlace, Whom::NoCopy), keepStep(KeepStep::Keep)},
        // Lines cut short (a write under way, a mirror's cached size) are read again for
        // their while before its own are written back.
        {"its own file, its lines read cut short, first seen", cut(Own::AtItsPlace),
         keepStep(KeepStep::Wait, For::Lines, kNow)},
        {"its own file, its lines read cut short past their while",
         waiting(cut(Own::AtItsPlace), For::Lines, kNow - lines), keepStep(KeepStep::Keep)},
        {"its own file back at its place while a wait ran",
         waiting(file(Own::AtItsPlace, Whom::ThisCopy), For::PutBack, kNow - 1),
         keepStep(KeepStep::Keep)},
        // Exchanged out by a start taking the folder: waited for, then decided by
        // what the start left at the place.
        {"exchanged out, first seen", exchanged, keepStep(KeepStep::Wait, For::PutBack, kNow)},
        {"exchanged out, in its wait", waiting(exchanged, For::PutBack, kNow - putBack + 1),
         keepStep(KeepStep::Wait, For::PutBack, kNow - putBack + 1)},
        {"exchanged out, as a wait for lines ran", waiting(exchanged, For::Lines, kNow - lines),
         keepStep(KeepStep::Wait, For::PutBack, kNow)},
        {"exchanged out, its wait over", exchangedPast,
         keepStep(KeepStep::LookAtThePlace, For::PutBack, kNow - putBack)},
        {"exchanged out past its wait, nothing at the place",
         with(exchangedPast, [](auto& f) { f.keep.place = Place::Nothing; }),
         keepStep(KeepStep::PutOwnBack)},
        {"exchanged out past its wait, the start's file nobody holds",
         with(exchangedPast, [](auto& f) {
             f.keep.place = Place::File;
             f.lock.exclusive = Answer::Locked;
         }),
         keepStep(KeepStep::PutOwnBack)},
        {"exchanged out past its wait, the start's file held", with(exchangedPast, [](auto& f) {
             f.keep.place = Place::File;
             f.lock.exclusive = Answer::Busy;
         }),
         givenUp()},
        {"exchanged out past its wait, the start's file held as the system shows",
         with(exchangedPast, [&](auto& f) {
             f.keep.place = Place::File;
             shown(f);
         }),
         givenUp()},
        {"exchanged out past its wait, the file of a start through a mirror that runs",
         with(exchangedPast, [&](auto& f) {
             f.keep.place = Place::File;
             f.lock.exclusive = Answer::Locked;
             namingALiveCopy(f);
             itsFlockOnAMirror(f);
         }),
         givenUp(kCopy)},
        {"exchanged out past its wait, something at the place that cannot be opened",
         with(exchangedPast, [](auto& f) {
             f.keep.place = Place::Unopened;
             f.lock.openWhy = QStringLiteral("Input/output error");
         }),
         cannotKeep(QStringLiteral("was replaced, and what stands there cannot be "
                                                  "opened: Input/output error"))},
        // Its own file gone from its place.
        {"gone, the place not looked at", at(Own::Away), keepStep(KeepStep::LookAtThePlace)},
        {"removed", at(Own::Away, Place::Nothing), keepStep(KeepStep::MakeAgain)},
        {"replaced by a file this user may not read", at(Own::Away, Place::Unreadable),
         givenUp()},
        {"replaced by a file gone again as it was opened", at(Own::Away, Place::Vanished),
         keepStep(KeepStep::Wait)},
        {"replaced by a folder", with(at(Own::Away, Place::Unopened), [](auto& f) {
             f.lock.openWhy = QStringLiteral("a folder stands at its place");
         }),
         cannotKeep(QStringLiteral("was replaced, and what stands there cannot be "
                                                  "opened: a folder stands at its place"))},
        // Free on a local disk, and no flock of that copy listed: it holds another folder.
        {"replaced by a live copy's file", file(Own::Away, Whom::ALiveCopy),
         with(keepStep(KeepStep::TakeBack), [](auto& d) { d.namedHoldsAnother = true; })},
        {"replaced by the file of a live copy through a mirror",
         with(file(Own::Away, Whom::ALiveCopy), itsFlockOnAMirror), givenUp(kCopy)},
        {"replaced by another computer's file", file(Own::Away, Whom::Unproven),
         givenUp(4242, false, kFar)},
        {"replaced by a file held",
         with(noLines, [](auto& f) { f.lock.exclusive = Answer::Busy; }), givenUp()},
        {"replaced by a file held as the system shows", with(noLines, shown), givenUp()},
        {"replaced by a file its file system keeps no lock on", with(noLines, [](auto& f) {
             f.lock.exclusive = Answer::NotKept;
             f.lock.lockWhy = QStringLiteral("No locks available");
         }),
         cannotKeep(QStringLiteral("cannot be locked again: No locks available"))},
        // A file whose lines are read cut short names nobody: read again for their
        // while, then held by a copy that could not be named, never taken back.
        {"replaced by a file whose lines are read cut short", cut(Own::Away),
         keepStep(KeepStep::Wait, For::Lines, kNow)},
        {"replaced by a file whose lines are read cut short past their while",
         waiting(cut(Own::Away), For::Lines, kNow - lines), givenUp()},
        {"exchanged out past its wait, the start's file read cut short",
         with(exchangedPast, [](auto& f) {
             f.keep.place = Place::File;
             f.lock.exclusive = Answer::Locked;
             f.lines = cutLines();
         }),
         givenUp()},
        // Plainly nobody's: taken back at once where it has lines of this copy's or of
        // no copy that runs; without lines, once their while is over.
        {"an old copy of its own file put back", file(Own::Away, Whom::ThisCopy),
         keepStep(KeepStep::TakeBack)},
        {"a file naming a copy that has ended", file(Own::Away, Whom::NoCopy),
         keepStep(KeepStep::TakeBack)},
        {"a file without lines, first seen", freeNoLines, keepStep(KeepStep::Wait, For::Lines, kNow)},
        {"a file without lines, in its wait", waiting(freeNoLines, For::Lines, kNow - lines + 1),
         keepStep(KeepStep::Wait, For::Lines, kNow - lines + 1)},
        {"a file without lines, as a wait for a start ran",
         waiting(freeNoLines, For::PutBack, kNow - putBack),
         keepStep(KeepStep::Wait, For::Lines, kNow)},
        {"a file without lines, its wait over", waiting(freeNoLines, For::Lines, kNow - lines),
         keepStep(KeepStep::TakeBack)},
    };
    for (const KeepRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(said(fw::decideKeep(row.facts)), row.decision);
    }
}

}  // namespace
