// The whiles a start gives the copy holding its folder, look by look: each holder's
// answer while counts from the first look that found it, its end's while from the look
// that found it quitting, and a copy that takes the folder after another's quit gets
// its whole while, however long that quit took.
#include <vector>

#include "framework/one_copy/holder_waits.h"
#include "one_copy_rows.h"

namespace {

using namespace onecopytest;

constexpr int kAnswerMs = 5000;
constexpr int kEndMs = 60000;

// One look: at `at` ms, the folder held as `facts` tell; `quitting` where the
// decision waits for the holder's end.
struct Look {
    std::int64_t at;
    OneCopyFacts facts;
    bool quitting = false;
};

OneCopyFacts heldBy(qint64 process, qint64 started, bool quitting = false, bool socket = true)
{
    return held({with(flock(process, true), [&](auto& h) { h.who.started = started; })},
                with(linesOf(process, started), [&](auto& l) {
                    l.quitting = quitting;
                    if (quitting || !socket) l.socket.clear();
                }));
}

TEST(OneCopyWaits, EachHolderHasItsOwnWhileToAnswerAndToEnd)
{
    const OneCopyFacts quitting = heldBy(kCopy, kStarted, true);
    // The copy that took the folder once the quitting one ended, before and after it
    // tells where it listens.
    const OneCopyFacts next = heldBy(5150, 900, false, false);
    const OneCopyFacts nextListening = heldBy(5150, 900);
    // Its lines not yet written: the lock table shows it, the lines still the last's.
    const OneCopyFacts nextUnwritten = with(quitting, [](auto& f) {
        f.table = {with(flock(5150, true), [](auto& h) { h.who.started = 900; })};
    });
    const OneCopyFacts cut = with(next, [](auto& f) { f.lines = cutLines(); });
    // As a start in a process namespace of its own sees them, no flock listed: the next
    // copy half made (the file cut to nothing at the quit's end, its own lines unwritten).
    const auto unseen = [](OneCopyFacts f) { return with(f, [](auto& g) { g.table.clear(); }); };
    const OneCopyFacts halfMade = held({});
    const struct {
        const char* name;
        std::vector<Look> looks;
        std::int64_t at;  // then
        bool answerOver;
        bool endOver;
    } rows[] = {
        {"one holder, within its while", {{0, nextListening}}, 4999, false, false},
        {"one holder, past its while", {{0, nextListening}}, 5000, true, false},
        // Its lines told where it listens meanwhile: still the same holder.
        {"one holder, its lines told where it listens", {{0, next}, {3000, nextListening}}, 5000,
         true, false},
        {"a quit that takes 8 s, then the next copy", {{0, quitting, true}, {8000, next}}, 12999,
         false, false},
        {"a quit that takes 8 s, then the next copy past its while",
         {{0, quitting, true}, {8000, next}}, 13000, true, false},
        {"a quit, the next copy in the table before its lines",
         {{0, quitting, true}, {8000, nextUnwritten}, {8100, next}}, 12999, false, false},
        {"a quit, the next copy's lines read cut short, then whole",
         {{0, quitting, true}, {8000, next}, {9000, cut}, {10000, next}}, 13000, true, false},
        {"a quit, then the next copy unseen and half made",
         {{0, unseen(quitting), true}, {8000, halfMade}}, 12999, false, false},
        {"a quit, then the next copy unseen, half made, then its lines written",
         {{0, unseen(quitting), true}, {8000, halfMade}, {9000, unseen(next)}}, 13999, false,
         false},
        {"a holder unseen and without lines all along", {{0, halfMade}, {3000, halfMade}}, 5000,
         true, false},
        {"a quit past its while", {{0, quitting, true}}, 60000, true, true},
        {"a quit begun after the holder's answer while began",
         {{0, nextListening}, {4000, heldBy(5150, 900, true), true}}, 63999, true, false},
        {"a second copy's quit has its own while",
         {{0, quitting, true}, {59000, heldBy(5150, 900, true), true}}, 118999, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fw::HolderWaits waits(kAnswerMs, kEndMs);
        for (const Look& look : row.looks) {
            waits.heldAt(look.facts, look.at);
            if (look.quitting) waits.quittingAt(look.at);
        }
        EXPECT_EQ(waits.answerOver(row.at), row.answerOver);
        EXPECT_EQ(waits.endOver(row.at), row.endOver);
    }
}

}  // namespace
