/*
 * Reads the plug-in's XML resource files by plain string scanning and works out the parameters and
 * host slot names a test should expect. readElementAttributes finds each element start in a
 * lower-cased copy of the text and passes the original text up to the next '>' to readAttributes,
 * which decodes entities in each quoted value. readParameterDefinitions turns those attributes
 * into definitions, and expectedHostSlotNames places the automatable ones onto numbered host
 * slots, either from the built-in map or in list order.
 */
#include "tests/plugin/ParameterDefinitions.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace valtrune::test
{
namespace
{
std::string decodeEntities (std::string s)
{
    // &amp; comes last so an escaped entity decodes only once: "&amp;lt;" holds no "&lt;" for the
    // first pass and ends as "&lt;", not "<".
    static const std::pair<const char*, const char*> entities[] = {
        { "&lt;", "<" }, { "&gt;", ">" }, { "&quot;", "\"" }, { "&apos;", "'" }, { "&amp;", "&" } };

    // Stepping past the inserted text keeps the search from rescanning what a replacement wrote.
    for (const auto& [from, to] : entities)
        for (size_t p = 0; (p = s.find (from, p)) != std::string::npos; p += std::string (to).size())
            s.replace (p, std::string (from).size(), to);

    return s;
}

std::map<std::string, std::string> readAttributes (const std::string& tag)
{
    std::map<std::string, std::string> attributes;
    size_t p = 0;

    while (p < tag.size())
    {
        // Each pass takes the next '=', walks back over spaces to the name's end and then over
        // non-spaces to its start; for ' index = "3"' the name is "index".
        const auto eq = tag.find ('=', p);
        if (eq == std::string::npos)
            break;

        auto nameEnd = eq;
        while (nameEnd > p && std::isspace ((unsigned char) tag[nameEnd - 1]))
            --nameEnd;
        auto nameStart = nameEnd;
        while (nameStart > p && ! std::isspace ((unsigned char) tag[nameStart - 1]))
            --nameStart;

        // The value runs from the first quote after '=' to the next quote of the same kind, so an
        // apostrophe fits inside double quotes; a missing quote ends the scan but keeps the
        // attributes already read.
        const auto open = tag.find_first_of ("\"'", eq);
        if (open == std::string::npos)
            break;
        const auto close = tag.find (tag[open], open + 1);
        if (close == std::string::npos)
            break;

        attributes[tag.substr (nameStart, nameEnd - nameStart)] = decodeEntities (tag.substr (open + 1, close - open - 1));
        // Resuming after the closing quote keeps an '=' inside a value from being read as another
        // attribute.
        p = close + 1;
    }

    return attributes;
}

bool isTrueText (const std::string& text)
{
    // Only the first non-blank character counts: "1", "true" and "Yes" are true, while "", "0" and
    // "false" are false.
    const auto first = text.find_first_not_of (" \t\r\n");
    return first != std::string::npos && std::string ("1tTyY").find (text[first]) != std::string::npos;
}

std::string lowerCase (std::string s)
{
    for (auto& c : s)
        c = (char) std::tolower ((unsigned char) c);
    return s;
}
}

std::vector<std::map<std::string, std::string>> readElementAttributes (const std::string& path, const std::string& tag)
{
    std::ifstream file (path);
    std::stringstream text;
    text << file.rdbuf();
    const auto xml = text.str();
    // tolower maps each char to one char, so offsets found in the lower-cased copy also index the
    // original text, where names and values keep their case.
    const auto lower = lowerCase (xml);
    const auto open = "<" + lowerCase (tag);

    std::vector<std::map<std::string, std::string>> result;

    for (size_t p = 0; (p = lower.find (open, p)) != std::string::npos; ++p)
    {
        // The character after the tag name must end it, so "<param" matches "<param>" and
        // "<param/>" but not "<parameters".
        const auto after = lower[p + open.size()];
        if (! (std::isspace ((unsigned char) after) || after == '/' || after == '>'))
            continue;

        const auto end = xml.find ('>', p);
        if (end == std::string::npos)
            break;

        result.push_back (readAttributes (xml.substr (p + open.size(), end - p - open.size())));
    }

    return result;
}

std::vector<ParameterDefinition> readParameterDefinitions (const std::string& path)
{
    std::vector<ParameterDefinition> result;

    for (auto& attributes : readElementAttributes (path, "param"))
    {
        ParameterDefinition d;
        // A missing index becomes -1 and the entry is dropped below; non-numeric text becomes 0
        // through atoi.
        d.index = attributes.count ("index") ? std::atoi (attributes["index"].c_str()) : -1;
        d.name = attributes["name"];
        d.type = attributes.count ("type") ? attributes["type"] : "float";
        d.unit = attributes["unit"];
        d.automatable = isTrueText (attributes["auto"]);

        // The manager keeps the first of two definitions sharing an index or a name.
        bool duplicate = false;
        for (auto& existing : result)
            duplicate = duplicate || existing.index == d.index || existing.name == d.name;

        // Entries are kept only with an index, a name and no clash with a kept entry, so a second
        // index 3 is dropped even under a new name.
        if (d.index != -1 && ! d.name.empty() && ! duplicate)
            result.push_back (d);
    }

    return result;
}

std::vector<std::string> expectedHostSlotNames (const std::string& resourceFolder, int numSlots)
{
    const auto definitions = readParameterDefinitions (resourceFolder + "/parameters.xml");
    std::vector<std::string> mapped ((size_t) numSlots);

    auto isAutomatable = [&definitions] (const std::string& name)
    {
        for (auto& d : definitions)
            if (d.name == name)
                return d.automatable;
        return false;
    };

    const auto builtInMap = resourceFolder + "/default.vthpmap";

    if (std::ifstream (builtInMap).good())
    {
        for (auto& assign : readElementAttributes (builtInMap, "assign"))
        {
            // hostParam counts from 1, so hostParam="3" fills slot 2; slot 0 or below, slots past
            // numSlots and names that are not automatable definitions are skipped.
            const int slot = std::atoi (assign["hostParam"].c_str()) - 1;
            const auto& name = assign["pluginParam"];

            if (slot < 0 || slot >= numSlots || ! isAutomatable (name))
                continue;

            // Clearing earlier slots with this name lets the last assignment win, so a parameter
            // appears on one slot at most.
            for (auto& m : mapped)
                if (m == name)
                    m.clear();
            mapped[(size_t) slot] = name;
        }
    }
    else
    {
        size_t slot = 0;
        // Only the first numSlots definitions are looked at, packed from slot 0: with A
        // (automatable), B (not), C (automatable) and two slots, the result is "A", "Parameter 2".
        for (size_t i = 0; i < definitions.size() && i < (size_t) numSlots; ++i)
            if (definitions[i].automatable)
                mapped[slot++] = definitions[i].name;
    }

    for (size_t i = 0; i < mapped.size(); ++i)
        if (mapped[i].empty())
            mapped[i] = "Parameter " + std::to_string (i + 1);

    return mapped;
}

std::string resourceFolderBeside (const std::string& modulePath)
{
    // Cuts at the last dot: "/lib/Valtrune.so" gives "/lib/Valtrune.resources"; with no dot, rfind
    // gives npos and the suffix goes after the whole path.
    return modulePath.substr (0, modulePath.rfind ('.')) + ".resources";
}
}
