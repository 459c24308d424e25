#pragma once

#include "skin/panel/GFXSliderController.h"
#include "widgets/DefaultSliderLAF.h"

/** The skin's multi-position switch and linear fader: a film strip whose frame follows a
    parameter's normalised value, worked as a rotary (vertical drag) or as a horizontal or
    vertical slider. A strip of n frames snaps visually to n positions while the parameter takes
    the continuous value. Disabled, it shows frame 0.

    Skin element "Switch": the image control's element, "style" ("Rotary", "Horizontal" or
    "Vertical", ignoring case), "thumb" (the thumb radius of the linear styles) and "paramReset"
    (absent means false for the linear styles).
*/
class GFXSwitch : public GFXSliderController
{
public:
    /** How the switch is worked. */
    enum StyleKind
    {
        vertical = 0,
        horizontal = 1,
        rotary = 2
    };

    /** The switch's look: the shared linear-slider look with the switch's own thumb radius, so a
        linear switch keeps that many pixels of its track free at each end. */
    class LF : public DefaultSliderLAF
    {
    public:
        explicit LF (GFXSwitch& owner) : owningSwitch (owner) {}
        int getSliderThumbRadius (juce::Slider&) override { return owningSwitch.getThumb(); }

    private:
        GFXSwitch& owningSwitch;
    };

    /** A thumb radius beyond the size of any control. */
    static constexpr int maxThumb = 1 << 15;

    GFXSwitch();
    ~GFXSwitch() override;

    using GFXSliderController::configure;
    void configure (const juce::XmlElement& element, SkinSource& source) override;

    /** Sets how the switch is worked (a StyleKind) and repaints. */
    void setStyle (int kind);
    int getStyle() const noexcept { return styleKind; }

    /** Sets the thumb radius of the linear styles: the pixels kept free at each end of the track
        (0 to maxThumb). */
    void setThumb (int radius);
    int getThumb() const noexcept { return thumb; }

    /** The frame of the strip shown now: frame 0 while the switch or a parent is disabled. */
    int getFrameToDraw() const noexcept override;

protected:
    juce::String getUnlinkedValueText() const override { return juce::String (getValue()); }

private:
    LF lookAndFeel { *this };
    int styleKind = rotary;
    int thumb = 10;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXSwitch)
};
