#pragma once
// Space for the arrays a check builds over a whole template (millions of bytes or
// entries), asked for in huge pages where the system offers them: filling 10 MB
// of fresh 4 KB pages costs more in page faults than the work that fills them.
// The elements are left uninitialized; the builder writes every one it reads.
// Huge pages are given back on a thread of their own, so dropping an array returns
// at once however big it is.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace PCR {

namespace detail {
struct FreeBig {
    bool hugePages = false;  // aligned to a huge page, and freed as such
    void operator()(void* p) const noexcept;
};
// `bytes` of uninitialized memory (huge pages from 2 MB on); throws std::bad_alloc.
std::unique_ptr<void, FreeBig> allocateBig(std::size_t bytes);
}  // namespace detail

template <typename T>
class BigArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    BigArray() = default;
    explicit BigArray(std::size_t count)
        : memory_(detail::allocateBig(count * sizeof(T))), size_(count)
    {
    }

    T* data() { return static_cast<T*>(memory_.get()); }
    const T* data() const { return static_cast<const T*>(memory_.get()); }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    // Forgets the elements from `count` on; the memory stays until destruction.
    void shrink(std::size_t count) { size_ = count < size_ ? count : size_; }

private:
    std::unique_ptr<void, detail::FreeBig> memory_;
    std::size_t size_ = 0;
};

}  // namespace PCR
