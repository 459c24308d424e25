/*
 * Assigns integer ids to category names and to "category:tag" names from the merged tag list,
 * keeping both directions in two hash maps. Also offers helpers over id arrays. build merges first
 * and then walks every category, so calling it again re-enters earlier names, which enter ignores.
 */
#include "core/content/TagIdMap.h"

void TagIdMap::build (const TagCategories& tags)
{
    allTags.addAll (tags);

    for (int i = 0; i < allTags.getNumCategories(); ++i)
    {
        const auto category = allTags.getCategoryName (i);
        // Example: category 0 gets 1000 and its tags 1001, 1002 and on; category 1 gets 2000. A
        // category's 1000th tag reaches the next category's id, and enter then keeps whichever
        // name took that id first.
        const int categoryId = (i + 1) * 1000;
        enter (category, categoryId);

        const auto& list = *allTags.getTags (i);
        for (int j = 0; j < list.size(); ++j)
            enter (category + ":" + list[j], categoryId + 1 + j);
    }
}

void TagIdMap::enter (const juce::String& name, int id)
{
    if (! nameToId.contains (name) && ! idToName.contains (id))
    {
        nameToId.set (name, id);
        idToName.set (id, name);
    }
}

int TagIdMap::getId (const juce::String& category, const juce::String& tag) const
{
    // An empty tag asks for the category's own id.
    const auto name = tag.isEmpty() ? category : category + ":" + tag;
    return nameToId.contains (name) ? nameToId[name] : 0;
}

void TagIdMap::getCategoryAndTag (int id, juce::String& category, juce::String& tag) const
{
    category = {};
    tag = {};
    if (! idToName.contains (id))
        return;

    const auto name = idToName[id];
    // The split is at the first colon, so a tag may contain ":", while a colon in a category name
    // moves the split.
    const int colon = name.indexOfChar (':');
    category = colon < 0 ? name : name.substring (0, colon);
    tag = colon < 0 ? juce::String() : name.substring (colon + 1);
}

juce::String TagIdMap::getCategoryName (int id) const
{
    juce::String category, tag;
    getCategoryAndTag (id, category, tag);
    return category;
}

juce::String TagIdMap::getTagName (int id) const
{
    juce::String category, tag;
    getCategoryAndTag (id, category, tag);
    return tag;
}

juce::Array<int> collectTagIds (const TagIdMap& map, const TagCategories& tags)
{
    juce::Array<int> ids;
    for (int i = 0; i < tags.getNumCategories(); ++i)
        for (const auto& tag : *tags.getTags (i))
            ids.add (map.getId (tags.getCategoryName (i), tag));
    return ids;
}

bool containsAnyId (const juce::Array<int>& ids, const juce::Array<int>& selected)
{
    // Each contains is a linear search, so the cost grows with the product of the two sizes.
    for (const int id : selected)
        if (ids.contains (id))
            return true;
    return false;
}

bool containsAllIds (const juce::Array<int>& ids, const juce::Array<int>& selected)
{
    for (const int id : selected)
        if (! ids.contains (id))
            return false;
    return true;
}

void addMissingIds (juce::Array<int>& ids, const juce::Array<int>& more)
{
    for (const int id : more)
        ids.addIfNotAlreadyThere (id);
}
