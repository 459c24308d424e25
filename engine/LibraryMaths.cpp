#include "engine/LibraryMaths.h"

#include "engine/WideVectors.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

namespace
{
/** A table entry: hi + lo is the value to about 64 bits. */
struct HiLo { double hi, lo; };

// Long double carries 11 bits beyond a double, so hi + lo holds every entry to well below the
// last bit of a double result.
struct Tables
{
    HiLo log[130];    // log (c) for c = 1 + j / 64 (entries 0 to 64) and c / 2 (entries 65 to 129)
    HiLo twoTo[64];   // 2^(j / 64)

    Tables() noexcept
    {
        auto take = [] (long double value) { const auto hi = (double) value; return HiLo { hi, (double) (value - hi) }; };
        for (int j = 0; j <= 64; ++j)
        {
            const long double c = 1.0L + j / 64.0L;
            log[j] = take (std::log (c));
            log[65 + j] = take (std::log (c / 2.0L));
        }
        for (int j = 0; j < 64; ++j)
            twoTo[j] = take (std::exp2 (j / 64.0L));
    }
};

const Tables tables;

// Every processor with AVX2 the engine is likely to meet has FMA too; one without takes the
// library's calls.
const bool processorHasFma = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("fma") != 0;
}();

bool fourLanes() noexcept  { return processorHasFma && WideVectors::inUse(); }

// Everything that holds four lanes is compiled for AVX2 with fused multiply-adds, reached only
// behind the run-time checks, and inlined: no vector crosses a call. The fused operations take
// exact errors of products and evaluate the small polynomial terms; the library's own formula
// (log10's last line) stays in separate roundings, as the build's -ffp-contract=off keeps it.
#define WIDE __attribute__ ((target ("avx2,fma"), always_inline)) inline

/** The lanes' arithmetic, in the compiler's generic vectors. */
struct Lanes4
{
    typedef double Doubles __attribute__ ((vector_size (32)));
    typedef std::int64_t Integers __attribute__ ((vector_size (32)));
    typedef std::uint64_t Bits __attribute__ ((vector_size (32)));
    static constexpr int width = 4;

    WIDE static Doubles all (double x) noexcept              { return Doubles { x, x, x, x }; }
    WIDE static Bits bitsOf (Doubles x) noexcept             { return (Bits) x; }
    WIDE static Doubles fromBits (Bits b) noexcept           { return (Doubles) b; }
    WIDE static Doubles magnitude (Doubles x) noexcept       { return fromBits (bitsOf (x) & ~(std::uint64_t (1) << 63)); }

    /** A small integer in each lane, exactly, as a double (|n| < 2^51). */
    static constexpr double integerShift = 6755399441055744.0;   // 0x1.8p52
    WIDE static Doubles toDouble (Integers n) noexcept
    {
        return fromBits ((Bits) (n + (Integers) bitsOf (all (integerShift)))) - all (integerShift);
    }
    /** The nearest integer to x (|x| < 2^51), as an integer and as a double. */
    WIDE static Integers nearest (Doubles x, Doubles& asDouble) noexcept
    {
        const auto shifted = x + all (integerShift);
        asDouble = shifted - all (integerShift);
        return (Integers) bitsOf (shifted) - (Integers) bitsOf (all (integerShift));
    }

    /** What a * b loses in its rounding to product, exactly: the fused multiply-add rounds only
        the difference, which is a double. */
    WIDE static Doubles productError (Doubles a, Doubles b, Doubles product) noexcept
    {
        return _mm256_fmadd_pd (a, b, -product);
    }

    /** a * b + c with one rounding: in the polynomials below, whose terms lie far under the
        result's last bit, it only makes their small error smaller. */
    WIDE static Doubles fused (Doubles a, Doubles b, Doubles c) noexcept
    {
        return _mm256_fmadd_pd (a, b, c);
    }

    /** The double nearest hi + lo, with sure cleared in a lane where hi + lo lies too near a
        boundary between two doubles for the library to be sure to agree (or at a power of two,
        where the units below and above differ). |lo| is far below |hi|. */
    WIDE static Doubles roundChecked (Doubles hi, Doubles lo, Integers& sure) noexcept
    {
        const auto r = hi + lo;
        const auto err = lo - (r - hi);   // exact
        const auto power = fromBits (bitsOf (r) & std::uint64_t (0x7ff0000000000000));
        // Within 0.47 of a unit: half a unit, less 0.01 for the error of hi + lo (measured
        // under 0.001) and 0.02 for the library's beyond half a unit (it states under 0.02).
        sure = (magnitude (err) < power * all (0.47 * 0x1.0p-52)) & (magnitude (r) != power);
        return r;
    }

    WIDE static void lookUp (const HiLo* table, Integers index, Doubles& hi, Doubles& lo) noexcept
    {
        const auto at = (__m256i) (index + index);   // two doubles an entry
        hi = _mm256_i64gather_pd (&table[0].hi, at, 8);
        lo = _mm256_i64gather_pd (&table[0].lo, at, 8);
    }

    WIDE static Doubles log10Lanes (Doubles x, Integers& sure) noexcept;
    WIDE static Doubles powerOfTenLanes (Doubles y, Integers& sure) noexcept;

    enum Function { log10Function, powerOfTenFunction };

    /** The function four lanes at a time, with sure cleared where the library must answer. */
    template <Function function>
    WIDE static Doubles fast (Doubles x, Integers& sure) noexcept
    {
        if constexpr (function == log10Function)
            return log10Lanes (x, sure);
        else
            return powerOfTenLanes (x, sure);
    }

    template <Function function>
    static double library (double x) noexcept
    {
        if constexpr (function == log10Function)  return std::log10 (x);
        else                                      return std::pow (10.0, x);
    }

    /** fast over x four at a time, then the library for every argument fast was not sure of.
        A last group of fewer than four is filled with filler, an argument fast answers itself. */
    template <Function function>
    WIDE static void batch (const double* x, double* out, int n, double filler) noexcept
    {
        for (int i = 0; i < n; i += width)
        {
            const int count = std::min (width, n - i);
            __m256d in;
            if (count == width)
            {
                in = _mm256_loadu_pd (x + i);
            }
            else
            {
                alignas (32) double last[width] = { filler, filler, filler, filler };
                std::copy (x + i, x + n, last);
                in = _mm256_load_pd (last);
            }

            Integers sure;
            const __m256d result = fast<function> (in, sure);
            if (count == width)
            {
                _mm256_storeu_pd (out + i, result);
            }
            else
            {
                alignas (32) double last[width];
                _mm256_store_pd (last, result);
                std::copy (last, last + count, out + i);
            }

            // About one group in four has a lane to fix.
            if (const int unsure = ~_mm256_movemask_pd ((__m256d) sure) & ((1 << count) - 1))
                for (int k = 0; k < count; ++k)
                    if ((unsure & (1 << k)) != 0)
                        out[i + k] = library<function> (in[k]);
        }
    }
};

WIDE Lanes4::Doubles Lanes4::log10Lanes (Doubles x, Integers& sure) noexcept
{
    // The library's log10 (x) for positive normal x: with x = 2^k m and m in [1, 2), it takes
    // x' = m (k >= 0) or m / 2 (k < 0) and y = k or k + 1, and returns
    // (y log10_2lo + ivln10 log (x')) + y log10_2hi.
    const auto bits = bitsOf (x);
    const auto k = (Integers) (bits >> 52) - 1023;
    const auto below = (Integers) ((Bits) k >> 63);                 // 1 where k < 0
    const auto y = toDouble (k + below);

    // log (x') = log (c) + log (1 + u) with c the table's point nearest x' and u = (x' - c) / c.
    // On the scale of [1, 2), m - c is exact and |u| <= 1/128.
    const auto m = fromBits ((bits & std::uint64_t (0x000fffffffffffff)) | std::uint64_t (0x3ff0000000000000));
    Doubles jd;
    const auto j = nearest ((m - all (1.0)) * all (64.0), jd);
    const auto c = jd * all (1.0 / 64.0) + all (1.0);
    const auto d = m - c;

    // u in two parts: the remainder d - uh c of a rounded quotient is a double.
    const auto uh = d / c;
    const auto ul = productError (-uh, c, -d) / c;

    const auto square = uh * uh;
    const auto squareError = productError (uh, uh, square);

    // log (1 + u) - u + u^2 / 2, from the cube on, to well below the last bit.
    auto tail = all (1.0 / 9.0);
    tail = fused (tail, uh, all (-1.0 / 8.0));
    tail = fused (tail, uh, all (1.0 / 7.0));
    tail = fused (tail, uh, all (-1.0 / 6.0));
    tail = fused (tail, uh, all (1.0 / 5.0));
    tail = fused (tail, uh, all (-1.0 / 4.0));
    tail = fused (tail, uh, all (1.0 / 3.0));
    tail = tail * (square * uh);

    Doubles logC, logCLow;
    lookUp (tables.log, j + below * 65, logC, logCLow);

    // Two exact sums: |log c| >= 1/128 > |u| unless log c is 0, and u^2 / 2 is far below u.
    const auto s1 = logC + uh;
    const auto e1 = uh - (s1 - logC);
    const auto halfSquare = square * all (-0.5);
    const auto s2 = s1 + halfSquare;
    const auto e2 = halfSquare - (s2 - s1);
    const auto lo = e1 + e2 + logCLow + ((ul - uh * ul - squareError * all (0.5)) + tail);

    const auto logOfMantissa = roundChecked (s2, lo, sure);

    // log (1) is exactly 0, which the check cannot tell from a value near 0. Zero, subnormal,
    // negative, infinite and NaN arguments are the library's.
    const auto normal = (x >= all (0x1.0p-1022)) & (x < all (0x1.0p1023));
    sure = (sure | (logOfMantissa == all (0.0))) & normal;

    return (y * all (3.69423907715893078616e-13) + all (4.34294481903251816668e-01) * logOfMantissa)
             + y * all (3.01029995663611771306e-01);
}

WIDE Lanes4::Doubles Lanes4::powerOfTenLanes (Doubles y, Integers& sure) noexcept
{
    // 10^y = e^t with t = y ln 10 = k ln2/64 + r, |r| <= ln2/128: 2^(k/64) e^r, all in two parts.
    const auto ln10High = all (0x1.26bb1bbb55516p+1), ln10Low = all (-0x1.f48ad494ea3e9p-53);
    const auto th = y * ln10High;
    const auto tl = productError (y, ln10High, th) + y * ln10Low;

    Doubles kd;
    const auto k = nearest (th * all (64.0 / 0x1.62e42fefa39efp-1), kd);

    // ln2/64 in a part of 37 bits, whose products with k are exact, and the rest.
    const auto rh = th - kd * all (0x1.62e42fefap-7);               // exact
    const auto rl = tl - kd * all (0x1.cf79abc9e3b3ap-46);

    // e^r - 1 - rh, to well below the last bit. rl is up to 2^-34 (k times what the 37 bits of
    // ln2/64 leave out), so it goes in as e^rh rl: e^r = e^rh (1 + rl) to within rl^2.
    auto rest = all (1.0 / 5040.0);
    rest = fused (rest, rh, all (1.0 / 720.0));
    rest = fused (rest, rh, all (1.0 / 120.0));
    rest = fused (rest, rh, all (1.0 / 24.0));
    rest = fused (rest, rh, all (1.0 / 6.0));
    rest = fused (rest, rh, all (0.5));
    rest = rest * (rh * rh);
    rest = rest + rl * ((all (1.0) + rh) + rest);

    Doubles twoToJ, twoToJLow;
    lookUp (tables.twoTo, k & 63, twoToJ, twoToJLow);

    const auto product = twoToJ * rh;
    const auto productLow = productError (twoToJ, rh, product);
    const auto s = twoToJ + product;
    const auto e = product - (s - twoToJ);
    const auto lo = e + productLow + twoToJLow + (twoToJLow * (rh + rest) + twoToJ * rest);

    const auto scaled = roundChecked (s, lo, sure);

    // 10^0 is exactly 1, which the check cannot tell from a value near 1 (a power of two).
    // Beyond 10^+-17, and for NaN, the library answers.
    sure = (sure & (magnitude (th) <= all (40.0))) | (y == all (0.0));

    // 2^q with q = (k - j) / 64: (k - j) << 46 is q << 52 in two's complement.
    const auto twoToQ = fromBits ((Bits) ((k & ~std::int64_t (63)) << 46) + std::uint64_t (0x3ff0000000000000));
    return scaled * twoToQ;
}

__attribute__ ((target ("avx2,fma"))) void log10Wide (const double* x, double* out, int n) noexcept
{
    Lanes4::batch<Lanes4::log10Function> (x, out, n, 3.0);
}

__attribute__ ((target ("avx2,fma"))) void powerOfTenWide (const double* y, double* out, int n) noexcept
{
    Lanes4::batch<Lanes4::powerOfTenFunction> (y, out, n, 0.5);
}
}

void LibraryMaths::log10 (const double* x, double* out, int n) noexcept
{
    if (fourLanes())
        log10Wide (x, out, n);
    else
        for (int i = 0; i < n; ++i)
            out[i] = std::log10 (x[i]);
}

void LibraryMaths::powerOfTen (const double* y, double* out, int n) noexcept
{
    if (fourLanes())
        powerOfTenWide (y, out, n);
    else
        for (int i = 0; i < n; ++i)
            out[i] = std::pow (10.0, y[i]);
}
