#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The two DejaVu Sans Condensed faces the skins are drawn with and ship in their "Fonts" element,
    read from the system's font files so the archives and the pictures use the very same bytes.
*/
class SkinTypefaces
{
public:
    /** Reads both files; isValid() tells whether both gave a typeface. */
    SkinTypefaces (const juce::File& regularFile, const juce::File& boldFile);

    bool isValid() const noexcept                              { return regular != nullptr && bold != nullptr; }

    /** A font of the given pixel height (not points) in the regular or bold face. */
    juce::Font font (float height, bool isBold = false) const;

    /** The same font with its letters spread by a fraction of the height, as small capitals want. */
    juce::Font spacedFont (float height, bool isBold, float spacing) const;

    const juce::MemoryBlock& getRegularData() const noexcept   { return regularData; }
    const juce::MemoryBlock& getBoldData() const noexcept      { return boldData; }

    /** The family name the skin's text fields ask for. */
    static constexpr const char* familyName = "DejaVu Sans Condensed";

private:
    juce::MemoryBlock regularData, boldData;
    juce::Typeface::Ptr regular, bold;
};
