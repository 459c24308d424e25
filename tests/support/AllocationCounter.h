#pragma once

#include <cstddef>

/** Counts the heap allocations made on this thread while an instance lives.

    A test executable that uses it runs on a replaced C allocator and global operator new that
    count only when the allocating thread has armed them, so other tests are unaffected. JUCE's
    containers allocate with malloc and realloc, so counting operator new alone would miss them.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t getCount() const noexcept;

private:
    bool wasArmed;
};
