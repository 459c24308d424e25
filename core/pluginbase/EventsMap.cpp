/*
 * Loads named events from an XML bundle resource into the inherited id/name map, and turns uids
 * back into display titles. loadFromResource parses the resource and passes its root to
 * loadFromXml, which empties the map and then adds each named event child through add.
 */
#include "core/pluginbase/EventsMap.h"
#include "core/parameters/NumberText.h"
#include "core/platform/BundleResources.h"
#include "core/platform/UntrustedXml.h"

void EventsMap::loadFromResource (const juce::String& fileName)
{
    if (auto xml = parseUntrustedXml (getBundleResourceAsString (fileName)))
        loadFromXml (*xml);
}

void EventsMap::loadFromXml (const juce::XmlElement& element)
{
    clear();

    if (! element.getTagName().equalsIgnoreCase ("EventsMap"))
        return;

    for (auto* child : element.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("event"))
            continue;

        const auto name = child->getStringAttribute ("name");

        // A nameless event would answer every control that names no event at all.
        if (name.isNotEmpty())
            add (name, NumberText::intAttribute (*child, "uid", 0));
    }
}

void EventsMap::add (const juce::String& name, int uid)
{
    IdNameMap::add (uid, name);
}

int EventsMap::getUid (const juce::String& name) const
{
    return getId (name);
}

juce::String EventsMap::getEventTitle (int uid) const
{
    const auto name = getName (uid);
    // Example: "SELECT next PRESET" becomes "Select next preset"; an empty name gives an empty
    // title.
    return name.substring (0, 1).toUpperCase() + name.substring (1).toLowerCase();
}
