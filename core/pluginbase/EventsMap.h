#pragma once

#include "core/pluginbase/IdNameMap.h"

/** The plug-in's commands (open options, next preset, ...) by uid and name: the events of the
    bundle's "events.xml" plus the built-in ones the plug-in object registers. Skins name the
    events they fire; the editor dispatches them by uid. */
class EventsMap : public IdNameMap
{
public:
    /** Reads the named bundle resource ("events.xml") and loads it when it parses. */
    void loadFromResource (const juce::String& fileName);

    /** Replaces the events with those of an "EventsMap" element; any other element just empties
        the map. The first of two events sharing a uid or a name wins. */
    void loadFromXml (const juce::XmlElement& element);

    /** Registers an event; a uid or name already present is left as it is. */
    void add (const juce::String& name, int uid);

    /** The uid of the named event (exact, case-sensitive), or -1. */
    int getUid (const juce::String& name) const;

    /** The event's name with only its first letter in upper case ("Select next preset"); empty
        for an unknown uid. */
    juce::String getEventTitle (int uid) const;
};
