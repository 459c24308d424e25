#pragma once

#include <juce_core/juce_core.h>
#include <map>

/** A two-way map between int ids and names; each id and each name appears at most once. */
class IdNameMap
{
public:
    IdNameMap() = default;
    virtual ~IdNameMap() = default;

    /** Empties both directions. */
    void clear();

    /** Adds the pair; false, changing nothing, when the id or the name is already present. */
    bool add (int id, const juce::String& name);

    /** The id of the name (exact, case-sensitive), or -1. */
    int getId (const juce::String& name) const;

    /** The name of the id, or an empty text. */
    juce::String getName (int id) const;

    /** The number of pairs. */
    int size() const noexcept   { return (int) idsByName.size(); }

private:
    std::map<juce::String, int> idsByName;
    std::map<int, juce::String> namesById;

    JUCE_LEAK_DETECTOR (IdNameMap)
};
