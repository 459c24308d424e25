#pragma once

#include "tools/skins/FilmStripArtist.h"
#include "tools/skins/SkinPackage.h"

#include <map>

class ParameterManager;

/**
    The one layout of the product skins "Big" and "Small": a top bar with the preset controls, then
    the sections in the order the signal flows (input filters, tube, tone, equaliser, output). All
    coordinates are in "Big" units; build() draws and writes them at the style's scale.

    Section panels, headings and control names are painted into the background picture; the values
    under the knobs are text fields bound to their parameters, so they follow the sound and can be
    typed into with a double-click.
*/
class ProductSkin
{
public:
    /** Size of the main panel at scale 1. */
    static constexpr int baseWidth = 1126;
    static constexpr int baseHeight = 394;

    /** `defaults` gives the parameters' default values for the thumbnail; null shows every knob at 0. */
    ProductSkin (const SkinStyle& style, const SkinTypefaces& typefaces, const ParameterManager* defaults);

    /** Draws the strips, the background and the thumbnail into the package and writes its main panel. */
    void build (SkinPackage& package);

private:
    struct Caption
    {
        juce::String text;
        juce::Rectangle<float> area;
        float height;
        bool bold;
        juce::uint32 colour;
        juce::Justification justification;
        float spacing;
    };

    struct Overlay
    {
        juce::String resource;
        int frames;
        int frame;
        juce::Point<int> topLeft;
    };

    struct ValueField
    {
        juce::String parameter;
        juce::Rectangle<int> bounds;
    };

    void layOutTopBar();
    void layOutInput (juce::Rectangle<float> area);
    void layOutTube (juce::Rectangle<float> area);
    void layOutTone (juce::Rectangle<float> area);
    void layOutEqualiser (juce::Rectangle<float> area);
    void layOutOutput (juce::Rectangle<float> area);

    juce::Rectangle<float> section (const juce::String& title, float x, float width);
    void knob (const juce::String& parameter, const juce::String& label, float centreX, float top, bool large, bool bipolar = false);
    void toggle (const juce::String& parameter, const juce::String& caption, float centreX, float top, float width);
    void button (const juce::String& name, const juce::String& eventName, const juce::String& caption,
                 FilmStripArtist::Icon icon, juce::Rectangle<float> bounds);
    void caption (const juce::String& text, juce::Rectangle<float> area, float height, bool bold, juce::uint32 colour,
                  juce::Justification justification = juce::Justification::centred, float spacing = 0.0f);
    void valueField (const juce::String& parameter, juce::Rectangle<float> area);
    void placeStrip (juce::XmlElement& control, const juce::String& resource, const juce::Image& strip, int frames,
                     juce::Point<float> topLeft, int shownFrame);

    float defaultValue (const juce::String& parameter) const;
    juce::String defaultText (const juce::String& parameter) const;
    juce::Image paintBackground() const;
    juce::Image paintThumbnail (const juce::Image& background) const;

    const SkinStyle& style;
    const SkinTypefaces& typefaces;
    const ParameterManager* defaults;
    FilmStripArtist artist;
    SkinPackage* package = nullptr;

    juce::Array<juce::Rectangle<float>> sections;
    juce::Array<juce::Line<float>> dividers;
    juce::Array<Caption> captions;
    juce::Array<Overlay> overlays;
    juce::Array<ValueField> valueFields;
    juce::Rectangle<int> presetField;
    std::map<juce::String, juce::Image> strips;
};
