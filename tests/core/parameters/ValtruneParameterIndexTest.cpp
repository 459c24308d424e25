/*
 * Checks that the index constants in ValtruneParameter agree with the shipped parameters.xml. The
 * test parses the file from the VALTRUNE_SOURCE_RESOURCES folder, maps each param element's index
 * attribute to its name, and compares that map with the namedIndices table. The table length and
 * the number of distinct indices in the file must both equal numParameters, so a parameter that is
 * added or renumbered on one side only fails the test.
 */
#include <gtest/gtest.h>
#include "core/parameters/ValtruneParameterIndex.h"

#include <juce_core/juce_core.h>
#include <map>

namespace
{
namespace P = ValtruneParameter;

// Pairs an index constant with the name the definitions file must give the param at that index.
struct NamedIndex
{
    P::Index index;
    const char* name;
};

// The names presets, skins and MIDI maps use; the code switches on the indices beside them.
const NamedIndex namedIndices[] = {
    { P::lowCut, "Low Cut" },
    { P::lowCutFrequency, "Low Cut Frequency" },
    { P::hiCut, "Hi Cut" },
    { P::hiCutFrequency, "Hi Cut Frequency" },
    { P::preampGain, "Preamp Gain" },
    { P::drive, "Drive" },
    { P::bias, "Bias" },
    { P::toneHighPass, "Tone High-Pass" },
    { P::tone, "Tone" },
    { P::toneLowPass, "Tone Low-Pass" },
    { P::bassGain, "Bass Gain" },
    { P::bassFrequency, "Bass Frequency" },
    { P::bassQ, "Bass Q" },
    { P::middleGain, "Middle Gain" },
    { P::middleFrequency, "Middle Frequency" },
    { P::middleQ, "Middle Q" },
    { P::trebleGain, "Treble Gain" },
    { P::trebleFrequency, "Treble Frequency" },
    { P::trebleQ, "Treble Q" },
    { P::presenceGain, "Presence Gain" },
    { P::presenceFrequency, "Presence Frequency" },
    { P::presenceQ, "Presence Q" },
    { P::compressor, "Compressor" },
    { P::compressorThreshold, "Compressor Threshold" },
    { P::mix, "Mix" },
    { P::outputVolume, "Output Volume" },
    { P::processingQuality, "Processing Quality" },
};
}

TEST (ValtruneParameterIndex, EveryNamedIndexIsTheParameterOfThatNameInTheDefinitions)
{
    const auto file = juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("parameters.xml");
    const auto definitions = juce::XmlDocument::parse (file);
    // The message is the full path, so a missing or unparsable file says where it was looked for.
    ASSERT_NE (definitions, nullptr) << file.getFullPathName();

    std::map<int, juce::String> namesByIndex;
    // A param without an index attribute is filed under -1. Two params with the same index leave
    // one entry, the last read, so the map comes out smaller and the size check below fails.
    for (const auto* param : definitions->getChildWithTagNameIterator ("param"))
        namesByIndex[param->getIntAttribute ("index", -1)] = param->getStringAttribute ("name");

    EXPECT_EQ (std::size (namedIndices), static_cast<size_t> (P::numParameters));
    EXPECT_EQ (namesByIndex.size(), static_cast<size_t> (P::numParameters)) << "parameters without a name in the code";

    // operator[] inserts an empty name for an index the file lacks, so such an index fails as a
    // name mismatch instead of being skipped.
    for (const auto& named : namedIndices)
        EXPECT_EQ (namesByIndex[named.index], juce::String (named.name)) << "index " << named.index;
}
