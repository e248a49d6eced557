// What a running copy does with its lock file at each look, as rows: where its own
// file stands, what stands at the lock file's place (its lines and whom they name,
// the locks on it), the wait running and the clock's now, and the step, the wait from
// then on and how the folder was lost that the decision must give. The system calls
// that gather the facts and carry the step out are tested with real files in
// single_instance_test and tests/app.
#include <gtest/gtest.h>

#include <ostream>

#include "framework/keep_decision.h"

namespace fw {

inline void PrintTo(const KeepDecision& d, std::ostream* os)
{
    *os << "step " << static_cast<int>(d.step) << ", wait " << static_cast<int>(d.wait.what)
        << " since " << d.wait.since << (d.inPlace ? ", in place" : "") << " \""
        << d.why.toStdString() << '"';
}

}  // namespace fw

namespace {

using fw::KeepDecision;
using fw::KeepFacts;
using fw::KeepWait;
using fw::Named;
using Own = KeepFacts::Own;
using Place = KeepFacts::Place;
using Step = KeepDecision::Step;
using For = KeepWait::For;
using Answer = fw::LockFacts::Answer;

constexpr qint64 kNow = 100000;

KeepFacts at(Own own, Place place = Place::NotLooked)
{
    KeepFacts f;
    f.own = own;
    f.place = place;
    f.now = kNow;
    return f;
}

// A file at the place whose lines name process 4711 (`named` tells whom that is), this
// copy's lock on it `lock`.
KeepFacts file(Own own, Named named, Answer lock = Answer::Locked)
{
    KeepFacts f = at(own, Place::File);
    f.lines.pid = 4711;
    f.lines.host = QStringLiteral("bench.example");
    f.named = named;
    f.lock = lock;
    return f;
}

// A file at the place whose lines were read without their end, nobody holding it.
KeepFacts cut(Own own)
{
    KeepFacts f = at(own, Place::File);
    f.lines.cut = true;
    f.lock = Answer::Locked;
    return f;
}

template <typename Value, typename Change>
Value with(Value f, Change change)
{
    change(f);
    return f;
}

KeepFacts waiting(KeepFacts f, For what, qint64 since)
{
    f.wait = {what, since};
    return f;
}

KeepDecision step(Step s, KeepWait wait = {})
{
    KeepDecision d;
    d.step = s;
    d.wait = wait;
    return d;
}

KeepDecision cannotKeep(const char* why)
{
    KeepDecision d = step(Step::CannotKeep);
    d.why = QString::fromUtf8(why);
    return d;
}

struct KeepRow {
    const char* name;
    KeepFacts facts;
    KeepDecision decision;
};

// Every step from every place: the copy's own file at its place, exchanged out by a
// start, or gone; and what stands at the place then. Each wait begins at the look
// that first finds what it waits for and ends at its deadline on the clock, not
// after a count of looks.
TEST(KeepDecision, EachLookKeepsWaitsPutsBackMakesTakesOrGivesUp)
{
    const qint64 putBack = fw::kPutBackWaitMs;
    const qint64 lines = fw::kLinesWaitMs;
    const KeepFacts exchanged = at(Own::ExchangedOut);
    const KeepFacts exchangedPast = waiting(exchanged, For::PutBack, kNow - putBack);
    // What stands at the place, a file without lines nobody holds.
    const KeepFacts noLines = at(Own::Away, Place::File);
    const KeepFacts freeNoLines = with(noLines, [](auto& f) { f.lock = Answer::Locked; });
    const KeepRow rows[] = {
        {"its own file at its place", file(Own::AtItsPlace, Named::ThisCopy), step(Step::Keep)},
        // Written over in place: another copy's lines (through a mirror, which keeps
        // the locks apart) give the folder up; any others are written back.
        {"its own file, a live copy's lines written over in place",
         file(Own::AtItsPlace, Named::ALiveCopy),
         with(step(Step::GiveUp), [](auto& d) { d.inPlace = true; })},
        {"its own file, another computer's lines written over in place",
         file(Own::AtItsPlace, Named::Unproven), step(Step::Keep)},
        {"its own file, a dead copy's lines written over in place",
         file(Own::AtItsPlace, Named::NoCopy), step(Step::Keep)},
        // Lines cut short (a write under way, a mirror's cached size) are read again for
        // their while before its own are written back.
        {"its own file, its lines read cut short, first seen", cut(Own::AtItsPlace),
         step(Step::Wait, {For::Lines, kNow})},
        {"its own file, its lines read cut short past their while",
         waiting(cut(Own::AtItsPlace), For::Lines, kNow - lines), step(Step::Keep)},
        {"its own file back at its place while a wait ran",
         waiting(file(Own::AtItsPlace, Named::ThisCopy), For::PutBack, kNow - 1),
         step(Step::Keep)},
        // Exchanged out by a start taking the folder: waited for, then decided by
        // what the start left at the place.
        {"exchanged out, first seen", exchanged, step(Step::Wait, {For::PutBack, kNow})},
        {"exchanged out, in its wait", waiting(exchanged, For::PutBack, kNow - putBack + 1),
         step(Step::Wait, {For::PutBack, kNow - putBack + 1})},
        {"exchanged out, as a wait for lines ran", waiting(exchanged, For::Lines, kNow - lines),
         step(Step::Wait, {For::PutBack, kNow})},
        {"exchanged out, its wait over", exchangedPast,
         step(Step::LookAtThePlace, {For::PutBack, kNow - putBack})},
        {"exchanged out past its wait, nothing at the place",
         with(exchangedPast, [](auto& f) { f.place = Place::Nothing; }), step(Step::PutBack)},
        {"exchanged out past its wait, the start's file nobody holds",
         with(exchangedPast, [](auto& f) {
             f.place = Place::File;
             f.lock = Answer::Locked;
         }),
         step(Step::PutBack)},
        {"exchanged out past its wait, the start's file held", with(exchangedPast, [](auto& f) {
             f.place = Place::File;
             f.lock = Answer::Busy;
         }),
         step(Step::GiveUp)},
        {"exchanged out past its wait, the start's file held as the system shows",
         with(exchangedPast, [](auto& f) {
             f.place = Place::File;
             f.shown = true;
         }),
         step(Step::GiveUp)},
        {"exchanged out past its wait, the file of a start through a mirror that runs",
         with(exchangedPast, [](auto& f) {
             f.place = Place::File;
             f.lock = Answer::Locked;
             f.named = Named::ALiveCopy;
         }),
         step(Step::GiveUp)},
        {"exchanged out past its wait, something at the place that cannot be opened",
         with(exchangedPast, [](auto& f) {
             f.place = Place::Unopened;
             f.why = QStringLiteral("Input/output error");
         }),
         cannotKeep("was replaced, and what stands there cannot be opened: Input/output error")},
        // Its own file gone from its place.
        {"gone, the place not looked at", at(Own::Away), step(Step::LookAtThePlace)},
        {"removed", at(Own::Away, Place::Nothing), step(Step::MakeAgain)},
        {"replaced by a file this user may not read", at(Own::Away, Place::Unreadable),
         step(Step::GiveUp)},
        {"replaced by a file gone again as it was opened", at(Own::Away, Place::Vanished),
         step(Step::Wait)},
        {"replaced by a folder", with(at(Own::Away, Place::Unopened), [](auto& f) {
             f.why = QStringLiteral("a folder stands at its place");
         }),
         cannotKeep("was replaced, and what stands there cannot be opened: a folder stands at "
                    "its place")},
        {"replaced by a live copy's file", file(Own::Away, Named::ALiveCopy), step(Step::GiveUp)},
        {"replaced by another computer's file", file(Own::Away, Named::Unproven),
         step(Step::GiveUp)},
        {"replaced by a file held", with(noLines, [](auto& f) { f.lock = Answer::Busy; }),
         step(Step::GiveUp)},
        {"replaced by a file held as the system shows",
         with(noLines, [](auto& f) { f.shown = true; }), step(Step::GiveUp)},
        {"replaced by a file its file system keeps no lock on", with(noLines, [](auto& f) {
             f.lock = Answer::NotKept;
             f.why = QStringLiteral("No locks available");
         }),
         cannotKeep("cannot be locked again: No locks available")},
        // A file whose lines are read cut short names nobody: read again for their
        // while, then held by a copy that could not be named, never taken back.
        {"replaced by a file whose lines are read cut short", cut(Own::Away),
         step(Step::Wait, {For::Lines, kNow})},
        {"replaced by a file whose lines are read cut short past their while",
         waiting(cut(Own::Away), For::Lines, kNow - lines), step(Step::GiveUp)},
        {"exchanged out past its wait, the start's file read cut short",
         with(exchangedPast, [](auto& f) {
             f.place = Place::File;
             f.lock = Answer::Locked;
             f.lines.cut = true;
         }),
         step(Step::GiveUp)},
        // Plainly nobody's: taken back at once where it has lines of this copy's or of
        // no copy that runs; without lines, once their while is over.
        {"an old copy of its own file put back", file(Own::Away, Named::ThisCopy),
         step(Step::TakeBack)},
        {"a file naming a copy that has ended", file(Own::Away, Named::NoCopy),
         step(Step::TakeBack)},
        {"a file without lines, first seen", freeNoLines, step(Step::Wait, {For::Lines, kNow})},
        {"a file without lines, in its wait", waiting(freeNoLines, For::Lines, kNow - lines + 1),
         step(Step::Wait, {For::Lines, kNow - lines + 1})},
        {"a file without lines, as a wait for a start ran",
         waiting(freeNoLines, For::PutBack, kNow - putBack), step(Step::Wait, {For::Lines, kNow})},
        {"a file without lines, its wait over", waiting(freeNoLines, For::Lines, kNow - lines),
         step(Step::TakeBack)},
    };
    for (const KeepRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fw::decideKeep(row.facts), row.decision);
    }
}

}  // namespace
