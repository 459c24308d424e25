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
        editorComponent->editorHidden();
        editorComponent->setVisible (false);
        removeChildComponent (editorComponent);
    }

    // On Linux the framework's VST client, when the host closes the plug-in with this window
    // open, starts its own message thread again before the window holding this frame leaves
    // the desktop; a repaint still pending there then runs on a window being deleted. Taken off
    // the desktop now, while the host still drives the message loop, it leaves nothing behind.
    if (auto* window = holder.getComponent(); window != nullptr && window->isOnDesktop())
        window->removeFromDesktop();
}

void AudioProcessorEditorWrapper::childBoundsChanged (juce::Component* child)
{
    // The editor sizes itself to its skin; following it makes the framework ask the host to
    // resize its window, and the rectangle the host reads is this frame's.
    if (child == nullptr || child != component.getComponent() || child->getBounds() == getLocalBounds())
        return;

    setSize (child->getWidth(), child->getHeight());

    // On Linux the framework's VST client resizes the host's window behind its holder's back,
    // so the window's peer keeps the old size until the window system reports the new one, at
    // times never: a grown part stays unpainted, and a window that should shrink keeps its old
    // size with nothing painted past the editor. The peer is given the editor's size.
    if (auto* window = holder.getComponent(); window != nullptr && window->isOnDesktop())
        if (auto* peer = window->getPeer())
            if (peer->getBounds().getWidth() != getWidth() || peer->getBounds().getHeight() != getHeight())
                peer->setBounds (peer->getBounds().withSize (getWidth(), getHeight()), false);
}

void AudioProcessorEditorWrapper::parentHierarchyChanged()
{
    // The client takes this frame out of its window before deleting it, so the window is kept.
    if (auto* parent = getParentComponent())
        holder = parent;
}

void AudioProcessorEditorWrapper::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
}
