#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The colours and the scale one drawing of a skin is made at. Every size in the skin tools is
    written for "Big" (scale 1) and goes through px() or the scale factor, so "Small" is the same
    drawing, not a second copy.
*/
struct SkinStyle
{
    float scale = 1.0f;

    int px (float baseUnits) const noexcept                 { return juce::roundToInt (baseUnits * scale); }
    float size (float baseUnits) const noexcept             { return baseUnits * scale; }

    // A charcoal ground with slightly lighter section panels; orange is the one accent colour.
    static constexpr juce::uint32 background       = 0xff18191c;
    static constexpr juce::uint32 backgroundLow    = 0xff121315;
    static constexpr juce::uint32 topBar           = 0xff0f1012;
    static constexpr juce::uint32 section          = 0xff24262a;
    static constexpr juce::uint32 sectionTop       = 0xff2a2d31;
    static constexpr juce::uint32 sectionEdge      = 0xff33363b;
    static constexpr juce::uint32 heading          = 0xffc9cdd2;
    static constexpr juce::uint32 label            = 0xffa9aeb5;
    static constexpr juce::uint32 value            = 0xffeeeff1;
    static constexpr juce::uint32 accent           = 0xffeb6e2a;
    static constexpr juce::uint32 track            = 0xff3a3d43;
    static constexpr juce::uint32 knobTop          = 0xff4a4e55;
    static constexpr juce::uint32 knobBottom       = 0xff2a2c31;
    static constexpr juce::uint32 pointer          = 0xfff5f5f5;
    static constexpr juce::uint32 buttonTop        = 0xff34373c;
    static constexpr juce::uint32 buttonBottom     = 0xff2a2c30;
    static constexpr juce::uint32 buttonPressed    = 0xff1d1f22;
    static constexpr juce::uint32 buttonText       = 0xffdcdfe3;
    static constexpr juce::uint32 field            = 0xff0b0c0d;
    static constexpr juce::uint32 meterGreen       = 0xff3fcf6b;
    static constexpr juce::uint32 meterAmber       = 0xffeab73b;
    static constexpr juce::uint32 meterRed         = 0xffee4a2b;
};
