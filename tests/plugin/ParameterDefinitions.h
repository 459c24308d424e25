#pragma once

#include <map>
#include <string>
#include <vector>

namespace valtrune::test
{
/** One "param" element of the parameter definition file the module ships. */
struct ParameterDefinition
{
    int index = -1;
    std::string name, type, unit;
    bool automatable = false;
};

/** The attributes of every element with this tag (ignoring case), in document order; empty when
    the file is unreadable. A small scanner of our own: the host test links nothing of the plug-in.
*/
std::vector<std::map<std::string, std::string>> readElementAttributes (const std::string& path, const std::string& tag);

/** The parameters a definition file makes, in list order (invalid and duplicate entries dropped). */
std::vector<ParameterDefinition> readParameterDefinitions (const std::string& path);

/** The names a host should see on its slots: from the built-in host map when the resources hold
    one, else one slot per automatable parameter among the first numSlots; unmapped slots read
    "Parameter n".
*/
std::vector<std::string> expectedHostSlotNames (const std::string& resourceFolder, int numSlots);

/** The resource folder shipped beside the module ("<module>.resources"). */
std::string resourceFolderBeside (const std::string& modulePath);
}
