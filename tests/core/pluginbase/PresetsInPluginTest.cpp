/*
 * Tests how the plug-in chooses its factory package at start-up and how presets are applied to its
 * parameters. Start-up tests write packages into the temporary package folder before makeValtrune.
 * They then check which package became the factory source, which preset the plug-in started on,
 * and the text of getFactoryPackageProblem. Fixture tests apply, restore and compare presets
 * through BasePlugin. A last test supplies a parameter manager that ignores one index and checks
 * that applyPreset leaves that parameter alone.
 */
#include <gtest/gtest.h>
#include "tests/core/PresetsTestRig.h"
#include "tests/core/PluginTestRig.h"
#include "tests/core/HostileInputs.h"
#include "core/content/ContentItem.h"
#include "core/pluginbase/PresetsDirectoryContent.h"
#include "core/pluginbase/PresetsPackageContent.h"

using namespace presets;

namespace
{
juce::File hotRod() { return shippedPresetsFolder().getChildFile ("Hot Rod.vtprs2"); }

/** The factory package was read whole and the plug-in started on its Hot Rod. */
void expectStartedOnTheFactoryHotRod (BasePlugin& plugin)
{
    auto* factory = plugin.getFactoryPresetSource();
    ASSERT_NE (factory, nullptr);
    // At least 24 items shows the whole package was read.
    EXPECT_GE (factory->getNumItems(), 24);
    EXPECT_EQ (plugin.getPresetName (0), "Hot Rod");
    EXPECT_EQ (presetValues (plugin), valuesOfPresetFile (plugin, hotRod()));
}
}

TEST (StartUpPreset, TheSignedFactoryPackageStartsThePluginOnHotRod)
{
    Folders folders;
    ASSERT_TRUE (writePackage (folders.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg")));

    auto processor = makeValtrune();
    auto& plugin = processor->getPlugin();
    expectStartedOnTheFactoryHotRod (plugin);
    EXPECT_FALSE (plugin.isPresetModified (0));

    // The stored current preset is Hot Rod; the default preset keeps the definitions' values.
    Preset defaults;
    defaults.storeParameters (plugin.getParameterManager(), { 0, 26 });
    // Entry 4 is Preamp Gain. The stored current preset holds Hot Rod's value.
    EXPECT_EQ (plugin.getStoredCurrentPreset (0)->findEntry (4).value, param (*processor, "Preamp Gain").getValueString());
    // The default preset differs at that entry, so starting on Hot Rod did not overwrite the
    // defaults.
    EXPECT_NE (plugin.getDefaultPreset (0)->findEntry (4).value, plugin.getStoredCurrentPreset (0)->findEntry (4).value);
}

TEST (StartUpPreset, ATamperedOrUnsignedPackageGivesAnEmptyFactoryAndTheDefinitionsSound)
{
    juce::String definitionsSound;
    {
        Folders folders;
        auto processor = makeValtrune();
        EXPECT_EQ (processor->getPlugin().getFactoryPresetSource(), nullptr);
        definitionsSound = presetValues (processor->getPlugin()).joinIntoString (",");
        EXPECT_EQ (processor->getPlugin().getPresetName (0), "Init");
    }

    // Each pass either signs the package and then changes a byte, or writes it unsigned. Both must
    // give an empty but non-null factory source.
    for (const bool sign : { true, false })
    {
        Folders folders;
        const auto package = folders.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg");
        ASSERT_TRUE (writePackage (package, {}, sign ? valtrune::test::factoryPrivateKey() : juce::String()));
        if (sign)
        {
            // Flip a byte inside the stored content entry, after signing.
            juce::MemoryBlock bytes;
            package.loadFileAsData (bytes);
            static_cast<char*> (bytes.getData())[(int) bytes.getSize() / 2] ^= 0x01;
            package.replaceWithData (bytes.getData(), bytes.getSize());
        }

        auto processor = makeValtrune();
        auto* factory = processor->getPlugin().getFactoryPresetSource();
        ASSERT_NE (factory, nullptr) << sign;
        EXPECT_EQ (factory->getNumItems(), 0) << sign;
        EXPECT_EQ (presetValues (processor->getPlugin()).joinIntoString (","), definitionsSound) << sign;
    }
}

TEST (StartUpPreset, OfSeveralPackagesTheFirstByNameIsTaken)
{
    Folders folders;
    // The three packages sort as "A Factory", "B Factory", "Not A Package", so only A's Hot Rod is
    // taken.
    ASSERT_TRUE (writePackage (folders.packageFolder().getChildFile ("B Factory.zorpkg"),
                               { shippedPresetsFolder().getChildFile ("Telephone.vtprs2") }));
    ASSERT_TRUE (writePackage (folders.packageFolder().getChildFile ("A Factory.zorpkg"), { hotRod() }));
    ASSERT_TRUE (writePackage (folders.packageFolder().getChildFile ("Not A Package.zorpkg"), { hotRod() }));

    auto processor = makeValtrune();
    auto* factory = processor->getPlugin().getFactoryPresetSource();
    ASSERT_NE (factory, nullptr);
    ASSERT_EQ (factory->getNumItems(), 1);
    EXPECT_EQ (factory->getItem (0)->getName(), "Hot Rod");
}

// An empty or cut copy of the package, named as a browser names a repeated download, sorted first and
// left the plug-in on the definitions' values with an empty "Factory" and no word why.
TEST (StartUpPreset, ADamagedCopyBesideThePackageIsPassedOverAndTold)
{
    struct Case { const char* what; std::function<bool (const juce::File& real, const juce::File& copy)> make; };
    // One copy is an empty file, the other the first half of the real package.
    const Case cases[] = {
        { "empty", [] (const juce::File&, const juce::File& copy) { return copy.create().wasOk(); } },
        { "cut", [] (const juce::File& real, const juce::File& copy)
          {
              juce::MemoryBlock bytes;
              return real.loadFileAsData (bytes) && copy.replaceWithData (bytes.getData(), bytes.getSize() / 2);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Folders folders;
        const auto real = folders.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg");
        ASSERT_TRUE (writePackage (real));
        // A space (0x20) sorts before a dot (0x2E), so "Valtrune 2 Factory (1).zorpkg" comes
        // before the real package and is tried first.
        ASSERT_TRUE (c.make (real, folders.packageFolder().getChildFile ("Valtrune 2 Factory (1).zorpkg")));

        auto processor = makeValtrune();
        auto& plugin = processor->getPlugin();
        expectStartedOnTheFactoryHotRod (plugin);
        EXPECT_EQ (plugin.getFactoryPackageProblem(),
                   "The preset package \"Valtrune 2 Factory (1).zorpkg\" is damaged or not signed and was passed over.");
    }

    // With nothing that verifies, the first stays as the empty source, and the message says so.
    Folders folders;
    // Only an empty package file is present, so nothing verifies.
    ASSERT_TRUE (folders.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg").create().wasOk());
    auto processor = makeValtrune();
    auto* factory = processor->getPlugin().getFactoryPresetSource();
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->getNumItems(), 0);
    EXPECT_TRUE (processor->getPlugin().getFactoryPackageProblem().contains ("No factory presets could be loaded"));
}

// Each damaged copy sorting before the real package was inflated whole and digested before it was
// refused: 300 copies of 16 KB, each inflating to 16 MB, held the start for 10 s. Without the maker's
// signature a copy is now refused unread; with it (over other content) only a few are tried, and the
// message says how many were not.
TEST (StartUpPreset, ManyDamagedCopiesBeforeThePackageAreRefusedCheaplyAndBounded)
{
    // Zero-padding to two digits keeps the copies sorted 00 to 19.
    const auto copyName = [] (int i) { return "Valtrune 2 Factory (" + juce::String (i).paddedLeft ('0', 2) + ").zorpkg"; };

    {
        Folders folders;
        ASSERT_TRUE (writePackage (folders.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg")));
        const auto first = folders.packageFolder().getChildFile (copyName (0));
        // Each copy is a zip with a hash entry and a content entry from hostile::bombContent, and
        // the 19 copies after it repeat it.
        ASSERT_TRUE (hostile::writeZip (first, { { "hash", hostile::bytesOf ("1234abcd") }, { "content", hostile::bombContent() } }));
        for (int i = 1; i < 20; ++i)
            ASSERT_TRUE (first.copyFileTo (folders.packageFolder().getChildFile (copyName (i))));

        auto processor = makeValtrune();
        auto& plugin = processor->getPlugin();
        expectStartedOnTheFactoryHotRod (plugin);
        // The message names the first three copies and counts the other 17 (20 − 3).
        EXPECT_EQ (plugin.getFactoryPackageProblem(),
                   "The preset packages \"Valtrune 2 Factory (00).zorpkg\", \"Valtrune 2 Factory (01).zorpkg\", "
                   "\"Valtrune 2 Factory (02).zorpkg\" and 17 more are damaged or not signed and were passed over.");
    }

    // Copies of the package with a byte of their content changed: each must be digested, so only so many are.
    Folders folders;
    const auto real = folders.packageFolder().getChildFile ("Valtrune 2 Factory.zorpkg");
    ASSERT_TRUE (writePackage (real));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (real.loadFileAsData (bytes));
    // Every copy has its middle byte flipped, so each must be read and digested before it is
    // refused.
    static_cast<char*> (bytes.getData())[(int) bytes.getSize() / 2] ^= 0x01;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE (folders.packageFolder().getChildFile (copyName (i)).replaceWithData (bytes.getData(), bytes.getSize()));

    auto processor = makeValtrune();
    auto* factory = processor->getPlugin().getFactoryPresetSource();
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->getNumItems(), 0);
    // Of the 10 copies, 8 are tried (3 named plus 5 more). The last two copies and the real
    // package make the 3 not tried, which is why the factory stays empty.
    EXPECT_EQ (processor->getPlugin().getFactoryPackageProblem(),
               "The preset packages \"Valtrune 2 Factory (00).zorpkg\", \"Valtrune 2 Factory (01).zorpkg\", "
               "\"Valtrune 2 Factory (02).zorpkg\" and 5 more are damaged or not signed and were passed over. "
               "3 more packages were not tried. No factory presets could be loaded. Please reinstall to repair.");
}

namespace
{
struct PresetsInPlugin : ValtruneFixture {};
}

TEST_F (PresetsInPlugin, AMissingParameterTakesItsDefaultNotItsPresentValue)
{
    param (*processor, "Preamp Gain").setValue (80.0f, true);
    param (*processor, "Drive").setValue (90.0f, true);
    // Entry 5 is Drive. Its default is what the half preset must leave it at.
    const auto defaultDrive = plugin.getDefaultPreset (0)->findEntry (5).value;

    Preset half;
    half.loadFromXml (juce::parseXML (R"(<Preset name="Half"><Parameters><param name="Preamp Gain" value="12"/>
        <param name="Processing Quality" value="Ultra"/><param name="Preset Name" value="Sneaky"/></Parameters></Preset>)").get(),
                      manager, false);
    const auto quality = param (*processor, "Processing Quality").getValueString();
    // The quality and "Preset Name" entries in the preset are not applied: the quality keeps its
    // value and the name comes from the name attribute.
    plugin.applyPreset (&half, 0, true);

    EXPECT_EQ (param (*processor, "Preamp Gain").getValueString(), "12");
    EXPECT_EQ (param (*processor, "Drive").getValueString(), defaultDrive);
    EXPECT_EQ (param (*processor, "Processing Quality").getValueString(), quality);
    EXPECT_EQ (plugin.getPresetName (0), "Half");
    // The stored current preset takes the applied value, not the earlier 80.
    EXPECT_EQ (plugin.getStoredCurrentPreset (0)->findEntry (4).value, "12");
}

TEST_F (PresetsInPlugin, RestoringAndTheModifiedTest)
{
    param (*processor, "Mix").setValue (40.0f, true);
    // Modified state is noticed only once the message loop runs, so the test spins the loop until
    // it is set.
    valtrune::test::runMessageLoopUntil ([&] { return plugin.isPresetModified (0); });
    EXPECT_TRUE (plugin.isPresetModified (0));

    plugin.restoreCurrentPreset (0);
    // Runs the loop for a fixed spell so any pending modified check has run before asserting it is
    // clear.
    valtrune::test::runMessageLoopFor (20);
    EXPECT_FALSE (plugin.isPresetModified (0));
    EXPECT_EQ (param (*processor, "Mix").getValueString(), plugin.getStoredCurrentPreset (0)->findEntry (24).value);

    param (*processor, "Tone").setValue (0.9f, true);
    valtrune::test::runMessageLoopUntil ([&] { return plugin.isPresetModified (0); });
    EXPECT_TRUE (plugin.isPresetModified (0));

    plugin.restoreDefaultPreset (0);
    valtrune::test::runMessageLoopFor (20);
    EXPECT_FALSE (plugin.isPresetModified (0));
    // After restoring defaults, each of the 26 entries matches the default preset.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ (plugin.getStoredCurrentPreset (0)->findEntry (i), plugin.getDefaultPreset (0)->findEntry (i)) << i;
}

TEST_F (PresetsInPlugin, ParametersOutsideThePresetHaveNoPreset)
{
    // Only indices 0 to 25 belong to preset 0. Index 26 and negative indices give -1.
    EXPECT_EQ (plugin.getPresetOfParameter (0), 0);
    EXPECT_EQ (plugin.getPresetOfParameter (25), 0);
    EXPECT_EQ (plugin.getPresetOfParameter (26), -1);
    EXPECT_EQ (plugin.getPresetOfParameter (-1), -1);

    param (*processor, "Processing Quality").setIntValue (3, true);
    // Index 26 is outside every preset, so restoring it keeps Processing Quality at 3.
    plugin.restoreParameterFromCurrentPreset (26);
    EXPECT_EQ (param (*processor, "Processing Quality").getIntValue(), 3);

    param (*processor, "Bias").setValue (77.0f, true);
    plugin.restoreParameterFromCurrentPreset (6);
    EXPECT_EQ (param (*processor, "Bias").getValueString(), plugin.getStoredCurrentPreset (0)->findEntry (6).value);
}

namespace
{
/** A manager that keeps one parameter out of presets, as a product may. */
struct ManagerExcludingParam3 : ParameterManager
{
    // Reports index 3 as ignored, so presets must not change it.
    bool isChangeIgnored (int index) const override { return index == 3; }
};
}

TEST (PresetsInPluginExclusion, AParameterTheManagerExcludesKeepsItsValue)
{
    rig::TestResources resources;
    PluginAudioProcessor processor ([]() -> BasePlugin* { return new rig::TestEffect (new ManagerExcludingParam3()); });
    auto& plugin = processor.getPlugin();
    auto& manager = plugin.getParameterManager();
    manager.setParameterValue (3, "0.25");
    const auto kept = manager.getValueString (3);

    Preset preset;
    preset.addEntry (new ParameterValue (3, "0.75"));
    preset.addEntry (new ParameterValue (4, "0.75"));
    // The preset sets both 3 and 4. Only 4 may change.
    plugin.applyPreset (&preset, 0, true);

    EXPECT_EQ (manager.getValueString (3), kept);
    EXPECT_FLOAT_EQ (manager.getParameter (4)->getValue(), 0.75f);
}
