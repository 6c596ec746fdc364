// The program's operator new and delete, replaced by ones that count. In a
// file of their own, so that no caller sees them inlined.
#include "timing/testing/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations {0};
}

namespace timing::testing {

std::size_t AllocationCount()
{
    return allocations;
}

} // namespace timing::testing

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

// The nothrow form too (std::stable_sort takes its buffer with it): left to
// the library's, or to a sanitizer's, it would not be the malloc that the
// delete above frees.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}
