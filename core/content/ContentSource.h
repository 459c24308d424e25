#pragma once

#include "core/content/TagCategories.h"
#include "core/platform/KeyedStringHash.h"

#include <unordered_map>

class ContentItem;
class Preset;
class TagIdMap;

/**
    One place content items come from: the user's preset folder (writable) or a factory package (read-only).

    Keeps the items, the union of their tags and the selection state, and implements the item operations
    the browser offers once, on top of a few storage operations that each kind of source overrides.
    Message thread only.
*/
class ContentSource
{
public:
    /** Told when a source is selected or deselected with notification. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void sourceSelectionChanged (ContentSource*) {}
        /** Every item is about to be deleted (a rescan, or the source going inactive). */
        virtual void sourceItemsWillBeDeleted (ContentSource*) {}
        /** One item is about to be deleted (removed, or replaced by an import). */
        virtual void sourceItemWillBeDeleted (ContentSource*, ContentItem*) {}
        /** The source itself is being deleted. */
        virtual void sourceBeingDeleted (ContentSource*) {}
    };

    explicit ContentSource (const juce::String& name);
    virtual ~ContentSource();

    //==============================================================================
    // Storage operations, overridden by each kind of source.
    virtual bool isReadOnly() const                         { return true; }
    virtual bool acceptsImportedFiles() const               { return false; }
    virtual bool canStoreNewItems() const                   { return false; }
    /** Loads the named item and applies it to the plug-in. */
    virtual bool loadItem (const juce::String& name) = 0;
    /** The file that holds an item; a path that does not exist by default. */
    virtual juce::File getItemFile (const juce::String& name) const;
    virtual void collectTags (TagCategories&)               {}
    virtual void loadItems (juce::OwnedArray<ContentItem>&, TagIdMap*) {}
    virtual bool deleteItemData (const juce::String&)       { return false; }
    virtual bool renameItemData (const juce::String&, const juce::String&) { return false; }
    virtual bool writeItemTags (const juce::String&, const TagCategories&) { return false; }
    virtual bool storeNewItem (const juce::String&, const TagCategories&) { return false; }
    virtual bool storeNewItemFrom (const Preset&, const juce::String&, const TagCategories&) { return false; }
    virtual juce::String getItemFileExtension() const       { return {}; }
    /** The tags stored for that item. */
    virtual TagCategories getTagCategories (const juce::String&) const { return {}; }
    virtual ContentItem* newContentItem (const juce::String& name, TagIdMap* map, const TagCategories& tags);

    //==============================================================================
    const juce::String& getName() const noexcept            { return name; }
    bool isActive() const noexcept                          { return active; }
    bool isSelected() const noexcept                        { return selected; }
    const TagCategories& getTags() const noexcept           { return tags; }
    TagIdMap* getTagIdMap() const noexcept                  { return tagIdMap; }
    int getNumItems() const noexcept                        { return items.size(); }
    ContentItem* getItem (int index) const noexcept         { return items[index]; }
    const juce::OwnedArray<ContentItem>& getItems() const noexcept { return items; }

    void setTagIdMap (TagIdMap* map);

    /** Re-collects the tags and reloads every item from storage. */
    void refresh();
    /** Inactive sources hold no items; becoming active reloads them. */
    void setActive (bool shouldBeActive);
    void setSelected (bool shouldBeSelected, bool notify);

    void addListener (Listener* l)                          { listeners.add (l); }
    void removeListener (Listener* l)                       { listeners.remove (l); }

    /** Whether an item has that name, ignoring case. */
    bool containsItemNamed (const juce::String& itemName) const;
    ContentItem* findItemNamed (const juce::String& itemName) const;
    /** Whether a new item of that name would collide: an item of the name ignoring case, or a file in the
        item's folder whose name equals the item's file name ignoring case (on a case-sensitive file system
        the folder may hold one the item list does not show). */
    bool isItemNameTaken (const juce::String& itemName) const;
    /** The name itself when free, else the first free "name (i)", i up to 1000, else a name with the time. */
    juce::String getUniqueItemName (const juce::String& itemName) const;

    /** Stores a new item of the current settings; null when the name is taken or invalid, or storing fails. */
    ContentItem* createItem (const juce::String& itemName, const TagCategories& itemTags);
    ContentItem* createItemFrom (const Preset& object, const juce::String& itemName, const TagCategories& itemTags);
    /** Writes the stream's text as a new item file; null when the name is taken or the write fails. */
    ContentItem* importItem (juce::InputStream& entry, const juce::String& itemName);
    /** Writes the stream's text as the item that takes the place of an existing one (whose name may differ
        in case). The new file is complete before the old one goes, so a failure leaves the old item and
        its file as they were. The replaced item is deleted: callers drop their pointers to it first. */
    ContentItem* importItemReplacing (juce::InputStream& entry, const juce::String& itemName, ContentItem* replaced);
    bool removeItem (ContentItem* item);
    bool renameItem (ContentItem* item, const juce::String& newName);
    bool setItemTags (ContentItem* item, const TagCategories& newTags);
    /** Rebuilds the source's tags from its items. */
    void rebuildTags();

    /** Item names become file names: refuses empty names, path separators, control characters and a
        leading dot, so no item operation can reach outside its folder. */
    static bool isValidItemName (const juce::String& itemName);

    /** The longest file name the file systems take, in bytes of UTF-8. */
    static constexpr int maxFileNameBytes = 255;
    /** The longest item name whose file name fits, in bytes of UTF-8 (248 for presets). */
    int getMaxItemNameBytes() const;
    /** A valid item name whose file name fits. */
    bool isUsableItemName (const juce::String& itemName) const;

    /** The file of that name and extension directly inside the folder; a path that does not exist when the
        name is not valid. Built without the path parsing of File::getChildFile, which takes a leading
        "~" for a home folder. */
    static juce::File getItemFileIn (const juce::File& folder, const juce::String& itemName,
                                     const juce::String& extension);

private:
    // Items are deleted only through these, so that nobody keeps pointing at one.
    void deleteAllItems();
    void deleteItem (ContentItem* item);
    ContentItem* appendNewItem (const juce::String& itemName, const TagCategories& itemTags);
    void indexItem (ContentItem* item);
    void unindexItem (ContentItem* item);
    void reindexItems();
    static bool writeThroughTemporaryFile (const juce::File& file, juce::InputStream& entry);
    void extendTagIdMap();

    juce::String name;
    bool active = true;
    bool selected = false;
    juce::OwnedArray<ContentItem> items;

    // The items by name ignoring case, so that an import of thousands does not walk them all per entry.
    // A name held twice (files differing in case) points at the first of them, as a walk would find.
    struct NameEntry { ContentItem* first = nullptr; int count = 0; };
    std::unordered_map<juce::String, NameEntry, KeyedStringHash> itemsByName;

    TagIdMap* tagIdMap = nullptr;
    TagCategories tags;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentSource)
};
