#pragma once
// What a running copy does with its lock file at each look (InstanceLock::keep):
// keep it, wait, put its own file back, make it again, take it back, or give the
// folder up. One decision over the facts the copy observed: where its own file
// stands, what stands at the lock file's place, the lines there and whom they name,
// the locks the system shows on it, the wait begun and the clock's now. The system
// calls that gather the facts and carry the step out stay thin; the table test feeds
// the facts of every case a copy meets and checks the step.
//
// Every wait ends at a deadline of the monotonic clock (limit_clock.h), however
// often the copy looks: it looks at every change in its lock's folder and in its
// socket's folder (and that folder's parent, /tmp for many), besides a timer.
#include <QString>

#include "framework/start_claim.h"

namespace fw {

// How long a copy whose file a start exchanged out of its place (to look at it, its
// own put there meanwhile) waits for the start to put it back or take the folder; a
// start killed, or stopped, between the two does neither.
inline constexpr qint64 kPutBackWaitMs = 5000;
// How long a copy waits for a file without lines put at its place to be given them:
// a start makes its file with its lines, and writes them at once into a file it took.
inline constexpr qint64 kLinesWaitMs = 1000;

// A wait of the copy's, kept from one look to the next.
struct KeepWait {
    enum class For {
        Nothing,
        PutBack,  // the start that exchanged this copy's file out, to put it back
        Lines,    // the file without lines at the place, to be given them
    };
    For what = For::Nothing;
    qint64 since = 0;  // the clock's time when it began
    bool operator==(const KeepWait&) const = default;
};

// What a copy holding the lock observed at one look.
struct KeepFacts {
    enum class Own {
        AtItsPlace,    // the file this copy holds stands at the lock file's place
        ExchangedOut,  // it stands beside it, under the name a start gives its own file
        Away,          // removed, or renamed elsewhere
    };
    enum class Place {
        NotLooked,   // not looked at: the decision asks for it where it needs it
        Nothing,     // nothing stands at the place
        File,        // a file, opened: its lines, the locks on it, this copy's lock
        Unreadable,  // a file this user may not open
        Unopened,    // something stands there that cannot be opened as a file (why)
        Vanished,    // gone again between the look and the open
    };
    Own own = Own::AtItsPlace;
    Place place = Place::NotLooked;
    // What the file at the place tells (where it is this copy's own: what it tells
    // now, written over in place perhaps), and whom that names.
    HolderLines lines;
    Named named = Named::NoCopy;
    // Another process's exclusive lock on it, as the system shows it.
    bool shown = false;
    // This copy's exclusive lock on it, tried where none is shown.
    LockFacts::Answer lock = LockFacts::Answer::NotTried;
    QString why;  // Unopened, or the lock not kept: the system's words
    KeepWait wait;  // the wait running since the last look
    qint64 now = 0;  // the clock's time
};

struct KeepDecision {
    enum class Step {
        Keep,            // the copy's file is the lock: it goes on
        LookAtThePlace,  // look at what stands at the place, then decide again
        Wait,            // look again a moment later
        PutBack,         // the copy's own file goes back to its place; the start's goes
        MakeAgain,       // a new file of the copy's, with its lines, goes at the place
        TakeBack,        // the file at the place is nobody's: the copy holds it
        GiveUp,          // another copy holds the folder: lost, for good
        CannotKeep,      // nothing can be done now (why); looked at again at a change
    };
    Step step = Step::Keep;
    KeepWait wait;  // the wait running from this look on
    // GiveUp: the other copy's lines were written over this copy's in its own file.
    bool inPlace = false;
    QString why;  // CannotKeep
    bool operator==(const KeepDecision&) const = default;
};

KeepDecision decideKeep(const KeepFacts& facts);

}  // namespace fw
