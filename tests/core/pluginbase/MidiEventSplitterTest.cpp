/*
 * Drives a MidiEventSplitter the way the audio loop does: events are added per block, handed out
 * sample by sample, and the block is then finished. An event beyond the block's end is carried
 * into the next block at its position minus the block length. An event stamped before the block is
 * due at sample 0. The tests also cover zero-sample blocks and reset.
 */
#include <gtest/gtest.h>

#include "core/pluginbase/MidiEventSplitter.h"

namespace
{
// Each pair is (controller number, sample position); every event uses value 64 on channel 1.
juce::MidiBuffer controllers (std::initializer_list<std::pair<int, int>> controllerAtPosition)
{
    juce::MidiBuffer midi;

    for (auto [controller, position] : controllerAtPosition)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, 64), position);

    return midi;
}

/** Walks a block as the audio path does; returns "controller@position" for every event handed out. */
std::vector<std::string> walk (MidiEventSplitter& splitter, const juce::MidiBuffer& midi, int numSamples)
{
    std::vector<std::string> seen;
    splitter.addEvents (midi);
    juce::MidiMessageMetadata event;

    // The inner loop drains every event due at sample p, so two events at the same sample are both
    // reported there.
    for (int p = 0; p < numSamples; ++p)
        while (splitter.getNextEvent (event, p))
            seen.push_back (std::to_string (event.getMessage().getControllerNumber()) + "@" + std::to_string (p));

    // A block of 0 samples is never finished, matching the host path; finishBlock is what shifts
    // carried events by the block length.
    if (numSamples > 0)
        splitter.finishBlock (numSamples);

    return seen;
}
}

TEST (MidiEventSplitter, HandsOutEventsAtTheirOwnSamples)
{
    MidiEventSplitter splitter;
    splitter.reserve (1024);

    EXPECT_EQ (walk (splitter, controllers ({ { 1, 0 }, { 2, 5 }, { 3, 5 }, { 4, 63 } }), 64),
               (std::vector<std::string> { "1@0", "2@5", "3@5", "4@63" }));
}

TEST (MidiEventSplitter, CarriesEventsBeyondTheBlockToTheNextAtTheirRemainingOffset)
{
    MidiEventSplitter splitter;

    EXPECT_EQ (walk (splitter, controllers ({ { 1, 10 }, { 2, 40 }, { 3, 70 } }), 32),
               (std::vector<std::string> { "1@10" }));
    // 40 - 32 = 8, 70 - 32 = 38 (beyond the second block too), then 38 - 32 = 6.
    EXPECT_EQ (walk (splitter, controllers ({ { 4, 8 } }), 32), (std::vector<std::string> { "2@8", "4@8" }));
    // The event carried at 38 is due at 38 - 32 = 6 in this block, leaving nothing carried.
    EXPECT_EQ (walk (splitter, {}, 32), (std::vector<std::string> { "3@6" }));
    EXPECT_TRUE (splitter.getCarriedEvents().isEmpty());
}

TEST (MidiEventSplitter, EmptyBlockKeepsCarriedEvents)
{
    MidiEventSplitter splitter;
    walk (splitter, controllers ({ { 7, 20 } }), 16);
    ASSERT_EQ (splitter.getCarriedEvents().getNumEvents(), 1);

    // Adding an empty buffer without finishBlock leaves the event carried at 20 - 16 = 4
    // unshifted.
    splitter.addEvents ({});   // a block of 0 samples: no walk, no finishBlock
    EXPECT_EQ (splitter.getCarriedEvents().getNumEvents(), 1);
    EXPECT_EQ (walk (splitter, {}, 16), (std::vector<std::string> { "7@4" }));
}

TEST (MidiEventSplitter, EventStampedBeforeTheBlockIsDueAtOnceAndHoldsNothingBack)
{
    MidiEventSplitter splitter;
    // The event at -3 comes out at sample 0 and does not delay the event at 4.
    EXPECT_EQ (walk (splitter, controllers ({ { 1, -3 }, { 2, 4 } }), 8),
               (std::vector<std::string> { "1@0", "2@4" }));
}

TEST (MidiEventSplitter, ResetDropsCarriedEvents)
{
    MidiEventSplitter splitter;
    walk (splitter, controllers ({ { 1, 100 } }), 10);
    splitter.reset();
    // Without the reset, the event carried at 100 - 10 = 90 would fall inside this 200-sample
    // block.
    EXPECT_TRUE (walk (splitter, {}, 200).empty());
}
