#pragma once

#include <juce_core/juce_core.h>

/*  The framework's writer indents every line by its depth, so a deeply nested document written
    back grows a hundredfold (282 KB became 35.7 MB, past what the reader takes), and its one-line
    form writes a null line ending after any text that precedes an element. This writer puts the
    whole document on one line, with only what XML needs escaped. A string's bytes need not be
    UTF-8 (a file name is bytes): every character is written as valid UTF-8, and U+FFFD where there
    is none, so our reader takes back whatever was written.
*/

/** The document as UTF-8 XML on one line, with the usual header: never larger than its content. */
juce::MemoryBlock writeCompactXml (const juce::XmlElement& document);

/** The document in the framework's binary wrapper (a magic number, the text's length, the text and a
    zero byte), as hosts keep a plug-in's state: what parseUntrustedXmlFromBinary reads back. */
void writeCompactXmlToBinary (const juce::XmlElement& document, juce::MemoryBlock& block);

/** What our reader gives back for an attribute value or text written here: the same string where
    it is valid UTF-8 that XML can hold, U+FFFD for each piece where it is not. */
juce::String asReadBack (const juce::String& value);
