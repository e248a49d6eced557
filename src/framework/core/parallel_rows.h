#pragma once
// Work spread over the machine's cores: independent parts run side by side, and
// rows of a list checked one by one on every core with their results kept in the
// list's order. Each job reads shared data only and writes what belongs to its own
// part or row; the cancel token and a progress count are all the threads share.
#include <cstddef>
#include <functional>

#include "framework/core/cancel_token.h"

namespace fw {

// Every core the machine offers (at least one).
unsigned EveryCore();

// Runs part(0) ... part(parts - 1), each on a thread of its own (the calling
// thread takes one), and returns when all have ended; the first error a part
// threw is thrown on.
void RunParts(unsigned parts, const std::function<void(unsigned part)>& part);

// Checks rows 0 ... count - 1 on `threads` threads, each row by one call of
// `check`, which answers false when the cancel stopped it before it was done.
// Rows are taken in the list's order, a few at a time. Answers how many rows from
// the first are all done: after a cancel the rows beyond them may be done too,
// but a caller shows only that first run of rows. `progress` hears that count
// as it grows, on the worker threads, several of them at once: a count may
// arrive after a larger one.
std::size_t CheckRowsInOrder(std::size_t count, unsigned threads, const CancelToken& cancel,
                             const std::function<bool(std::size_t row)>& check,
                             const std::function<void(std::size_t done)>& progress = {});

}  // namespace fw
