#pragma once

#include "tools/skins/FilmStripArtist.h"
#include "tools/skins/SkinPackage.h"

/**
    The skin the tests load: every control kind of the factory once, with its strips drawn by the
    same artist as the product skins, bound to the product's parameters and events where the kind
    takes them. It is laid out loosely; nobody but the tests and the picture tool sees it.
*/
class TestSkin
{
public:
    static constexpr const char* name = "TestSkin";
    static constexpr int width = 720;
    static constexpr int height = 420;

    explicit TestSkin (const SkinTypefaces& typefaces);

    void build (SkinPackage& package);

private:
    juce::XmlElement& add (juce::XmlElement& parent, const juce::String& tag, const juce::String& controlName,
                           juce::Point<int> topLeft);
    juce::XmlElement& addStrip (juce::XmlElement& parent, const juce::String& tag, const juce::String& controlName,
                                juce::Point<int> topLeft, const juce::String& resource, const juce::Image& strip, int frames);
    juce::Image glyphStrip (int glyphWidth, int glyphHeight, juce::juce_wchar first, int count) const;
    juce::Image faderStrip (int width, int height, int frames, bool vertical) const;
    juce::Image keyStrip (int width, int height, bool black) const;

    SkinStyle style;
    const SkinTypefaces& typefaces;
    FilmStripArtist artist;
    SkinPackage* package = nullptr;
};
