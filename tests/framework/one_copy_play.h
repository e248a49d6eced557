#pragma once
// A start's loop as SingleInstance plays it, for the tests that play worlds: each look
// decides, the start asks at the socket where told, and the holder's while and a
// quitting copy's while pass once each; where it ends up.
#include <ostream>

#include "framework/one_copy/decision.h"

namespace onecopytest {

enum class Outcome { Runs, RunsUnguarded, Answered, Refused, Stuck };

inline void PrintTo(Outcome outcome, std::ostream* out)
{
    static const char* const names[] = {"runs", "runs unguarded", "answered", "refused", "stuck"};
    *out << names[static_cast<int>(outcome)];
}

// What a start carries from one look to the next.
struct Progress {
    bool answerWaitOver = false;
    bool endWaitOver = false;
    fw::SocketFacts socket;  // the answer at the socket asked the look before
};

// `look(progress)` makes one look and answers its decision; `ask()` what the socket
// the last look named answers. Stuck: a step no start takes, or a wait past its while.
template <typename Look, typename Ask>
Outcome playStart(Look look, Ask ask)
{
    using Step = fw::StartDecision::Step;
    Progress p;
    for (int n = 0; n < 8; ++n) {
        const fw::StartDecision d = look(p);
        p.socket = {};  // an answer counts at the look after it
        switch (d.step) {
        case Step::Hold:
            return Outcome::Runs;
        case Step::Unguarded:
            return Outcome::RunsUnguarded;
        case Step::End:
            return d.claim == fw::Claim::Unguarded  ? Outcome::RunsUnguarded
                   : d.claim == fw::Claim::Answered ? Outcome::Answered
                                                    : Outcome::Refused;
        case Step::Ask:
            p.socket = ask();
            continue;
        case Step::Wait:
            if (p.answerWaitOver) return Outcome::Stuck;
            p.answerWaitOver = true;
            continue;
        case Step::AwaitEnd:
            if (p.endWaitOver) return Outcome::Stuck;
            p.endWaitOver = true;  // the quitting copy has not ended
            continue;
        default:
            return Outcome::Stuck;
        }
    }
    return Outcome::Stuck;
}

}  // namespace onecopytest
