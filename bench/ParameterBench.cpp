#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "core/parameters/FloatParameter.h"
#include "core/parameters/RealtimeThread.h"
#include "core/parameters/ValtruneParameterManager.h"

namespace
{
struct NullListener : Parameter::Listener
{
    void parameterChanged (Parameter* p) override { benchmark::DoNotOptimize (p->getValue()); }
};

// A MIDI controller moving a curved parameter on the audio thread: an exchange, a store, the
// synchronous listener and the flag that defers the asynchronous update. No allocation, no lock.
void BM_CurvedParameterSetOnAudioThread (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ValtruneParameterManager manager;
    auto parameter = manager.createFloatParameter (11, "Bass Frequency", 20.0f, 1000.0f, 100.0f);
    NullListener listener;
    parameter->addListener (&listener);
    const RealtimeThread::Scope audioThread;

    float n = 0.0f;
    for (auto _ : state)
    {
        n = n < 1.0f ? n + 1.0f / 127.0f : 0.0f;
        parameter->setNormalisedValue (n, true);
    }
}
BENCHMARK (BM_CurvedParameterSetOnAudioThread);

void BM_DisplayText (benchmark::State& state)
{
    FloatParameter parameter (3, "Hi Cut Frequency", 1500.0f, 8000.0f, 6250.0f);
    parameter.setUnit ("Hz");
    parameter.setFormat (Parameter::formatDecimalOrKilo1);

    for (auto _ : state)
        benchmark::DoNotOptimize (parameter.getText());
}
BENCHMARK (BM_DisplayText);
}
