#include <gtest/gtest.h>
#include "core/platform/UntrustedXml.h"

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
