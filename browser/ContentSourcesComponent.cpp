/*
 * Shows one toggle button per content source under a CONTENT header whose expand button hides or
 * shows the title. The sources array and the buttons array are kept in step, so a button's index
 * is also the index of its source, and addSource and removeSource change both together. A click on
 * a source button sets that source's selected flag from the button's new toggle state.
 * updateButtonStates pushes state the other way, from the sources to the buttons, without
 * notifying, so it never triggers buttonClicked.
 */
#include "browser/ContentSourcesComponent.h"
#include "browser/BrowserIcons.h"
#include "browser/ContentBrowser.h"
#include "core/content/ContentSource.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

ContentSourcesComponent::ContentSourcesComponent (ContentBrowser& owner)
    : browser (owner)
{
    BrowserIcons::setToggleButtonImages (expandButton, BrowserIcons::expandOff, BrowserIcons::expandOn);
    expandButton.setClickingTogglesState (true);
    expandButton.setToggleState (true, dontSendNotification);
    expandButton.addListener (this);
    addAndMakeVisible (header);
}

ContentSourcesComponent::~ContentSourcesComponent()
{
    expandButton.removeListener (this);
}

void ContentSourcesComponent::addSource (ContentSource* source)
{
    // A null source or one already listed is ignored, so one source never gets two buttons and the
    // parallel arrays stay aligned.
    if (source == nullptr || sources.contains (source))
        return;

    sources.add (source);
    auto* button = buttons.add (new TextButtonWithIcon (source->getName()));
    button->setButtonText (source->getName());
    button->setClickingTogglesState (true);
    button->setWantsKeyboardFocus (false);
    // The toggle starts from the source's flag without notification, so adding a button does not
    // call setSelected on the source.
    button->setToggleState (source->isSelected(), dontSendNotification);
    button->addListener (this);

    if (source->getName() == "User")
        button->setIcon (*BrowserIcons::create (BrowserIcons::user));
    else if (source->getName().containsIgnoreCase ("Factory"))
        button->setIcon (*BrowserIcons::create (BrowserIcons::factory));

    addAndMakeVisible (button);
    // Colours are only set in lookAndFeelChanged, so it runs here to colour the new button;
    // resized then places it under the others.
    lookAndFeelChanged();
    resized();
}

void ContentSourcesComponent::removeSource (ContentSource* source)
{
    const int index = sources.indexOf (source);
    if (index < 0)
        return;

    // Both arrays lose the same index; the OwnedArray also deletes the removed button.
    sources.remove (index);
    buttons.remove (index);
    resized();
}

void ContentSourcesComponent::updateButtonStates (bool editing)
{
    for (int i = 0; i < sources.size(); ++i)
    {
        const bool on = editing ? sources[i] == browser.getUserSource() : sources[i]->isSelected();
        // dontSendNotification keeps buttonClicked from firing, so the sources' own flags are left
        // unchanged.
        buttons[i]->setToggleState (on, dontSendNotification);
    }
}

void ContentSourcesComponent::setButtonsEnabled (bool shouldBeEnabled)
{
    for (auto* b : buttons)
        b->setEnabled (shouldBeEnabled);
}

void ContentSourcesComponent::buttonClicked (Button* b)
{
    if (b == &expandButton)
    {
        header.setTitleVisible (expandButton.getToggleState());
        return;
    }

    // A button that is not in the list gives index -1, and sources[-1] yields nullptr, so nothing
    // happens.
    const int index = buttons.indexOf (static_cast<TextButtonWithIcon*> (b));
    if (auto* source = sources[index])
        source->setSelected (b->getToggleState(), true);
}

void ContentSourcesComponent::parentHierarchyChanged()
{
    // The colours are only reapplied when look.changed reports a change after the component is
    // moved to another parent.
    if (look.changed (*this))
        lookAndFeelChanged();
}

void ContentSourcesComponent::lookAndFeelChanged()
{
    look.changed (*this);
    auto& laf = getLookAndFeel();
    for (auto* b : buttons)
    {
        b->setColour (TextButton::buttonColourId, laf.findColour (0x0f007009));
        b->setColour (TextButton::buttonOnColourId, laf.findColour (0x0f00700a));
        b->setColour (TextButton::textColourOffId, laf.findColour (0x0f007006));
        b->setColour (TextButton::textColourOnId, laf.findColour (0x0f007007));
    }
}

void ContentSourcesComponent::paint (Graphics& g)
{
    // The filled panel begins one pixel below the header and is inset two pixels on each side.
    const int top = header.getHeight() + 1;
    DefaultLookAndFeel::fillRoundedRectangle (g, { 2, top, getWidth() - 4, getHeight() - top },
                                              findColour (0x0f007003), 1.5f);
}

void ContentSourcesComponent::resized()
{
    header.setSize (getWidth(), header.getHeight());
    // Rows are 20 pixels high, spaced 21 apart, which leaves a 1-pixel gap; with a header height
    // h, button 2 sits at y = h + 3 + 42.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (4, header.getHeight() + 3 + 21 * i, getWidth() - 8, 20);
}
