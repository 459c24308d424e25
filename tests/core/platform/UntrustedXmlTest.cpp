#include <gtest/gtest.h>
#include "core/platform/UntrustedXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

TEST (UntrustedXml, BuildsTheSameTreeAsTheFrameworkForOrdinaryText)
{
    const juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note -->\n"
                              "<Root a=\"1\" b=\"&lt;&amp;&#x41;&#66;\">\n  <Child name=\"x\"/>\n"
                              "  <Text>some words</Text>\n  <Empty>   </Empty>\n  <?ignored pi?>\n"
                              "  <Umlaut v=\"\xc3\xa4\"/>\n</Root>\n";

    const auto ours = parseUntrustedXml (text);
    const auto framework = juce::parseXML (text);
    ASSERT_NE (ours, nullptr);
    ASSERT_NE (framework, nullptr);
    EXPECT_TRUE (ours->isEquivalentTo (framework.get(), false));
    EXPECT_EQ (ours->getStringAttribute ("b"), "<&AB");
    EXPECT_EQ (ours->getChildByName ("Text")->getAllSubText(), "some words");
    EXPECT_EQ (ours->getChildByName ("Empty")->getNumChildElements(), 0);

    // The framework's own parser never returns from this one.
    const auto instructionInText = parseUntrustedXml (juce::String ("<a><?x?>b</a>"));
    ASSERT_NE (instructionInText, nullptr);
    EXPECT_EQ (instructionInText->getAllSubText(), "b");
}

TEST (UntrustedXml, RefusesWhatIsNotPlainWellFormedXml)
{
    const std::pair<const char*, std::string> refused[] = {
        { "unterminated", "<a><b></b>" },
        { "two roots", "<a/><b/>" },
        { "cut hex reference", "<a>&#x" },
        { "invalid UTF-8 in text", "<a>\xc3\x28</a>" },
        { "invalid UTF-8 in attribute", "<a v=\"\xff\xfe\"/>" },
        { "document type", "<!DOCTYPE a><a/>" },
        { "entity expansion", "<!DOCTYPE a [<!ENTITY x \"xxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;\">]><a>&y;</a>" },
        { "external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>" },
        { "undefined entity", "<a>&nothing;</a>" },
        { "duplicate attribute", "<a v=\"1\" v=\"2\"/>" },
        { "empty", "" },
        { "only text", "just words" },
        { "nul inside", std::string ("<a>\0</a>", 8) },
    };

    for (const auto& [what, text] : refused)
        EXPECT_EQ (parseUntrustedXml (text.data(), text.size()), nullptr) << what;

    EXPECT_EQ (parseUntrustedXml (nullptr, 10), nullptr);
}

TEST (UntrustedXml, NestingIsBounded)
{
    const auto nested = [] (int depth) {
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    };

    EXPECT_NE (parseUntrustedXml (nested (maxXmlDepth)), nullptr);
    EXPECT_EQ (parseUntrustedXml (nested (maxXmlDepth + 1)), nullptr);
    EXPECT_EQ (parseUntrustedXml (nested (100000)), nullptr);
}

TEST (UntrustedXml, OuterElementOnlyStopsAfterTheRootsAttributes)
{
    // A scan reads the header of every preset: what follows the root's start tag is never read.
    const auto header = parseUntrustedXml (juce::String ("<Preset name=\"a\" tags=\"x:y\"><p>&#x"),
                                           XmlScope::outerElementOnly);
    ASSERT_NE (header, nullptr);
    EXPECT_EQ (header->getStringAttribute ("tags"), "x:y");
    EXPECT_EQ (header->getNumChildElements(), 0);

    EXPECT_NE (parseUntrustedXml (juce::String ("<a/>"), XmlScope::outerElementOnly), nullptr);
    const std::string badAttribute ("<a v=\"\xff\"/>");
    EXPECT_EQ (parseUntrustedXml (badAttribute.data(), badAttribute.size(), XmlScope::outerElementOnly), nullptr);
    EXPECT_EQ (parseUntrustedXml (juce::String ("<!DOCTYPE a><a/>"), XmlScope::outerElementOnly), nullptr);
}

TEST (UntrustedXml, ReadsTheFrameworksBinaryWrapperAndNothingElse)
{
    const auto wrap = [] (const std::string& text, int statedLength)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (statedLength);
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    };

    juce::MemoryBlock written;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("State"), written);
    const auto ours = parseUntrustedXmlFromBinary (written.getData(), (int) written.getSize());
    ASSERT_NE (ours, nullptr);
    EXPECT_EQ (ours->getTagName(), "State");

    // A length past the block's end is cut to the block, as the framework does.
    const auto longer = wrap ("<a/>", 1000);
    EXPECT_NE (parseUntrustedXmlFromBinary (longer.getData(), (int) longer.getSize()), nullptr);

    // The framework's parser hangs or reads past the text on the first three.
    for (const std::string text : { "<a><?x?>b", "<a>&#x", "<a>\xc3\x28</a>", "<a" })
    {
        const auto block = wrap (text, (int) text.size());
        EXPECT_EQ (parseUntrustedXmlFromBinary (block.getData(), (int) block.getSize()), nullptr) << text;
    }

    auto foreign = wrap ("<a/>", 4);
    static_cast<char*> (foreign.getData())[0] ^= 1;
    EXPECT_EQ (parseUntrustedXmlFromBinary (foreign.getData(), (int) foreign.getSize()), nullptr);
    EXPECT_EQ (parseUntrustedXmlFromBinary (wrap ("<a/>", 0).getData(), 13), nullptr);
    EXPECT_EQ (parseUntrustedXmlFromBinary (wrap ("<a/>", -4).getData(), 13), nullptr);
    EXPECT_EQ (parseUntrustedXmlFromBinary (written.getData(), 8), nullptr);
    EXPECT_EQ (parseUntrustedXmlFromBinary (nullptr, 100), nullptr);
}

TEST (UntrustedXml, FilesPastTheLimitAreRefusedUnread)
{
    juce::TemporaryFile temp (".xml");
    const auto file = temp.getFile();
    EXPECT_EQ (parseUntrustedXmlFile (file), nullptr);

    ASSERT_TRUE (file.replaceWithText ("<a/>"));
    EXPECT_NE (parseUntrustedXmlFile (file), nullptr);

    {
        juce::FileOutputStream out (file);
        out.setPosition (maxXmlFileBytes + 1);
        out.writeByte ('x');
    }
    EXPECT_GT (file.getSize(), maxXmlFileBytes);
    EXPECT_EQ (parseUntrustedXmlFile (file), nullptr);
}
