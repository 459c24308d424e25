#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor component as the plug-in object sees it: made once at start-up, asked for its share
    of the host state and the user settings, and deleted with the plug-in. The editor itself lives
    on a floor above the plug-in object, which reaches it only through this.

    Message thread only.
*/
class PluginEditorInterface : public juce::Component
{
public:
    /** The events the editor handles itself; the plug-in object registers them by name. */
    enum EditorEvent
    {
        optionsEvent = 1000,
        aboutEvent = 1001,
        selectNextPresetEvent = 1002,
        selectPreviousPresetEvent = 1003,
        browsePresetsEvent = 1004,
        savePresetEvent = 1005,
        savePresetAsEvent = 1006,
        copyPresetEvent = 1007,
        pastePresetEvent = 1008,
        storePresetEvent = 1009,
        toggleMidiLearnEvent = 1010,
        restoreDefaultPresetEvent = 1011,
        restoreCurrentPresetEvent = 1012
    };

    /** Builds the pages, reads the editor's global settings and chooses and requests the skin. */
    virtual void initialise() = 0;
    /** Hook, called by the plug-in object after `initialise`. */
    virtual void editorCreated() = 0;
    /** Adds the debug panel (debug mode only). */
    virtual void createDebugPanel() = 0;

    /** The editor's periodic refresh (lamps, meters), running while the editor exists. */
    virtual void startRefreshing (int intervalMs) = 0;
    virtual void stopRefreshing() = 0;

    /** The tag of the editor's elements in the user settings and in the host state. */
    virtual juce::String getEditorElementName() const = 0;
    /** The editor's global choices, kept in the user settings. */
    virtual std::unique_ptr<juce::XmlElement> createGlobalSettingsElement() = 0;
    /** Takes the global choices from the user settings' element; false when it is not the editor's. */
    virtual bool loadGlobalSettingsElement (const juce::XmlElement& element) = 0;
    /** The editor's choices for this instance, kept in the host state. */
    virtual std::unique_ptr<juce::XmlElement> createStateElement() = 0;
    virtual bool loadStateElement (const juce::XmlElement& element) = 0;

    /** Tells the user that the settings could not be written; the changes wait for the next write. */
    virtual void settingsNotSaved (const juce::String& message) { juce::ignoreUnused (message); }
};
