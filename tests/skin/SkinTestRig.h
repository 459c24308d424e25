#pragma once

#include "core/parameters/FloatParameter.h"
#include "core/parameters/ParameterManager.h"
#include "core/plugin/EventsMap.h"
#include "skin/SkinSource.h"
#include "tests/skin/SkinArchiveForTests.h"
#include "tests/widgets/WidgetTestHelpers.h"

namespace valtrune::test
{
/** The parameters and events a test skin binds to: "Drive" and "Channel" (both 0..1, at 0),
    and the event "Options" (1000). */
struct SkinTestMaps
{
    SkinTestMaps()
    {
        drive = parameters.addParameter (std::make_unique<FloatParameter> (0, "Drive", 0.0f, 1.0f, 0.0f));
        channel = parameters.addParameter (std::make_unique<FloatParameter> (1, "Channel", 0.0f, 1.0f, 0.0f));
        events.add ("Options", 1000);
    }

    ParameterManager parameters;
    EventsMap events;
    Parameter* drive = nullptr;
    Parameter* channel = nullptr;
};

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
