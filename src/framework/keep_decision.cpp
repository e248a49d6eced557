#include "framework/keep_decision.h"

namespace fw {

namespace {

using Step = KeepDecision::Step;
using Own = KeepFacts::Own;
using Place = KeepFacts::Place;
using For = KeepWait::For;
using Answer = LockFacts::Answer;

KeepDecision decided(Step step, const KeepWait& wait = {})
{
    KeepDecision d;
    d.step = step;
    d.wait = wait;
    return d;
}

// The wait for `what` as it runs at this look: begun now unless it was running.
KeepWait waitFor(const KeepFacts& f, For what)
{
    return f.wait.what == what ? f.wait : KeepWait{what, f.now};
}

bool over(const KeepFacts& f, const KeepWait& wait, qint64 ms) { return f.now - wait.since >= ms; }

// Another process holds what stands at the place, or its lines name a copy that is
// not this one, or cannot be told from one: another copy's file.
bool others(const KeepFacts& f)
{
    return f.shown || f.lock == Answer::Busy || f.named == Named::ALiveCopy ||
           f.named == Named::Unproven;
}

// What stands at the place, this copy's own file gone from it (removed, renamed, or
// left exchanged out past its wait).
KeepDecision decideThePlace(const KeepFacts& f)
{
    switch (f.place) {
    case Place::NotLooked:
        return decided(Step::LookAtThePlace, f.wait);
    case Place::Nothing:
        // Made again at once, locked and holding its lines as it takes the place, so
        // that no later start finds the folder free.
        return decided(Step::MakeAgain);
    case Place::Unreadable:
        // Not this copy's, and what it tells unknown.
        return decided(Step::GiveUp);
    case Place::Vanished:
        return decided(Step::Wait);
    case Place::Unopened: {
        KeepDecision d = decided(Step::CannotKeep);
        d.why = QStringLiteral("was replaced, and what stands there cannot be opened: ") + f.why;
        return d;
    }
    case Place::File:
        break;
    }
    if (others(f)) return decided(Step::GiveUp);
    if (f.lock != Answer::Locked) {
        KeepDecision d = decided(Step::CannotKeep);
        d.why = QStringLiteral("cannot be locked again: ") + f.why;
        return d;
    }
    // Lines cut short may name any copy: read again for their while, then the file
    // counts as held by a copy that could not be named.
    if (f.lines.cut) {
        const KeepWait wait = waitFor(f, For::Lines);
        return over(f, wait, kLinesWaitMs) ? decided(Step::GiveUp) : decided(Step::Wait, wait);
    }
    // Plainly nobody's: nobody holds it, and it names this copy, or no copy that runs.
    if (f.lines.known()) return decided(Step::TakeBack);
    // Without lines: a start writes them at once, so a while without them is waited
    // for before the file is taken as nobody's.
    const KeepWait wait = waitFor(f, For::Lines);
    if (!over(f, wait, kLinesWaitMs)) return decided(Step::Wait, wait);
    return decided(Step::TakeBack);
}

}  // namespace

KeepDecision decideKeep(const KeepFacts& f)
{
    switch (f.own) {
    case Own::AtItsPlace:
        // Lines written over this copy's in place by another copy that runs (a start
        // through a mirror of the folder, whose lock the system keeps apart): that
        // copy holds the folder. Any other lines are written back.
        if (f.named == Named::ALiveCopy) {
            KeepDecision d = decided(Step::GiveUp);
            d.inPlace = true;
            return d;
        }
        // Lines cut short (a write under way, a mirror's cached size) are read again
        // for their while before its own are written back.
        if (f.lines.cut) {
            const KeepWait wait = waitFor(f, For::Lines);
            if (!over(f, wait, kLinesWaitMs)) return decided(Step::Wait, wait);
        }
        return decided(Step::Keep);
    case Own::ExchangedOut: {
        // A start taking the folder exchanged it out to look at it, and puts it back
        // once it finds it held: waited for, then what the start left at the place
        // decides. Nobody holding it, the start has gone: this copy's file goes back.
        // Held, the start holds the folder now.
        const KeepWait wait = waitFor(f, For::PutBack);
        if (!over(f, wait, kPutBackWaitMs)) return decided(Step::Wait, wait);
        if (f.place == Place::NotLooked) return decided(Step::LookAtThePlace, wait);
        if (f.place == Place::Nothing) return decided(Step::PutBack);
        // The start's file, which nobody holds and which names no copy that runs (a
        // start through a mirror holds its own apart from this copy's lock).
        const bool nobodyHolds = f.place == Place::File && f.lock == Answer::Locked && !f.shown;
        // Read cut short after the start's whole while: held by a copy not named.
        if (nobodyHolds && f.lines.cut) return decided(Step::GiveUp);
        if (nobodyHolds && f.named != Named::ALiveCopy) return decided(Step::PutBack);
        // Held, or nothing to decide by: looked at as a file put in its place.
        return decideThePlace(f);
    }
    case Own::Away:
        break;
    }
    return decideThePlace(f);
}

}  // namespace fw
