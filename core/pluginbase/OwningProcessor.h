#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The host-facing processor that owns a plug-in object, as the object reaches it: the host's
    calls come in through it, and the object reports its host slots' changes back through it. */
class OwningProcessor : public juce::AudioProcessor
{
public:
    using juce::AudioProcessor::AudioProcessor;
    using juce::AudioProcessor::sendParamChangeMessageToListeners;
};
