#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Hands out a block's MIDI events in sample order, so the audio path can cut the block at them.

    Events stamped at or beyond the end of a block are carried into the next block at their
    remaining offset. Audio thread only; `reserve` must run beforehand so that nothing allocates
    while processing.
*/
class MidiEventSplitter
{
public:
    MidiEventSplitter() = default;

    /** Reserves room for the MIDI of a block; call before processing starts, off the audio thread. */
    void reserve (size_t bytes);

    /** Drops every event, carried ones included. */
    void reset();

    /** Appends a block's events to the events carried over and starts reading from sample 0. */
    void addEvents (const juce::MidiBuffer& midi);

    /** True, with the event in `event`, when the next event sits at exactly `samplePosition`.

        An event ahead of the position is kept pending until the position reaches it. The data
        of `event` points into the splitter and stays valid until `finishBlock`.
    */
    bool getNextEvent (juce::MidiMessageMetadata& event, int samplePosition);

    /** Keeps the events at or beyond `numSamples`, moved back by that many samples, for the next block. */
    void finishBlock (int numSamples);

    /** The events waiting for a later block. */
    const juce::MidiBuffer& getCarriedEvents() const noexcept { return current; }

private:
    void restartIteration() noexcept;

    juce::MidiBuffer current, other;
    juce::MidiBufferIterator iterator { current.cbegin() };
    juce::MidiMessageMetadata pendingEvent;
    int pendingPosition = -1;
    bool hasEvents = false;
    bool pending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiEventSplitter)
};
