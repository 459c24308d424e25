/*
 * Parses XML from files, saved states and memory with Expat into a juce::XmlElement tree, refusing
 * a document type declaration, entity declarations, nesting deeper than maxXmlDepth, and too many
 * attributes or distinct attribute names. Expat calls TreeBuilder through its user data; the
 * builder keeps a stack of open elements with their pending children and owns the root until
 * parseUntrustedXml takes it. That function turns a builder's refusal, an Expat error or an
 * unclosed element into a reason in words and returns null. The file and binary forms bound the
 * bytes before any parsing starts.
 */
#include "core/platform/UntrustedXml.h"
#include "core/platform/KeyedStringHash.h"
#include "core/platform/RegularFile.h"

#include <expat.h>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
/** Builds the element tree while Expat reads; stops the parser on anything refused.

    The framework appends a child by walking its parent's list, so each element keeps its
    children in an array until it closes and then takes them all at once, front first: building
    stays linear in the number of siblings. Attribute names kept go into the framework's global
    pool of identifiers, whose insertion is linear in its size, so a document may use only so many
    distinct ones, and a reader of many files keeps only the names it reads.
*/
struct TreeBuilder
{
    // A null namesRead keeps every attribute; otherwise only the names it contains are set on
    // elements.
    TreeBuilder (XML_Parser p, XmlScope s, const XmlAttributeNames* n) : parser (p), scope (s), namesRead (n) {}

    // The element is owned by its parent's children vector or by root; the raw pointer stays valid
    // because moving a unique_ptr does not move the object it points to.
    struct OpenElement
    {
        juce::XmlElement* element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    // Text gathered before this tag is flushed first, so it becomes a child ahead of the new
    // element. Expat passes attributes as name, value pairs ending in a null name.
    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = *static_cast<TreeBuilder*> (userData);

        // When maxXmlDepth elements are already open, one more is refused, so no document nests
        // deeper than maxXmlDepth.
        if ((int) self.open.size() >= maxXmlDepth)
            return self.refuse ("its elements nest deeper than " + juce::String (maxXmlDepth));

        self.flushText();
        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
        int count = 0;

        for (auto** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2)
        {
            // Setting an attribute walks the element's list of them.
            if (++count > maxXmlAttributes)
                return self.refuse ("an element has more than " + juce::String (maxXmlAttributes) + " attributes");

            // Checked before the namesRead filter, so the cap counts every distinct name in the
            // document, including names that are then dropped.
            if (! self.knowName (a[0]))
                return self.refuse ("it uses more than " + juce::String (maxXmlAttributeNames) + " attribute names");

            if (self.namesRead != nullptr && ! self.namesRead->contains (a[0]))
                continue;

            element->setAttribute (juce::String::fromUTF8 (a[0]), juce::String::fromUTF8 (a[1]));
        }

        // Taken before ownership moves, so the stack can point at the element wherever it ends up.
        auto* raw = element.get();

        // An empty stack means a top-level element: the first becomes root, and any later one is
        // refused.
        if (self.open.empty())
        {
            if (self.root != nullptr)
                return self.refuse ("it has two document elements");

            self.root = std::move (element);
        }
        else
        {
            self.open.back().children.push_back (std::move (element));
        }

        self.open.push_back ({ raw, {} });

        // For outerElementOnly, clearing the stack stops the "ends inside an element" check from
        // firing. Stopping the parser makes XML_Parse fail with XML_ERROR_ABORTED, which the
        // caller accepts as success.
        if (self.scope == XmlScope::outerElementOnly)
        {
            self.open.clear();
            XML_StopParser (self.parser, XML_FALSE);
        }
    }

    // Children are prepended in reverse order: [a, b, c] is prepended c, then b, then a, which
    // leaves a, b, c.
    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        auto& self = *static_cast<TreeBuilder*> (userData);
        self.flushText();

        if (self.open.empty())
            return;

        auto& closing = self.open.back();

        for (auto child = closing.children.rbegin(); child != closing.children.rend(); ++child)
            closing.element->prependChildElement (child->release());

        self.open.pop_back();
    }

    // Expat may hand one run of text over in several pieces, so they are joined here until the
    // next tag flushes them; text outside every element is dropped.
    static void XMLCALL characters (void* userData, const XML_Char* s, int len)
    {
        auto& self = *static_cast<TreeBuilder*> (userData);

        if (! self.open.empty() && len > 0)
            self.text.append (s, (size_t) len);
    }

    static void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<TreeBuilder*> (userData)->refuse ("it has a document type declaration");
    }

    static void XMLCALL entityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int,
                                           const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*> (userData)->refuse ("it declares an entity");
    }

    void flushText()
    {
        if (open.empty())
            return;

        // Like the framework's reader, white space between elements makes no text element.
        if (text.find_first_not_of (" \t\r\n") == std::string::npos)
        {
            text.clear();
            return;
        }

        open.back().children.emplace_back (juce::XmlElement::createTextElement (juce::String::fromUTF8 (text.data(), (int) text.size())));
        text.clear();
    }

    // A name already seen always passes. A new name is refused only once maxXmlAttributeNames
    // distinct names are held.
    bool knowName (const char* name)
    {
        if (attributeNames.count (name) != 0)
            return true;

        if ((int) attributeNames.size() >= maxXmlAttributeNames)
            return false;

        attributeNames.insert (name);
        return true;
    }

    // Stopping the parser ends the parse early; the caller reads refused after XML_Parse returns.
    void refuse (const juce::String& why)
    {
        refused = true;
        refusal = why;
        XML_StopParser (parser, XML_FALSE);
    }

    XML_Parser parser;
    XmlScope scope;
    const XmlAttributeNames* namesRead;
    std::unique_ptr<juce::XmlElement> root;
    std::vector<OpenElement> open;
    // Keyed with KeyedStringHash because these names come from the document, and a chosen set of
    // colliding names must not turn every look-up into a walk.
    std::unordered_set<std::string, KeyedStringHash> attributeNames;
    std::string text;
    bool refused = false;
    juce::String refusal;
};
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t numBytes, XmlScope scope,
                                                     const XmlAttributeNames* namesRead)
{
    juce::String refusal;
    return parseUntrustedXml (data, numBytes, scope, refusal, namesRead);
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t numBytes, XmlScope scope, juce::String& refusal,
                                                     const XmlAttributeNames* namesRead)
{
    refusal.clear();

    // XML_Parse takes an int length, so anything over INT_MAX bytes is refused before a parser is
    // made.
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) INT_MAX)
    {
        refusal = numBytes == 0 ? "it is empty" : "it is too long";
        return nullptr;
    }

    auto* parser = XML_ParserCreate ("UTF-8");

    if (parser == nullptr)
    {
        refusal = "there was no memory to read it";
        return nullptr;
    }

    TreeBuilder builder (parser, scope, namesRead);
    XML_SetUserData (parser, &builder);
    XML_SetElementHandler (parser, &TreeBuilder::startElement, &TreeBuilder::endElement);
    XML_SetCharacterDataHandler (parser, &TreeBuilder::characters);
    XML_SetStartDoctypeDeclHandler (parser, &TreeBuilder::startDoctype);
    XML_SetEntityDeclHandler (parser, &TreeBuilder::entityDeclaration);
    XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);

    // Parsed in one call marked final, since the whole document is already in memory.
    const auto status = XML_Parse (parser, static_cast<const char*> (data), (int) numBytes, XML_TRUE);
    const bool stoppedAfterRoot = status == XML_STATUS_ERROR && XML_GetErrorCode (parser) == XML_ERROR_ABORTED
                                  && scope == XmlScope::outerElementOnly && builder.root != nullptr;

    // A refusal is checked first: refuse also stops the parser, and its reason in words replaces
    // Expat's aborted error.
    if (builder.refused)
        refusal = builder.refusal;
    else if (status != XML_STATUS_OK && ! stoppedAfterRoot)
        refusal = juce::String ("it is not well-formed XML (") + XML_ErrorString (XML_GetErrorCode (parser)) + " at byte "
                  + juce::String ((juce::int64) XML_GetCurrentByteIndex (parser)) + ")";
    else if (! builder.open.empty())
        refusal = "it ends inside an element";

    // The tree belongs to the builder, not the parser, so freeing the parser here leaves root
    // intact.
    XML_ParserFree (parser);

    if (refusal.isNotEmpty())
        return nullptr;

    return std::move (builder.root);
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text, XmlScope scope,
                                                     const XmlAttributeNames* namesRead)
{
    return parseUntrustedXml (text.toRawUTF8(), text.getNumBytesAsUTF8(), scope, namesRead);
}

// RegularFile::readWhole opens only regular files and fails past maxXmlFileBytes; its reason is
// dropped, and any failure returns null.
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file, XmlScope scope,
                                                         const XmlAttributeNames* namesRead)
{
    juce::MemoryBlock bytes;
    juce::String reason;

    if (! RegularFile::readWhole (file, maxXmlFileBytes, bytes, reason))
        return nullptr;

    return parseUntrustedXml (bytes.getData(), bytes.getSize(), scope, namesRead);
}

// Empties the framework's global string pool of strings that nothing holds any more, such as
// attribute names from trees that have since been deleted.
void releaseUnheldXmlNames()
{
    juce::StringPool::getGlobalPool().garbageCollect();
}

// The 8-byte header is the magic number followed by the stated length, so numBytes of 8 or fewer
// leaves no text to parse.
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFromBinary (const void* data, int numBytes)
{
    // The framework's layout: a little-endian magic number, the text's length, the text.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    if (data == nullptr || numBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto* text = static_cast<const char*> (data) + 8;
    const auto stated = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4);

    if (stated <= 0)
        return nullptr;

    // The framework stops at the first zero byte, which ends the text it wrote.
    const auto available = juce::jmin ((size_t) juce::jmin (numBytes - 8, stated), (size_t) maxXmlStateBytes + 1);
    // The scan is limited to the smallest of the bytes given, the stated length and
    // maxXmlStateBytes + 1. For example, stated 100 with numBytes 60 scans 52 bytes; the extra
    // byte lets text that runs past the limit be noticed.
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, available));
    const auto length = zero != nullptr ? (size_t) (zero - text) : available;

    // With no zero byte found, length is the whole scanned span, so text longer than
    // maxXmlStateBytes is refused here.
    if (length > (size_t) maxXmlStateBytes)
        return nullptr;

    return parseUntrustedXml (text, length);
}
