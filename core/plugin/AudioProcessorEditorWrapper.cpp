/*
 * Shows a BasePluginEditor the wrapper does not own. It tells the editor it is shown and adds it
 * at the editor's size; on destruction it hides and detaches the editor, unless the editor is
 * already gone.
 */
#include "core/plugin/AudioProcessorEditorWrapper.h"

AudioProcessorEditorWrapper::AudioProcessorEditorWrapper (juce::AudioProcessor& owner, BasePluginEditor& editorComponent)
    : juce::AudioProcessorEditor (owner),
      component (&editorComponent)
{
    editorComponent.editorShown();
    addAndMakeVisible (editorComponent);
    setSize (editorComponent.getWidth(), editorComponent.getHeight());
}

AudioProcessorEditorWrapper::~AudioProcessorEditorWrapper()
{
    if (auto* editorComponent = component.getComponent())
    {
        editorComponent->setVisible (false);
        removeChildComponent (editorComponent);
    }
}

void AudioProcessorEditorWrapper::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
}
