#include "core/platform/CompactXmlWriter.h"
#include "core/platform/KeyedStringHash.h"

#include <expat.h>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
constexpr const char* replacementCharacter = "\xef\xbf\xbd";

/** One character of UTF-8 at p: its length in bytes, and whether it is one at all. A string's
    bytes need not be UTF-8 (file names are bytes): where there is no character (a stray or cut
    sequence, an encoded surrogate, a value past U+10FFFF), `valid` is false and the length is that
    of the longest start of a sequence, so each such piece stands for one replacement character. */
size_t nextCharacter (const juce::uint8* p, const juce::uint8* end, juce::uint32& c, bool& valid)
{
    const auto first = p[0];
    valid = false;
    c = 0xfffd;

    if (first < 0x80)
    {
        c = first;
        valid = true;
        return 1;
    }

    size_t length;
    juce::uint8 low = 0x80, high = 0xbf; // the range of the second byte

    // Overlong forms, surrogates and values past U+10FFFF are ruled out by the second byte.
    if (first >= 0xc2 && first <= 0xdf)
    {
        length = 2;
    }
    else if (first >= 0xe0 && first <= 0xef)
    {
        length = 3;
        low = first == 0xe0 ? 0xa0 : 0x80;
        high = first == 0xed ? 0x9f : 0xbf;
    }
    else if (first >= 0xf0 && first <= 0xf4)
    {
        length = 4;
        low = first == 0xf0 ? 0x90 : 0x80;
        high = first == 0xf4 ? 0x8f : 0xbf;
    }
    else
    {
        return 1;
    }

    juce::uint32 value = first & (0xff >> (length + 1));

    for (size_t i = 1; i < length; ++i)
    {
        if (p + i >= end || p[i] < (i == 1 ? low : 0x80) || p[i] > (i == 1 ? high : 0xbf))
            return i;

        value = (value << 6) | (p[i] & 0x3f);
    }

    c = value;
    valid = true;
    return length;
}

/** Calls write (bytes, length, character) for each character of the string's bytes, with
    U+FFFD's bytes where there is no character. */
template <typename Write>
void forEachCharacter (const juce::String& text, Write&& write)
{
    const auto* p = reinterpret_cast<const juce::uint8*> (text.toRawUTF8());
    const auto* end = p + std::strlen (reinterpret_cast<const char*> (p));

    while (p < end)
    {
        juce::uint32 c;
        bool valid;
        const auto length = nextCharacter (p, end, c, valid);

        if (valid)
            write (reinterpret_cast<const char*> (p), length, c);
        else
            write (replacementCharacter, (size_t) 3, (juce::uint32) 0xfffd);

        p += length;
    }
}

/** Escapes what XML needs escaped. A carriage return, and inside an attribute also a line feed
    and a tab, are written as references: a reader turns them into a line feed or a space.
    Characters XML cannot hold at all, even as references (a vertical tab pasted from a word
    processor), are written as U+FFFD: as references they would make every reader refuse the
    whole document. */
void writeEscaped (juce::MemoryOutputStream& out, const juce::String& text, bool inAttribute)
{
    forEachCharacter (text, [&] (const char* bytes, size_t length, juce::uint32 c) {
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
                if (c < 0x20 || c == 0xfffe || c == 0xffff)
                    out.write (replacementCharacter, 3);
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

    forEachCharacter (name, [&] (const char* bytes, size_t length, juce::uint32 c) {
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
    forEachCharacter (name, [&] (const char* bytes, size_t length, juce::uint32 c) {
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
