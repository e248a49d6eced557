#pragma once
// The whiles a start gives the copy holding its folder: to write its lines and answer, and
// once quitting, to end. A holder's begin at the first look that found it, so one taking
// the folder after another's quit is not called stopped early, seen or not (its lines yet to
// be written where the lines of the one before were cut to nothing). A look that tells of no
// holder (lines cut short, a hidden holder) keeps the last one: no new while each look.
#include <QString>

#include <cstdint>

#include "framework/one_copy/facts.h"

namespace fw {

class HolderWaits {
public:
    HolderWaits(int answerWaitMs, int endWaitMs) : answerMs_(answerWaitMs), endMs_(endWaitMs) {}

    // A look at `now` found the folder held: a holder other than the last begins anew.
    void heldAt(const OneCopyFacts& facts, std::int64_t now);
    // The holder's quit was seen at `now`: its end's while begins, once; true then.
    bool quittingAt(std::int64_t now);

    bool answerOver(std::int64_t now) const { return answerLeft(now) == 0; }
    bool endOver(std::int64_t now) const { return endLeft(now) == 0; }
    // What is left of each while at `now`, the whole while before it began.
    std::int64_t answerLeft(std::int64_t now) const { return left(answerSince_, answerMs_, now); }
    std::int64_t endLeft(std::int64_t now) const { return left(endSince_, endMs_, now); }

private:
    static std::int64_t left(std::int64_t since, int whileMs, std::int64_t now);

    int answerMs_;
    int endMs_;
    std::int64_t answerSince_ = -1;  // -1: not begun
    std::int64_t endSince_ = -1;
    CopyIdentity locked_;  // the lock table's holder of the file, as seen here
    CopyIdentity named_;   // the copy the lines name, all they tell of it
};

}  // namespace fw
