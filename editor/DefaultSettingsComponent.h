#pragma once

#include "widgets/InheritedLookAndFeel.h"
#include "widgets/ComboBoxButton.h"
#include "widgets/ComponentRow.h"
#include "widgets/HardLabel.h"

class EnumParameter;

/** The options page "PROCESSING QUALITY": the qualities a new instance starts with, one choice
    for real-time and one for offline rendering. */
class DefaultSettingsComponent : public juce::Component
{
public:
    DefaultSettingsComponent();
    ~DefaultSettingsComponent() override;

    /** Builds the two choices bound to the default real-time and offline quality parameters. */
    void setParameters (EnumParameter* realtime, EnumParameter* offline);

    ComboBoxButton* getRealtimeCombo() const noexcept { return realtimeCombo.get(); }
    ComboBoxButton* getOfflineCombo() const noexcept { return offlineCombo.get(); }

    void resized() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    InheritedLookAndFeel look;
    std::unique_ptr<HardLabel> realtimeLabel, offlineLabel;
    std::unique_ptr<ComboBoxButton> realtimeCombo, offlineCombo;
    std::unique_ptr<ComponentRow> realtimeRow, offlineRow;
    std::unique_ptr<ComponentRow> innerRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultSettingsComponent)
};
