#include "core/platform/CompactXmlWriter.h"
#include "core/platform/KeyedStringHash.h"
#include "core/platform/Utf8Characters.h"

#include <expat.h>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
/** Characters XML cannot hold at all, even as references (a vertical tab pasted from a word
    processor): as references they would make every reader refuse the whole document. */
bool xmlCannotHold (juce::uint32 c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xfffe || c == 0xffff;
}

/** Escapes what XML needs escaped. A carriage return, and inside an attribute also a line feed
    and a tab, are written as references: a reader turns them into a line feed or a space.
    What XML cannot hold is written as U+FFFD. */
void writeEscaped (juce::MemoryOutputStream& out, const juce::String& text, bool inAttribute)
{
    forEachUtf8Character (text, [&] (const char* bytes, size_t length, juce::uint32 c) {
        switch (c)
        {
            case '&': out << "&amp;"; break;
            case '<': out << "&lt;"; break;
            case '>': out << "&gt;"; break;
            case '"': out << (inAttribute ? "&quot;" : "\""); break;
            case '\r': out << "&#13;"; break;

            case '\t':
            case '\n':
                if (inAttribute)
                    out << "&#" << (int) c << ';';
                else
                    out.writeByte ((char) c);
                break;

            default:
                if (xmlCannotHold (c))
                    out.write (utf8ReplacementCharacter, 3);
                else
                    out.write (bytes, length);
                break;
        }
    });
}

bool isAsciiNameCharacter (juce::uint32 c, bool first)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'
           || (! first && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
}

/** Whether the reader takes this UTF-8 text as an element name. Only for text whose ASCII
    characters are already right for a name: then nothing but the name can make the little
    document well-formed. */
bool readerTakesName (const std::string& name)
{
    auto* parser = XML_ParserCreate ("UTF-8");

    if (parser == nullptr)
        return false;

    const auto document = "<" + name + "/>";
    const bool taken = XML_Parse (parser, document.data(), (int) document.size(), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree (parser);
    return taken;
}

/** The name as the reader takes it. Names come from this code or from the reader, so they are
    right, but a name is bytes too: where a character cannot stand in a name, an underscore is
    written, since no reader takes U+FFFD in a name; an empty name becomes one underscore.
    Which characters past ASCII a name may hold is the reader's to say, so it is asked. */
std::string readableName (const juce::String& name)
{
    std::string written;
    bool asciiRight = true, beyondAscii = false, missing = false;

    forEachUtf8Character (name, [&] (const char* bytes, size_t length, juce::uint32 c) {
        asciiRight = asciiRight && (c >= 0x80 || isAsciiNameCharacter (c, written.empty()));
        beyondAscii = beyondAscii || c >= 0x80;
        missing = missing || c == 0xfffd;
        written.append (bytes, length);
    });

    if (written.empty())
        return "_";

    if (asciiRight && (! beyondAscii || (! missing && readerTakesName (written))))
        return written;

    std::string repaired;
    forEachUtf8Character (name, [&] (const char* bytes, size_t length, juce::uint32 c) {
        const bool first = repaired.empty();
        const bool fits = c < 0x80 ? isAsciiNameCharacter (c, first)
                                   : c != 0xfffd && readerTakesName ((first ? "" : "a") + std::string (bytes, length));
        if (fits)
            repaired.append (bytes, length);
        else
            repaired += '_';
    });
    return repaired;
}

void writeAttributes (juce::MemoryOutputStream& out, const juce::XmlElement& element)
{
    const auto count = element.getNumAttributes();
    std::vector<std::string> names;
    names.reserve ((size_t) count);
    bool repaired = false;

    for (int i = 0; i < count; ++i)
    {
        const auto name = element.getAttributeName (i);
        names.push_back (readableName (name));
        repaired = repaired || names.back() != name.toRawUTF8();
    }

    // Two names repaired alike would make the reader refuse the document: the first one stays.
    std::unordered_set<std::string, KeyedStringHash> written;

    for (int i = 0; i < count; ++i)
    {
        if (repaired && ! written.insert (names[(size_t) i]).second)
            continue;

        out << ' ';
        out.write (names[(size_t) i].data(), names[(size_t) i].size());
        out << "=\"";
        writeEscaped (out, element.getAttributeValue (i), true);
        out << '"';
    }
}

void writeElement (juce::MemoryOutputStream& out, const juce::XmlElement& element)
{
    if (element.isTextElement())
        return writeEscaped (out, element.getText(), false);

    const auto tag = readableName (element.getTagName());
    out << '<';
    out.write (tag.data(), tag.size());
    writeAttributes (out, element);

    if (element.getFirstChildElement() == nullptr)
    {
        out << "/>";
        return;
    }

    out << '>';
    for (const auto* child : element.getChildIterator())
        writeElement (out, *child);
    out << "</";
    out.write (tag.data(), tag.size());
    out << '>';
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

juce::String asReadBack (const juce::String& value)
{
    juce::MemoryOutputStream out;
    forEachUtf8Character (value, [&] (const char* bytes, size_t length, juce::uint32 c) {
        if (xmlCannotHold (c))
            out.write (utf8ReplacementCharacter, 3);
        else
            out.write (bytes, length);
    });
    return out.toUTF8();
}
