#include <gtest/gtest.h>
#include "core/platform/CompactXmlWriter.h"
#include "core/platform/UntrustedXml.h"
#include "tests/core/ByteNames.h"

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

namespace
{
const juce::String replacement = juce::String::charToString (0xfffd);

using bytenames::bytes;

std::unique_ptr<juce::XmlElement> writtenAndReadBack (const juce::XmlElement& document)
{
    const auto written = writeCompactXml (document);
    return parseUntrustedXml (written.getData(), written.getSize());
}
}

// File names are bytes: a Latin-1 "©", a name cut inside a character, an encoded surrogate. Copied
// as they stood, they made our own reader refuse the whole document.
TEST (CompactXmlWriter, BytesThatAreNoCharacterAreWrittenAsReplacementCharacters)
{
    const struct
    {
        const char* raw;
        juce::String expected;
    } cases[] = {
        { bytenames::all[0].raw, juce::String::fromUTF8 (bytenames::all[0].readBack) },
        { bytenames::all[1].raw, juce::String::fromUTF8 (bytenames::all[1].readBack) },
        { bytenames::all[2].raw, juce::String::fromUTF8 (bytenames::all[2].readBack) },
        { "Cut\xe2\x82" "after", "Cut" + replacement + "after" },
        { "Past\xf4\x90\x80\x80", "Past" + juce::String::repeatedString (replacement, 4) },
        { "Past\xf7\xbf\xbf\xbf", "Past" + juce::String::repeatedString (replacement, 4) },
        { "Overlong\xc0\xaf", "Overlong" + replacement + replacement },
        { "\xff\xfe", replacement + replacement },
        { "Kept \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb8\xf4\x8f\xbf\xbd", bytes ("Kept \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb8\xf4\x8f\xbf\xbd") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.raw);
        juce::XmlElement document ("S");
        document.setAttribute ("file", bytes (c.raw));
        document.addTextElement (bytes (c.raw));

        const auto readBack = writtenAndReadBack (document);
        ASSERT_NE (readBack, nullptr) << writeCompactXml (document).toString();
        EXPECT_EQ (readBack->getStringAttribute ("file"), c.expected);
        EXPECT_EQ (readBack->getAllSubText(), c.expected);
    }
}

// Names come from this code or from the reader, but they are bytes too; no reader takes U+FFFD in a
// name, so an underscore stands there.
TEST (CompactXmlWriter, NamesTheReaderCannotTakeAreRepairedWithUnderscores)
{
    const struct
    {
        juce::String name, expected;
    } cases[] = {
        { bytes ("Caf\xa9"), "Caf_" },
        { bytes ("Gr\xc3\xb6\xc3\x9f" "e"), bytes ("Gr\xc3\xb6\xc3\x9f" "e") },
        { bytes ("\xed\xa0\x80x"), "___x" },
        { "9 lives", "__lives" },
        { bytes ("a\xef\xbf\xbd" "b"), "a_b" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::XmlElement document ("S");
        document.createNewChildElement (c.name)->setAttribute (c.name, "1");

        const auto readBack = writtenAndReadBack (document);
        ASSERT_NE (readBack, nullptr) << writeCompactXml (document).toString();
        ASSERT_NE (readBack->getFirstChildElement(), nullptr);
        EXPECT_EQ (readBack->getFirstChildElement()->getTagName(), c.expected);
        EXPECT_EQ (readBack->getFirstChildElement()->getAttributeName (0), c.expected);
    }

    // Two attribute names repaired alike would be one attribute twice: the first one stays.
    juce::XmlElement document ("S");
    document.setAttribute (bytes ("a\xa9"), "first");
    document.setAttribute (bytes ("a\xff"), "second");
    document.setAttribute ("a_", "third");
    const auto readBack = writtenAndReadBack (document);
    ASSERT_NE (readBack, nullptr) << writeCompactXml (document).toString();
    EXPECT_EQ (readBack->getNumAttributes(), 1);
    EXPECT_EQ (readBack->getStringAttribute ("a_"), "first");
}

// A reader turns a carriage return into a line feed, and inside an attribute every line end and tab
// into a space: such characters are written as references so the text reads back as it was.
TEST (CompactXmlWriter, LineEndsAndTabsReadBackAsTheyWere)
{
    const char* texts[] = { "a\rb", "a\r\nb", "a\n\rb", "a\nb", "a\tb", "x\r", "\r\nx", "\t x \t", "a\r\r\n\n\tb" };

    for (const auto* text : texts)
    {
        SCOPED_TRACE (juce::String (text).replace ("\r", "\\r").replace ("\n", "\\n").replace ("\t", "\\t"));
        juce::XmlElement document ("S");
        document.setAttribute ("note", text);
        document.createNewChildElement ("Other")->addTextElement (text);

        const auto readBack = writtenAndReadBack (document);
        ASSERT_NE (readBack, nullptr);
        EXPECT_EQ (readBack->getStringAttribute ("note"), juce::String (text));
        ASSERT_NE (readBack->getChildByName ("Other"), nullptr);
        EXPECT_EQ (readBack->getChildByName ("Other")->getAllSubText(), juce::String (text));
    }
}
