#pragma once

#include "core/binding/ParameterController.h"
#include <juce_gui_basics/juce_gui_basics.h>

class BasePlugin;

/** The pop-up a right-click on a control opens: the parameter's name and value, and the MIDI
    controller that drives it, with MIDI learn and clear. Collapsed it shows the controller
    number; expanded, the learn buttons. */
class ParameterInfo : public juce::Component,
                      public ParameterController,
                      public juce::Button::Listener,
                      public juce::Timer
{
public:
    /** Hears of the pop-up changing size and of the user confirming with OK. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void parameterInfoResized (ParameterInfo*) {}
        /** May delete the pop-up. */
        virtual void parameterInfoClosed (ParameterInfo*) {}
    };

    /** The narrowest pop-up; a long parameter name widens it. */
    static constexpr int popupWidth = 128;
    /** How often a running learn is looked at. */
    static constexpr int learnPollMs = 50;

    ParameterInfo (BasePlugin* owner, Parameter* parameter);
    ~ParameterInfo() override;

    /** Nothing when already in that state. */
    void setExpanded (bool expanded, bool notify);
    bool isExpanded() const noexcept { return expandButton.getToggleState(); }
    bool isValueShown() const noexcept { return valueLabel.isVisible(); }
    bool isLearning() const noexcept { return isTimerRunning(); }
    Parameter* getShownParameter() const noexcept { return parameter; }

    juce::Label& getValueLabel() noexcept { return valueLabel; }
    juce::Label& getCcLabel() noexcept { return ccLabel; }
    juce::Label& getCollapsedCcLabel() noexcept { return collapsedCcLabel; }
    juce::TextButton& getLearnButton() noexcept { return learnButton; }
    juce::TextButton& getClearButton() noexcept { return clearButton; }
    juce::TextButton& getOkButton() noexcept { return okButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::DrawableButton& getExpandButton() noexcept { return expandButton; }
    juce::Drawable* getMidiIcon() const noexcept { return midiIcon.get(); }

    void addListener (Listener*);
    void removeListener (Listener*);

    /** Closes the pop-up as the user leaves it: a learn or clear not confirmed is undone. */
    void dismiss();

    void parameterValueChanged (Parameter*) override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;
    bool keyPressed (const juce::KeyPress&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class MidiCCComponent : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
    };

    void layout (bool notify);
    /** A white box across the pop-up at that height, as the value's. */
    juce::Rectangle<int> boxArea (int y) const;

    static constexpr int margin = 6, nameLeft = 28;
    void updateControllerLabels();
    void showLearnButtons (bool learnAndClear);
    void setIconRed (bool red);
    void notifyClosed();

    BasePlugin* owner;
    Parameter* parameter;
    int width = popupWidth;
    juce::Label nameLabel, valueLabel;
    MidiCCComponent midiSection;
    juce::Component collapsedRow;
    juce::Label midiTitleLabel { {}, "MIDI CC" }, ccLabel;
    juce::TextButton learnButton { "Learn" }, clearButton { "Clear" }, okButton { "OK" }, cancelButton { "Cancel" };
    std::unique_ptr<juce::Drawable> midiIcon;
    int savedController = -1;
    std::unique_ptr<juce::Drawable> collapsedIcon;
    juce::Label collapsedCcLabel;
    juce::DrawableButton expandButton { {}, juce::DrawableButton::ImageFitted };
    std::unique_ptr<juce::Drawable> headerIcon;
    juce::ListenerList<Listener> listeners;
    bool iconIsRed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterInfo)
};
