#include <gtest/gtest.h>
#include "core/platform/UntrustedXml.h"
#include "tests/core/IdentifierPoolProbe.h"
#include "tests/support/TestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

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

namespace
{
/** A root of n empty siblings and, last, one named "end". */
std::string siblings (const char* root, int n)
{
    std::string text = std::string ("<") + root + ">";
    text.reserve ((size_t) n * 4 + 32);
    for (int i = 0; i < n; ++i)
        text += "<a/>";
    return text + "<end/></" + root + ">";
}

juce::MemoryBlock stateBlockOf (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}
}

// Building the tree once walked every earlier sibling for each new one: 80,000 siblings took tens
// of seconds. The bound is generous: this takes a fraction of a second, the walk hours.
TEST (UntrustedXml, AMillionSiblingsParseWithinASecond)
{
    const auto text = siblings ("PluginState", 1000000);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto xml = parseUntrustedXml (text.data(), text.size());
    const auto fromState = parseUntrustedXmlFromBinary (stateBlockOf (text).getData(), (int) text.size() + 9);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;

    ASSERT_NE (xml, nullptr);
    ASSERT_NE (fromState, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 1000001);
    EXPECT_TRUE (xml->getFirstChildElement()->hasTagName ("a"));
    EXPECT_TRUE (xml->getChildElement (1000000)->hasTagName ("end"));
    EXPECT_LT (elapsed, 10000.0);

    // Text between elements keeps its place.
    const auto mixed = parseUntrustedXml (juce::String ("<r>one<a/>two<b/>three</r>"));
    ASSERT_NE (mixed, nullptr);
    ASSERT_EQ (mixed->getNumChildElements(), 5);
    EXPECT_EQ (mixed->getChildElement (0)->getText(), "one");
    EXPECT_TRUE (mixed->getChildElement (3)->hasTagName ("b"));
    EXPECT_EQ (mixed->getChildElement (4)->getText(), "three");
}

TEST (UntrustedXml, AStateBlockIsBoundedLikeTheFiles)
{
    const std::string atLimit = "<s>" + std::string ((size_t) maxXmlStateBytes - 7, ' ') + "</s>";
    ASSERT_EQ ((juce::int64) atLimit.size(), maxXmlStateBytes);
    const auto fits = stateBlockOf (atLimit);
    EXPECT_NE (parseUntrustedXmlFromBinary (fits.getData(), (int) fits.getSize()), nullptr);

    const auto past = stateBlockOf ("<s> " + atLimit.substr (3));
    EXPECT_EQ (parseUntrustedXmlFromBinary (past.getData(), (int) past.getSize()), nullptr);
}

// Attribute names go into the framework's global pool, whose insertion moves all its later
// names, and each attribute set walks the element's earlier ones: both grew without bound.
TEST (UntrustedXml, AttributesAreBounded)
{
    const auto element = [] (int first, int count) {
        juce::String text ("<a");
        for (int i = first; i < first + count; ++i)
            text << " n" << i << "=\"\"";
        return text + "/>";
    };

    EXPECT_NE (parseUntrustedXml (element (0, maxXmlAttributes)), nullptr);
    EXPECT_EQ (parseUntrustedXml (element (0, maxXmlAttributes + 1)), nullptr);

    juce::String names ("<r>"), tooMany ("<r>");
    for (int i = 0; i < maxXmlAttributeNames; i += 8)
        names << element (i, 8);
    tooMany << names.substring (3) << element (maxXmlAttributeNames, 1);
    EXPECT_NE (parseUntrustedXml (names + "</r>"), nullptr);
    EXPECT_EQ (parseUntrustedXml (tooMany + "</r>"), nullptr);

    // The same names again and again are no more names.
    juce::String repeated ("<r>");
    for (int i = 0; i < 10000; ++i)
        repeated << element (0, 4);
    EXPECT_NE (parseUntrustedXml (repeated + "</r>"), nullptr);
}

// The read was sized by the path's length: a shorter file renamed into place between the open and
// that look was read cut short, and gave nothing.
TEST (UntrustedXml, AFileReplacedWhileItIsReadIsReadWhole)
{
    const valtrune::test::ScopedTempFolder temp;
    const auto file = temp.folder().getChildFile ("Valtrune 2.ini");
    const juce::String longer = "<s>" + juce::String::repeatedString ("<c name=\"x\"/>", 400) + "</s>";
    ASSERT_TRUE (file.replaceWithText (longer));

    std::atomic<bool> done { false };
    std::thread writer ([&] {
        for (int i = 0; ! done; ++i)
        {
            const auto next = temp.folder().getChildFile ("next");
            next.replaceWithText (i % 2 == 0 ? juce::String ("<s/>") : longer);
            // Not File::moveFileTo, which deletes the target first.
            std::rename (next.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8());
        }
    });

    int failed = 0;
    for (int i = 0; i < 30000; ++i)
        failed += parseUntrustedXmlFile (file) == nullptr ? 1 : 0;

    done = true;
    writer.join();
    EXPECT_EQ (failed, 0);
}

// Each attribute name read became an identifier, kept in the framework's process-wide pool, which
// inserts in time linear in its size: a folder of presets with names of their own loaded ten times
// slower, and every later name in the process paid for it.
TEST (UntrustedXml, NamesAReaderDoesNotReadNeverEnterTheIdentifierPool)
{
    const IdentifierPoolProbe probe;
    const auto unread = IdentifierPoolProbe::freshName(), unreadInChild = IdentifierPoolProbe::freshName();
    const auto keptByAll = IdentifierPoolProbe::freshName();
    const juce::String text = "<Root name=\"a\" " + unread + "=\"1\"><Child value=\"2\" " + unreadInChild
                              + "=\"3\"/></Root>";
    const XmlAttributeNames namesRead { "name", "value" };

    const auto xml = parseUntrustedXml (text, XmlScope::wholeDocument, &namesRead);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 1);
    EXPECT_EQ (xml->getStringAttribute ("name"), "a");
    ASSERT_NE (xml->getChildByName ("Child"), nullptr);
    EXPECT_EQ (xml->getChildByName ("Child")->getNumAttributes(), 1);
    EXPECT_EQ (xml->getChildByName ("Child")->getStringAttribute ("value"), "2");
    EXPECT_FALSE (IdentifierPoolProbe::holds (unread));
    EXPECT_FALSE (IdentifierPoolProbe::holds (unreadInChild));

    // Names passed over still count towards the limits, so a document is refused alike either way.
    juce::String tooMany = "<a";
    for (int i = 0; i <= maxXmlAttributes; ++i)
        tooMany << " n" << i << "=\"\"";
    EXPECT_EQ (parseUntrustedXml (tooMany + "/>", XmlScope::wholeDocument, &namesRead), nullptr);

    // Without a list every name is kept: what the probe sees when a name does enter.
    const auto all = parseUntrustedXml ("<Root " + keptByAll + "=\"1\"/>");
    ASSERT_NE (all, nullptr);
    EXPECT_TRUE (IdentifierPoolProbe::holds (keptByAll));
}

// What is logged when a file would not be read must be the true cause, not a guess at one.
TEST (UntrustedXml, SaysWhyItRefuses)
{
    juce::String attributes ("<a"), names ("<r>");
    for (int i = 0; i <= maxXmlAttributes; ++i)
        attributes << " n" << i << "=\"\"";
    for (int i = 0; i <= maxXmlAttributeNames; ++i)
        names << "<a n" << i << "=\"\"/>";

    const std::pair<juce::String, const char*> refused[] = {
        { juce::String::repeatedString ("<a>", maxXmlDepth + 1) + juce::String::repeatedString ("</a>", maxXmlDepth + 1),
          "its elements nest deeper than 256" },
        { attributes + "/>", "an element has more than 256 attributes" },
        { names + "</r>", "it uses more than 1024 attribute names" },
        { "<!DOCTYPE a><a/>", "it has a document type declaration" },
        { juce::String::fromUTF8 ("<a v=\"\xa9\"/>", 8), "it is not well-formed XML (not well-formed (invalid token) at byte 6)" },
        { "<a>", "it is not well-formed XML (no element found at byte 3)" },
    };

    for (const auto& [text, reason] : refused)
    {
        SCOPED_TRACE (reason);
        juce::String refusal;
        EXPECT_EQ (parseUntrustedXml (text.toRawUTF8(), std::strlen (text.toRawUTF8()), XmlScope::wholeDocument, refusal), nullptr);
        EXPECT_EQ (refusal, reason);
    }

    juce::String refusal ("left from before");
    EXPECT_NE (parseUntrustedXml ("<a/>", 4, XmlScope::wholeDocument, refusal), nullptr);
    EXPECT_EQ (refusal, "");
}
