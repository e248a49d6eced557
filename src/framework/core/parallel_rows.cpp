#include "framework/core/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fw {

namespace {

// Rows a thread takes at once: few enough that the threads end close together and
// the rows done from the first grow steadily, enough to keep the shared counter
// quiet when each row takes microseconds.
constexpr std::size_t kRowsTakenAtOnce = 8;

}  // namespace

unsigned EveryCore() { return std::max(1u, std::thread::hardware_concurrency()); }

void RunParts(unsigned parts, const std::function<void(unsigned part)>& part)
{
    if (parts == 0) return;
    // An error in any part (no memory left) reaches the caller once all have ended.
    std::mutex firstErrorLock;
    std::exception_ptr firstError;
    const auto guarded = [&](unsigned p) {
        try {
            part(p);
        } catch (...) {
            const std::lock_guard lock(firstErrorLock);
            if (!firstError) firstError = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> others;
        others.reserve(parts - 1);
        for (unsigned p = 1; p < parts; ++p) others.emplace_back(guarded, p);
        guarded(0);
    }
    if (firstError) std::rethrow_exception(firstError);
}

std::size_t CheckRowsInOrder(std::size_t count, unsigned threads, const CancelToken& cancel,
                             const std::function<bool(std::size_t row)>& check,
                             const std::function<void(std::size_t done)>& progress)
{
    std::atomic<std::size_t> next{0};
    const auto done = std::make_unique<std::atomic<bool>[]>(count);
    // Rows 0 ... doneFromFirst - 1 are all done. Whoever finishes a row moves it on
    // past every row done, so the last of a run of rows to finish moves it past
    // them all; no thread waits for another.
    std::atomic<std::size_t> doneFromFirst{0};
    const auto moveOn = [&] {
        std::size_t first = doneFromFirst.load();
        bool moved = false;
        while (first < count && done[first].load()) {
            if (doneFromFirst.compare_exchange_weak(first, first + 1)) {
                ++first;
                moved = true;
            }
        }
        if (moved && progress) progress(first);
    };
    const auto worker = [&](unsigned) {
        while (!cancel.cancelled()) {
            const std::size_t first = next.fetch_add(kRowsTakenAtOnce);
            if (first >= count) return;
            const std::size_t last = std::min(count, first + kRowsTakenAtOnce);
            for (std::size_t row = first; row < last; ++row) {
                if (cancel.cancelled() || !check(row)) return;
                done[row].store(true);
                moveOn();
            }
        }
    };
    RunParts(std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(
                                                          std::min<std::size_t>(count, 1u << 16)))),
             worker);
    return doneFromFirst.load();
}

}  // namespace fw
