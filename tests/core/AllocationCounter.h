#pragma once

#include <cstddef>

/** Counts the heap allocations made on this thread while an instance lives.

    The whole core test executable runs on a replaced global operator new that counts only when
    the allocating thread has armed it, so other tests are unaffected.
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
