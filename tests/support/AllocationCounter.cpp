/*
 * Counts the heap allocations made on the calling thread while a ScopedAllocationCounter is alive,
 * using two thread-local variables that the allocator checks on every call. Under AddressSanitizer
 * it counts from the sanitizer's malloc hook. Otherwise it replaces malloc, calloc, realloc, the
 * aligned allocators and global operator new and delete, and passes each call on to glibc's
 * __libc_ entry points. The constructor resets the count and arms counting, and the destructor
 * restores the armed flag it found, so an inner counter zeroes the count that an outer one shares.
 */
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Per thread, so allocations made on other threads are never counted, and arming on one thread
// leaves the others untouched.
thread_local bool armed = false;
thread_local std::size_t allocations = 0;

inline void count() noexcept
{
    // Counts only while some ScopedAllocationCounter on this thread is alive.
    if (armed)
        ++allocations;
}
}

#if defined (__SANITIZE_ADDRESS__)
// Under AddressSanitizer the sanitizer owns the allocator, and libraries that allocate through its
// interceptors would hand our replaced free() pointers it never made: count through its hooks.

extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                        void (*) (const volatile void*));

namespace
{
void onAllocation (const volatile void*, std::size_t) { count(); }
// Releases are not counted; the count holds allocations only.
void onRelease (const volatile void*) {}

// The hooks are installed during static initialisation, and the stored result only serves to make
// that call happen.
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
}
#else
// JUCE's containers allocate with malloc and realloc, not operator new, so the count is taken
// at the C allocator: glibc's own entry points do the work behind the replaced functions.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}


extern "C"
{
void* malloc (std::size_t size)                     { count(); return __libc_malloc (size); }
void* calloc (std::size_t n, std::size_t size)      { count(); return __libc_calloc (n, size); }
// Each realloc counts as one allocation, even one that shrinks a block or is given a null pointer.
void* realloc (void* p, std::size_t size)           { count(); return __libc_realloc (p, size); }
// Frees are not counted.
void free (void* p)                                 { __libc_free (p); }
void* memalign (std::size_t alignment, std::size_t size) { count(); return __libc_memalign (alignment, size); }
// aligned_alloc is served by the same memalign entry point.
void* aligned_alloc (std::size_t alignment, std::size_t size) { count(); return __libc_memalign (alignment, size); }

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    // The call is counted even when the memory cannot be given.
    count();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : 12;   // ENOMEM
}
}

namespace
{
// A request for zero bytes asks malloc for one, so operator new still returns a distinct non-null
// pointer; a null from malloc becomes std::bad_alloc.
void* allocate (std::size_t size)
{
    if (auto* p = malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
}

// Goes through the replaced malloc, so each new counts exactly once, there.
void* operator new (std::size_t size)                                   { return allocate (size); }
void* operator new[] (std::size_t size)                                 { return allocate (size); }
// The nothrow forms return null on failure instead of throwing.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { return malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
// Memory from new came from malloc, so every delete hands it back to free.
void operator delete (void* p) noexcept                                 { free (p); }
void operator delete[] (void* p) noexcept                               { free (p); }
void operator delete (void* p, std::size_t) noexcept                    { free (p); }
void operator delete[] (void* p, std::size_t) noexcept                  { free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept          { free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept        { free (p); }
#endif

// The prior armed state is kept so that a nested counter restores it, although the shared count is
// reset here.
ScopedAllocationCounter::ScopedAllocationCounter()
    : wasArmed (armed)
{
    allocations = 0;
    armed = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    armed = wasArmed;
}

// Includes every allocation on this thread since the most recent counter was constructed, inner
// counters' allocations among them.
std::size_t ScopedAllocationCounter::getCount() const noexcept
{
    return allocations;
}
