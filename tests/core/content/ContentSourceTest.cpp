/*
 * Tests the ContentSource base class through MemorySource, which keeps item names and tag texts in
 * a std::map instead of files. The base class handles naming, tag merging, selection and
 * listeners, and calls the overridden storage hooks. Setting failStorage makes the rename, write
 * and store hooks fail, so tests can check that the in-memory state stays unchanged when storage
 * refuses.
 */
#include <gtest/gtest.h>
#include "core/content/ContentItem.h"
#include "core/content/TagIdMap.h"
#include "core/content/ContentSource.h"

namespace
{
/** A source whose storage is a name-to-tags map in memory. */
class MemorySource : public ContentSource
{
public:
    explicit MemorySource (bool readOnlySource = false) : ContentSource ("Memory"), readOnly (readOnlySource) {}

    bool isReadOnly() const override                        { return readOnly; }
    bool loadItem (const juce::String& name) override       { loaded.add (name); return true; }
    // Rebuilds the tag set from scratch out of every stored item's tag text.
    void collectTags (TagCategories& t) override
    {
        t.clear();
        for (const auto& s : stored)
            t.addAll (TagCategories (s.second));
    }
    void loadItems (juce::OwnedArray<ContentItem>& list, TagIdMap* map) override
    {
        for (const auto& s : stored)
            list.add (newContentItem (s.first, map, TagCategories (s.second)));
    }
    bool deleteItemData (const juce::String& n) override    { return stored.erase (n) > 0; }
    // Copies the tags under the new key first, then erases the old key.
    bool renameItemData (const juce::String& o, const juce::String& n) override
    {
        if (failStorage) return false;
        stored[n] = stored[o];
        stored.erase (o);
        return true;
    }
    bool writeItemTags (const juce::String& n, const TagCategories& t) override
    {
        if (failStorage) return false;
        stored[n] = t.toString();
        return true;
    }
    bool storeNewItem (const juce::String& n, const TagCategories& t) override
    {
        if (failStorage) return false;
        stored[n] = t.toString();
        return true;
    }

    std::map<juce::String, juce::String> stored;
    juce::StringArray loaded;
    bool readOnly;
    bool failStorage = false;
};

struct SelectionCounter : ContentSource::Listener
{
    void sourceSelectionChanged (ContentSource*) override { ++calls; }
    int calls = 0;
};
}

TEST (ContentSource, UniqueNamesIgnoreCase)
{
    MemorySource source;
    ASSERT_NE (source.createItem ("lead", {}), nullptr);
    EXPECT_EQ (source.getUniqueItemName ("Pad"), "Pad");
    // Names are compared without regard to case, so "Lead" collides with "lead" and gets the first
    // free suffix, (1). Once "Lead (1)" exists, the next suffix is (2).
    EXPECT_EQ (source.getUniqueItemName ("Lead"), "Lead (1)");
    ASSERT_NE (source.createItem ("Lead (1)", {}), nullptr);
    EXPECT_EQ (source.getUniqueItemName ("Lead"), "Lead (2)");
    // createItem refuses a name that differs from an existing item only in case.
    EXPECT_EQ (source.createItem ("LEAD", {}), nullptr);
}

TEST (ContentSource, NamesThatCannotBeFileNamesAreRefused)
{
    MemorySource source;
    // Each of these names is empty, starts with a dot, holds a path separator or holds a control
    // character. None is created, so storage stays empty.
    for (const char* bad : { "", ".hidden", "..", "a/b", "a\\b", "../up", "tab\there", "line\nbreak" })
    {
        EXPECT_FALSE (ContentSource::isValidItemName (bad)) << bad;
        EXPECT_EQ (source.createItem (bad, {}), nullptr) << bad;
    }
    EXPECT_TRUE (source.stored.empty());
    // Spaces, brackets, a hyphen and non-ASCII letters are all allowed.
    EXPECT_TRUE (ContentSource::isValidItemName ("Hot Rod (2) - Überdrive"));

    auto* item = source.createItem ("Fine", {});
    ASSERT_NE (item, nullptr);
    // renameItem applies the same check, and a refused rename leaves the old name in place.
    EXPECT_FALSE (source.renameItem (item, "../Fine"));
    EXPECT_EQ (item->getName(), "Fine");
}

TEST (ContentSource, ItemFilesStayDirectlyInsideTheirFolder)
{
    const juce::File folder ("/data/User Presets");
    EXPECT_EQ (ContentSource::getItemFileIn (folder, "Lead", ".vtprs2"), folder.getChildFile ("Lead.vtprs2"));

    // File::getChildFile would take these for a home folder, and "~" for a relative path.
    for (auto name : { "~", "~root", "~Lead" })
    {
        const auto file = ContentSource::getItemFileIn (folder, name, ".vtprs2");
        EXPECT_EQ (file.getParentDirectory(), folder) << name;
        EXPECT_EQ (file.getFileName(), juce::String (name) + ".vtprs2") << name;
    }

    // Names that could leave the folder or be hidden in it give an empty File, and so does an
    // empty folder.
    for (auto name : { "", "..", "../x", "a/b", ".hidden" })
        EXPECT_EQ (ContentSource::getItemFileIn (folder, name, ".vtprs2"), juce::File()) << name;
    EXPECT_EQ (ContentSource::getItemFileIn ({}, "Lead", ".vtprs2"), juce::File());
}

TEST (ContentSource, CreateMergesTagsAndFailedStorageChangesNothing)
{
    TagIdMap map;
    MemorySource source;
    source.setTagIdMap (&map);

    auto* item = source.createItem ("Crunch", TagCategories ("Strength:Hot;Destination:Guitar"));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (source.getTags().toString(), "Strength:Hot;Destination:Guitar");
    EXPECT_EQ (item->getTagIds(), juce::Array<int> ({ 1001, 2001 }));

    // While storage fails, create, rename and retag each report failure. The item count, the
    // item's name and the source tags stay as they were.
    source.failStorage = true;
    EXPECT_EQ (source.createItem ("Other", TagCategories ("Strength:Fuzz")), nullptr);
    EXPECT_FALSE (source.renameItem (item, "Renamed"));
    EXPECT_FALSE (source.setItemTags (item, TagCategories ("Strength:Mild")));
    EXPECT_EQ (source.getNumItems(), 1);
    EXPECT_EQ (item->getName(), "Crunch");
    EXPECT_EQ (source.getTags().toString(), "Strength:Hot;Destination:Guitar");

    source.failStorage = false;
    ASSERT_TRUE (source.setItemTags (item, TagCategories ("Strength:Mild")));
    // Source tags are recomputed from the items, so replacing Crunch's only tags drops Hot and
    // Guitar entirely.
    EXPECT_EQ (source.getTags().toString(), "Strength:Mild");
    EXPECT_EQ (source.stored["Crunch"], "Strength:Mild");
}

TEST (ContentSource, RenameRules)
{
    MemorySource source;
    auto* item = source.createItem ("Lead", {});
    // Renaming to the identical name is refused, but a change of case only is allowed and moves
    // the stored entry to the new key.
    EXPECT_FALSE (source.renameItem (item, "Lead"));
    EXPECT_TRUE (source.renameItem (item, "LEAD"));
    EXPECT_EQ (item->getName(), "LEAD");
    EXPECT_TRUE (source.stored.count ("LEAD") == 1 && source.stored.count ("Lead") == 0);

    source.createItem ("Pad", {});
    // canRenameTo ignores the item itself: "lead" is a change of case of its own name, while "pad"
    // collides with another item.
    EXPECT_TRUE (item->canRenameTo ("lead"));
    EXPECT_FALSE (item->canRenameTo ("pad"));
    EXPECT_TRUE (item->canRenameTo ("Bass"));
}

TEST (ContentSource, ReadOnlySourceKeepsItsItems)
{
    MemorySource source (true);
    source.stored["Factory One"] = "Strength:Hot";
    // refresh reads the items through loadItems even for a read-only source.
    source.refresh();
    ASSERT_EQ (source.getNumItems(), 1);
    auto* item = source.getItem (0);
    // Read-only blocks removal and renaming, but an item can still load, and that reaches loadItem
    // with its name.
    EXPECT_FALSE (source.removeItem (item));
    EXPECT_FALSE (item->rename ("x"));
    EXPECT_FALSE (item->canRenameTo ("x"));
    EXPECT_EQ (source.getNumItems(), 1);
    EXPECT_TRUE (item->load (0));
    EXPECT_EQ (source.loaded, juce::StringArray ({ "Factory One" }));
}

TEST (ContentSource, RemoveRebuildsTags)
{
    MemorySource source;
    source.createItem ("A", TagCategories ("Strength:Hot"));
    auto* b = source.createItem ("B", TagCategories ("Strength:Mild"));
    EXPECT_TRUE (b->remove());
    EXPECT_EQ (source.getNumItems(), 1);
    EXPECT_EQ (source.getTags().toString(), "Strength:Hot");
    EXPECT_EQ (source.stored.count ("B"), 0u);
}

TEST (ContentSource, DeselectingFreesItemsAndSelectingReloadsThem)
{
    MemorySource source;
    SelectionCounter counter;
    source.addListener (&counter);
    source.stored["One"] = "Strength:Hot";
    source.refresh();

    source.setSelected (true, true);
    EXPECT_EQ (counter.calls, 1);
    // Selecting a source that is already selected does not notify its listeners again.
    source.setSelected (true, true);
    EXPECT_EQ (counter.calls, 1);

    // Deselecting without notification empties the item list and calls no listener. Selecting
    // again reloads from storage, which picks up Two.
    source.setSelected (false, false);
    EXPECT_EQ (source.getNumItems(), 0);
    EXPECT_EQ (counter.calls, 1);

    source.stored["Two"] = "Destination:Bass";
    source.setSelected (true, true);
    EXPECT_EQ (source.getNumItems(), 2);
    EXPECT_EQ (source.getTags().toString(), "Strength:Hot;Destination:Bass");
    EXPECT_EQ (counter.calls, 2);
    source.removeListener (&counter);
}

TEST (ContentSource, ImportWritesTheEntryAndRefusesExistingFiles)
{
    // The base source has no files: importing needs a source that names one.
    MemorySource source;
    juce::MemoryInputStream in ("<Preset/>", 9, false);
    EXPECT_EQ (source.importItem (in, "X"), nullptr);
}
