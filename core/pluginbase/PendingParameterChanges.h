#pragma once

#include <array>
#include <atomic>
#include <cstddef>

class Parameter;

/** Parameter changes waiting for the engine's next call.

    Any thread marks a change without a lock and without allocating; the thread that holds the
    engine lock takes the marked parameters, each once however often it changed since, and the
    engine then reads the value each holds. The table keeps every parameter it has met, so the
    parameters must outlive it.
*/
class PendingParameterChanges
{
public:
    /** More parameters than a product has; a change past it cannot be marked. */
    static constexpr int capacity = 128;

    PendingParameterChanges() noexcept;

    /** Marks a change of the parameter; false when the table is full and nothing was marked. */
    bool mark (Parameter* parameter) noexcept;

    /** Calls take (parameter) once for each marked parameter, unmarking it first. */
    template <typename Take>
    void takeAll (Take&& take)
    {
        if (! anyMarked.exchange (false, std::memory_order_acq_rel))
            return;

        // Slots fill in order, so the first empty one ends the table.
        for (std::size_t slot = 0; slot < (std::size_t) capacity; ++slot)
        {
            auto* parameter = known[slot].load (std::memory_order_acquire);
            if (parameter == nullptr)
                break;

            if (marked[slot].load (std::memory_order_relaxed) && marked[slot].exchange (false, std::memory_order_acq_rel))
                take (parameter);
        }
    }

private:
    int slotOf (Parameter* parameter) noexcept;

    std::array<std::atomic<Parameter*>, capacity> known;
    std::array<std::atomic<bool>, capacity> marked;
    std::atomic<bool> anyMarked { false };
};
