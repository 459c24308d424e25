/*
 * Finds the plug-in's resource folder and reads named files from it. getBundleResourceFolder uses
 * the VALTRUNE_RESOURCES variable when it is set. Otherwise it asks the dynamic loader which
 * module holds this code and takes the sibling folder named after that module. loadBundleResource
 * checks the name, then the folder, then the file, and returns null at the first failure; the
 * string and image readers turn that null into an empty result.
 */
#include "core/platform/BundleResources.h"

#include <dlfcn.h>

namespace
{
// The module that holds this code: the plug-in's .so inside a host, never the host's executable.
juce::File getOwnModuleFile()
{
    Dl_info info {};

    // dladdr, given the address of a function defined here, names the shared object that function
    // was loaded from; a result of 0 means no loaded object holds that address.
    if (dladdr (reinterpret_cast<const void*> (&getOwnModuleFile), &info) == 0 || info.dli_fname == nullptr)
        return {};

    const auto path = juce::String::fromUTF8 (info.dli_fname);

    if (path.isEmpty())
        return {};

    // The loader may report a path relative to where the process started.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);

    return {};
}

bool isPlainResourceName (const juce::String& name)
{
    // The test is deliberately broad: an empty name is refused, and so is any name with a slash, a
    // backslash or ".." anywhere in it, even "a..b".
    return name.isNotEmpty()
        && ! name.containsAnyOf ("/\\")
        && ! name.contains ("..");
}
}

juce::File getBundleResourceFolder()
{
    const auto overridden = juce::SystemStats::getEnvironmentVariable ("VALTRUNE_RESOURCES", {});

    // An override is used as given, with no check that the folder exists.
    if (overridden.isNotEmpty())
        return juce::File (overridden);

    const auto module = getOwnModuleFile();

    if (module == juce::File())
        return {};

    return module.getSiblingFile (module.getFileNameWithoutExtension() + ".resources");
}

std::unique_ptr<juce::MemoryBlock> loadBundleResource (const juce::String& fileName)
{
    if (! isPlainResourceName (fileName))
        return nullptr;

    const auto folder = getBundleResourceFolder();

    if (folder == juce::File())
        return nullptr;

    const auto file = folder.getChildFile (fileName);

    if (! file.existsAsFile())
        return nullptr;

    auto data = std::make_unique<juce::MemoryBlock>();

    // A file that exists but cannot be read yields null, the same as a missing one.
    if (! file.loadFileAsData (*data))
        return nullptr;

    return data;
}

juce::String getBundleResourceAsString (const juce::String& fileName)
{
    if (auto data = loadBundleResource (fileName))
        return data->toString();

    return {};
}

juce::Image getBundleResourceImage (const juce::String& fileName)
{
    if (auto data = loadBundleResource (fileName))
        return juce::ImageFileFormat::loadFrom (data->getData(), data->getSize());

    return {};
}
