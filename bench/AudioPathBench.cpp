#include <benchmark/benchmark.h>

#include "plugin/CorvaneEffect.h"
#include "core/parameters/FloatParameter.h"
#include "core/parameters/ParameterManager.h"
#include "plugin/PluginAudioProcessor.h"

namespace
{
/** The effect family with the bare engine frame: what is measured is the audio path itself,
    the cutting at MIDI events and the controllers reaching their parameters. */
class FrameEffect : public CorvaneEffect
{
public:
    FrameEffect() : CorvaneEffect (makeManager()) {}

    juce::String getName() const override { return "Frame Effect"; }
    juce::String getDescription() const override { return {}; }
    juce::String getVersion() const override { return {}; }
    juce::String getWebAddress() const override { return {}; }
    juce::String getYear() const override { return {}; }
    juce::String getBuildDate() const override { return {}; }
    juce::String getFormatName() const override { return "VST"; }
    int getNumPresetParameters() const override { return 8; }

private:
    static ParameterManager* makeManager()
    {
        auto* manager = new ParameterManager();

        for (int i = 0; i < 8; ++i)
        {
            auto parameter = std::make_unique<FloatParameter> (i, "Param " + juce::String (i), 0.0f, 1.0f, 0.5f);
            parameter->setAutomatable (true);
            manager->addParameter (std::move (parameter));
        }

        return manager;
    }
};

// One 512-sample stereo block with the given number of controller messages spread over it
// (each at its own sample, so each costs one cut and one engine call).
void BM_ProcessBlockWithControllers (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    PluginAudioProcessor processor ([]() -> BasePlugin* { return new FrameEffect(); });
    auto& plugin = processor.getPlugin();

    for (int i = 0; i < 8; ++i)
        plugin.getMidiControlMap().assign (plugin.getParameterManager().getParameter (i), 20 + i);

    constexpr int blockSize = 512;
    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();

    const auto numControllers = (int) state.range (0);
    juce::MidiBuffer midi;
    int value = 0;

    for (auto _ : state)
    {
        midi.clear();

        for (int i = 0; i < numControllers; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 20 + i % 8, (value + i) % 128), i * blockSize / juce::jmax (1, numControllers));

        ++value;
        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_ProcessBlockWithControllers)->Arg (0)->Arg (8)->Arg (64);
}
