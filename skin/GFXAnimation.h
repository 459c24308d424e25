#pragma once

#include "skin/BaseGFXController.h"

/** The skin's passive film-strip display: one frame chosen from a parameter's value, from a
    value or a frame number set by code (level meters, digit cells), or lit for a while (the
    MIDI activity light).

    Skin element "Animation": the image control's element; a link lets a parameter choose the
    frame.
*/
class GFXAnimation : public BaseGFXController,
                     public juce::Component,
                     private juce::Timer
{
public:
    GFXAnimation();
    ~GFXAnimation() override;

    using BaseGFXController::configure;
    void configure (const juce::XmlElement& element, SkinSource& source) override;

    void parameterValueChanged (Parameter* parameter) override;

    /** Shows the frame a value of 0..1 selects (values outside are clamped). */
    void setValue (float value);
    /** Shows the given frame. */
    void setFrame (int frameIndex);
    /** Shows the given frame for a while, then frame 0; a second call restarts the while. */
    void showFrameFor (int frameIndex, int milliseconds);

    int getFrame() const noexcept { return frame; }

    void paint (juce::Graphics& g) override;

protected:
    void sizeChanged() override;
    void positionChanged() override;
    void blinkStateChanged() override { repaint(); }

private:
    void timerCallback() override;

    int frame = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXAnimation)
};
