#pragma once
// What a start that ends without running says (decideStart's End), from the
// decision and the facts alone: which copy or process holds the folder, whose it is,
// on which side of a process namespace each runs, and only what this user can do.
#include "framework/one_copy/decision.h"

namespace fw {

// A reason's words (StartDecision::why, KeepDecision::why), filled with `args` in order.
Words because(Reason reason, const QStringList& args = {});

Words claimWords(const StartDecision& d, const OneCopyFacts& f, bool shared);
// Said after those where only the lines named the holder, this start's lock being free.
Words lockFreeWords(const OneCopyFacts& f);

}  // namespace fw
