#include "plugin/AudioProcessorEditorWrapper.h"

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

void AudioProcessorEditorWrapper::childBoundsChanged (juce::Component* child)
{
    // The editor sizes itself to its skin; following it makes the framework ask the host to
    // resize its window, and the rectangle the host reads is this frame's.
    if (child != nullptr && child == component.getComponent() && child->getBounds() != getLocalBounds())
        setSize (child->getWidth(), child->getHeight());
}

void AudioProcessorEditorWrapper::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
}
