#pragma once
// The whiles a start gives the copy holding its folder: to write its lines and answer
// at its socket, and, once its quit has begun, to end. Each holder has its own, from
// the first look that found it (its number and start as the lock table shows it, or
// the copy its lines name): a start that waited through one copy's quit gives the
// copy that takes the folder next its whole while, and never calls that copy stopped,
// nor tells its user to end it, before that while is over. A look that tells of no
// holder (lines cut short, a holder the system hides) keeps the last one told, so
// lines read cut now and whole then give one holder no new while at every look.
#include <QString>

#include <cstdint>

#include "framework/one_copy/facts.h"

namespace fw {

class HolderWaits {
public:
    HolderWaits(int answerWaitMs, int endWaitMs) : answerMs_(answerWaitMs), endMs_(endWaitMs) {}

    // A look at `now` found the folder held, as `facts` tell: a holder other than the
    // last told begins its whiles anew.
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
