/*
 * A collapsible panel: a header that paints the title and holds an arrow button, above an unowned
 * page shown only while the panel is open. The open state is simply the page's visibility.
 * setExpanded keeps that visibility, the panel's height and the arrow's toggle state in step. A
 * press on the header or on any of its children, the arrow included, toggles the panel in
 * mouseDown and notifies listeners. A page that grows while open resizes the panel through
 * childBoundsChanged.
 */
#include "editor/PanelComponent.h"

#include "editor/EditorIcons.h"
#include "widgets/DefaultLookAndFeel.h"

PanelComponent::PanelComponent (const juce::String& panelTitle, juce::Component* page)
    : title (panelTitle),
      content (page)
{
    const auto closed = EditorIcons::createPanelClosedIcon();
    const auto open = EditorIcons::createPanelOpenIcon();
    const auto grey = juce::Colour::greyLevel (0.7f);

    // Each arrow is copied in white for the normal state and in grey for the hover and pressed
    // states.
    const auto closedWhite = EditorIcons::recoloured (closed.get(), juce::Colours::white);
    const auto closedGrey = EditorIcons::recoloured (closed.get(), grey);
    const auto openWhite = EditorIcons::recoloured (open.get(), juce::Colours::white);
    const auto openGrey = EditorIcons::recoloured (open.get(), grey);

    // The first four images draw the closed state; the last four draw the toggled-on, open state.
    arrowButton.setImages (closedWhite.get(), closedGrey.get(), closedGrey.get(), nullptr,
                           openWhite.get(), openGrey.get(), openGrey.get(), nullptr);
    arrowButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    arrowButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    // The editor's look paints every button's background from the text-button colours.
    arrowButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    arrowButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    arrowButton.setWantsKeyboardFocus (false);
    arrowButton.addListener (this);
    header.addAndMakeVisible (arrowButton);

    addAndMakeVisible (header);
    if (content != nullptr)
        addChildComponent (content);

    header.addMouseListener (this, true);
    // The panel starts closed at header height; no listener is registered yet, so the notify
    // reaches no one.
    setExpanded (false, true);
}

PanelComponent::~PanelComponent()
{
    header.removeMouseListener (this);
    arrowButton.removeListener (this);

    // The page belongs to someone else, so it is only detached, not deleted.
    if (content != nullptr)
        removeChildComponent (content);
}

void PanelComponent::setExpanded (bool expanded, bool notify)
{
    if (content != nullptr)
        content->setVisible (expanded);

    // With a 100-high page, an open panel is 24 + 100 + 10 + 15 = 149 high. Closed, or with no
    // page, it is 24.
    const int height = expanded && content != nullptr
                         ? headerHeight + content->getHeight() + contentTop + contentBottom
                         : headerHeight;
    setSize (getWidth(), height);
    // The toggle is read back from visibility, so with no page the arrow stays closed even when
    // asked to expand.
    arrowButton.setToggleState (isExpanded(), juce::dontSendNotification);

    if (notify)
        listeners.call ([this] (Listener& l) { l.panelExpandedChanged (this); });
}

void PanelComponent::addListener (Listener* l)    { listeners.add (l); }
void PanelComponent::removeListener (Listener* l) { listeners.remove (l); }

void PanelComponent::mouseDown (const juce::MouseEvent& e)
{
    // The header forwards its children's presses, so a click on the arrow lands here too. Presses
    // on the page or on the panel itself are ignored.
    if (e.eventComponent == &header || header.isParentOf (e.eventComponent))
        setExpanded (! isExpanded(), true);
}

void PanelComponent::resized()
{
    header.setBounds (0, 0, getWidth(), headerHeight);

    if (content != nullptr)
        content->setBounds (contentLeft, contentTop + headerHeight,
                            juce::jmax (0, getWidth() - contentLeft - contentRight), content->getHeight());
}

void PanelComponent::childBoundsChanged (juce::Component* child)
{
    // A page that changes its own height while open takes the panel along.
    if (child == content && isExpanded())
        setSize (getWidth(), headerHeight + content->getHeight() + contentTop + contentBottom);
}

void PanelComponent::HeaderComponent::paint (juce::Graphics& g)
{
    g.fillAll (panel.findColour (headerBackgroundColourId));
    g.setColour (panel.findColour (headerTextColourId));

    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
        g.setFont (methods->getPanelFont());

    // The title starts past a square as wide as the header is high, plus 4 px, which leaves room
    // for the arrow.
    g.drawText (panel.getTitle(), getLocalBounds().withTrimmedLeft (getHeight() + 4),
                juce::Justification::centredLeft, true);
}

void PanelComponent::HeaderComponent::resized()
{
    // The arrow sits in the header's left square, inset 5 px, which makes it 14 by 14 in a 24-high
    // header.
    panel.arrowButton.setBounds (getLocalBounds().withWidth (getHeight()).reduced (5));
}
