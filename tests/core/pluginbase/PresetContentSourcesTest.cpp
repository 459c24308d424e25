/*
 * Tests the two preset content sources: a user-folder source that stores, imports, retags, renames
 * and deletes preset files, and a factory source read from a package. User tests go through the
 * plug-in's user source on the fixture's temporary folders and check the files on disk beside the
 * source's own view. They check that unsafe names, existing files and name clashes are refused
 * with no file changed, and which item survives a replacing import. The factory test builds a
 * package with writePackage and checks that its items cannot be changed and take the package
 * author when read.
 */
#include <gtest/gtest.h>
#include "tests/core/PresetsTestRig.h"
#include "core/content/ContentItem.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"

using namespace presets;

namespace
{
struct UserPresets : ValtruneFixture
{
    // Bound once from the plug-in and dereferenced at once, so the fixture needs a user source to
    // exist.
    PresetsDirectoryContent<Preset>& user = *plugin.getUserPresetSource();

    // Maps a preset name to its file, so tests can check the disk directly rather than through the
    // source.
    juce::File fileOf (const juce::String& name) const { return folders.userPresetsFolder().getChildFile (name + ".vtprs2"); }
};
}

TEST_F (UserPresets, StoreLoadRetagRenameAndDelete)
{
    EXPECT_EQ (user.getFolder(), folders.userPresetsFolder());
    param (*processor, "Preamp Gain").setValue (55.0f, true);
    // Stores the current parameter values, with Preamp Gain at 55, as a new file.
    auto* item = user.createItem ("My Crunch", TagCategories ("Strength:Crunch"));
    ASSERT_NE (item, nullptr);
    ASSERT_TRUE (fileOf ("My Crunch").existsAsFile());
    EXPECT_EQ (Preset (fileOf ("My Crunch"), plugin.getParameterManager(), true).getVersion(), "1.0");

    // Moved away after storing, so the load below must bring 55 back.
    param (*processor, "Preamp Gain").setValue (5.0f, true);
    EXPECT_TRUE (item->load (0));
    EXPECT_EQ (param (*processor, "Preamp Gain").getValueString(), "55");
    EXPECT_EQ (plugin.getPresetName (0), "My Crunch");

    EXPECT_TRUE (item->setTags (TagCategories ("Strength:Fuzz;Destination:Bass")));
    EXPECT_EQ (user.getTagCategories ("My Crunch").toString(), "Strength:Fuzz;Destination:Bass");
    // Retagging rewrites the file but keeps all 26 parameter entries.
    EXPECT_EQ (Preset (fileOf ("My Crunch"), plugin.getParameterManager(), false).getNumEntries(), 26);

    EXPECT_TRUE (item->rename ("Fuzzy"));
    EXPECT_FALSE (fileOf ("My Crunch").exists());
    EXPECT_TRUE (fileOf ("Fuzzy").existsAsFile());

    EXPECT_TRUE (item->remove());
    EXPECT_FALSE (fileOf ("Fuzzy").exists());
    EXPECT_EQ (user.getNumItems(), 0);
    // Once the file is gone, a second delete reports failure.
    EXPECT_FALSE (user.deleteItemData ("Fuzzy"));
}

TEST_F (UserPresets, ARenameNeverReplacesAnotherPreset)
{
    auto* lead = user.createItem ("Lead", {});
    ASSERT_NE (lead, nullptr);
    // Changing only the case of an item's own name is allowed.
    EXPECT_TRUE (lead->rename ("LEAD"));
    EXPECT_TRUE (fileOf ("LEAD").existsAsFile());

    // On Linux "lead" may be a different file: a change of case onto it is refused, and it survives.
    fileOf ("lead").replaceWithText ("<Preset author=\"someone else\"/>");
    EXPECT_FALSE (user.renameItemData ("LEAD", "lead"));
    EXPECT_EQ (fileOf ("lead").loadFileAsString(), "<Preset author=\"someone else\"/>");
    EXPECT_TRUE (fileOf ("LEAD").existsAsFile());

    fileOf ("Pad").replaceWithText ("<Preset/>");
    // Renaming onto an existing name is refused and the source file stays.
    EXPECT_FALSE (user.renameItemData ("LEAD", "Pad"));
    EXPECT_TRUE (fileOf ("LEAD").existsAsFile());
}

TEST_F (UserPresets, FileOperationsStayInsideTheFolder)
{
    const auto outside = folders.userPresetsFolder().getParentDirectory().getChildFile ("Outside.vtprs2");
    outside.replaceWithText ("<Preset/>");

    // Names that climb out of the folder give a default File and make every operation fail.
    EXPECT_EQ (user.getItemFile ("../Outside"), juce::File());
    EXPECT_FALSE (user.deleteItemData ("../Outside"));
    EXPECT_FALSE (user.writeItemTags ("../Outside", TagCategories ("A:b")));
    EXPECT_EQ (user.readPreset ("../Outside", false), nullptr);
    EXPECT_FALSE (user.storeNewItem ("../Outside2", {}));
    // A name starting with a dot is refused as well.
    EXPECT_FALSE (user.storeNewItem (".hidden", {}));
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_EQ (outside.loadFileAsString(), "<Preset/>");

    // Storing never writes over a file that is already there.
    fileOf ("Kept").replaceWithText ("<Preset author=\"keep me\"/>");
    EXPECT_FALSE (user.storeNewItem ("Kept", {}));
    EXPECT_EQ (fileOf ("Kept").loadFileAsString(), "<Preset author=\"keep me\"/>");
}

TEST_F (UserPresets, ImportWritesANewFileOnly)
{
    const juce::String text (R"(<Preset tags="Strength:Warm"><Parameters><param name="Mix" value="20"/></Parameters></Preset>)");
    juce::MemoryInputStream in (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
    // Tags are taken from the imported text's tags attribute.
    auto* item = user.importItem (in, "Imported");
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getTags().toString(), "Strength:Warm");
    EXPECT_TRUE (fileOf ("Imported").existsAsFile());

    juce::MemoryInputStream again ("<Preset/>", 9, false);
    // Differs from "Imported" only in case and is refused as an existing name, with the first
    // import kept.
    EXPECT_EQ (user.importItem (again, "imported"), nullptr);
}

TEST_F (UserPresets, AnImportTakesAnItemsPlaceOnlyOnceItsFileIsWritten)
{
    const auto importText = [this] (const juce::String& name, const juce::String& tags, ContentItem* replaced)
    {
        const juce::String text ("<Preset tags=\"" + tags + "\"/>");
        juce::MemoryInputStream in (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
        return replaced != nullptr ? user.importItemReplacing (in, name, replaced) : user.importItem (in, name);
    };

    auto* old = importText ("Lead", "Strength:Warm", nullptr);
    auto* other = importText ("Other", "Strength:Fuzz", nullptr);
    ASSERT_NE (old, nullptr);
    ASSERT_NE (other, nullptr);

    // Another item's name is never taken over.
    EXPECT_EQ (importText ("other", "Strength:Hot", old), nullptr);
    // The refused import added nothing and removed nothing.
    EXPECT_EQ (user.getNumItems(), 2);

    // Same name: the file is replaced in place; the item list holds the new item only.
    auto* same = importText ("Lead", "Strength:Hot", old);
    ASSERT_NE (same, nullptr);
    EXPECT_EQ (user.getNumItems(), 2);
    EXPECT_EQ (user.getTagCategories ("Lead").toString(), "Strength:Hot");
    // The source's combined tags lose "Warm", so the replaced item's tags left the source with it.
    EXPECT_FALSE (user.getTags().contains ("Strength", "Warm"));

    // A name in other case: the new file comes, the old one goes.
    auto* upper = importText ("LEAD", "Strength:Crunch", same);
    ASSERT_NE (upper, nullptr);
    EXPECT_TRUE (fileOf ("LEAD").existsAsFile());
    EXPECT_FALSE (fileOf ("Lead").existsAsFile());
    // Lookup ignores case, and the name now maps to the latest import.
    EXPECT_EQ (user.findItemNamed ("lead"), upper);

    // A write that fails keeps the item that was to be replaced.
    ASSERT_TRUE (folders.userPresetsFolder().deleteRecursively());
    EXPECT_EQ (importText ("LEAD", "Strength:Fuzz", upper), nullptr);
    EXPECT_EQ (user.findItemNamed ("LEAD"), upper);
    EXPECT_EQ (upper->getTags().toString(), "Strength:Crunch");
}

TEST_F (UserPresets, ExistingFilesAreListedWithTheirTags)
{
    fileOf ("One").replaceWithText (R"(<Preset tags="Strength:Warm"/>)");
    fileOf ("Two").replaceWithText (R"(<Preset tags="Destination:Bass"/>)");
    // A file with another extension is not listed.
    folders.userPresetsFolder().getChildFile ("ignored.txt").replaceWithText ("x");
    user.refresh();
    EXPECT_EQ (user.getNumItems(), 2);
    // Lookup by name ignores case.
    EXPECT_TRUE (user.containsItemNamed ("one"));
    EXPECT_TRUE (user.getTags().contains ("Destination", "Bass"));
}

TEST_F (UserPresets, AFileThatHoldsNoPresetDoesNotLoadAndLeavesTheSound)
{
    // Broken is cut-off XML, and Foreign has a MidiControlMap root. Neither may load or touch the
    // sound or the name.
    fileOf ("Broken").replaceWithText ("<Preset><Parameters><param name=\"Mix\" value=");
    fileOf ("Foreign").replaceWithText (R"(<MidiControlMap><Parameters><param name="Mix" value="20"/></Parameters></MidiControlMap>)");
    // The lower-case root still counts as a preset, as the load below expects.
    fileOf ("Bare").replaceWithText ("<preset/>");
    user.refresh();
    param (*processor, "Mix").setValue (40.0f, true);
    plugin.setPresetName ("Mine", 0);

    for (const char* name : { "Broken", "Foreign" })
    {
        EXPECT_FALSE (user.loadItem (name)) << name;
        EXPECT_EQ (param (*processor, "Mix").getValueString(), "40") << name;
        EXPECT_EQ (plugin.getPresetName (0), "Mine") << name;
    }

    // A preset without values is still a preset: everything goes back to its default.
    EXPECT_TRUE (user.loadItem ("Bare"));
    // Entry 24 is Mix. With no values in the file, Mix falls back to the default preset's entry.
    EXPECT_EQ (param (*processor, "Mix").getValueString(), plugin.getDefaultPreset (0)->findEntry (24).value);
    EXPECT_EQ (plugin.getPresetName (0), "Bare");
}

TEST (FactoryPresets, PackageItemsAreReadOnlyAndTakeThePackageAuthor)
{
    Folders folders;
    // A third file with an upper-case extension goes into the package but is not listed, as the
    // two-name list below shows.
    const auto other = folders.temp.folder().getChildFile ("Upper.VTPRS2");
    other.replaceWithText ("<Preset/>");
    ASSERT_TRUE (writePackage (folders.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg"),
                               { shippedPresetsFolder().getChildFile ("Hot Rod.vtprs2"),
                                 shippedPresetsFolder().getChildFile ("Fuzz Bass.vtprs2"), other },
                               valtrune::test::factoryPrivateKey(), "Package Author"));

    auto processor = makeValtrune();
    auto& factory = *processor->getPlugin().getFactoryPresetSource();
    EXPECT_EQ (factory.getItemNames(), juce::StringArray ({ "Hot Rod", "Fuzz Bass" }));
    EXPECT_TRUE (factory.isReadOnly());
    EXPECT_TRUE (factory.getTags().contains ("Strength", "Fuzz"));

    auto* item = factory.findItemNamed ("Fuzz Bass");
    ASSERT_NE (item, nullptr);
    EXPECT_FALSE (item->remove());
    EXPECT_FALSE (item->rename ("x"));
    EXPECT_EQ (factory.getNumItems(), 2);

    // readPreset hands back a Preset that the caller holds and frees.
    std::unique_ptr<Preset> preset (factory.readPreset ("Fuzz Bass", true));
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->getNumEntries(), 26);
    // Author is empty until presetRead stamps the package author onto it.
    EXPECT_EQ (preset->getAuthor(), "");
    factory.presetRead (*preset);
    EXPECT_EQ (preset->getAuthor(), "Package Author");

    EXPECT_TRUE (item->load (0));
    EXPECT_EQ (processor->getPlugin().getPresetName (0), "Fuzz Bass");
    // Loading a name that is not in the package fails.
    EXPECT_FALSE (factory.loadItem ("Missing"));
}
