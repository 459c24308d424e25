/*
 * Draws a one-line prioritised message on the left and, on the right, toggle buttons that each
 * float a page just above the bar. A timer clears timed messages. Pressing a button opens its
 * page. A choice made inside a page closes it. When a page closes through a click elsewhere,
 * floatingComponentClosed turns its button off. The quality button exists only when the plugin has
 * a quality parameter. It shows both quality values and is refreshed by async parameter callbacks.
 */
#include "editor/StatusBar.h"

#include "core/parameters/ParameterManager.h"
#include "core/pluginbase/BasePlugin.h"
#include "editor/EditorIcons.h"
#include "widgets/DefaultLookAndFeel.h"

StatusBar::StatusBar (BasePlugin& owner)
    : processor (owner),
      midiMapPage (owner),
      guiPickerPage (owner),
      qualityPage (owner)
{
    // Starts with an empty message at priority 0 and no timer.
    clearMessage (-1);

    auto& manager = processor.getParameterManager();

    // Without a quality parameter the button is never added, so the layout and message area skip
    // it.
    if (offersQuality())
    {
        manager.addAsyncListener (BasePlugin::realtimeQualityIndex, this);
        manager.addAsyncListener (BasePlugin::offlineQualityIndex, this);
        qualityButton.setClickingTogglesState (true);
        if (auto icon = EditorIcons::createQualityIcon())
            qualityButton.setIcon (*icon);
        qualityButton.addListener (this);
        addAndMakeVisible (qualityButton);

        // The real quality from the first paint on, not a placeholder until the first change.
        updateQualityText();
    }

    midiButton.setText ("MIDI", false);
    guiButton.setText ("GUI", false);

    const std::pair<TextButtonWithIcon*, std::unique_ptr<juce::Drawable>> buttons[] = {
        { &midiButton, EditorIcons::createMidiIcon() },
        { &guiButton, EditorIcons::createSkinIcon() }
    };

    for (auto& [button, icon] : buttons)
    {
        button->setClickingTogglesState (true);
        if (icon != nullptr)
            button->setIcon (*icon);
        button->addListener (this);
        addAndMakeVisible (button);
    }

    qualityPage.getRealtimeChoices().addListener (this);
    qualityPage.getOfflineChoices().addListener (this);

    // These page buttons close their page after use.
    for (auto* b : { &midiMapPage.getLoadButton(), &midiMapPage.getSaveButton(),
                     &guiPickerPage.getBigButton(), &guiPickerPage.getSmallButton() })
        b->addListener (this);
}

StatusBar::~StatusBar()
{
    // Pages are hidden before they are destroyed as members.
    for (auto* page : std::initializer_list<juce::Component*> { &midiMapPage, &guiPickerPage, &qualityPage })
        FloatingComponentHost::hide (this, page);

    auto& manager = processor.getParameterManager();
    // Both listeners are removed whether or not quality was offered; a missing parameter is
    // skipped.
    for (const int index : { (int) BasePlugin::realtimeQualityIndex, (int) BasePlugin::offlineQualityIndex })
        if (auto* p = manager.getParameter (index))
            p->removeAsyncListener (this);
}

bool StatusBar::offersQuality() const
{
    return processor.getQualityParameter() != nullptr;
}

//==============================================================================
void StatusBar::setMessage (const juce::String& text, int newPriority, int timeoutMs)
{
    // An equal priority replaces the message, and a lower one is dropped: with priority 2 showing,
    // a priority 1 message is ignored. Identical text returns before the timer restarts.
    if (text == message || priority > newPriority)
        return;

    priority = newPriority;
    message = text;

    if (timeoutMs >= 1)
        startTimer (timeoutMs);
    else
        stopTimer();

    repaint();
}

void StatusBar::showTemporaryMessage (const juce::String& text, int newPriority, bool clearFirst)
{
    if (clearFirst)
        clearMessage (-1);

    setMessage (text, newPriority, temporaryMessageMs);
}

void StatusBar::showPermanentMessage (const juce::String& text, int newPriority, bool clearFirst)
{
    if (clearFirst)
        clearMessage (-1);

    setMessage (text, newPriority, 0);
}

void StatusBar::clearMessage (int p)
{
    // With p = 3, a message at priority 5 stays, while one at 3 or below is cleared.
    if (p != -1 && priority > p)
        return;

    // Reset first, so setMessage's priority check cannot block the empty text.
    priority = 0;
    setMessage ({}, 0, 0);
}

void StatusBar::timerCallback()
{
    clearMessage (-1);
}

//==============================================================================
void StatusBar::updateQualityText()
{
    auto& manager = processor.getParameterManager();
    auto* realtime = manager.getParameter (BasePlugin::realtimeQualityIndex);
    auto* offline = manager.getParameter (BasePlugin::offlineQualityIndex);

    if (realtime != nullptr && offline != nullptr)
        qualityButton.setText (realtime->getValueString() + " / " + offline->getValueString(), false);
}

void StatusBar::parameterChanged (Parameter*)
{
    if (offersQuality())
        updateQualityText();
}

void StatusBar::openPage (juce::Component& page, juce::Button& button)
{
    // The page's right edge lines up with the button's right edge, and its bottom sits 1 px above
    // the button.
    FloatingComponentHost::show (this, &page, { button.getWidth() - page.getWidth(), -page.getHeight() - 1 },
                                 &button, this);
}

void StatusBar::closePage (juce::Component& page)
{
    FloatingComponentHost::hide (this, &page);
}

juce::Button* StatusBar::buttonOfPage (juce::Component* page)
{
    if (page == &midiMapPage)   return &midiButton;
    if (page == &guiPickerPage) return &guiButton;
    if (page == &qualityPage)   return &qualityButton;
    return nullptr;
}

void StatusBar::buttonClicked (juce::Button* button)
{
    if (button == &midiButton || button == &guiButton || button == &qualityButton)
    {
        // A click that turns a button off does nothing here.
        if (! button->getToggleState())
            return;

        if (button == &midiButton)
            openPage (midiMapPage, midiButton);
        else if (button == &guiButton)
            openPage (guiPickerPage, guiButton);
        else
            openPage (qualityPage, qualityButton);

        return;
    }

    if (button == &midiMapPage.getLoadButton() || button == &midiMapPage.getSaveButton())
        closePage (midiMapPage);
    else if (button == &guiPickerPage.getBigButton() || button == &guiPickerPage.getSmallButton())
        closePage (guiPickerPage);
}

void StatusBar::radioTextButtonsClicked (RadioTextButtons*)
{
    closePage (qualityPage);
}

void StatusBar::floatingComponentClosed (juce::Component* floating, juce::Component* clicked)
{
    // A click on the page's own button is left alone, since that click sets the button's state
    // itself.
    if (auto* button = buttonOfPage (floating))
        if (clicked != button)
            button->setToggleState (false, juce::dontSendNotification);
}

//==============================================================================
void StatusBar::paint (juce::Graphics& g)
{
    g.fillAll (findColour (DefaultLookAndFeel::statusBarBackgroundColourId));
    g.setColour (findColour (DefaultLookAndFeel::statusBarTextColourId));
    g.setFont (font);
    g.drawText (message, getMessageArea(), juce::Justification::centredLeft, true);
}

juce::Rectangle<int> StatusBar::getMessageArea() const
{
    int right = getWidth();
    // The text stops 4 px before the leftmost visible button that belongs to the bar.
    for (auto* b : { &qualityButton, &midiButton, &guiButton })
        if (b->isVisible() && b->getParentComponent() == this)
            right = juce::jmin (right, b->getX() - 4);

    // With a width of 400 and the leftmost button at 200, the area is 191 px wide, starting at x
    // 5.
    return { 5, 0, juce::jmax (0, right - 5), getHeight() };
}

void StatusBar::resized()
{
    // Buttons are placed right to left, starting 1 px from the right edge with 1 px between them.
    int x = getWidth() - 1;

    for (auto* b : { &guiButton, &midiButton })
    {
        b->changeWidthToFitText (getHeight());
        b->setTopRightPosition (x, 0);
        // A hidden button leaves its space to the next one.
        if (b->isVisible())
            x = b->getX() - 1;
    }

    // Sized even when quality is not offered; the button then stays off screen.
    qualityButton.setBounds (x - 130, 0, 130, getHeight());
}

void StatusBar::lookAndFeelChanged()
{
    // Only DefaultLookAndFeel provides the font and height; any other look and feel keeps the
    // previous values.
    if (auto* laf = dynamic_cast<DefaultLookAndFeel*> (&getLookAndFeel()))
    {
        font = laf->getStatusBarFont();
        setSize (getWidth(), laf->getStatusBarHeight());
    }

    repaint();
}
