#pragma once

#include "widgets/AlertWindow.h"
#include "widgets/CheckBox_V2.h"
#include "widgets/DefaultLookAndFeel.h"

class BasePluginEditor;

/** Asks before the next or previous preset replaces changed settings: "Yes" saves first, "No"
    moves on, "Cancel" stays. Its check box turns the warning off; while ticked, "Yes" is
    disabled, since a user who never wants the question also does not want to save now. */
class PresetChangedAlert : public Zor::AlertWindow
{
public:
    /** The check box's look: its text in the regular face rather than the buttons' bold one. */
    class LAF : public DefaultLookAndFeel
    {
    public:
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    };

    /** Builds the question for the editor and shows it in the parent, or in the editor. */
    PresetChangedAlert (BasePluginEditor& editor, juce::Component* parent);
    ~PresetChangedAlert() override;

    CheckBox_V2& getDontShowAgainBox() noexcept { return dontShowAgainBox; }
    bool isDontShowAgainTicked() const noexcept { return dontShowAgainBox.isChecked(); }
    juce::TextButton* getYesButton() const noexcept { return yesButton; }
    juce::TextButton* getNoButton() const noexcept { return noButton; }

    void fitToMessage() override;
    void buttonClicked (juce::Button*) override;
    void resized() override;

private:
    BasePluginEditor& editor;
    LAF lookAndFeel;
    CheckBox_V2 dontShowAgainBox { "Don't show this warning again" };
    juce::TextButton* yesButton = nullptr;
    juce::TextButton* noButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetChangedAlert)
};
