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
    const juce::ScopedLock lock (engineLock);
    core.reset();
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
    std::unique_ptr<CorvaneEffectCore> newCore (createCore());

    const juce::ScopedLock lock (engineLock);
    std::swap (core, newCore);
    // The old core goes when newCore leaves scope, still under the lock.
}

void CorvaneEffect::prepare (bool sampleRateChanged, bool blockSizeChanged)
{
    {
        // Parameter changes may come from other threads while the host prepares.
        const juce::ScopedLock lock (engineLock);

        if (core != nullptr)
            core->prepare (sampleRateChanged, blockSizeChanged);
    }

    midiSplitter.reset();
}

void CorvaneEffect::parameterChanged (Parameter* parameter)
{
    {
        const juce::ScopedLock lock (engineLock);

        if (core != nullptr)
            core->parameterChanged (parameter);
    }

    BasePlugin::parameterChanged (parameter);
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
        const juce::ScopedLock lock (engineLock);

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
