#pragma once

#include "tools/skins/SkinTypefaces.h"

/** The two pictures the plug-in bundle ships for its windows: the maker's mark and the product's name. */
struct BundleImages
{
    /** "ZorLogo.png": the maker's mark, light on transparent. */
    static juce::Image zorLogo (const SkinTypefaces&);

    /** "PluginLogo.png": the product's name with its accent, light on transparent. */
    static juce::Image pluginLogo (const SkinTypefaces&);
};
