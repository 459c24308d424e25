#pragma once

#include <juce_core/juce_core.h>
#include <memory>

/*  Reading XML that comes from outside (skins, and any other file a user or a download may hand
    the plug-in) through Expat, a parser fuzzed continuously upstream, instead of the framework's
    own parser, which hangs or reads past its buffer on some malformed texts. The result is the
    same juce::XmlElement tree the rest of the code uses.

    Refused, giving null: text that is not well-formed, a document type declaration (and with it
    every entity definition), nesting deeper than maxXmlDepth, and more than the given number of
    bytes.
*/

/** Elements nested deeper than this refuse the document; the tree's own recursion stays shallow. */
constexpr int maxXmlDepth = 256;

/** The document element of the XML text in the bytes, or null. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t numBytes);

/** The document element of the XML text, or null. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);
