#pragma once

#include <juce_core/juce_core.h>

/*  The framework's writer indents every line by its depth, so a deeply nested document written
    back grows a hundredfold (282 KB became 35.7 MB, past what the reader takes), and its one-line
    form writes a null line ending after any text that precedes an element. This writer puts the
    whole document on one line, with text in UTF-8 as it stands and only what XML needs escaped.
*/

/** The document as UTF-8 XML on one line, with the usual header: never larger than its content. */
juce::MemoryBlock writeCompactXml (const juce::XmlElement& document);

/** The document in the framework's binary wrapper (a magic number, the text's length, the text and a
    zero byte), as hosts keep a plug-in's state: what parseUntrustedXmlFromBinary reads back. */
void writeCompactXmlToBinary (const juce::XmlElement& document, juce::MemoryBlock& block);
