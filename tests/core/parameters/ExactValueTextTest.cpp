#include <gtest/gtest.h>
#include "core/content/Preset.h"
#include "core/parameters/FloatParameter.h"
#include "core/parameters/NumberText.h"
#include "core/parameters/ValtruneParameterManager.h"

#include <cstring>
#include <vector>

namespace
{
uint32_t bitsOf (float f)
{
    uint32_t bits;
    std::memcpy (&bits, &f, sizeof (bits));
    return bits;
}

/** Normalised positions a user or a host may leave a parameter at: the ends, the middle, curve
    middles, values from automation lanes, and a spread of arbitrary floats. */
std::vector<float> positionTable()
{
    std::vector<float> table { 0.0f, 1.0f, 0.5f, 0.25f, 0.75f, 0.7f, 0.3f, 0.1f, 0.9f, 0.05f,
                               0.123456789f, 0.999f, 0.001f, 1.0e-6f, 0.33333334f, 0.6666667f };

    juce::Random random (20261212);

    for (int i = 0; i < 200; ++i)
        table.push_back (random.nextFloat());

    return table;
}

struct ProductParameters
{
    ProductParameters() { manager.loadFromResource ("parameters.xml"); }

    ValtruneParameterManager manager;
};
}

TEST (ExactValueText, EveryFloatReadsBackBitForBit)
{
    // A sweep over the whole float range, both signs, subnormals included.
    for (uint64_t bits = 0; bits < 0x7f800000u; bits += 4099)
    {
        for (const uint32_t sign : { 0u, 0x80000000u })
        {
            const auto pattern = (uint32_t) bits | sign;
            float value;
            std::memcpy (&value, &pattern, sizeof (value));

            const auto text = NumberText::exact (value);
            ASSERT_EQ (bitsOf (NumberText::readFloat (text)) & 0x7fffffffu, pattern & 0x7fffffffu) << text;
        }
    }
}

TEST (ExactValueText, KeepsTheShortPlainFormAndReadsOlderFiles)
{
    struct Case { float value; const char* text; };
    const Case cases[] {
        { 12.5f, "12.5" }, { 40.0f, "40" }, { 0.7f, "0.7" }, { -320.0f, "-320" }, { 0.0f, "0" },
        { 1.0e-5f, "1e-05" }, { 6000.0f, "6000" }, { 20.588236f, "20.588236" }, { 12.0412f, "12.0412" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (NumberText::exact (c.value), c.text);
        EXPECT_EQ (NumberText::readFloat (c.text), c.value) << c.text;
    }

    // What older states and presets hold: six digits, white space, a plus sign, trailing text.
    EXPECT_EQ (NumberText::readFloat ("20.5882"), 20.5882f);
    EXPECT_EQ (NumberText::readFloat ("  +3.5"), 3.5f);
    EXPECT_EQ (NumberText::readFloat ("-8.87395 dB"), -8.87395f);
    EXPECT_EQ (NumberText::readFloat ("garbage"), 0.0f);
    EXPECT_EQ (NumberText::readFloat (""), 0.0f);
    EXPECT_EQ (NumberText::readFloat ("+-2"), 0.0f);
}

TEST (ExactValueText, EveryProductParameterRoundTripsItsValueAndPosition)
{
    ProductParameters written, read;
    const auto table = positionTable();

    for (int index = 0; index < written.manager.getNumParameters(); ++index)
    {
        auto* source = written.manager.getParameterAt (index);
        auto* target = read.manager.getParameter (source->getIndex());
        ASSERT_NE (target, nullptr);

        for (const float position : table)
        {
            source->setNormalisedValue (position, false);
            const auto text = source->getValueString();
            target->setValueFromString (text, false);

            ASSERT_EQ (bitsOf (target->getValue()), bitsOf (source->getValue()))
                << source->getName() << " at " << position << ": " << text;
            ASSERT_EQ (bitsOf (target->getNormalisedValue()), bitsOf (source->getNormalisedValue()))
                << source->getName() << " at " << position << ": " << text;
            EXPECT_EQ (target->getText(), source->getText()) << source->getName();
        }
    }
}

TEST (ExactValueText, HostPositionsKeepTheirValueAndMoveOnlyInTheLastBits)
{
    // The position kept is the stored value's own, so that reading the value back restores it:
    // it may differ from the one asked for only by what the value's precision cannot tell apart.
    ProductParameters product;

    for (int index = 0; index < 26; ++index)
    {
        auto* p = dynamic_cast<FloatParameter*> (product.manager.getParameter (index));

        if (p == nullptr)
            continue;

        for (const float position : positionTable())
        {
            p->setNormalisedValue (position, false);
            EXPECT_EQ (p->getValue(), juce::jlimit (p->getMinimum(), p->getMaximum(), p->normalisedToValue (position)))
                << p->getName() << " at " << position;
            EXPECT_NEAR (p->getNormalisedValue(), position, 1.0e-5f) << p->getName() << " at " << position;
        }

        // Where the curve reaches a bound, the end of the travel stays exact.
        for (const float end : { 0.0f, 1.0f })
        {
            p->setNormalisedValue (end, false);
            if (p->getValue() == p->getMinimum() || p->getValue() == p->getMaximum())
                EXPECT_EQ (p->getNormalisedValue(), end) << p->getName();
        }
    }

    // The volume's bottom is silence, not a position a hair above it.
    auto* volume = product.manager.getParameter (25);
    volume->setNormalisedValue (0.0f, false);
    EXPECT_EQ (volume->getValue(), -320.0f);
    EXPECT_EQ (volume->getNormalisedValue(), 0.0f);
    volume->setValueFromString ("-320", false);
    EXPECT_EQ (volume->getNormalisedValue(), 0.0f);
}

TEST (ExactValueText, PresetXmlRoundTripGivesIdenticalPositions)
{
    ProductParameters written, read;

    for (const float position : positionTable())
    {
        Preset preset;

        for (int index = 0; index < 26; ++index)
        {
            auto* p = written.manager.getParameter (index);
            p->setNormalisedValue (std::fmod (position + 0.037f * (float) index, 1.0f), false);
            preset.addParameter (p);
        }

        // Through the file's text, as a preset saved and opened again.
        const auto text = preset.createXml (written.manager, false)->toString();
        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);

        Preset back;
        back.loadFromXml (xml.get(), read.manager, false);
        ASSERT_EQ (back.getNumEntries(), 26);

        for (int i = 0; i < back.getNumEntries(); ++i)
        {
            const auto* entry = back.getEntry (i);
            read.manager.getParameter (entry->index)->setValueFromString (entry->value, false);
        }

        for (int index = 0; index < 26; ++index)
            ASSERT_EQ (bitsOf (read.manager.getParameter (index)->getNormalisedValue()),
                       bitsOf (written.manager.getParameter (index)->getNormalisedValue()))
                << written.manager.getParameter (index)->getName() << " near " << position;
    }
}
