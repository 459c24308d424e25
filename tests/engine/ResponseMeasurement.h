#pragma once

#include <cmath>
#include <complex>
#include <functional>

namespace valtrune::test
{
/** Measures the complex response of a linear per-sample process at `cyclesPerSample`: drives it
    with a cosine long enough to settle, then correlates one exact whole-cycle window. The frequency
    is snapped to a bin of that window, and the snapped value is written back. */
inline std::complex<double> measureResponse (const std::function<double (double)>& process,
                                             double& cyclesPerSample,
                                             int settle = 20000, int window = 16384)
{
    const double bin = std::round (cyclesPerSample * window);
    cyclesPerSample = bin / window;
    const double w = 2.0 * M_PI * cyclesPerSample;

    for (int n = 0; n < settle; ++n)
        process (std::cos (w * n));

    std::complex<double> sum;
    for (int n = settle; n < settle + window; ++n)
        sum += process (std::cos (w * n)) * std::polar (1.0, -w * n);

    return sum * (2.0 / window);
}

/** Level of a complex response in decibels. */
inline double decibels (std::complex<double> h)  { return 20.0 * std::log10 (std::abs (h)); }
}
