#pragma once
// Counts every global allocation of the benchmark executable that includes this header (include it
// from exactly one source file), so benchmarks can report allocations per operation.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace Bench
{
inline std::atomic<std::size_t> allocations{0};
// This thread's share: the work a frame does, without what the room server's threads allocate meanwhile.
inline thread_local std::size_t threadAllocations = 0;

inline std::size_t Allocations()
{
    return allocations.load(std::memory_order_relaxed);
}
inline std::size_t ThreadAllocations()
{
    return threadAllocations;
}
} // namespace Bench

// Kept out of line: GCC 12 pairs an inlined malloc with the caller's delete and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    Bench::allocations.fetch_add(1, std::memory_order_relaxed);
    ++Bench::threadAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
