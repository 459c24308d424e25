#pragma once

#include "skin/panel/GFXButtonBase.h"

/** The skin's button that shows one of N states of a parameter and fires events; clicking
    never changes the parameter.

    Skin element "MultiStateButton": "gfx" (its "framesNum" is not read: "style" "2D" means one
    frame per state, "3D" two per state, up and pressed), "size", "pos", "states" (2 or more),
    "clickEvent" and "radioGroupId". Actions "onClick", "onClickWithCtrl", "onClickWithShift",
    "onRightClick"; Shift and right-button clicks belong to the editor and fire nothing.
*/
class GFXMultiStateButton : public GFXButtonBase,
                            private juce::Timer
{
public:
    /** More states than any strip could show are taken as this many. */
    static constexpr int maxStates = 1 << 16;

    GFXMultiStateButton();
    ~GFXMultiStateButton() override;

    using GFXButtonBase::configure;
    void configure (const juce::XmlElement& element, SkinSource& source) override;
    void addAction (const juce::String& type, int eventId, const juce::String& eventTitle) override;

    /** Shows the state the parameter's normalised value stands for. */
    void parameterValueChanged (Parameter* parameter) override;

    int getStateIndex() const noexcept { return stateIndex; }
    int getNumStates() const noexcept { return states; }
    int getStyle() const noexcept { return style; }
    /** The frame of the strip for the given hover and press state. */
    int getFrameFor (bool isMouseOver, bool isButtonDown) const noexcept;

protected:
    bool pressEditsParameter() const noexcept override { return false; }
    using GFXButtonBase::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void sizeChanged() override { setSize (width, height); }
    void positionChanged() override { setTopLeftPosition (left, top); }

private:
    void timerCallback() override;

    int style = style2D;
    int stateIndex = 0;
    int states = 2;
    int onClickEvent = -1;
    int onClickWithCtrlEvent = -1;
    int onClickWithShiftEvent = -1;
    int onRightClickEvent = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXMultiStateButton)
};
