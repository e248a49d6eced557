#include "science/big_array.h"

#include <sys/mman.h>

#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace PCR::detail {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

void freeHuge(void* p) { ::operator delete(p, std::align_val_t{kHugePage}); }

// Gives blocks of huge pages back to the system on a thread of its own. Freeing a
// genome's index (hundreds of megabytes) takes 15 ms on a busy machine, and 200 to
// 300 ms where the system had no huge pages to give: time that the caller of a
// cancelled check would wait for.
class Releaser {
public:
    // Made on first use and never destroyed: a block may come until the program ends.
    static Releaser& instance()
    {
        static Releaser* const releaser = new Releaser;
        return *releaser;
    }
    void release(void* block)
    {
        {
            const std::lock_guard lock(lock_);
            blocks_.push_back(block);
        }
        wake_.notify_one();
    }

private:
    Releaser() { std::thread([this] { run(); }).detach(); }
    [[noreturn]] void run()
    {
        for (;;) {
            std::unique_lock lock(lock_);
            wake_.wait(lock, [this] { return !blocks_.empty(); });
            void* const block = blocks_.back();
            blocks_.pop_back();
            lock.unlock();
            freeHuge(block);
        }
    }
    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<void*> blocks_;
};

}  // namespace

void FreeBig::operator()(void* p) const noexcept
{
    if (!hugePages) {
        ::operator delete(p);
        return;
    }
    try {
        Releaser::instance().release(p);
    } catch (...) {  // no thread or no memory for the list: freed here
        freeHuge(p);
    }
}

std::unique_ptr<void, FreeBig> allocateBig(std::size_t bytes)
{
    if (bytes < kHugePage) return {::operator new(bytes), FreeBig{false}};
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = ::operator new(rounded, std::align_val_t{kHugePage});
    // Only advice: where huge pages are off, the memory works as usual.
    madvise(p, rounded, MADV_HUGEPAGE);
    return {p, FreeBig{true}};
}

}  // namespace PCR::detail
