#include "core/platform/UntrustedXml.h"

#include <expat.h>
#include <climits>
#include <vector>

namespace
{
/** Builds the element tree while Expat reads; stops the parser on anything refused. */
struct TreeBuilder
{
    explicit TreeBuilder (XML_Parser p) : parser (p) {}

    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = *static_cast<TreeBuilder*> (userData);

        if ((int) self.open.size() >= maxXmlDepth)
            return self.refuse();

        self.flushText();
        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));

        for (auto** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2)
            element->setAttribute (juce::String::fromUTF8 (a[0]), juce::String::fromUTF8 (a[1]));

        auto* raw = element.get();

        if (self.open.empty())
        {
            if (self.root != nullptr)
                return self.refuse();

            self.root = std::move (element);
        }
        else
        {
            self.open.back()->addChildElement (element.release());
        }

        self.open.push_back (raw);
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        auto& self = *static_cast<TreeBuilder*> (userData);
        self.flushText();

        if (! self.open.empty())
            self.open.pop_back();
    }

    static void XMLCALL characters (void* userData, const XML_Char* s, int len)
    {
        auto& self = *static_cast<TreeBuilder*> (userData);

        if (! self.open.empty() && len > 0)
            self.text.append (s, (size_t) len);
    }

    static void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<TreeBuilder*> (userData)->refuse();
    }

    static void XMLCALL entityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int,
                                           const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*> (userData)->refuse();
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

        open.back()->addTextElement (juce::String::fromUTF8 (text.data(), (int) text.size()));
        text.clear();
    }

    void refuse()
    {
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    XML_Parser parser;
    std::unique_ptr<juce::XmlElement> root;
    std::vector<juce::XmlElement*> open;
    std::string text;
    bool refused = false;
};
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) INT_MAX)
        return nullptr;

    auto* parser = XML_ParserCreate ("UTF-8");

    if (parser == nullptr)
        return nullptr;

    TreeBuilder builder (parser);
    XML_SetUserData (parser, &builder);
    XML_SetElementHandler (parser, &TreeBuilder::startElement, &TreeBuilder::endElement);
    XML_SetCharacterDataHandler (parser, &TreeBuilder::characters);
    XML_SetStartDoctypeDeclHandler (parser, &TreeBuilder::startDoctype);
    XML_SetEntityDeclHandler (parser, &TreeBuilder::entityDeclaration);
    XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);

    const auto status = XML_Parse (parser, static_cast<const char*> (data), (int) numBytes, XML_TRUE);
    XML_ParserFree (parser);

    if (status != XML_STATUS_OK || builder.refused || ! builder.open.empty())
        return nullptr;

    return std::move (builder.root);
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    return parseUntrustedXml (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
