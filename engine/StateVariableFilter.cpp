/*
 * Designs the filter's coefficients g, k and D from a frequency and either a damping term or a
 * bandwidth, and clears and checks its per-channel states. Each design first records its kind,
 * settings and gain, so the header's cache test can skip an identical next call; changing the
 * type, sections, factor or damping offset invalidates that record. BellDesigns batches the
 * bandwidth designs of four one-section bells over a run of steps. It compares each step's
 * settings with the step before and calls tan and exp2 only for bells that moved. It computes the
 * rest two bells at a time, and store hands each bell its last step's design.
 */
#include "engine/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The rate record is held by pointer and must outlive the filter; until reset, the type-change
// offset decays by 1 - 0.00005 a per sample.
StateVariableFilter::StateVariableFilter (const SampleRateInfo& rate) noexcept
    : rateInfo (&rate),
      bilinear (2.0 * rate.rate),
      period (static_cast<double> (rate.periodF)),
      offsetDecay (static_cast<double> (1.0f - 0.00005f * rate.smoothingF))
{
}

void StateVariableFilter::setFactor (double newFactor) noexcept
{
    factor = newFactor;
    inverseFactor = 1.0 / newFactor;
    // The period and 2/T depend on the factor, so a design made at the old factor is stale.
    updatePeriod();
    invalidateDesign();
}

void StateVariableFilter::updatePeriod() noexcept
{
    // At factor 2 over a 48000 Hz record, 2/T is 2 * 48000 * 2 = 192000 and the period is half the
    // record's.
    period = static_cast<double> (rateInfo->periodF) / factor;
    bilinear = 2.0 * rateInfo->rate * factor;
}

void StateVariableFilter::reset() noexcept
{
    for (auto* s : { s1a, s2a, s1b, s2b, lastRaw, offset })
        s[0] = s[1] = 0.0;

    // The offsets were just zeroed, so glide passes outputs through until the next type change.
    offsetMayBeNonZero = false;
    updatePeriod();
    offsetDecay = static_cast<double> (1.0f - 0.001f * rateInfo->smoothingF);
    invalidateDesign();
}

bool StateVariableFilter::isFinite() const noexcept
{
    for (auto* s : { s1a, s2a, s1b, s2b, lastRaw, offset })
        if (! std::isfinite (s[0] + s[1]))
            return false;
    return true;
}

double StateVariableFilter::maxFrequency() const noexcept
{
    // A ceiling just under the running Nyquist frequency: 24000 Hz at factor 2 gives 47999 Hz.
    return static_cast<double> (rateInfo->nyquistF) * factor - 1.0;
}

double StateVariableFilter::clampedOmega (double frequency) const noexcept
{
    return clampedOmega (frequency, maxFrequency());
}

double StateVariableFilter::warpedFrequency (double frequency) noexcept
{
    omega = clampedOmega (frequency);
    // Bilinear prewarping, tan(omega T / 2) * 2/T, which grows without bound as the frequency
    // nears the running Nyquist.
    return std::tan (omega * period / 2.0) * bilinear;
}

void StateVariableFilter::finishDesign (double warped, double d) noexcept
{
    // When two sections run in series, each takes a quarter of the damping term.
    if (sections == 1)
        d = d * 0.25;
    takeDesign (warped, designOf (warped, d, period, dampingOffset));
}

void StateVariableFilter::takeDesign (double warped, const Design<double>& design) noexcept
{
    omegaWarped = warped;
    g = design.g;
    k = design.k;
    R = k / 2.0;
    D = design.D;
}

double StateVariableFilter::startDesign (int kind, double frequency, double parameter) noexcept
{
    designKind = kind;
    designFrequency = frequency;
    designParameter = parameter;
    // The gain is recorded because bell and shelf designs depend on it and isDesigned compares it.
    designGain = gain;

    // The shelves move their corner by the square root of their gain.
    const double warped = warpedFrequency (frequency);
    // At a gain of 4, a low shelf's corner moves down by a factor of 2 and a high shelf's moves up
    // by 2.
    if (type == lowShelf)   return warped / std::sqrt (gain);
    if (type == highShelf)  return warped * std::sqrt (gain);
    return warped;
}

void StateVariableFilter::computeDesign (double frequency, double damping) noexcept
{
    const double warped = startDesign (dampingDesign, frequency, damping);
    finishDesign (warped, type == bell ? damping * gain : damping);
}

void StateVariableFilter::computeDesignBandwidth (double frequency, double bandwidth) noexcept
{
    const double warped = startDesign (bandwidthDesign, frequency, bandwidth);
    const double h = halfOctaves (bandwidth, gain);
    // For 2 octaves at gain 2: h = 1, 2 - 0.5 = 1.5, and d = 1.5 / (2 sqrt 3) ≈ 0.433, then 0.866
    // after the bell's factor A.
    double d = bandwidthDamping (std::exp2 (h), std::exp2 (-h), gain);
    if (type == bell)
        d = d * gain;

    finishDesign (warped, d);
}

//==============================================================================
StateVariableFilter::BellDesigns::BellDesigns (const StateVariableFilter* bells) noexcept
    : period (bells[0].period), bilinear (bells[0].bilinear), dampingOffset (bells[0].dampingOffset),
      maxFrequency (bells[0].maxFrequency()), caching (bells[0].cacheDesigns)
{
    for (int b = 0; b < numBells; ++b)
    {
        const auto& filter = bells[b];
        // Every bell must match bell 0's type, sections, caching, period, 2/T and damping offset,
        // because one copy of those serves all four.
        jassert (filter.type == StateVariableFilter::bell && filter.sections != 1 && filter.cacheDesigns == caching);
        jassert (filter.period == period && filter.bilinear == bilinear && filter.dampingOffset == dampingOffset);

        // A NaN setting equals nothing, so a bell without a bandwidth design gets one.
        const bool holds = filter.designKind == bandwidthDesign;
        const double none = std::numeric_limits<double>::quiet_NaN();
        frequency[b] = holds ? filter.designFrequency : none;
        octaves[b] = holds ? filter.designParameter : none;
        designGain[b] = holds ? filter.designGain : none;

        // These stand in for a bell's coefficients on the steps before the run first designs it.
        firstG[b] = filter.g;
        firstK[b] = filter.k;
        firstD[b] = filter.D;
    }
}

void StateVariableFilter::BellDesigns::design (int count, const float (*hz)[numBells], const float (*bandwidth)[numBells],
                                               const double (*a)[numBells]) noexcept
{
    jassert (count <= maxSteps);
    numSteps = count;

    // Which bells each step designs, and the tangents' arguments and half bandwidths, two bells to
    // a register. A kept design's settings equal the last design's, so comparing with the step
    // before is comparing with that.
    alignas (16) double angle[maxSteps][numBells], h[maxSteps][numBells];
    int moved[maxSteps];
    for (int b = 0; b < numBells; b += 2)
    {
        auto lastFrequency = SamplePair::load (frequency + b), lastOctaves = SamplePair::load (octaves + b);
        auto lastGain = SamplePair::load (designGain + b);
        for (int i = 0; i < numSteps; ++i)
        {
            // Loads the adjacent floats of bells b and b + 1 and widens them to doubles.
            const SamplePair f (_mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (hz[i] + b)))));
            const SamplePair w (_mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (bandwidth[i] + b)))));
            const auto gainNow = SamplePair::load (a[i] + b);

            const __m128d same = _mm_and_pd (_mm_and_pd (_mm_cmpeq_pd (f.v, lastFrequency.v), _mm_cmpeq_pd (w.v, lastOctaves.v)),
                                             _mm_cmpeq_pd (gainNow.v, lastGain.v));
            // A set bit marks a bell whose settings differ from the step before; with caching off,
            // every bell is marked. The bits are shifted to the pair's place.
            const int bits = (caching ? ~_mm_movemask_pd (same) & 3 : 3) << b;
            moved[i] = b == 0 ? bits : moved[i] | bits;
            lastFrequency = f;
            lastOctaves = w;
            lastGain = gainNow;

            (clampedOmega (f, SamplePair (maxFrequency)) * SamplePair (period) / SamplePair (2.0)).store (angle[i] + b);
            halfOctaves (w, gainNow).store (h[i] + b);
        }
        // The last step's settings become each bell's last design, which the next call compares
        // against.
        lastFrequency.store (frequency + b);
        lastOctaves.store (octaves + b);
        lastGain.store (designGain + b);
    }

    // The library calls, back to back; a bell that keeps its design keeps their results.
    for (int i = 0; i < numSteps; ++i)
    {
        designedSoFar[i] = (i > 0 ? designedSoFar[i - 1] : 0) | moved[i];
        for (int b = 0; b < numBells; ++b)
        {
            if ((moved[i] & (1 << b)) != 0)
            {
                tangent[i][b] = std::tan (angle[i][b]);
                up[i][b] = std::exp2 (h[i][b]);
                down[i][b] = std::exp2 (-h[i][b]);
            }
            else
            {
                // Before a bell's first design here these only stand in; its coefficients then
                // stay its own (below).
                tangent[i][b] = i > 0 ? tangent[i - 1][b] : 0.0;
                up[i][b] = i > 0 ? up[i - 1][b] : 1.0;
                down[i][b] = i > 0 ? down[i - 1][b] : 1.0;
            }
        }
    }

    // Then the rest of the arithmetic, two bells to a register.
    const SamplePair periods (period), dampingOffsets (dampingOffset), bilinears (bilinear);
    for (int i = 0; i < numSteps; ++i)
        for (int b = 0; b < numBells; b += 2)
        {
            const auto w = SamplePair::load (tangent[i] + b) * bilinears;
            const auto gainThen = SamplePair::load (a[i] + b);
            const auto d = bandwidthDamping (SamplePair::load (up[i] + b), SamplePair::load (down[i] + b), gainThen) * gainThen;
            const auto result = designOf (w, d, periods, dampingOffsets);
            result.g.store (g[i] + b);
            result.k.store (k[i] + b);
            result.D.store (D[i] + b);
        }

    for (int i = 0; i < numSteps && designedSoFar[i] != (1 << numBells) - 1; ++i)
        for (int b = 0; b < numBells; ++b)
            if ((designedSoFar[i] & (1 << b)) == 0)
            {
                g[i][b] = firstG[b];
                k[i][b] = firstK[b];
                D[i][b] = firstD[b];
            }
}

void StateVariableFilter::BellDesigns::store (StateVariableFilter* bells) const noexcept
{
    if (numSteps == 0)
        return;

    const int last = numSteps - 1;
    for (int b = 0; b < numBells; ++b)
    {
        // A bell that no step designed keeps its own coefficients and cached settings.
        if ((designedSoFar[last] & (1 << b)) == 0)
            continue;

        auto& filter = bells[b];
        // Recording the settings lets the bell's own cache match them, so a later identical
        // designBandwidth does no maths.
        filter.designKind = bandwidthDesign;
        filter.designFrequency = frequency[b];
        filter.designParameter = octaves[b];
        filter.designGain = designGain[b];
        filter.omega = clampedOmega (frequency[b], maxFrequency);
        filter.takeDesign (tangent[last][b] * bilinear, { g[last][b], k[last][b], D[last][b] });
    }
}
