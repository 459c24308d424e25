#pragma once

#include "skin/SkinSource.h"
#include "tests/skin/SkinArchiveForTests.h"
#include "tests/widgets/WidgetTestHelpers.h"

namespace valtrune::test
{
/** A skin archive held in memory with a source reading it, bound to the test maps. */
struct InMemorySkin
{
    InMemorySkin (const SkinFiles& files, SkinTestMaps* maps = nullptr, const juce::String& name = "Test")
        : archive (makeSkinArchive (name, files)),
          source (nullptr, archive.getData(), archive.getSize(), name)
    {
        if (maps != nullptr)
            source.setBindingMaps (&maps->parameters, &maps->events);
    }

    juce::MemoryBlock archive;
    SkinSource source;
};
}
