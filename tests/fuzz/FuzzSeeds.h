#pragma once

#include <juce_core/juce_core.h>

/*  What the fuzz targets share to write their starting inputs. */
namespace valtrune::fuzz
{
/** The body after one leading byte that chooses how a target reads the rest. */
inline juce::MemoryBlock withMode (juce::uint8 mode, const juce::MemoryBlock& body)
{
    juce::MemoryBlock block (&mode, 1);
    block.append (body.getData(), body.getSize());
    return block;
}

/** Hands the folder of a "--write-seeds=DIR" argument, when one is given, to write. */
template <typename WriteSeeds>
void writeSeedsIfAsked (int argc, char** argv, WriteSeeds&& write)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);

        if (argument.startsWith ("--write-seeds="))
            write (juce::File (argument.fromFirstOccurrenceOf ("=", false, false)));
    }
}
}
