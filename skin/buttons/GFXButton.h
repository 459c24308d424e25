#pragma once

#include "skin/panel/GFXButtonBase.h"

/** The skin's push button: it fires events (plain, Command and right-button clicks), optionally
    again and again while held. Linked to a parameter, it fires on press and brackets the press
    in the parameter's change gesture.

    Skin element "Button": the image control's element (a strip of 2 frames: up, pressed),
    "clickEvent" ("onRelease" or "onPress") and "autorepeat" ("yes": again after 1000 ms, then
    every 100 ms). Actions "onClick", "onClickWithCtrl", "onRightClick".
*/
class GFXButton : public GFXButtonBase
{
public:
    explicit GFXButton (const juce::String& name = {});
    ~GFXButton() override;

    using GFXButtonBase::configure;
    void configure (const juce::XmlElement& element, SkinSource& source) override;
    void addAction (const juce::String& type, int eventId, const juce::String& eventTitle) override;

    int getOnClickEvent() const noexcept { return onClickEvent; }
    int getOnClickWithCtrlEvent() const noexcept { return onClickWithCtrlEvent; }
    int getOnRightClickEvent() const noexcept { return onRightClickEvent; }

protected:
    using GFXButtonBase::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;
    void buttonStateChanged() override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    bool lastToggleState = false;
    int onClickEvent = -1;
    int onClickWithCtrlEvent = -1;
    int onRightClickEvent = -1;
    juce::String onClickEventName, onClickWithCtrlEventName, onRightClickEventName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GFXButton)
};
