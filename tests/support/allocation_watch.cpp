#include "support/allocation_watch.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>

// A sanitizer has its own malloc, which a program may not replace; it tells a hook
// of every allocation instead (operator new's too).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SW_SANITIZER_ALLOCATES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define SW_SANITIZER_ALLOCATES 1
#endif
#endif

namespace {

struct Watched {
    std::size_t limit = std::numeric_limits<std::size_t>::max();  // none: nothing is over
    std::size_t count = 0;
    std::size_t largest = 0;
};
// Plain data, set up with the thread: read inside malloc, it allocates nothing.
constinit thread_local Watched watched;

void noteAllocation(std::size_t bytes) noexcept
{
    if (bytes <= watched.limit) [[likely]]
        return;
    ++watched.count;
    if (bytes > watched.largest) watched.largest = bytes;
    testsupport::allocationOverLimit(bytes);
}

}  // namespace

#ifdef SW_SANITIZER_ALLOCATES

extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, std::size_t),
    void (*free_hook)(const volatile void*));

namespace {

void installHooks()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, std::size_t bytes) { noteAllocation(bytes); },
        [](const volatile void*) {});
    (void)installed;
}

}  // namespace

#else

// The C library's allocator under its own names: the functions below take the
// places of its public ones in the whole process (Qt's libraries too), note the
// size and hand on. free() stays the library's, as the memory is its own.
extern "C" {
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t bytes);
void* __libc_memalign(std::size_t alignment, std::size_t bytes);
void* __libc_valloc(std::size_t bytes);
void* __libc_pvalloc(std::size_t bytes);

void* malloc(std::size_t bytes) noexcept
{
    noteAllocation(bytes);
    return __libc_malloc(bytes);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    std::size_t bytes = 0;
    noteAllocation(__builtin_mul_overflow(count, size, &bytes) ? SIZE_MAX : bytes);
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t bytes) noexcept
{
    noteAllocation(bytes);
    return __libc_realloc(memory, bytes);
}

void* reallocarray(void* memory, std::size_t count, std::size_t size) noexcept
{
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(memory, bytes);
}

void* memalign(std::size_t alignment, std::size_t bytes) noexcept
{
    noteAllocation(bytes);
    return __libc_memalign(alignment, bytes);
}

void* aligned_alloc(std::size_t alignment, std::size_t bytes) noexcept
{
    return memalign(alignment, bytes);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t bytes) noexcept
{
    // The C library's rule: a power of two that is a multiple of a pointer's size.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0)
        return EINVAL;
    void* const memory = memalign(alignment, bytes);
    if (memory == nullptr) return ENOMEM;
    *out = memory;
    return 0;
}

void* valloc(std::size_t bytes) noexcept
{
    noteAllocation(bytes);
    return __libc_valloc(bytes);
}

void* pvalloc(std::size_t bytes) noexcept
{
    noteAllocation(bytes);
    return __libc_pvalloc(bytes);
}
}  // extern "C"

namespace {

void installHooks() {}

}  // namespace

#endif

namespace testsupport {

AllocationWatch::AllocationWatch(std::size_t limit)
    : savedLimit_(watched.limit), savedCount_(watched.count), savedLargest_(watched.largest)
{
    installHooks();
    watched = {limit, 0, 0};
}

AllocationWatch::~AllocationWatch()
{
    // A watch around this one counts what this one saw as well.
    watched = {savedLimit_, savedCount_ + watched.count,
               watched.largest > savedLargest_ ? watched.largest : savedLargest_};
}

std::size_t AllocationWatch::countOverLimit() const { return watched.count; }
std::size_t AllocationWatch::largestOverLimit() const { return watched.largest; }

[[gnu::noinline]] void allocationOverLimit(std::size_t bytes)
{
    asm volatile("" : : "r"(bytes));  // kept as a place to break at
}

}  // namespace testsupport
