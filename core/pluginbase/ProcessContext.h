#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The block being processed: what the plug-in object hands to its `process` operation.

    Filled afresh before every call, so nothing here outlives the host's process call.
*/
struct ProcessContext
{
    juce::AudioBuffer<float>* buffer = nullptr;
    juce::MidiBuffer* midi = nullptr;
    int numInputChannels = 0;
    int numOutputChannels = 0;
    juce::AudioPlayHead* playHead = nullptr;   ///< may be null
    bool bypassed = false;
};
