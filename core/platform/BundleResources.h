#pragma once

#include <juce_graphics/juce_graphics.h>
#include <memory>

/*  The plug-in's fixed data files (parameters.xml, events.xml, the built-in host map and skin)
    ship in a folder beside the plug-in module: "<module name without extension>.resources", so
    "~/.vst/Valtrune 2.so" reads from "~/.vst/Valtrune 2.resources/". The environment variable
    VALTRUNE_RESOURCES, when set, names that folder directly (the tests point it at the source tree).

    A resource is named by its bare file name; names holding a path separator or ".." are refused,
    so a name taken from a file or a skin can never reach outside the folder. A missing, refused or
    unreadable resource reads as nothing.
*/

/** The folder the resources are read from (it may not exist). */
juce::File getBundleResourceFolder();

/** The bytes of the named resource, or null when it is missing. */
std::unique_ptr<juce::MemoryBlock> loadBundleResource (const juce::String& fileName);

/** The named resource as UTF-8 text; empty when it is missing. */
juce::String getBundleResourceAsString (const juce::String& fileName);

/** The named resource decoded as an image (any format JUCE reads); a null image when missing. */
juce::Image getBundleResourceImage (const juce::String& fileName);
