/*
 * Shows one frame of a film strip, chosen by a linked parameter, a value or a frame number, or
 * briefly by a one-shot timer that falls back to frame 0. Without a picture it paints a square
 * whose dot grows with the frame.
 */
#include "skin/GFXAnimation.h"

GFXAnimation::GFXAnimation() = default;

GFXAnimation::~GFXAnimation()
{
    stopTimer();
}

void GFXAnimation::configure (const juce::XmlElement& element, SkinSource& source)
{
    BaseGFXController::configure (element, source);
    // A new skin starts at frame 0, whatever was shown before.
    frame = 0;
    repaint();
}

void GFXAnimation::parameterValueChanged (Parameter* parameter)
{
    if (parameter != nullptr)
        setValue (parameter->getNormalisedValue());
}

void GFXAnimation::setValue (float value)
{
    setFrame (frameForValue (juce::jlimit (0.0f, 1.0f, value)));
}

void GFXAnimation::setFrame (int frameIndex)
{
    if (frameIndex != frame)
    {
        frame = frameIndex;
        repaint();
    }
}

void GFXAnimation::showFrameFor (int frameIndex, int milliseconds)
{
    setFrame (frameIndex);
    // Starting a running timer restarts its interval, so repeated calls keep the frame lit.
    startTimer (milliseconds);
}

void GFXAnimation::timerCallback()
{
    // One shot: the timer is stopped at once so the callback does not repeat.
    stopTimer();
    setFrame (0);
}

void GFXAnimation::sizeChanged()
{
    setSize (width, height);
}

void GFXAnimation::positionChanged()
{
    setTopLeftPosition (left, top);
}

void GFXAnimation::paint (juce::Graphics& g)
{
    if (hasImage())
    {
        drawFrame (g, frameWhileBlinking (frame));
        return;
    }

    // Without a picture: a small square with a dot that grows with the frame.
    const auto square = juce::Rectangle<float> (juce::jmax (0.0f, (float) getWidth() / 2.0f - 8.0f),
                                                juce::jmax (0.0f, (float) getHeight() / 2.0f - 8.0f),
                                                16.0f, 16.0f);
    g.setColour (juce::Colour::greyLevel (0.9f));
    g.fillRect (square);
    g.setColour (juce::Colours::black);
    g.drawRect (square, 1.0f);

    if (framesNum > 1)
    {
        // Runs from 0 at frame 0 to 10 pixels at the last frame; with 5 frames, frame 2 gives 5.
        const float diameter = (float) frame / (float) (framesNum - 1) * 10.0f;
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (square.getCentre()));
    }
}
