#pragma once

#include "skin/BaseGFXController.h"

/** The skin control of a MIDI channel parameter: a rotary drag whose 0..1 value stands for "ALL"
    and the channels 1 to 16. With a film strip it shows the channel's frame (frame 0 when
    disabled, frame 1 "ALL", then the channels); without one it writes the channel in a box.

    Skin element "MidiChannelDisplay": the image control's element.
*/
class GFXMidiChannelDisplay : public BaseGFXController,
                              public juce::Slider
{
public:
    GFXMidiChannelDisplay();
    ~GFXMidiChannelDisplay() override;

    using BaseGFXController::addListener;
    using juce::Slider::addListener;

    using BaseGFXController::configure;
    void configure (const juce::XmlElement& element, SkinSource& source) override;

    void parameterValueChanged (Parameter* parameter) override;

    /** The channel a value stands for: 0 for all channels, else 1 to 16. */
    static int channelForValue (double value) noexcept;

    /** The frame of the strip shown now. */
    int getFrameToDraw() const noexcept;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    void valueChanged() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void blinkStateChanged() override { repaint(); }

    bool pressIgnored = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXMidiChannelDisplay)
};
