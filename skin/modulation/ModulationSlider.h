#pragma once

#include "widgets/DefaultLookAndFeel.h"
#include <juce_gui_basics/juce_gui_basics.h>

/** The amount control of a modulation route: a horizontal slider from -1 to +1 over a printed
    scale, with a red bar under the scale showing the live modulation (amount times source). */
class ModulationSlider : public juce::Slider
{
public:
    ModulationSlider();
    ~ModulationSlider() override;

    /** The live value of the route's source, clamped to -1..+1; repaints only on a change. */
    void setModulationValue (float newValue);
    float getModulationValue() const noexcept { return modulationValue; }

    float getThumbWidth() const noexcept { return thumbWidth; }
    const juce::Font& getFont() const noexcept { return font; }

    void resized() override;

    /** Draws the scale, the live bar and a downward pointer as the thumb. */
    class OwnLookAndFeel : public juce::LookAndFeel_V2
    {
    public:
        void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                         float sliderPos, float minSliderPos, float maxSliderPos,
                                         juce::Slider::SliderStyle, juce::Slider&) override;
        void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                    float sliderPos, float minSliderPos, float maxSliderPos,
                                    juce::Slider::SliderStyle, juce::Slider&) override;
        int getSliderThumbRadius (juce::Slider&) override;
    };

private:
    void drawScale (juce::Graphics&);
    void drawThumb (juce::Graphics&, int y, int height, float sliderPos);

    float modulationValue = 0.0f;
    float thumbWidth = 16.0f;
    OwnLookAndFeel ownLookAndFeel;
    juce::Font font = DefaultLookAndFeel::getDefaultFont().withHeight (13.0f);

    // Label widths in the font; "-0" and "+0" place the decimal points of "-0.5" and "+0.5" on their ticks.
    int minusOneWidth = 0, minusHalfWidth = 0, minusZeroWidth = 0, zeroWidth = 0, plusZeroWidth = 0,
        plusHalfWidth = 0, plusOneWidth = 0;

    float trackY = 0.0f, trackLength = 0.0f, trackStart = 0.0f, scale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSlider)
};
