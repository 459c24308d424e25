#pragma once

#include "skin/panel/GFXButtonBase.h"

/** The skin's on/off button, bound to a boolean parameter; buttons with the same radio group id
    in one panel form a radio group. Each click is one change gesture of the parameter.

    Skin element "ToggleButton": "gfx" (its "framesNum" is not read: "style" "2D" means 2
    frames, off and on; "3D" means 4 frames, off, off pressed, on, on pressed), "size", "pos",
    "clickEvent", "radioGroupId" and "paramReset" (absent means false). Action
    "onClickWithCtrl".
*/
class GFXToggleButton : public GFXButtonBase
{
public:
    GFXToggleButton();
    ~GFXToggleButton() override;

    using GFXButtonBase::configure;
    void configure (const juce::XmlElement& element, SkinSource& source) override;
    void addAction (const juce::String& type, int eventId, const juce::String& eventTitle) override;

    /** Shows the parameter's value without writing anything back. */
    void parameterValueChanged (Parameter* parameter) override;

    int getStyle() const noexcept { return style; }
    /** The frame of the strip for the given hover and press state. */
    int getFrameFor (bool isMouseOver, bool isButtonDown) const noexcept;

protected:
    using GFXButtonBase::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void sizeChanged() override { setSize (width, height); }
    void positionChanged() override { setTopLeftPosition (left, top); }

private:
    int style = style2D;
    int onClickWithCtrlEvent = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXToggleButton)
};
