#pragma once

#include "core/content/TagCategories.h"

class ContentSource;
class TagIdMap;

/**
    One item of a content source as the browser shows it: its name, its tags and their ids.
    Made and owned by its source; the operations forward to it.
*/
class ContentItem
{
public:
    ContentItem (ContentSource* source, const juce::String& name, TagIdMap* map, const TagCategories& tags);
    virtual ~ContentItem() = default;

    const juce::String& getName() const noexcept            { return name; }
    void setName (const juce::String& newName)              { name = newName; }
    const TagCategories& getTags() const noexcept           { return tags; }
    const juce::Array<int>& getTagIds() const noexcept      { return tagIds; }
    ContentSource* getSource() const noexcept               { return source; }
    bool isHiddenByFilter() const noexcept                  { return hiddenByFilter; }

    /** Replaces the tags and recomputes their ids (none without a map). */
    void updateTags (TagIdMap* map, const TagCategories& newTags);

    /** Shows the item again before a filter runs. */
    void clearHiddenByFilter() noexcept                     { hiddenByFilter = false; }
    /** Hides the item unless it carries one of the ids (so an empty selection hides it). */
    void matchesAnyTag (const juce::Array<int>& selectedIds);
    /** Hides the item unless it carries every id. */
    void matchesAllTags (const juce::Array<int>& selectedIds);

    /** False for a read-only source; true for a free name or this item's own name in other case. */
    bool canRenameTo (const juce::String& newName) const;
    bool remove();
    bool rename (const juce::String& newName);
    bool setTags (const TagCategories& newTags);
    bool load (int code);
    bool isFromSource (const ContentSource* other) const noexcept { return source == other; }
    bool isReadOnly() const;

private:
    ContentSource* source;
    juce::String name;
    TagCategories tags;
    juce::Array<int> tagIds;
    bool hiddenByFilter = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentItem)
};
