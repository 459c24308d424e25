#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The linear-slider look shared by the default look-and-feel and the skin switch's own look:
    a plain grey track, narrow rounded thumbs and a bold text box for bar sliders. */
class DefaultSliderLAF : public juce::LookAndFeel_V3
{
public:
    DefaultSliderLAF();

    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;

    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;

    int getSliderThumbRadius (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    void drawThumb (juce::Graphics&, juce::Rectangle<int> thumb);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultSliderLAF)
};
