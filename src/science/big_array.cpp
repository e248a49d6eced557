#include "science/big_array.h"

#include <sys/mman.h>

#include <new>

namespace PCR::detail {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

void FreeBig::operator()(void* p) const noexcept
{
    if (hugePages) ::operator delete(p, std::align_val_t{kHugePage});
    else ::operator delete(p);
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
