#pragma once

#include <juce_core/juce_core.h>

namespace valtrune::test
{
/** The repository's package signing key, the private half of the plug-in's public key. */
inline juce::String factoryPrivateKey()
{
    return juce::File (VALTRUNE_SOURCE_RESOURCES).getSiblingFile ("tools")
               .getChildFile ("keys/factory-package-private.key").loadFileAsString().trim();
}
}
