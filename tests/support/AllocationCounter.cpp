#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
    thread_local bool counting = false;
    thread_local long count = 0;

    void* allocate (std::size_t size) noexcept
    {
        if (counting)
            ++count;

        return std::malloc (size == 0 ? 1 : size);
    }

    void* allocateOrThrow (std::size_t size)
    {
        if (auto* p = allocate (size))
            return p;

        throw std::bad_alloc();
    }
}

namespace vemla::test
{
    void AllocationCounter::start()
    {
        count = 0;
        counting = true;
    }

    long AllocationCounter::stop()
    {
        counting = false;
        return count;
    }
}

// Every form of the global allocator, the nothrow ones too (the standard library's temporary
// buffers, as std::stable_sort takes, use them): whatever one of them allocates is given back
// through the free below, so a sanitizer sees each allocation paired with its own release.
void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
