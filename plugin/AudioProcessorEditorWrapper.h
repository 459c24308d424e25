#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/BasePluginEditor.h"
#include "widgets/HostWindowWatch.h"

/** The editor the host opens: a window-sized frame around the plug-in object's own editor
    component, which normally outlives every wrapper. Closing the host window hides the component,
    never deletes it.
*/
class AudioProcessorEditorWrapper : public juce::AudioProcessorEditor
{
public:
    AudioProcessorEditorWrapper (juce::AudioProcessor& owner, BasePluginEditor& component);
    ~AudioProcessorEditorWrapper() override;

    void paint (juce::Graphics& g) override;
    void childBoundsChanged (juce::Component* child) override;
    void parentHierarchyChanged() override;

    /** The wrapped editor component, or null once the plug-in object has deleted it. */
    BasePluginEditor* getComponent() const noexcept { return component.getComponent(); }

private:
    // The plug-in object owns the component; a host that keeps its window past the plug-in's
    // teardown finds it gone instead of dangling.
    juce::Component::SafePointer<BasePluginEditor> component;
    // The host window's holder the client put this frame in.
    juce::Component::SafePointer<juce::Component> holder;
    // Events the framework's X connection left in its queue, and hosts that hide the window
    // instead of closing the editor: a choice waiting for the next opening applies when the
    // window is shown again, and the keys go back where they were.
    HostWindowWatch windowWatch { *this, [this]
    {
        if (auto* editorComponent = component.getComponent())
            editorComponent->editorReshown();
    } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorEditorWrapper)
};
