#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class BasePluginEditor;

/** The editor the host opens: a window-sized frame around the plug-in object's own editor
    component, which outlives every wrapper. Closing the host window hides the component,
    never deletes it.
*/
class AudioProcessorEditorWrapper : public juce::AudioProcessorEditor
{
public:
    AudioProcessorEditorWrapper (juce::AudioProcessor& owner, BasePluginEditor& component);
    ~AudioProcessorEditorWrapper() override;

    void paint (juce::Graphics& g) override;

    BasePluginEditor& getComponent() const noexcept { return component; }

private:
    BasePluginEditor& component;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorEditorWrapper)
};
