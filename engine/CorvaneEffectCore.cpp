/*
 * Provides the core's shared frame: the default hooks do nothing, process routes the host's
 * channel buffers to the mono or stereo path, and the meter levels and the sample-to-meter curve
 * are kept here. The curve is built once, on the first construction, and every core holds a
 * reference to that one table.
 */
#include "engine/CorvaneEffectCore.h"

#include <cmath>

namespace
{
float clampMeterLevel (float level) noexcept
{
    // Written so that a NaN level reads as an empty meter rather than poisoning the display.
    return level > 0.0f ? (level < 1.0f ? level : 1.0f) : 0.0f;
}

const std::array<double, CorvaneEffectCore::meterCurveSize>& sharedMeterCurve()
{
    // 0 dBFS sits at 0.8 of the meter, 30 dB per unit of position.
    static const auto curve = []
    {
        std::array<double, CorvaneEffectCore::meterCurveSize> entries {};
        for (int i = 0; i < CorvaneEffectCore::meterCurveSize; ++i)
        {
            // Entry i stands for sample (i - 200) / 100: entry 0 is -2.00, entry 299 is +0.99.
            const double x = (double) (i - 200) / 100.0;
            const double level = x == 0.0 ? -320.0 : 20.0 * std::log10 (std::abs (x));
            // Example: x = 1 gives 0 dB and entry 0.8; x = 0.1 gives -20 dB, so 0.8 - 0.667 =
            // 0.133.
            const double entry = level / 30.0 + 0.8;
            entries[(size_t) i] = entry < 0.0 ? 0.0 : (entry > 1.0 ? 1.0 : entry);
        }
        return entries;
    }();
    return curve;
}
}

CorvaneEffectCore::CorvaneEffectCore (CorvaneEffect* ownerToUse, const SampleRateInfo* hostRateInfo)
    : rateInfo (hostRateInfo), owner (ownerToUse), meterCurve (sharedMeterCurve())
{
}

CorvaneEffectCore::~CorvaneEffectCore() = default;

void CorvaneEffectCore::prepare (bool, bool) {}
void CorvaneEffectCore::release() {}
void CorvaneEffectCore::parameterChanged (Parameter*) {}
void CorvaneEffectCore::setTempo (double) {}
void CorvaneEffectCore::setPosition (double) {}
void CorvaneEffectCore::processStereo (const float*, const float*, float*, float*, int, bool) {}
void CorvaneEffectCore::processMono (float*, int, bool) {}

void CorvaneEffectCore::process (float** channels, int numSamples, bool stereoInput, bool stereoOutput, bool bypass)
{
    // A mono output takes the mono path even with a stereo input; channel 1 is then never read.
    if (! stereoOutput)
    {
        processMono (channels[0], numSamples, bypass);
        return;
    }

    processStereo (channels[0], stereoInput ? channels[1] : channels[0], channels[0], channels[1], numSamples, bypass);
}

void CorvaneEffectCore::setMeterLevels (float left, float right)
{
    meterLeft.exchange (clampMeterLevel (left));
    meterRight.exchange (clampMeterLevel (right));
}

