#pragma once

/** Whether the engine's AVX2 code runs: on processors that have AVX2, unless it was turned off.

    Every AVX2 path does the same IEEE operations on the same values as its portable twin, so the
    switch changes speed, never sound; tests and benchmarks turn it off to run the portable paths.
*/
struct WideVectors
{
    /** True where the processor has AVX2 and it is allowed (the default). */
    static bool inUse() noexcept;

    /** Off forces the portable paths everywhere; on without AVX2 in the processor changes nothing. */
    static void setAllowed (bool allowed) noexcept;
};
