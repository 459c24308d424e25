#include "core/platform/CompactXmlWriter.h"

namespace
{
/** Escapes what XML needs escaped; inside an attribute also the line breaks and tabs, which a
    reader would otherwise fold into spaces. Characters XML cannot hold at all, even as references
    (a vertical tab pasted from a word processor), are written as U+FFFD: as references they would
    make every reader refuse the whole document. */
void writeEscaped (juce::MemoryOutputStream& out, const juce::String& text, bool inAttribute)
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto start = t;
        const auto c = t.getAndAdvance();

        switch (c)
        {
            case '&': out << "&amp;"; break;
            case '<': out << "&lt;"; break;
            case '>': out << "&gt;"; break;
            case '"': out << (inAttribute ? "&quot;" : "\""); break;

            case '\t':
            case '\n':
            case '\r':
                if (inAttribute)
                    out << "&#" << (int) c << ';';
                else
                    out.writeByte ((char) c);
                break;

            default:
                if (c < 0x20 || c == 0xfffe || c == 0xffff)
                    out.write ("\xef\xbf\xbd", 3);
                else
                    out.write (start.getAddress(), (size_t) (t.getAddress() - start.getAddress()));
                break;
        }
    }
}

void writeElement (juce::MemoryOutputStream& out, const juce::XmlElement& element)
{
    if (element.isTextElement())
        return writeEscaped (out, element.getText(), false);

    out << '<' << element.getTagName();

    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        out << ' ' << element.getAttributeName (i) << "=\"";
        writeEscaped (out, element.getAttributeValue (i), true);
        out << '"';
    }

    if (element.getFirstChildElement() == nullptr)
    {
        out << "/>";
        return;
    }

    out << '>';
    for (const auto* child : element.getChildIterator())
        writeElement (out, *child);
    out << "</" << element.getTagName() << '>';
}
}

juce::MemoryBlock writeCompactXml (const juce::XmlElement& document)
{
    juce::MemoryOutputStream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    writeElement (out, document);
    return out.getMemoryBlock();
}

void writeCompactXmlToBinary (const juce::XmlElement& document, juce::MemoryBlock& block)
{
    const auto text = writeCompactXml (document);
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getSize());
    out << text;
    out.writeByte (0);
}
