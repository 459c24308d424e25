// Draws and packs the skins: the product skins "Big" and "Small" (one layout at two scales), the
// test skin that holds every control kind, and the bundle pictures "ZorLogo.png" and "PluginLogo.png".
//
//   valtrune_skinbuilder <skins folder> <test skin folder> <bundle pictures folder>
//                        <parameters.xml> <regular font file> <bold font file>

#include "core/parameters/ValtruneParameterManager.h"
#include "tools/skins/BundleImages.h"
#include "tools/skins/ProductSkin.h"
#include "tools/skins/TestSkin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream png;
    if (! juce::PNGImageFormat().writeImageToStream (image, png))
        return false;
    return file.getParentDirectory().createDirectory() && file.replaceWithData (png.getData(), png.getDataSize());
}

bool writeProductSkin (const juce::String& name, float scale, const SkinTypefaces& typefaces,
                       const ParameterManager& parameters, const juce::File& folder)
{
    SkinStyle style;
    style.scale = scale;
    SkinPackage package (name);
    ProductSkin (style, typefaces, &parameters).build (package);
    return package.writeArchive (folder);
}
}

int main (int argc, char* argv[])
{
    if (argc != 7)
    {
        std::cerr << "usage: valtrune_skinbuilder <skins folder> <test skin folder> <bundle pictures folder>"
                     " <parameters.xml> <regular font file> <bold font file>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto skinsFolder = cwd.getChildFile (argv[1]);
    const auto testFolder = cwd.getChildFile (argv[2]);
    const auto bundleFolder = cwd.getChildFile (argv[3]);

    const SkinTypefaces typefaces (cwd.getChildFile (argv[5]), cwd.getChildFile (argv[6]));
    if (! typefaces.isValid())
    {
        std::cerr << "cannot read the fonts " << argv[5] << " and " << argv[6] << "\n";
        return 1;
    }

    // The defaults decide which frame the thumbnail shows for each control.
    ValtruneParameterManager parameters;
    const auto definitions = juce::parseXML (cwd.getChildFile (argv[4]));
    if (definitions == nullptr)
    {
        std::cerr << "cannot read " << argv[4] << "\n";
        return 1;
    }
    parameters.loadFromXml (*definitions);

    bool ok = writeProductSkin ("Big", 1.0f, typefaces, parameters, skinsFolder)
           && writeProductSkin ("Small", 0.75f, typefaces, parameters, skinsFolder);

    SkinPackage test (TestSkin::name);
    TestSkin (typefaces).build (test);
    ok = ok && test.writeArchive (testFolder);

    ok = ok && writePng (BundleImages::zorLogo (typefaces), bundleFolder.getChildFile ("ZorLogo.png"))
            && writePng (BundleImages::pluginLogo (typefaces), bundleFolder.getChildFile ("PluginLogo.png"));

    if (! ok)
    {
        std::cerr << "cannot write the skins\n";
        return 1;
    }
    return 0;
}
