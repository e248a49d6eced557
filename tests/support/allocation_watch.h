#pragma once
// The allocations this thread makes while a watch stands: the counted-work tests
// (text_work_of.h) hold every step to what is in sight by its memory as well as
// by the characters the text layer counts, so a copy that bypasses the count (a
// QString made of a genome) fails them too. Every allocation is seen: malloc and
// its kin (Qt's strings and arrays), operator new (which calls them), aligned
// ones; in a sanitized build through the sanitizer's own allocation hook. Other
// threads (a background job's workers) are not watched.
#include <cstddef>

namespace testsupport {

class AllocationWatch {
public:
    // Watches the calling thread for single allocations of more than `limit` bytes.
    explicit AllocationWatch(std::size_t limit);
    // The thread's watch before this one stands again.
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // Allocations of more than the limit made so far, and the largest of them.
    std::size_t countOverLimit() const;
    std::size_t largestOverLimit() const;

private:
    std::size_t savedLimit_, savedCount_, savedLargest_;
};

// Called on every allocation over a watch's limit, where it is made: a debugger's
// breakpoint here shows who made it.
void allocationOverLimit(std::size_t bytes);

}  // namespace testsupport
