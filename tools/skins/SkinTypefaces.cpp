/*
 * Reads the regular and bold font files into memory and makes typefaces from them; font() and
 * spacedFont() then give fonts of a height from the matching face.
 */
#include "tools/skins/SkinTypefaces.h"

namespace
{
// The bytes land in the caller's block, which the object keeps; an unreadable or empty file gives
// a null typeface.
juce::Typeface::Ptr readTypeface (const juce::File& file, juce::MemoryBlock& data)
{
    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
}

SkinTypefaces::SkinTypefaces (const juce::File& regularFile, const juce::File& boldFile)
    : regular (readTypeface (regularFile, regularData)),
      bold (readTypeface (boldFile, boldData))
{
}

juce::Font SkinTypefaces::font (float height, bool isBold) const
{
    juce::Font f (isBold ? bold : regular);
    return f.withHeight (height);
}

juce::Font SkinTypefaces::spacedFont (float height, bool isBold, float spacing) const
{
    return font (height, isBold).withExtraKerningFactor (spacing);
}
