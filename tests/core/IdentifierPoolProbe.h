#pragma once

#include <juce_core/juce_core.h>

/*  Looks into the framework's process-wide pool of identifier names, which has no way to ask
    without adding: the pool hands back its own copy of a name it holds, and the very string it is
    given otherwise. Made before the reading it watches, so that the framework's own clean-up (every
    30 seconds of use) cannot drop a name read meanwhile and hide it.
*/
class IdentifierPoolProbe
{
public:
    IdentifierPoolProbe() { juce::StringPool::getGlobalPool().garbageCollect(); }

    /** A name no file or test has used, in lower case, so it sorts anywhere in the pool. */
    static juce::String freshName() { return "n" + juce::Uuid().toString(); }

    /** Whether the pool holds the name; asking puts it there, so ask once per name. */
    static bool holds (const juce::String& name)
    {
        const juce::String asked (name.toRawUTF8()); // a buffer of its own
        return juce::StringPool::getGlobalPool().getPooledString (asked).getCharPointer().getAddress()
               != asked.getCharPointer().getAddress();
    }
};
