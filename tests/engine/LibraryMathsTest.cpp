/*
 * Checks that the batch log10 and power-of-ten routines give exactly the standard library's
 * std::log10 and std::pow(10, y), with wide vectors allowed and then disallowed. Random arguments
 * come in groups of 1 to 33, mixed with zeros, subnormals, extremes, infinities and NaN, and are
 * computed both in place and into a separate buffer.
 */
#include <gtest/gtest.h>
#include "engine/LibraryMaths.h"
#include "engine/WideVectors.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
bool sameBits (double a, double b)
{
    // memcmp tells -0.0 from 0.0, which == would not; any two NaNs count as equal whatever their
    // payload.
    return std::memcmp (&a, &b, sizeof (double)) == 0 || (std::isnan (a) && std::isnan (b));
}

double withMantissaOf (std::uint64_t random, std::uint64_t exponentBits)
{
    // Shifting right by 12 keeps 52 random mantissa bits under the given exponent:
    // 0x3ff0000000000000 gives a value in [1, 2), 0x3fe0000000000000 one in [0.5, 1).
    const std::uint64_t bits = (random >> 12) | exponentBits;
    double x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Function
{
    const char* name;
    void (*batch) (const double*, double*, int);
    double (*library) (double);
    double (*argument) (std::mt19937_64&);
    std::vector<double> specials;
};

const Function functions[] = {
    { "log10", LibraryMaths::log10, [] (double x) { return std::log10 (x); },
      [] (std::mt19937_64& g) {
          // Wide magnitudes, and mantissas either side of 1 where the logarithm nears 0.
          const auto r = g();
          // One draw in four spans about 2^-60 to 2^60.
          if ((r & 3) == 0)
              return std::exp2 (std::uniform_real_distribution<double> (-60.0, 60.0) (g));
          return withMantissaOf (g(), (r & 1) != 0 ? 0x3fe0000000000000 : 0x3ff0000000000000);
      },
      { 1.0, 2.0, 0.5, 1024.0, 3.0, 0.1, 0.0, -0.0, -1.0, 1e-310, 0x1.0p-1022, 0x1.fffffffffffffp1023,
        std::nextafter (1.0, 2.0), std::nextafter (1.0, 0.0), inf, -inf, nan } },
    { "pow10", LibraryMaths::powerOfTen, [] (double y) { return std::pow (10.0, y); },
      [] (std::mt19937_64& g) {
          const auto r = g();
          const double y = std::uniform_real_distribution<double> (-20.0, 20.0) (g);
          // One draw in four is scaled by 1e-9, so 10^y lies very close to 1.
          return (r & 3) == 0 ? y * 1e-9 : y;
      },
      { 0.0, -0.0, 1.0, -1.0, 0.05, -0.6, 17.0, -17.5, 300.0, -330.0, 400.0, 1e-300, inf, -inf, nan } },
};

/** Every answer the library's, over arguments in random groups of 1 to 33, in place and not. */
void expectLibraryAnswers (const Function& f)
{
    // A fixed seed makes every run draw the same arguments.
    std::mt19937_64 g (7);
    std::vector<double> x, out;
    long differences = 0;
    for (int round = 0; round < 20000; ++round)
    {
        const int n = 1 + (int) (g() % 33);
        x.resize ((size_t) n);
        out.resize ((size_t) n);
        for (auto& v : x)
            v = f.argument (g);
        // Every 97th round overwrites the leading entries with special values, offset by the round
        // so that each special lands at different positions in the group.
        if (round % 97 == 0)
            for (size_t i = 0; i < x.size() && i < f.specials.size(); ++i)
                x[i] = f.specials[(i + (size_t) round) % f.specials.size()];

        // Even rounds pass one buffer as both input and output.
        const bool inPlace = round % 2 == 0;
        if (inPlace)
            out = x;
        f.batch (inPlace ? out.data() : x.data(), out.data(), n);

        for (int i = 0; i < n; ++i)
            if (! sameBits (out[(size_t) i], f.library (x[(size_t) i])) && differences++ < 5)
                ADD_FAILURE() << f.name << " (" << std::hexfloat << x[(size_t) i] << ") gave " << out[(size_t) i]
                              << ", the library " << f.library (x[(size_t) i]);
    }
    EXPECT_EQ (differences, 0) << f.name;
}
}

TEST (LibraryMaths, AnswersAreTheLibrarysBitForBitOnBothPaths)
{
    for (bool wide : { true, false })
    {
        WideVectors::setAllowed (wide);
        for (const auto& f : functions)
            expectLibraryAnswers (f);
    }
    // Wide vectors are allowed again so that later tests start from that setting.
    WideVectors::setAllowed (true);
}
