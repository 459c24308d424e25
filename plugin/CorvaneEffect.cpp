#include "plugin/CorvaneEffect.h"

#include "editor/CorvaneEffectEditor.h"
#include "engine/CorvaneEffectCore.h"

namespace
{
// Room for the MIDI of a busy block, so that the audio thread never grows the buffers:
// about 3500 three-byte messages.
constexpr size_t midiBytesReserved = 32768;

bool isControllerMessage (const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes >= 3 && (event.data[0] & 0xf0) == 0xb0;
}
}

CorvaneEffect::CorvaneEffect (ParameterManager* manager)
    : BasePlugin (manager)
{
    midiSplitter.reserve (midiBytesReserved);
}

CorvaneEffect::~CorvaneEffect()
{
    // Freed after the lock, as in initialise.
    std::unique_ptr<CorvaneEffectCore> gone;
    {
        const juce::ScopedLock lock (engineLock);
        std::swap (core, gone);
    }
}

bool CorvaneEffect::isBusesLayoutSupported (const juce::AudioProcessor::BusesLayout& layouts) const
{
    const int in = layouts.getMainInputChannels();
    const int out = layouts.getMainOutputChannels();

    if (in == 0)
        return false;

    if ((in == 1 || in == 2) && out == 2)
        return true;

    return allowsMonoOutput() && in == 1 && out == 1;
}

PluginEditorInterface* CorvaneEffect::createEditorComponent()
{
    return new CorvaneEffectEditor (*this, *this);
}

CorvaneEffectCore* CorvaneEffect::createCore()
{
    return new CorvaneEffectCore (this, &getSampleRateInfo());
}

void CorvaneEffect::initialise()
{
    std::unique_ptr<CorvaneEffectCore> replaced (createCore());
    {
        const juce::ScopedLock lock (engineLock);
        std::swap (core, replaced);
    }
    // The old core is freed here, after the lock: nothing done under it allocates or frees.
}

void CorvaneEffect::prepare (bool sampleRateChanged, bool blockSizeChanged)
{
    {
        const juce::ScopedLock lock (engineLock);
        passPendingChanges();

        if (core != nullptr)
            core->prepare (sampleRateChanged, blockSizeChanged);
    }

    midiSplitter.reset();
}

void CorvaneEffect::release()
{
    // The engine is current while nothing processes, as it is before the first prepare.
    const juce::ScopedLock lock (engineLock);
    passPendingChanges();

    if (core != nullptr)
        core->release();
}

void CorvaneEffect::parameterChanged (Parameter* parameter)
{
    // While the host may be processing, the change waits for the audio thread's next segment, so
    // that the thread making it (a preset or state load makes dozens in a row) never holds the
    // lock the audio thread needs. The engine hears the value the parameter holds by then.
    if (getPreparedFlag().load() == 0 || ! pendingChanges.mark (parameter))
    {
        const juce::ScopedLock lock (engineLock);
        passPendingChanges();

        if (core != nullptr)
            core->parameterChanged (parameter);
    }

    BasePlugin::parameterChanged (parameter);
}

void CorvaneEffect::passPendingChanges()
{
    pendingChanges.takeAll ([this] (Parameter* parameter)
    {
        if (core != nullptr)
            core->parameterChanged (parameter);
    });
}

//==============================================================================
void CorvaneEffect::readHostPosition (juce::AudioPlayHead* playHead)
{
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();

    if (! position.hasValue())
        return;

    const double hostBpm = position->getBpm().orFallback (120.0);
    const auto bpm = (float) hostBpm;
    const auto oldBpm = tempo.exchange (bpm);

    if (oldBpm != bpm)   // also true when either is not a number
        tempoChanged (bpm, oldBpm);

    const juce::ScopedLock lock (engineLock);

    if (core != nullptr)
    {
        core->setTempo (hostBpm);

        if (position->getIsPlaying())
            core->setPosition (position->getPpqPosition().orFallback (0.0));
    }
}

void CorvaneEffect::process (ProcessContext& context)
{
    if (needsHostPosition())
        readHostPosition (context.playHead);

    auto& buffer = *context.buffer;
    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();

    stereoInput = context.numInputChannels == 2;
    stereoOutput = context.numOutputChannels == 2;

    for (int channel = context.numInputChannels; channel < juce::jmin (context.numOutputChannels, numChannels); ++channel)
        buffer.clear (channel, 0, numSamples);   // a no-op when the buffer is marked clear

    if (numChannels > 0)
    {
        channels[0] = buffer.getWritePointer (0);
        channels[1] = (stereoInput || stereoOutput) && numChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    }
    else
    {
        channels[0] = channels[1] = nullptr;
    }

    midiSplitter.addEvents (*context.midi);
    segmentLength = 0;
    segmentOffset = 0;

    if (numSamples <= 0)
        return;

    juce::MidiMessageMetadata event;

    for (int position = 0; position < numSamples; ++position)
    {
        if (midiSplitter.getNextEvent (event, position))
        {
            processSegment (context.bypassed);

            do
            {
                if (isControllerMessage (event))
                    getMidiControlMap().handleController (juce::MidiMessage (event.data, event.numBytes, (double) position));
            }
            while (midiSplitter.getNextEvent (event, position));
        }

        ++segmentLength;
    }

    processSegment (context.bypassed);
    midiSplitter.finishBlock (numSamples);
}

void CorvaneEffect::processSegment (bool bypassed)
{
    if (segmentLength <= 0)
        return;

    if (channels[0] != nullptr)
    {
        // Uncontended while the host processes: only the host's own serialised calls (prepare,
        // release) and changes made before the first prepare take it from other threads.
        const juce::ScopedLock lock (engineLock);
        passPendingChanges();

        if (core != nullptr)
            core->process (channels, segmentLength, stereoInput, stereoOutput, bypassed);
    }

    if (channels[0] != nullptr)
        channels[0] += segmentLength;

    if ((stereoInput || stereoOutput) && channels[1] != nullptr)
        channels[1] += segmentLength;

    segmentOffset += segmentLength;
    segmentLength = 0;
}
