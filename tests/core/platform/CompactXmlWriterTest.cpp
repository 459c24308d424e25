#include <gtest/gtest.h>
#include "core/platform/CompactXmlWriter.h"
#include "core/platform/UntrustedXml.h"

TEST (CompactXmlWriter, WhatItWritesReadsBackAsTheSameTree)
{
    const char* documents[] = {
        R"(<S a="1"><E/><F b="x"><G/></F></S>)",
        R"(<S v="&amp; &lt; &gt; &quot; '&#9;&#10;&#13;"/>)",
        "<S name=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb8\">caf\xc3\xa9 &amp; &lt;tea&gt; \"quoted\"</S>",
        // Text before an element with children: the framework's one-line form wrote a null line ending there.
        R"(<S>text<E><F/></E>more<G a="1"><H/></G></S>)",
    };

    for (const auto* text : documents)
    {
        SCOPED_TRACE (text);
        const auto original = parseUntrustedXml (juce::String::fromUTF8 (text));
        ASSERT_NE (original, nullptr);

        const auto written = writeCompactXml (*original);
        EXPECT_FALSE (written.toString().containsChar ('\n'));
        const auto readBack = parseUntrustedXml (written.getData(), written.getSize());
        ASSERT_NE (readBack, nullptr) << written.toString();
        EXPECT_TRUE (readBack->isEquivalentTo (original.get(), false)) << written.toString();
    }
}

TEST (CompactXmlWriter, DepthAddsNothingToTheSize)
{
    juce::String nested;
    for (int depth = 0; depth < maxXmlDepth - 1; ++depth)
        nested << "<d>";
    for (int i = 0; i < 1000; ++i)
        nested << "<x/>";
    for (int depth = 0; depth < maxXmlDepth - 1; ++depth)
        nested << "</d>";

    const auto original = parseUntrustedXml (nested);
    ASSERT_NE (original, nullptr);
    EXPECT_LE (writeCompactXml (*original).getSize(), (size_t) nested.getNumBytesAsUTF8() + 64);
}

// Text pasted from a word processor carries vertical tabs and the like, which XML cannot hold at all:
// written as references they made the whole settings file unreadable, and every setting with it.
TEST (CompactXmlWriter, CharactersXmlCannotHoldStillLeaveAReadableDocument)
{
    const juce::juce_wchar outsideXml[] = { 0x0b, 0x01, 0x1f, 0xfffe, 0xffff };

    for (const auto c : outsideXml)
    {
        SCOPED_TRACE ((int) c);
        const auto value = "Jo" + juce::String::charToString (c) + "Smith";
        juce::XmlElement document ("S");
        document.setAttribute ("author", value);
        document.addTextElement (value);

        const auto written = writeCompactXml (document);
        const auto readBack = parseUntrustedXml (written.getData(), written.getSize());
        ASSERT_NE (readBack, nullptr) << written.toString();

        const auto expected = "Jo" + juce::String::charToString (0xfffd) + "Smith";
        EXPECT_EQ (readBack->getStringAttribute ("author"), expected);
        EXPECT_EQ (readBack->getAllSubText(), expected);
    }
}
