#pragma once

#include "editor/StatusBarPage.h"
#include "widgets/RadioTextButtons.h"
#include "widgets/TextButtonWithIcon.h"

class BasePlugin;

/** The status bar's quality page: the real-time and the offline processing quality, one choice
    list open at a time under its heading button. */
class QualitySettingsComponent : public StatusBarPage,
                                 public juce::Button::Listener
{
public:
    explicit QualitySettingsComponent (BasePlugin& processor);
    ~QualitySettingsComponent() override;

    RadioTextButtons& getRealtimeChoices() noexcept { return realtimeChoices; }
    RadioTextButtons& getOfflineChoices() noexcept { return offlineChoices; }
    TextButtonWithIcon& getRealtimeButton() noexcept { return realtimeButton; }
    TextButtonWithIcon& getOfflineButton() noexcept { return offlineButton; }

    void buttonClicked (juce::Button*) override;
    void resized() override;

private:
    BasePlugin& processor;
    TextButtonWithIcon realtimeButton, offlineButton;
    RadioTextButtons realtimeChoices, offlineChoices;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QualitySettingsComponent)
};
