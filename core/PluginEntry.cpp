/*
 * Gives the host a processor with stereo in and stereo out, no editor, no state and a single
 * unnamed program.
 */
#include <juce_audio_processors/juce_audio_processors.h>

// Placeholder processor until the plug-in object lands: passes audio through untouched.
namespace
{
class PassThroughProcessor : public juce::AudioProcessor
{
public:
    PassThroughProcessor()
        : AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo())
                                           .withOutput ("Output", juce::AudioChannelSet::stereo())) {}
    const juce::String getName() const override { return "Valtrune 2"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    // Leaving the buffer untouched passes audio through, since JUCE hands over the input in the
    // same buffer that is output.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    // One program is reported rather than none, since some hosts do not cope with zero.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
}

// JUCE's plug-in wrappers call this to make the processor, and the returned object is the
// caller's.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PassThroughProcessor();
}
