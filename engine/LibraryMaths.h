#pragma once

/** The C library's `log10 (x)` and `pow (10, y)` for many arguments at once, with the library's
    results bit for bit.

    The library's answers are the sound, and its calls are a large part of the engine's time.
    Each value is computed here, four at a time, with about ten more bits than a double holds.
    Where that value lies far enough from a boundary between two doubles, the library, whose
    error stays under 0.52 of a unit in the last place, must round to the same double, so that
    double is the answer. The others, about one in sixteen, take the library's own call.

    The library's `log10` is a formula on its natural logarithm of the mantissa: that formula is
    followed here operation for operation, so only the logarithm needs the check.

    Four lanes take one AVX2 register; the exact errors of products and the polynomials' steps
    take one fused multiply-add each, and the tables are read by gathers. Without AVX2 and FMA
    they would cost more than the library's calls, so there the library answers every argument.
    Either way every answer is the library's.
*/
struct LibraryMaths
{
    /** out[i] = std::log10 (x[i]) for i < n; out may be x. */
    static void log10 (const double* x, double* out, int n) noexcept;

    /** out[i] = std::pow (10.0, y[i]) for i < n; out may be y. */
    static void powerOfTen (const double* y, double* out, int n) noexcept;
};
