/*
 * Holds one item's name, tags and derived tag ids, plus a filter flag. Edits are forwarded to the
 * owning source, whose result is returned; without a source each edit fails.
 */
#include "core/content/ContentItem.h"
#include "core/content/TagIdMap.h"
#include "core/content/ContentSource.h"

ContentItem::ContentItem (ContentSource* itemSource, const juce::String& itemName, TagIdMap* map,
                          const TagCategories& itemTags)
    : source (itemSource), name (itemName)
{
    updateTags (map, itemTags);
}

void ContentItem::updateTags (TagIdMap* map, const TagCategories& newTags)
{
    // This guard covers a call with the item's own tags, as `ContentSource::setTagIdMap` makes.
    if (&newTags != &tags)
        tags = newTags;
    // Without a map the ids are emptied, so any filter treats the item as untagged.
    tagIds = map != nullptr ? collectTagIds (*map, tags) : juce::Array<int>();
}

void ContentItem::matchesAnyTag (const juce::Array<int>& selectedIds)
{
    // For example, ids {3,7} against a selection of {7,9} stay shown, but against {} they are
    // hidden.
    hiddenByFilter = ! containsAnyId (tagIds, selectedIds);
}

void ContentItem::matchesAllTags (const juce::Array<int>& selectedIds)
{
    hiddenByFilter = ! containsAllIds (tagIds, selectedIds);
}

bool ContentItem::canRenameTo (const juce::String& newName) const
{
    if (source == nullptr || source->isReadOnly())
        return false;
    if (! source->containsItemNamed (newName))
        return true;
    // A name taken in the source, ignoring case, is allowed only when it is this item's own. So
    // "Bass" may become "BASS".
    return newName.equalsIgnoreCase (name);
}

bool ContentItem::remove()                                  { return source != nullptr && source->removeItem (this); }
bool ContentItem::rename (const juce::String& newName)      { return source != nullptr && source->renameItem (this, newName); }
bool ContentItem::setTags (const TagCategories& newTags)    { return source != nullptr && source->setItemTags (this, newTags); }
// The code is ignored; loading goes by name through the source.
bool ContentItem::load (int)                                { return source != nullptr && source->loadItem (name); }
bool ContentItem::isReadOnly() const                        { return source == nullptr || source->isReadOnly(); }
