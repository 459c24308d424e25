/*
 * Collects a block's MIDI in current, reads it with an iterator and holds one read-ahead event
 * pending until the caller's position reaches it. finishBlock copies late events into other and
 * swaps the two buffers, so the reserved room is reused. Per block: addEvents, then getNextEvent
 * at rising positions, then finishBlock.
 */
#include "core/pluginbase/MidiEventSplitter.h"

void MidiEventSplitter::reserve (size_t bytes)
{
    current.ensureSize (bytes);
    other.ensureSize (bytes);
}

void MidiEventSplitter::reset()
{
    current.clear();
    other.clear();
    restartIteration();
    hasEvents = false;
}

void MidiEventSplitter::restartIteration() noexcept
{
    iterator = current.findNextSamplePosition (0);
    pendingPosition = -1;
    pending = false;
}

void MidiEventSplitter::addEvents (const juce::MidiBuffer& midi)
{
    // A host may stamp an event before the block; it is due at once. Left negative, it would
    // never come due and would hold back every later event of the block.
    for (const auto event : midi)
        current.addEvent (event.data, event.numBytes, juce::jmax (0, event.samplePosition));

    restartIteration();
    // An empty buffer turns getNextEvent into an early false.
    hasEvents = ! current.isEmpty();
}

bool MidiEventSplitter::getNextEvent (juce::MidiMessageMetadata& event, int samplePosition)
{
    if (! hasEvents)
        return false;

    if (pending)
    {
        if (pendingPosition != samplePosition)
            return false;

        pending = false;
        pendingPosition = -1;
        event = pendingEvent;
        return true;
    }

    if (iterator == current.cend())
    {
        hasEvents = false;
        return false;
    }

    const auto next = *iterator;
    ++iterator;

    // Example: next event at 64, asked at 0, is kept and false returned; asked at 64, it comes
    // back from pending.
    if (next.samplePosition != samplePosition)
    {
        pendingEvent = next;
        pendingPosition = next.samplePosition;
        pending = true;
        return false;
    }

    event = next;
    return true;
}

void MidiEventSplitter::finishBlock (int numSamples)
{
    other.clear();

    // Example: with 512 samples, an event at 600 is carried as 88.
    for (const auto event : current)
        if (event.samplePosition >= numSamples)
            other.addEvent (event.data, event.numBytes, event.samplePosition - numSamples);

    current.swapWith (other);
    restartIteration();
    hasEvents = ! current.isEmpty();
}
