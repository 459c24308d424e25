#include "core/pluginbase/PendingParameterChanges.h"

PendingParameterChanges::PendingParameterChanges() noexcept
{
    for (auto& slot : known)
        slot.store (nullptr);
    for (auto& flag : marked)
        flag.store (false);
}

bool PendingParameterChanges::mark (Parameter* parameter) noexcept
{
    const int slot = slotOf (parameter);
    if (slot < 0)
        return false;

    // The flag before the summary, so that a taker who clears the summary still finds the flag.
    marked[(std::size_t) slot].store (true, std::memory_order_release);
    anyMarked.store (true, std::memory_order_release);
    return true;
}

int PendingParameterChanges::slotOf (Parameter* parameter) noexcept
{
    if (parameter == nullptr)
        return -1;

    for (std::size_t slot = 0; slot < (std::size_t) capacity; ++slot)
    {
        auto* held = known[slot].load (std::memory_order_acquire);

        // Another thread may claim the empty slot first, for this parameter or another.
        if (held == nullptr && known[slot].compare_exchange_strong (held, parameter, std::memory_order_acq_rel))
            return (int) slot;

        if (held == parameter)
            return (int) slot;
    }

    return -1;
}
