#pragma once

#include "core/parameters/FloatParameter.h"
#include "core/parameters/ParameterManager.h"
#include "core/pluginbase/EventsMap.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <utility>
#include <vector>

/*  Skins built in memory for the tests: zip archives, film-strip pictures, and the archive layout
    "<name>.md5" + "<name>.skin" around an inner zip of the skin's files.
*/
namespace valtrune::test
{
using ZipEntries = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

/** A zip of the entries in order; level 0 stores them, 9 deflates them. */
juce::MemoryBlock makeZip (const ZipEntries& entries, int compressionLevel = 9);

/** The skin's files: "skin.xml", pictures, fonts. */
struct SkinFiles
{
    SkinFiles& add (const juce::String& name, const juce::String& text);
    SkinFiles& add (const juce::String& name, const juce::Image& picture);
    SkinFiles& add (const juce::String& name, juce::MemoryBlock data);

    ZipEntries entries;
};

/** The lower-case hexadecimal MD5 of the bytes. */
juce::String md5Of (const juce::MemoryBlock& data);

/** A whole ".zorskin": the inner zip of the files and its digest text (the digest given, or the
    right one when empty). */
juce::MemoryBlock makeSkinArchive (const juce::String& skinName, const SkinFiles& files,
                                   const juce::String& digestText = {}, int compressionLevel = 9);

/** The same around an inner archive given as bytes. */
juce::MemoryBlock wrapInnerArchive (const juce::String& skinName, const juce::MemoryBlock& inner,
                                    const juce::String& digestText = {});

/** A picture encoded as PNG. */
juce::MemoryBlock pngOf (const juce::Image& picture);

/** A picture encoded as GIF (LZW codes of growing size, a table cleared when full), its colours
    brought to black, red, green and transparent. */
juce::MemoryBlock gifOf (const juce::Image& picture, bool interlaced = false);

/** A GIF that claims width x height pixels and holds none (the decoder fills them): a few bytes
    that decode to a large picture; `variant` changes its bytes, not its picture. */
juce::MemoryBlock emptyGif (int width, int height, juce::uint8 variant = 0);

/** "e0000.png", "e0001.png", ...: names of one length. */
juce::String aliasName (int i);

/** The zip of one entry named aliasName (0), reached through `count` names aliasName (i): the
    central directory repeats the entry's record, each copy pointing at the same data. */
juce::MemoryBlock withAliases (const juce::MemoryBlock& zip, int count);

/** The colour a test strip fills frame k with. */
juce::Colour frameColour (int frame);

/** A film strip of frames stacked vertically, frame k filled with frameColour (k); extraRows
    rows of white below the last frame. */
juce::Image makeStrip (int width, int frameHeight, int frames, int extraRows = 0);

/** A "PluginEditor" document around the main panel's inner XML. */
juce::String skinXml (const juce::String& mainPanelContent, const juce::String& mainPanelAttributes = {});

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

/** Changes the uncompressed size that every central directory record of the zip claims. */
void claimEntrySize (juce::MemoryBlock& zip, juce::uint32 size);

/** A skin using every part of the loader: fonts, nested panels, offsets, pictures, bound
    controls, an unknown tag. */
SkinFiles makeSeedSkinFiles();

/** Loads everything a skin archive offers, as the editor and its controls would: the main panel
    (painted into a bounded picture), every picture entry and every font. Never fails; it is what
    the mutation test and the fuzzer run on damaged archives. */
void exerciseSkinArchive (const void* data, size_t size, ParameterManager& parameters, const EventsMap& events);

inline void exerciseSkinArchive (const void* data, size_t size, SkinTestMaps& maps)
{
    exerciseSkinArchive (data, size, maps.parameters, maps.events);
}

/** One input of the skin fuzzer: its first byte chooses what the rest is (0 a whole archive,
    1 an inner archive to wrap with its digest, 2 the text of "skin.xml" to pack with the seed
    skin's pictures), which is then loaded as exerciseSkinArchive does. */
void exerciseSkinFuzzInput (const juce::uint8* data, size_t size, ParameterManager& parameters, const EventsMap& events);

inline void exerciseSkinFuzzInput (const juce::uint8* data, size_t size, SkinTestMaps& maps)
{
    exerciseSkinFuzzInput (data, size, maps.parameters, maps.events);
}
}
