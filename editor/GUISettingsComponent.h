#pragma once

#include "widgets/ComboBoxButton.h"
#include "widgets/ComponentRow.h"
#include "widgets/HardLabel.h"
#include "widgets/InheritedLookAndFeel.h"

class BasePluginEditor;

/** The options page "USER INTERFACE": the skin a new editor opens with, one choice per
    installed skin, smallest first. The choice takes effect the next time an editor opens. */
class GUISettingsComponent : public juce::Component,
                             public ComboBoxButton::Listener
{
public:
    /** One installed skin and its preview. */
    struct SkinRecord
    {
        juce::String name;
        juce::Rectangle<int> bounds;
        juce::Image picture;
    };

    /** Hears of the user's choice. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void skinSelected (GUISettingsComponent*) {}
        virtual void skinListChanged (GUISettingsComponent*) {}
    };

    explicit GUISettingsComponent (BasePluginEditor& editor);
    ~GUISettingsComponent() override;

    /** Shows the skin of that name (case ignored); with notify the listeners hear of it. A name
        no record has changes nothing. */
    void selectSkin (const juce::String& name, bool notify);
    /** The shown skin's record, or null. */
    const SkinRecord* getSelectedRecord() const;

    /** The largest skin that fits the main display's user area (which must start at the origin),
        else the smallest; empty with no skins. */
    static juce::String chooseDefaultSkin (const juce::Array<SkinRecord>& sortedRecords,
                                           std::optional<juce::Rectangle<int>> userArea);

    const juce::String& getDefaultSkinName() const noexcept { return defaultSkinName; }
    /** Chooses the default again for the main display as it is now, and returns it. */
    const juce::String& workOutDefaultSkinName();
    const juce::Array<SkinRecord>& getRecords() const noexcept { return skins; }
    ComboBoxButton& getSkinCombo() noexcept { return skinCombo; }

    void addListener (Listener*);
    void removeListener (Listener*);

    void comboBoxButtonChanged (ComboBoxButton*) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    InheritedLookAndFeel look;
    BasePluginEditor& editor;
    ComponentRow row;
    HardLabel sizeLabel { {}, "Skin size" };
    ComboBoxButton skinCombo;
    juce::Array<SkinRecord> skins;
    juce::String defaultSkinName;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUISettingsComponent)
};
