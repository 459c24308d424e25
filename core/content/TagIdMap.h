#pragma once

#include "core/content/TagCategories.h"
#include "core/platform/KeyedStringHash.h"

/**
    Gives every category and every "category:tag" pair the browser has seen a stable integer id.

    Category i of the merged tags gets (i + 1) * 1000, its tag j gets (i + 1) * 1000 + 1 + j. A name or an id
    is entered only while both are still free, so ids never change while the map lives.
*/
class TagIdMap
{
public:
    TagIdMap() = default;

    /** Merges the tags into all tags seen so far and enters the ids of every category and pair. */
    void build (const TagCategories& tags);

    /** The id of the category (empty tag) or of the pair; 0 when not entered. */
    int getId (const juce::String& category, const juce::String& tag) const;

    /** Splits the id's name at its first ":"; two empty texts for an unknown id. */
    void getCategoryAndTag (int id, juce::String& category, juce::String& tag) const;
    juce::String getCategoryName (int id) const;
    juce::String getTagName (int id) const;

    /** Everything merged by build() so far. */
    const TagCategories& getAllTags() const noexcept { return allTags; }

private:
    void enter (const juce::String& name, int id);

    juce::HashMap<juce::String, int, KeyedStringHash> nameToId { 101 };
    juce::HashMap<int, juce::String> idToName { 101 };
    TagCategories allTags;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagIdMap)
};

/** The ids of every (category, tag) pair of the tags, in their order; 0 for a pair the map lacks. */
juce::Array<int> collectTagIds (const TagIdMap& map, const TagCategories& tags);
/** False for an empty selection; else whether some selected id is in ids. */
bool containsAnyId (const juce::Array<int>& ids, const juce::Array<int>& selected);
/** True for an empty selection; else whether every selected id is in ids. */
bool containsAllIds (const juce::Array<int>& ids, const juce::Array<int>& selected);
/** Appends each id of more that ids lacks. */
void addMissingIds (juce::Array<int>& ids, const juce::Array<int>& more);
