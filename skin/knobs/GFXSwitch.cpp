#include "skin/knobs/GFXSwitch.h"

namespace
{
juce::Slider::SliderStyle sliderStyleFor (int kind)
{
    switch (kind)
    {
        case GFXSwitch::vertical:   return juce::Slider::LinearVertical;
        case GFXSwitch::horizontal: return juce::Slider::LinearHorizontal;
        default:                    return juce::Slider::RotaryVerticalDrag;
    }
}
}

GFXSwitch::GFXSwitch()
{
    setLookAndFeel (&lookAndFeel);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderStyle (sliderStyleFor (styleKind));
    setRange (0.0, 1.0, 0.001);
    setValue (0.0, juce::dontSendNotification);
}

GFXSwitch::~GFXSwitch()
{
    setLookAndFeel (nullptr);
}

void GFXSwitch::configure (const juce::XmlElement& element, SkinSource& source)
{
    BaseGFXController::configure (element, source);
    setBounds (left, top, width, height);

    const auto style = element.getStringAttribute ("style");

    if (style.equalsIgnoreCase ("Rotary"))
        setStyle (rotary);
    else if (style.equalsIgnoreCase ("Horizontal"))
        setStyle (horizontal);
    else if (style.equalsIgnoreCase ("Vertical"))
        setStyle (vertical);

    setThumb (element.getIntAttribute ("thumb", thumb));

    // A fader is reset by a double-click only when the skin asks for it; a rotary switch keeps
    // the usual default.
    if (styleKind != rotary && ! element.hasAttribute ("paramReset"))
        setParamReset (false);

    repaint();
}

void GFXSwitch::setStyle (int kind)
{
    styleKind = kind;
    setSliderStyle (sliderStyleFor (kind));
    repaint();
}

void GFXSwitch::setThumb (int radius)
{
    // The track's ends move with the thumb, so the slider lays itself out again.
    thumb = juce::jlimit (0, maxThumb, radius);
    resized();
}

int GFXSwitch::getFrameToDraw() const noexcept
{
    if (! isEnabled())
        return 0;

    return frameWhileBlinking (frameForValue ((float) getValue()));
}
