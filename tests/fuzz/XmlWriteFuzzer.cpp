#include "core/platform/CompactXmlWriter.h"
#include "core/platform/UntrustedXml.h"
#include "tests/fuzz/FuzzSeeds.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

/*  libFuzzer target for our XML writer against our reader: whatever a string holds (file names are
    bytes, so any bytes but zero), what the writer writes the reader reads back, equal but for U+FFFD
    where the string had no character or one XML cannot hold (byte for byte what asReadBack gives),
    and in names but for an underscore.

    The input, split at zero bytes, is taken four pieces at a time: an element's name, an attribute's
    name (its first two characters: every name enters the framework's global pool), the attribute's
    value and the element's text. Each element is a child of the root, which also gets the pieces
    as text between them. Names hold the characters of their piece and none of its other bytes:
    the framework's pool sizes a name by its characters and copies it by its bytes, and overflows
    where the two differ (a lone continuation byte), so no name of ours can hold them anyway.

    "--write-seeds=DIR" writes names of the shapes other programs leave (a Latin-1 byte, a cut
    character, an encoded surrogate, a value past U+10FFFF) and text with line ends and tabs.
*/

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

namespace
{
[[noreturn]] void fail (const char* what, const juce::String& original, const juce::String& readBack)
{
    const auto hex = [] (const juce::String& s) { return juce::String::toHexString (s.toRawUTF8(), (int) std::strlen (s.toRawUTF8())); };
    std::fprintf (stderr, "xml write: %s\n  written: %s\n  read:    %s\n", what, hex (original).toRawUTF8(), hex (readBack).toRawUTF8());
    std::abort();
}

/** The characters of the string's bytes as a strict decoder sees them, with 0 for each byte that
    starts no character. Written apart from the writer's own decoder, so that the two check each
    other. */
std::vector<juce::uint32> strictCharacters (const juce::String& s)
{
    const auto* p = reinterpret_cast<const unsigned char*> (s.toRawUTF8());
    const auto* end = p + std::strlen (s.toRawUTF8());
    std::vector<juce::uint32> out;

    while (p < end)
    {
        const int length = *p < 0x80 ? 1 : (*p >> 5) == 6 ? 2 : (*p >> 4) == 14 ? 3 : (*p >> 3) == 30 ? 4 : 0;
        const juce::uint32 smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        juce::uint32 c = length == 1 ? *p : (juce::uint32) (*p & (0x7f >> length));
        bool ok = length > 0 && end - p >= length;

        for (int i = 1; ok && i < length; ++i)
        {
            ok = (p[i] & 0xc0) == 0x80;
            c = (c << 6) | (p[i] & 0x3f);
        }

        ok = ok && c >= smallest[length] && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff);
        out.push_back (ok ? c : 0);
        p += ok ? length : 1;
    }

    return out;
}

/** Runs of what XML text cannot hold (no character, a control character, U+FFFE, U+FFFF, U+FFFD
    itself) become one U+FFFD: how many stand for a piece without characters is the writer's to choose. */
std::vector<juce::uint32> collapsed (const std::vector<juce::uint32>& characters)
{
    std::vector<juce::uint32> out;

    for (auto c : characters)
    {
        const bool none = c == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xfffe || c == 0xffff || c == 0xfffd;

        if (! none)
            out.push_back (c);
        else if (out.empty() || out.back() != 0xfffd)
            out.push_back (0xfffd);
    }

    return out;
}

void checkText (const juce::String& original, const juce::String& readBack)
{
    if (collapsed (strictCharacters (original)) != collapsed (strictCharacters (readBack)))
        fail ("text reads back otherwise", original, readBack);

    // What finds a file by a path read back counts on it to the byte.
    if (std::strcmp (asReadBack (original).toRawUTF8(), readBack.toRawUTF8()) != 0)
        fail ("text reads back other than asReadBack says", original, readBack);
}

/** A name reads back as the original's characters in order, some of them underscores, and keeps
    every ASCII letter and digit past its first character. */
void checkName (const juce::String& original, const juce::String& readBack)
{
    const auto before = strictCharacters (original);
    const auto after = strictCharacters (readBack);

    if (after.empty() || std::count (after.begin(), after.end(), 0u) != 0)
        fail ("a name reads back empty or not as UTF-8", original, readBack);

    size_t i = 0;
    for (auto c : after)
    {
        if (c == '_')
            continue;

        while (i < before.size() && before[i] != c)
            ++i;

        if (i++ == before.size())
            fail ("a name reads back with a character it did not have", original, readBack);
    }

    for (size_t k = 1; k < before.size(); ++k)
        if (before[k] < 0x80 && juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) before[k])
            && std::count (after.begin(), after.end(), before[k]) < std::count (before.begin() + 1, before.end(), before[k]))
            fail ("a name lost a letter or digit", original, readBack);
}

/** The characters of the piece, without the bytes that are none. */
juce::String charactersOf (const juce::String& piece, size_t most = 1u << 20)
{
    std::vector<juce::juce_wchar> characters;
    for (auto c : strictCharacters (piece))
        if (c != 0 && characters.size() < most)
            characters.push_back ((juce::juce_wchar) c);
    characters.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (characters.data()));
}

void fuzzOne (const std::uint8_t* data, size_t size)
{
    std::vector<juce::String> pieces;
    for (size_t start = 0; start <= size;)
    {
        const auto* zero = static_cast<const std::uint8_t*> (std::memchr (data + start, 0, size - start));
        const auto stop = zero != nullptr ? (size_t) (zero - data) : size;
        pieces.push_back (juce::String::fromUTF8 (reinterpret_cast<const char*> (data + start), (int) (stop - start)));
        start = stop + 1;
    }

    juce::XmlElement root ("Root");
    std::set<juce::String> attributeNames;

    for (size_t i = 0; i + 3 < pieces.size(); i += 4)
    {
        root.addTextElement ("<" + pieces[i + 3] + ">");
        // An element without a name is the framework's text element.
        const auto tag = charactersOf (pieces[i]);
        auto* element = root.createNewChildElement (tag.isEmpty() ? juce::String ("e") : tag);
        const auto attributeName = charactersOf (pieces[i + 1], 2);
        const auto attribute = attributeName.isEmpty() ? juce::String ("n") : attributeName;

        // The reader takes so many distinct names and no more; that limit is not the writer's.
        if (attributeNames.size() < 512 || attributeNames.count (attribute) != 0)
        {
            attributeNames.insert (attribute);
            element->setAttribute (attribute, pieces[i + 2]);
        }

        element->addTextElement ("[" + pieces[i + 3] + "]");
    }

    const auto text = writeCompactXml (root);
    const auto readBack = parseUntrustedXml (text.getData(), text.getSize());

    if (readBack == nullptr)
        fail ("what was written is refused", text.toString(), {});

    juce::MemoryBlock block;
    writeCompactXmlToBinary (root, block);
    const auto fromBinary = parseUntrustedXmlFromBinary (block.getData(), (int) block.getSize());

    if (fromBinary == nullptr || ! fromBinary->isEquivalentTo (readBack.get(), false))
        fail ("the binary form reads back otherwise", text.toString(), {});

    auto* original = root.getFirstChildElement();
    auto* read = readBack->getFirstChildElement();

    for (; original != nullptr && read != nullptr; original = original->getNextElement(), read = read->getNextElement())
    {
        // The framework's getAllSubText stops at a byte that is no character: each text is compared.
        if (original->isTextElement() != read->isTextElement())
            fail ("the children read back otherwise", original->getTagName(), read->getTagName());

        if (original->isTextElement())
        {
            checkText (original->getText(), read->getText());
            continue;
        }

        checkName (original->getTagName(), read->getTagName());

        if (original->getNumAttributes() != read->getNumAttributes())
            fail ("an attribute went missing", original->getTagName(), read->getTagName());

        if (original->getNumAttributes() == 1)
        {
            checkName (original->getAttributeName (0), read->getAttributeName (0));
            checkText (original->getAttributeValue (0), read->getAttributeValue (0));
        }

        const auto* text = read->getFirstChildElement();
        if (text == nullptr || ! text->isTextElement() || text->getNextElement() != nullptr)
            fail ("an element's text reads back otherwise", original->getTagName(), read->getTagName());

        checkText (original->getFirstChildElement()->getText(), text->getText());
    }

    if (original != nullptr || read != nullptr)
        fail ("the children read back otherwise", {}, {});

    // What was read back is written and read again unchanged.
    const auto again = writeCompactXml (*readBack);
    const auto readAgain = parseUntrustedXml (again.getData(), again.getSize());

    if (readAgain == nullptr || ! readAgain->isEquivalentTo (readBack.get(), false))
        fail ("a second round changes the document", text.toString(), again.toString());
}

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    // Element name, attribute name, value and text of one element each.
    const std::vector<std::vector<std::string>> seeds = {
        { "Preset", "name", "Caf\xa9", "Caf\xa9" },
        { "Cut\xe2\x82", "f\xe2\x82", "/maps/Cut\xe2\x82/a.vtccmap", "text\xe2\x82" },
        { "Sur\xed\xa0\x80", "\xed\xa0", "Sur\xed\xa0\x80", "\xed\xa0\x80" },
        { "Past\xf4\x90\x80\x80", "\xf7\xbf", "\xf8\x88\x80\x80\x80", "\xfc\x84\x80\x80\x80\x80" },
        { "Other", "note", "a\tb\r\nc\rd\ne", "line\r\nend\rtab\t" },
        { "Gr\xc3\xb6\xc3\x9f" "e", "\xc3\xa9", "\xf0\x9f\x8e\xb8 \xe2\x82\xac", "\x0b\x01\xef\xbf\xbe" },
    };

    int n = 0;
    for (const auto& pieces : seeds)
    {
        std::string seed;
        for (const auto& piece : pieces)
            seed += piece + '\0';
        folder.getChildFile ("seed-" + juce::String (++n)).replaceWithData (seed.data(), seed.size() - 1);
    }
}
}

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    valtrune::fuzz::writeSeedsIfAsked (*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    fuzzOne (data, size);
    // The names this input made would stay in the pool for the rest of the run.
    juce::StringPool::getGlobalPool().garbageCollect();
    return 0;
}
