#include "engine/WideVectors.h"

#include <atomic>

namespace
{
// Asked once; the processor's feature table may not be filled in yet while statics are built.
const bool processorHasAvx2 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();

std::atomic<bool> allowedByCaller { true };
}

bool WideVectors::inUse() noexcept
{
    return processorHasAvx2 && allowedByCaller.load (std::memory_order_relaxed);
}

void WideVectors::setAllowed (bool allowed) noexcept
{
    allowedByCaller.store (allowed, std::memory_order_relaxed);
}
