#pragma once

#include "core/parameters/Parameter.h"
#include "editor/GUIPickerComponent.h"
#include "editor/MidiMapComponent.h"
#include "editor/QualitySettingsComponent.h"
#include "widgets/FloatingComponentOwner.h"

class BasePlugin;

/** The strip along the bottom of the editor: one message at a time on the left, chosen by
    priority and cleared by a timer, and on the right the buttons that open the quality, MIDI and
    skin-size pages just above the bar. */
class StatusBar : public juce::Component,
                  public juce::Timer,
                  public FloatingComponentOwner,
                  public juce::Button::Listener,
                  public Parameter::Listener,
                  public RadioTextButtons::Listener
{
public:
    /** How long a temporary message stays. */
    static constexpr int temporaryMessageMs = 3000;

    explicit StatusBar (BasePlugin& processor);
    ~StatusBar() override;

    /** Shows the text unless it is already shown or a message of higher priority is; a timeout of
        1 ms or more clears it after that time, 0 keeps it. */
    void setMessage (const juce::String& text, int priority, int timeoutMs);
    void showTemporaryMessage (const juce::String& text, int priority, bool clearFirst);
    void showPermanentMessage (const juce::String& text, int priority, bool clearFirst);
    /** Clears the message when its priority is not above `priority`; -1 clears any. */
    void clearMessage (int priority);

    const juce::String& getMessage() const noexcept { return message; }
    int getPriority() const noexcept { return priority; }

    TextButtonWithIcon& getQualityButton() noexcept { return qualityButton; }
    TextButtonWithIcon& getMidiButton() noexcept { return midiButton; }
    TextButtonWithIcon& getGuiButton() noexcept { return guiButton; }
    MidiMapComponent& getMidiMapPage() noexcept { return midiMapPage; }
    GUIPickerComponent& getGuiPickerPage() noexcept { return guiPickerPage; }
    QualitySettingsComponent& getQualityPage() noexcept { return qualityPage; }

    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    void parameterChanged (Parameter*) override;
    void radioTextButtonsClicked (RadioTextButtons*) override;
    void floatingComponentClosed (juce::Component* floating, juce::Component* clicked) override;
    void paint (juce::Graphics&) override;
    /** Where the message goes: left of the buttons. A longer message ends in an ellipsis. */
    juce::Rectangle<int> getMessageArea() const;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    bool offersQuality() const;
    void updateQualityText();
    void openPage (juce::Component& page, juce::Button& button);
    void closePage (juce::Component& page);
    juce::Button* buttonOfPage (juce::Component* page);

    BasePlugin& processor;
    MidiMapComponent midiMapPage;
    GUIPickerComponent guiPickerPage;
    QualitySettingsComponent qualityPage;
    TextButtonWithIcon qualityButton { "Normal" }, midiButton { "MIDI" }, guiButton { "GUI" };
    juce::Font font;
    juce::String message;
    int priority = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
