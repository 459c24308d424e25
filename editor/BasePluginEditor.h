#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BasePlugin;

/** The editor component the plug-in object creates once and keeps for its whole life.

    The host's editor windows wrap it (`AudioProcessorEditorWrapper`) and come and go around it.
    For now it is the bare shell: the size of an editor without a skin and the start-up hooks
    the plug-in object calls.
*/
class BasePluginEditor : public juce::Component,
                         public juce::Timer
{
public:
    /** Width and height of the editor when no skin gives its size. */
    static constexpr int defaultWidth = 800;
    static constexpr int defaultHeight = 616;

    BasePluginEditor (BasePlugin& processor, bool skinsSelectable);
    ~BasePluginEditor() override;

    /** Builds the editor's parts; called by the plug-in object right after construction. */
    virtual void initialise();
    /** Hook, called by the plug-in object after `initialise`. */
    virtual void editorCreated() {}
    /** Adds the debug controls (debug mode only). */
    virtual void createDebugPanel() {}
    /** Called each time a host editor window wraps this component. */
    virtual void editorShown();
    /** Called from the 25 ms timer with the editor's visibility. */
    virtual void periodicUpdate (bool /*visible*/) {}

    /** The tag of the editor's elements in the user settings and in the host state. */
    virtual juce::String getEditorElementName() const { return "Editor"; }
    /** The editor's global choices, kept in the user settings; none here. */
    virtual std::unique_ptr<juce::XmlElement> createGlobalSettingsElement() { return nullptr; }
    virtual bool loadGlobalSettingsElement (const juce::XmlElement&) { return false; }
    /** The editor's choices for this instance, kept in the host state; none here. */
    virtual std::unique_ptr<juce::XmlElement> createStateElement() { return nullptr; }
    /** Called on the message thread only. */
    virtual bool loadStateElement (const juce::XmlElement&) { return false; }

    BasePlugin& getProcessor() const noexcept { return processor; }
    bool hasBeenShown() const noexcept { return shownOnce; }

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    BasePlugin& processor;
    bool skinsSelectable;
    bool shownOnce = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasePluginEditor)
};
