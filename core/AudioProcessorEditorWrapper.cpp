/*
 * Frames the plug-in's shared editor component in a host window sized to it, and on close only
 * hides and detaches that component.
 */
#include "core/AudioProcessorEditorWrapper.h"

#include "editor/BasePluginEditor.h"

AudioProcessorEditorWrapper::AudioProcessorEditorWrapper (juce::AudioProcessor& owner, BasePluginEditor& editorComponent)
    : juce::AudioProcessorEditor (owner),
      component (editorComponent)
{
    component.editorShown();
    addAndMakeVisible (component);
    setSize (component.getWidth(), component.getHeight());
}

AudioProcessorEditorWrapper::~AudioProcessorEditorWrapper()
{
    // Hidden before removal; nothing is deleted here, as the wrapper holds the component only by
    // reference.
    component.setVisible (false);
    removeChildComponent (&component);
}

void AudioProcessorEditorWrapper::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
}
