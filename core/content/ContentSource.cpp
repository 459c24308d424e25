/*
 * Owns a source's items and keeps an index from name to item that ignores case and counts
 * duplicates. It also keeps the union of the items' tags and extends a shared tag-id map from that
 * union. Selecting a source activates it, and activation reloads items through `collectTags` and
 * `loadItems`, while deactivation frees them. Creating, importing, removing, renaming and
 * retagging first check the name, then call the storage hook. The items, the index and the tags
 * change only after the hook succeeds, and listeners hear of deletions before the items go.
 */
#include "core/content/ContentSource.h"
#include "core/content/ContentItem.h"
#include "core/content/TagIdMap.h"
#include "core/platform/SafeFileWriting.h"

ContentSource::ContentSource (const juce::String& sourceName)
    : name (sourceName)
{
}

ContentSource::~ContentSource()
{
    // Listeners hear of the deletion while the items still exist.
    listeners.call ([this] (Listener& l) { l.sourceBeingDeleted (this); });
    items.clear();
}

void ContentSource::deleteAllItems()
{
    // No notification is sent when there is nothing to delete.
    if (items.isEmpty())
        return;
    listeners.call ([this] (Listener& l) { l.sourceItemsWillBeDeleted (this); });
    // The index is cleared first, so it never holds pointers to destroyed items.
    itemsByName.clear();
    items.clear();
}

void ContentSource::deleteItem (ContentItem* item)
{
    // Listeners hear before removal, so they can still read the item. Unindexing comes before
    // `removeObject` because it reads the item's name.
    listeners.call ([this, item] (Listener& l) { l.sourceItemWillBeDeleted (this, item); });
    unindexItem (item);
    items.removeObject (item);
}

namespace
{
// Compared as equalsIgnoreCase compares, character by character in upper case.
juce::String nameKey (const juce::String& name)   { return name.toUpperCase(); }
}

void ContentSource::indexItem (ContentItem* item)
{
    // For example, adding "Pad" and then "PAD" gives both the key "PAD" with a count of 2; the
    // first entry stays "Pad".
    auto& entry = itemsByName[nameKey (item->getName())];
    if (entry.count++ == 0)
        entry.first = item;
}

void ContentSource::unindexItem (ContentItem* item)
{
    const auto found = itemsByName.find (nameKey (item->getName()));
    if (found == itemsByName.end())
        return;

    auto& entry = found->second;
    // When the last holder of the name goes, its entry goes with it.
    if (--entry.count <= 0)
    {
        itemsByName.erase (found);
        return;
    }

    // If the entry pointed at the removed item, another item with the same name, ignoring case,
    // takes its place.
    if (entry.first == item)
        for (auto* other : items)
            if (other != item && other->getName().equalsIgnoreCase (item->getName()))
            {
                entry.first = other;
                break;
            }
}

void ContentSource::reindexItems()
{
    itemsByName.clear();
    for (auto* item : items)
        indexItem (item);
}

juce::File ContentSource::getItemFile (const juce::String&) const
{
    // Without a file location, `isItemNameTaken` relies on the index alone, and `importItem`
    // refuses.
    return {};
}

ContentItem* ContentSource::newContentItem (const juce::String& itemName, TagIdMap* map, const TagCategories& itemTags)
{
    return new ContentItem (this, itemName, map, itemTags);
}

void ContentSource::setTagIdMap (TagIdMap* map)
{
    tagIdMap = map;
    // The map is extended before the items are updated, so their tags find ids.
    extendTagIdMap();

    // Items made before the map existed carry no ids yet.
    for (auto* item : items)
        item->updateTags (tagIdMap, item->getTags());
}

void ContentSource::extendTagIdMap()
{
    if (tagIdMap != nullptr)
        tagIdMap->build (tags);
}

void ContentSource::refresh()
{
    // Tags are collected and the map extended before `loadItems`, so the new items are built with
    // ids. The index is rebuilt afterwards.
    collectTags (tags);
    extendTagIdMap();
    deleteAllItems();
    loadItems (items, tagIdMap);
    reindexItems();
}

void ContentSource::setActive (bool shouldBeActive)
{
    // Setting an unchanged state does nothing, so repeating `setActive(true)` does not reload.
    if (active == shouldBeActive)
        return;

    active = shouldBeActive;
    if (active)
        refresh();
    else
        deleteAllItems();
}

void ContentSource::setSelected (bool shouldBeSelected, bool notify)
{
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    // A deselected source also deactivates and frees its items.
    setActive (selected);
    if (notify)
        listeners.call ([this] (Listener& l) { l.sourceSelectionChanged (this); });
}

bool ContentSource::containsItemNamed (const juce::String& itemName) const
{
    return findItemNamed (itemName) != nullptr;
}

ContentItem* ContentSource::findItemNamed (const juce::String& itemName) const
{
    const auto found = itemsByName.find (nameKey (itemName));
    return found != itemsByName.end() ? found->second.first : nullptr;
}

bool ContentSource::isItemNameTaken (const juce::String& itemName) const
{
    if (containsItemNamed (itemName))
        return true;

    const auto file = getItemFile (itemName);
    if (file == juce::File())
        return false;
    if (file.exists())
        return true;

    // The parent folder is scanned ignoring case, so a file that differs only in case counts as
    // taken even on a case-sensitive file system.
    for (const auto& entry : juce::RangedDirectoryIterator (file.getParentDirectory(), false, "*",
                                                             juce::File::findFilesAndDirectories))
        if (entry.getFile().getFileName().equalsIgnoreCase (file.getFileName()))
            return true;
    return false;
}

juce::String ContentSource::getUniqueItemName (const juce::String& itemName) const
{
    if (! isItemNameTaken (itemName))
        return itemName;

    // For example, with "Lead" and "Lead (1)" taken, the result is "Lead (2)". After 1000 tries,
    // the current time is used as the suffix.
    for (int i = 1; i <= 1000; ++i)
    {
        const auto candidate = itemName + " (" + juce::String (i) + ")";
        if (! isItemNameTaken (candidate))
            return candidate;
    }

    return itemName + " - Copy (" + juce::Time::getCurrentTime().toString (false, true, true, false) + ")";
}

bool ContentSource::isValidItemName (const juce::String& itemName)
{
    // The name is refused if it is empty, starts with '.', or contains control characters, DEL, or
    // '/' or '\'.
    if (itemName.isEmpty() || itemName.startsWithChar ('.'))
        return false;

    for (auto p = itemName.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    }
    return true;
}

int ContentSource::getMaxItemNameBytes() const
{
    // The limit is counted in UTF-8 bytes left after the extension. With a limit of 255 and the
    // four-byte ".xml", for example, it is 251.
    return maxFileNameBytes - (int) getItemFileExtension().getNumBytesAsUTF8();
}

bool ContentSource::isUsableItemName (const juce::String& itemName) const
{
    return isValidItemName (itemName) && (int) itemName.getNumBytesAsUTF8() <= getMaxItemNameBytes();
}

juce::File ContentSource::getItemFileIn (const juce::File& folder, const juce::String& itemName,
                                         const juce::String& extension)
{
    if (! isValidItemName (itemName) || folder == juce::File())
        return {};

    const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + itemName + extension);
    // The file is built by plain concatenation and accepted only if it lands directly in the
    // folder.
    return file.getParentDirectory() == folder ? file : juce::File();
}

ContentItem* ContentSource::appendNewItem (const juce::String& itemName, const TagCategories& itemTags)
{
    // Tags are merged and the map extended before the item is made, so its ids resolve.
    tags.addAll (itemTags);
    extendTagIdMap();
    auto* item = items.add (newContentItem (itemName, tagIdMap, itemTags));
    indexItem (item);
    return item;
}

ContentItem* ContentSource::createItem (const juce::String& itemName, const TagCategories& itemTags)
{
    // Storage is written only after the name checks pass, and the item is appended only if the
    // store succeeds.
    if (! isUsableItemName (itemName) || containsItemNamed (itemName) || ! storeNewItem (itemName, itemTags))
        return nullptr;

    return appendNewItem (itemName, itemTags);
}

ContentItem* ContentSource::createItemFrom (const Preset& object, const juce::String& itemName,
                                            const TagCategories& itemTags)
{
    if (! isUsableItemName (itemName) || containsItemNamed (itemName) || ! storeNewItemFrom (object, itemName, itemTags))
        return nullptr;

    return appendNewItem (itemName, itemTags);
}

ContentItem* ContentSource::importItem (juce::InputStream& entry, const juce::String& itemName)
{
    if (! isUsableItemName (itemName) || containsItemNamed (itemName))
        return nullptr;

    const auto file = getItemFile (itemName);
    // An existing file is never overwritten. The new item's tags are read back through
    // `getTagCategories`.
    if (file == juce::File() || file.exists() || ! writeThroughTemporaryFile (file, entry))
        return nullptr;

    return appendNewItem (itemName, getTagCategories (itemName));
}

ContentItem* ContentSource::importItemReplacing (juce::InputStream& entry, const juce::String& itemName,
                                                 ContentItem* replaced)
{
    if (replaced == nullptr || ! items.contains (replaced) || isReadOnly() || ! isUsableItemName (itemName))
        return nullptr;

    auto* holder = findItemNamed (itemName);
    // The new name must be free or already belong to the replaced item.
    if (holder != nullptr && holder != replaced)
        return nullptr;

    const auto file = getItemFile (itemName);
    const auto oldFile = getItemFile (replaced->getName());
    if (file == juce::File() || (file.exists() && file != oldFile) || ! writeThroughTemporaryFile (file, entry))
        return nullptr;

    // Under the same name the move above already replaced the old file; under a name that differs in
    // case the old file goes now, and should that fail, both items stay rather than a file being lost.
    if (file != oldFile && ! deleteItemData (replaced->getName()))
        return appendNewItem (itemName, getTagCategories (itemName));

    deleteItem (replaced);
    auto* item = appendNewItem (itemName, getTagCategories (itemName));
    // This drops tags that only the replaced item carried.
    rebuildTags();
    return item;
}

bool ContentSource::writeThroughTemporaryFile (const juce::File& file, juce::InputStream& entry)
{
    // Written beside the target and moved into place, so a failed write leaves no half-written item;
    // hidden, so that a rescan never lists one left behind.
    auto temp = makeTemporaryFor (file);
    {
        juce::FileOutputStream out (temp.getFile());
        // The whole stream is written as text, with no byte-order mark and line endings left as
        // they are.
        if (out.failedToOpen() || ! out.writeText (entry.readEntireStreamAsString(), false, false, nullptr))
            return false;

        // A small file sits in the stream's buffer until now: only the flush shows whether it reached the disk.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // This fails, leaving the target as it was, if the move fails.
    return temp.overwriteTargetFileWithTemporary();
}

bool ContentSource::removeItem (ContentItem* item)
{
    // The stored data goes first; the item is dropped from memory only if that succeeds.
    if (item == nullptr || ! items.contains (item) || isReadOnly() || ! deleteItemData (item->getName()))
        return false;

    deleteItem (item);
    rebuildTags();
    return true;
}

bool ContentSource::renameItem (ContentItem* item, const juce::String& newName)
{
    // The comparison is case-sensitive, so a rename that only changes case passes this check.
    if (item == nullptr || isReadOnly() || ! isUsableItemName (newName) || newName == item->getName()
        || ! renameItemData (item->getName(), newName))
        return false;

    // The item is unindexed under its old name before the name changes, because the key comes from
    // the name.
    unindexItem (item);
    item->setName (newName);
    indexItem (item);
    return true;
}

bool ContentSource::setItemTags (ContentItem* item, const TagCategories& newTags)
{
    if (item == nullptr || isReadOnly() || ! writeItemTags (item->getName(), newTags))
        return false;

    // New tags are merged first so their ids exist for `updateTags`. `rebuildTags` then drops tags
    // that no item carries any longer.
    tags.addAll (newTags);
    extendTagIdMap();
    item->updateTags (tagIdMap, newTags);
    rebuildTags();
    return true;
}

void ContentSource::rebuildTags()
{
    // The tags are recomputed as the union over the remaining items.
    tags.clear();
    for (auto* item : items)
        tags.addAll (item->getTags());
    extendTagIdMap();
}
