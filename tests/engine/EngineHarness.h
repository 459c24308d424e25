#pragma once

#include "core/parameters/BoolParameter.h"
#include "core/parameters/FloatParameter.h"
#include "core/parameters/IntParameter.h"
#include "engine/ValtruneCore.h"
#include <memory>
#include <vector>

namespace valtrune::test
{
/** A `ValtruneCore` on its own host-rate record with the 27 product parameters as plain
    parameters (linear where the product has curves: the engine reads plain values there),
    set to a neutral sound: filters and compressor off, no drive, flat equaliser, full wet,
    unity output volume, the direct table. */
class EngineHarness
{
public:
    explicit EngineHarness (double sampleRate = 48000.0)
        : host (44100.0), core (std::make_unique<ValtruneCore> (nullptr, &host))
    {
        // As in the plug-in: the engine is built while the record holds 44.1 kHz.
        host.setSampleRate (sampleRate);

        auto boolean = [] (int i) { return std::make_unique<BoolParameter> (i, "p" + juce::String (i), "false"); };
        auto linear  = [] (int i, float lo, float hi, float v) { return std::make_unique<FloatParameter> (i, "p" + juce::String (i), lo, hi, v); };

        params.push_back (boolean (0));
        params.push_back (linear (1, 0.0f, 300.0f, 75.0f));
        params.push_back (boolean (2));
        params.push_back (linear (3, 1500.0f, 8000.0f, 3000.0f));
        params.push_back (linear (4, 0.0f, 100.0f, 0.0f));
        params.push_back (linear (5, 0.0f, 1.0f, 0.0f));      // drive
        params.push_back (linear (6, 0.0f, 1.0f, 0.0f));      // bias
        params.push_back (linear (7, 0.0f, 1.0f, 0.0f));      // tone high-pass
        params.push_back (linear (8, 0.0f, 1.0f, 0.5f));      // tone
        params.push_back (linear (9, 0.0f, 1.0f, 1.0f));      // tone low-pass
        const float bandFrequency[4] { 100.0f, 1000.0f, 5000.0f, 10000.0f };
        for (int b = 0; b < 4; ++b)
        {
            params.push_back (linear (10 + 3 * b, -24.0f, 24.0f, 0.0f));
            params.push_back (linear (11 + 3 * b, 20.0f, 16000.0f, bandFrequency[b]));
            params.push_back (linear (12 + 3 * b, 0.5f, 4.0f, 2.0f));
        }
        params.push_back (boolean (22));
        params.push_back (linear (23, 0.0f, 1.0f, 0.8f));     // compressor threshold
        params.push_back (linear (24, 0.0f, 1.0f, 1.0f));     // mix
        params.push_back (linear (25, 0.0f, 1.0f, 0.5f));     // output volume
        params.push_back (std::make_unique<IntParameter> (26, "Processing Quality", 0, 3, 0));

        for (auto& p : params)
            core->parameterChanged (p.get());
        core->prepare (true, false);
    }

    /** Sets a parameter's plain value and passes it to the engine. */
    void set (int index, float value)
    {
        params[(size_t) index]->setValue (value, false);
        core->parameterChanged (params[(size_t) index].get());
    }

    /** Every stage switched on, with a driven, coloured setting. */
    void switchEverythingOn()
    {
        set (0, 1.0f);  set (1, 120.0f);
        set (2, 1.0f);  set (3, 5000.0f);
        set (4, 20.0f); set (5, 0.6f); set (6, 0.5f);
        set (7, 0.3f);  set (8, 0.4f); set (9, 0.6f);
        set (10, 4.0f); set (13, -3.0f); set (16, 6.0f); set (19, 2.0f);
        set (22, 1.0f); set (23, 0.5f); set (24, 0.8f); set (25, 0.6f);
    }

    /** Prepares again as for a first prepare at this rate. */
    void prepare()  { core->prepare (true, false); }

    Parameter& parameter (int index)  { return *params[(size_t) index]; }

    SampleRateInfo host;
    std::unique_ptr<ValtruneCore> core;
    std::vector<std::unique_ptr<Parameter>> params;
};
}
