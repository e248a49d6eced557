#pragma once
// Work spread over the machine's cores: independent parts run side by side, and
// rows of a list checked one by one on every core with their results kept in the
// list's order. Each job reads shared data only and writes what belongs to its own
// part or row; the cancel token and a progress count are all the threads share.
#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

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

// What a check of rows has found so far, for a reader on another thread while
// the rows are still being checked (a window that shows them at a cancel, not
// waiting for the threads): each row's findings, written by the thread that
// checked it, and how many rows from the first are final. Told the counts that
// CheckRowsInOrder hands `progress` and returns, it lets the reader see the
// findings of every row below finalRows(), and take them: no thread writes a
// final row again.
template <typename Findings>
class RowsSoFar {
public:
    explicit RowsSoFar(std::size_t rows) : perRow(rows) {}

    std::vector<Findings> perRow;

    // Rows 0 ... rows - 1 are final; told on any thread, in any order. Released:
    // a reader that sees the count sees those rows' findings.
    void finalUpTo(std::size_t rows)
    {
        std::size_t known = final_.load(std::memory_order_relaxed);
        while (rows > known && !final_.compare_exchange_weak(known, rows, std::memory_order_release,
                                                             std::memory_order_relaxed)) {}
    }
    std::size_t finalRows() const { return final_.load(std::memory_order_acquire); }

private:
    std::atomic<std::size_t> final_{0};
};

}  // namespace fw
