/*
 * Makes one streaming expat pass whose callbacks feed a Counter. The Counter keeps a stack of open
 * elements, marking which are "controls" lists and counting each list's children. At the first
 * limit passed, stop records which one and halts the parser, and findExcess returns what was
 * recorded.
 */
#include "skin/archive/SkinCensus.h"
#include "skin/archive/SkinLimits.h"
#include "core/platform/UntrustedXml.h"

#include <expat.h>
#include <climits>
#include <cstring>
#include <vector>

namespace
{
using SkinCensus::Excess;

struct Counter
{
    explicit Counter (XML_Parser p) : parser (p) {}

    struct OpenElement
    {
        // Whether this open element is a "controls" list, and how many children it has started so
        // far.
        bool isControlsList;
        int controls;
    };

    static bool isControlsTag (const XML_Char* name)
    {
        // Compared as the panel finds its list, case ignored.
        return std::strlen (name) == 8 && juce::String::fromUTF8 (name, 8).equalsIgnoreCase ("controls");
    }

    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char**)
    {
        auto& self = *static_cast<Counter*> (userData);

        // Every element counts here, the controls included.
        if (++self.elements > SkinLimits::maxElements)
            return self.stop (Excess::elements);

        // Only direct children of a "controls" list count as controls, each against its own list
        // and against the skin's total.
        if (! self.open.empty() && self.open.back().isControlsList)
        {
            if (++self.open.back().controls > SkinLimits::maxPanelControls)
                return self.stop (Excess::panelControls);

            if (++self.controls > SkinLimits::maxControls)
                return self.stop (Excess::controls);
        }

        // Deeper than the parser allows: it refuses the text anyway.
        if ((int) self.open.size() >= maxXmlDepth)
            return self.stop (Excess::none);

        // Every element is pushed, so each endElement pops the element it closes.
        self.open.push_back ({ isControlsTag (name), 0 });
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        auto& self = *static_cast<Counter*> (userData);

        if (! self.open.empty())
            self.open.pop_back();
    }

    static void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        // The parser refuses every document type, so nothing declared in one is counted.
        static_cast<Counter*> (userData)->stop (Excess::none);
    }

    void stop (Excess found)
    {
        excess = found;
        // XML_FALSE stops the parse for good; it cannot be resumed.
        XML_StopParser (parser, XML_FALSE);
    }

    XML_Parser parser;
    std::vector<OpenElement> open;
    int elements = 0, controls = 0;
    Excess excess = Excess::none;
};
}

SkinCensus::Excess SkinCensus::findExcess (const void* text, size_t numBytes)
{
    // Null or empty text, or text longer than the parser's int length, is not counted and gives
    // none.
    if (text == nullptr || numBytes == 0 || numBytes > (size_t) INT_MAX)
        return Excess::none;

    auto* parser = XML_ParserCreate ("UTF-8");

    if (parser == nullptr)
        return Excess::none;

    Counter counter (parser);
    XML_SetUserData (parser, &counter);
    XML_SetElementHandler (parser, &Counter::startElement, &Counter::endElement);
    XML_SetStartDoctypeDeclHandler (parser, &Counter::startDoctype);
    // Parameter entities are never read, so no external text adds elements.
    XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // A single final call; its result is ignored because the handlers record any excess, and a
    // parse error leaves none.
    XML_Parse (parser, static_cast<const char*> (text), (int) numBytes, XML_TRUE);
    XML_ParserFree (parser);

    return counter.excess;
}
