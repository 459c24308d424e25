#pragma once

#include "widgets/CheckBox_V2.h"

class BasePlugin;

/** The options page "PRESETS": whether stepping to the next or previous preset warns first when
    the current one was changed. */
class PresetSettingsComponent : public juce::Component
{
public:
    explicit PresetSettingsComponent (BasePlugin& processor);

    CheckBox_V2& getWarningBox() noexcept { return warningBox; }
    bool isWarningOn() const noexcept { return warningBox.isChecked(); }

    void resized() override;

private:
    CheckBox_V2 warningBox { "If parameters were changed show warning before loading Prev/Next preset" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSettingsComponent)
};
