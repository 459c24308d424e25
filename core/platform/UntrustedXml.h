#pragma once

#include "core/platform/XmlAttributeNames.h"

#include <juce_core/juce_core.h>
#include <memory>

/*  Reading XML that comes from outside (skins, and any other file a user or a download may hand
    the plug-in) through Expat, a parser fuzzed continuously upstream, instead of the framework's
    own parser, which hangs or reads past its buffer on some malformed texts. The result is the
    same juce::XmlElement tree the rest of the code uses, built in time linear in the text.

    Given the names a reader reads, the tree holds only attributes of those names (see
    XmlAttributeNames); without them it holds every attribute, each name entering the framework's
    process-wide pool, which suits one file of bounded names (the settings, a map, a skin, the state)
    but not a folder of them.

    Refused, giving null: text that is not well-formed, a document type declaration (and with it
    every entity definition), nesting deeper than maxXmlDepth, attributes past the limits below,
    and more than the given number of bytes.
*/

/** Elements nested deeper than this refuse the document; the tree's own recursion stays shallow. */
constexpr int maxXmlDepth = 256;

/** Files longer than this are refused unread: no file of ours comes near it. */
constexpr juce::int64 maxXmlFileBytes = 32 * 1024 * 1024;

/** A host's state block longer than this is refused unread: ours is a few kilobytes. */
constexpr juce::int64 maxXmlStateBytes = 4 * 1024 * 1024;

/** An element with more attributes than this, or a document with more distinct attribute names,
    is refused, whether its names are kept or passed over: each name kept enters the framework's
    global pool, and each attribute set is checked against the element's earlier ones. */
constexpr int maxXmlAttributes = 256;
constexpr int maxXmlAttributeNames = 1024;

/** How much of a document to build. */
enum class XmlScope
{
    wholeDocument,
    /** The document element with its attributes only, the rest unread: for scans of many files. */
    outerElementOnly
};

/** The document element of the XML text in the bytes, or null. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t numBytes,
                                                     XmlScope scope = XmlScope::wholeDocument,
                                                     const XmlAttributeNames* namesRead = nullptr);

/** As above, and when it gives null, the reason in `refusal` ("its elements nest deeper than 256"),
    to be told after "the file would not be read: ". */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t numBytes, XmlScope scope,
                                                     juce::String& refusal,
                                                     const XmlAttributeNames* namesRead = nullptr);

/** The document element of the XML text, or null. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text,
                                                     XmlScope scope = XmlScope::wholeDocument,
                                                     const XmlAttributeNames* namesRead = nullptr);

/** The document element of an XML file, or null (also for a missing file, anything but a regular
    file, or one past maxXmlFileBytes). The file is read through one handle to its end, so one
    renamed into its place meanwhile is read whole, the old or the new. */
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file,
                                                         XmlScope scope = XmlScope::wholeDocument,
                                                         const XmlAttributeNames* namesRead = nullptr);

/** Lets the names no element holds any more leave the framework's identifier pool, which the framework
    itself does only every 30 seconds of use. For a reader that must keep every attribute of many
    files it writes back: once its trees are gone, their names go too. */
void releaseUnheldXmlNames();

/** The document element inside the framework's binary wrapper (a magic number, the text's length,
    the text), in which hosts keep a plug-in's state; null for a block that is not one or is
    longer than maxXmlStateBytes. */
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFromBinary (const void* data, int numBytes);
