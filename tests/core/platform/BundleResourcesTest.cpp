/*
 * Tests how bundle resources are found by name. The fixture makes a temp folder holding a
 * "Valtrune 2.resources" subfolder, points the resource lookup at that subfolder through
 * ScopedResourceFolder, and fills it with sample files. It also places a file one level above the
 * subfolder and a directory with an XML name inside it. Lookups must return a file's bytes, text
 * or decoded image, and any name that is missing, empty, a path or a folder must give nothing.
 * Without an override, the folder must sit beside the running executable, named after it plus
 * ".resources".
 */
#include <gtest/gtest.h>
#include "core/platform/BundleResources.h"
#include "tests/support/TestSupport.h"
#include "tests/core/ScopedResourceFolder.h"

namespace
{
struct BundleResourcesFixture : ::testing::Test
{
    valtrune::test::ScopedTempFolder temp;
    juce::File resources = temp.folder().getChildFile ("Valtrune 2.resources");
    // Members initialise in declaration order, so temp exists before resources is built from it,
    // and the override is in place before SetUp fills the folder. They are destroyed in reverse
    // order, so the override ends before the temp folder is removed.
    ScopedResourceFolder scoped { resources.getFullPathName() };

    void SetUp() override
    {
        resources.createDirectory();
        resources.getChildFile ("events.xml").replaceWithText ("<EventsMap/>");
        resources.getChildFile ("default.vlt2hpmap").replaceWithText ("map");
        resources.getChildFile ("skin.default.zorskin").replaceWithText ("two dots");
        // This file lies outside the resource folder, and the refused-names test must not reach it
        // through "../" or "..\\".
        temp.folder().getChildFile ("secret.txt").replaceWithText ("outside");
        // A directory with a resource-like name must not load as a file.
        resources.getChildFile ("folder.xml").createDirectory();
    }
};
}

TEST_F (BundleResourcesFixture, FindsNamedFilesInTheResourceFolder)
{
    EXPECT_EQ (getBundleResourceFolder(), resources);
    EXPECT_EQ (getBundleResourceAsString ("events.xml"), "<EventsMap/>");
    EXPECT_EQ (getBundleResourceAsString ("default.vlt2hpmap"), "map");
    EXPECT_EQ (getBundleResourceAsString ("skin.default.zorskin"), "two dots");

    auto block = loadBundleResource ("events.xml");
    ASSERT_NE (block, nullptr);
    // 12 is the byte length of "<EventsMap/>".
    EXPECT_EQ (block->getSize(), (size_t) 12);
}

TEST_F (BundleResourcesFixture, MissingAndRefusedNamesGiveNothing)
{
    // "events" misses because only "events.xml" exists, so a name must match in full, extension
    // included.
    const char* names[] = { "missing.xml", "", "../secret.txt", "..", "sub/events.xml",
                            "/etc/passwd", "..\\secret.txt", "folder.xml", "events" };

    for (auto* name : names)
    {
        EXPECT_EQ (loadBundleResource (name), nullptr) << name;
        EXPECT_EQ (getBundleResourceAsString (name), "") << name;
        EXPECT_FALSE (getBundleResourceImage (name).isValid()) << name;
    }
}

TEST_F (BundleResourcesFixture, DecodesImages)
{
    juce::Image image (juce::Image::ARGB, 3, 2, true);
    image.setPixelAt (1, 1, juce::Colours::red);
    {
        juce::FileOutputStream out (resources.getChildFile ("logo.png"));
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    const auto loaded = getBundleResourceImage ("logo.png");
    ASSERT_TRUE (loaded.isValid());
    EXPECT_EQ (loaded.getWidth(), 3);
    EXPECT_EQ (loaded.getPixelAt (1, 1), juce::Colours::red);
    // A file that is not an image decodes to an invalid image.
    EXPECT_FALSE (getBundleResourceImage ("events.xml").isValid());
}

TEST (BundleResources, WithoutOverrideTheFolderSitsBesideTheModule)
{
    // An empty override clears any folder set elsewhere, so the default location is used.
    ScopedResourceFolder unset ({});
    const auto module = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    EXPECT_EQ (getBundleResourceFolder(), module.getSiblingFile (module.getFileNameWithoutExtension() + ".resources"));
}
