/*
 * A right-click pop-up for one parameter, built from fixed-position rows. From the top: the name,
 * an optional value box, then either a collapsed controller-number row or an expanded MIDI section
 * with Learn/Clear or OK/Cancel, and an expand toggle along the bottom. layout sets the height and
 * picks the visible row from that toggle. Learn starts a learn on the MIDI control map and a 50 ms
 * timer that refreshes the controller labels. Clear unassigns at once, and Cancel can assign back
 * what it removed. OK and Escape both end in notifyClosed, whose listener may delete the pop-up.
 */
#include "editor/ParameterInfo.h"

#include "core/parameters/ParameterManager.h"
#include "core/pluginbase/BasePlugin.h"
#include "editor/EditorIcons.h"
#include "widgets/DefaultLookAndFeel.h"

namespace
{
const juce::Colour lightGrey (0xffd3d3d3);
const juce::Colour buttonGrey (0xffa4a4a4);

std::unique_ptr<juce::Drawable> fitted (std::unique_ptr<juce::Drawable> icon)
{
    // Icons let clicks pass through to the component beneath.
    if (icon != nullptr)
        icon->setInterceptsMouseClicks (false, false);
    return icon;
}

void placeIcon (juce::Component& parent, juce::Drawable* icon)
{
    if (icon == nullptr)
        return;
    parent.addAndMakeVisible (*icon);
    // Every icon is stretched into a 24 px square at (6, 6) of its parent, left of the text that
    // starts at x 28.
    icon->setTransformToFit ({ 6.0f, 6.0f, 24.0f, 24.0f }, juce::RectanglePlacement::stretchToFit);
}
}

ParameterInfo::ParameterInfo (BasePlugin* ownerToUse, Parameter* shown)
    : owner (ownerToUse),
      parameter (shown),
      midiIcon (fitted (EditorIcons::createMidiIcon())),
      collapsedIcon (fitted (EditorIcons::createMidiIcon())),
      headerIcon (fitted (EditorIcons::createParameterIcon()))
{
    const auto bold = DefaultLookAndFeel::getDefaultBoldFont();

    // With no parameter the pop-up is still built, with an empty name; only the expand toggle then
    // does anything.
    nameLabel.setText (parameter != nullptr ? parameter->getName() : juce::String(), juce::dontSendNotification);
    nameLabel.setFont (bold);
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    // A long name widens the pop-up rather than losing its end.
    const auto nameBorder = nameLabel.getBorderSize();
    // A name measuring 150 px with its borders gives a width of max(128, 28 + 150 + 6) = 184. A
    // short name keeps 128.
    const int nameWidth = (int) std::ceil (bold.getStringWidthFloat (nameLabel.getText())) + nameBorder.getLeftAndRight();
    width = juce::jmax (popupWidth, nameLeft + nameWidth + margin);
    nameLabel.setBounds (nameLeft, 6, width - nameLeft, 20);
    addAndMakeVisible (nameLabel);

    valueLabel.setBounds (boxArea (32));
    valueLabel.setJustificationType (juce::Justification::centredLeft);
    valueLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    addChildComponent (valueLabel);
    // The value row appears only when the parameter manager shows this parameter's index. From
    // then on, that visibility is the flag that layout and paint read.
    if (owner != nullptr && parameter != nullptr && owner->getParameterManager().isValueShown (parameter->getIndex()))
        valueLabel.setVisible (true);

    // When the value row is shown, everything below it moves down 26 px.
    const int sectionTop = valueLabel.isVisible() ? 58 : 32;
    midiSection.setBounds (0, sectionTop, width, 84);
    addChildComponent (midiSection);
    collapsedRow.setBounds (0, sectionTop, width, 32);
    addChildComponent (collapsedRow);

    midiTitleLabel.setFont (bold);
    midiTitleLabel.setBounds (28, 6, 100, 20);
    midiTitleLabel.setJustificationType (juce::Justification::centredLeft);
    ccLabel.setBounds (6, 32, 100, 20);
    ccLabel.setJustificationType (juce::Justification::centredLeft);
    ccLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    learnButton.setBounds (6, 58, 55, 20);
    clearButton.setBounds (67, 58, 55, 20);
    // OK and Cancel share the spots of Learn and Clear; showLearnButtons shows one pair at a time.
    okButton.setBounds (6, 58, 55, 20);
    cancelButton.setBounds (67, 58, 55, 20);

    for (auto* c : std::initializer_list<juce::Component*> { &midiTitleLabel, &ccLabel, &learnButton, &clearButton })
        midiSection.addAndMakeVisible (c);
    midiSection.addChildComponent (okButton);
    midiSection.addChildComponent (cancelButton);
    placeIcon (midiSection, midiIcon.get());

    placeIcon (collapsedRow, collapsedIcon.get());
    collapsedCcLabel.setBounds (28, 6, 100, 20);
    collapsedCcLabel.setJustificationType (juce::Justification::centredLeft);
    collapsedRow.addAndMakeVisible (collapsedCcLabel);

    const auto expandIcon = EditorIcons::createExpandIcon();
    const auto collapseIcon = EditorIcons::createCollapseIcon();
    const auto normal = EditorIcons::recoloured (expandIcon.get(), juce::Colour::greyLevel (0.9f));
    const auto over = EditorIcons::recoloured (expandIcon.get(), lightGrey);
    const auto normalOn = EditorIcons::recoloured (collapseIcon.get(), juce::Colour::greyLevel (0.9f));
    const auto overOn = EditorIcons::recoloured (collapseIcon.get(), lightGrey);
    expandButton.setImages (normal.get(), over.get(), over.get(), nullptr, normalOn.get(), overOn.get(), overOn.get(), nullptr);
    // The toggle state itself is the expanded flag; a click flips it before buttonClicked runs
    // layout.
    expandButton.setClickingTogglesState (true);
    expandButton.setColour (juce::DrawableButton::backgroundColourId, buttonGrey);
    expandButton.setColour (juce::DrawableButton::backgroundOnColourId, buttonGrey);
    // The editor's look paints every button's background from the text-button colours.
    expandButton.setColour (juce::TextButton::buttonColourId, buttonGrey);
    expandButton.setColour (juce::TextButton::buttonOnColourId, buttonGrey);
    addAndMakeVisible (expandButton);

    placeIcon (*this, headerIcon.get());

    for (auto* b : std::initializer_list<juce::Button*> { &learnButton, &clearButton, &okButton, &cancelButton, &expandButton })
    {
        b->setWantsKeyboardFocus (false);
        b->addListener (this);
    }

    // Its buttons take no focus, so Escape reaches the pop-up itself.
    setWantsKeyboardFocus (true);

    // The pop-up starts collapsed; no listener is registered yet, so the notify reaches no one.
    layout (true);
    updateControllerLabels();

    if (parameter != nullptr)
        addParameter (parameter);
}

ParameterInfo::~ParameterInfo()
{
    stopTimer();
    for (auto* b : std::initializer_list<juce::Button*> { &learnButton, &clearButton, &okButton, &cancelButton, &expandButton })
        b->removeListener (this);
}

void ParameterInfo::addListener (Listener* l)    { listeners.add (l); }
void ParameterInfo::removeListener (Listener* l) { listeners.remove (l); }

void ParameterInfo::setExpanded (bool expanded, bool notify)
{
    // Because the new state is compared with the toggle, a repeated call neither lays out again
    // nor notifies.
    if (expanded == expandButton.getToggleState())
        return;

    expandButton.setToggleState (expanded, juce::dontSendNotification);
    layout (notify);
}

juce::Rectangle<int> ParameterInfo::boxArea (int y) const
{
    return { margin, y, width - 2 * margin, 20 };
}

void ParameterInfo::layout (bool notify)
{
    const bool expanded = expandButton.getToggleState();
    // Expanded, the height is the section's bottom plus 20 for the expand strip: 58 + 84 + 20 =
    // 162 with the value shown, 136 without. Collapsed, it is 109 or 83.
    const int height = expanded ? midiSection.getBottom() + 20 : (isValueShown() ? 109 : 83);

    setSize (width, height);
    collapsedRow.setVisible (! expanded);
    midiSection.setVisible (expanded);

    if (notify)
        listeners.call ([this] (Listener& l) { l.parameterInfoResized (this); });
}

void ParameterInfo::updateControllerLabels()
{
    // -1 means no controller, and is also used when the plug-in or the parameter is null.
    const int cc = (owner != nullptr && parameter != nullptr) ? owner->getMidiControlMap().getControllerOf (parameter) : -1;

    // Controller 7 reads "#7" in both labels. With none assigned, the collapsed row reads "# --"
    // and the section reads "unassigned".
    collapsedCcLabel.setText (cc >= 0 ? "#" + juce::String (cc) : juce::String ("# --"), juce::dontSendNotification);
    ccLabel.setText (cc >= 0 ? "#" + juce::String (cc) : juce::String ("unassigned"), juce::dontSendNotification);
}

void ParameterInfo::parameterValueChanged (Parameter* p)
{
    if (p != nullptr)
        valueLabel.setText (p->getText(), juce::dontSendNotification);
}

void ParameterInfo::timerCallback()
{
    // While learning, the map is polled, so a controller caught by the learn shows up without any
    // call from the map.
    updateControllerLabels();
}


void ParameterInfo::showLearnButtons (bool learnAndClear)
{
    learnButton.setVisible (learnAndClear);
    clearButton.setVisible (learnAndClear);
    okButton.setVisible (! learnAndClear);
    cancelButton.setVisible (! learnAndClear);
}

void ParameterInfo::setIconRed (bool red)
{
    if (midiIcon == nullptr || red == iconIsRed)
        return;

    iconIsRed = red;
    // The drawing's black is swapped for red, or red back to black. iconIsRed records which colour
    // is current, so the same swap is never applied twice.
    midiIcon->replaceColour (red ? juce::Colours::black : juce::Colours::red,
                             red ? juce::Colours::red : juce::Colours::black);
    midiIcon->repaint();
}

void ParameterInfo::notifyClosed()
{
    // A listener may delete the pop-up; the checker stops the calls after that.
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [this] (Listener& l) { l.parameterInfoClosed (this); });
}

void ParameterInfo::buttonClicked (juce::Button* button)
{
    if (button == &expandButton)
    {
        // The click has already flipped the toggle; layout applies it and reports the new size.
        layout (true);
        return;
    }

    // Every MIDI action needs both a plug-in and a parameter.
    if (owner == nullptr || parameter == nullptr)
        return;

    auto& map = owner->getMidiControlMap();

    if (button == &learnButton)
    {
        map.beginLearn (parameter);
        setIconRed (true);
        showLearnButtons (false);
        // isLearning reads this timer, so starting it marks the pop-up as learning.
        startTimer (learnPollMs);
    }
    else if (button == &clearButton)
    {
        // Clear takes effect at once; the value assign returns is kept for Cancel to assign back.
        savedController = map.assign (parameter, -1);
        updateControllerLabels();
        showLearnButtons (false);
    }
    else if (button == &okButton)
    {
        // A running learn is confirmed here. After Clear no learn runs, and the new assignment
        // already stands.
        if (map.getLearnedParameter() != nullptr)
        {
            map.endLearn (true);
            setIconRed (false);
            stopTimer();
        }

        updateControllerLabels();
        showLearnButtons (true);
        // This is the last step, because a listener may delete the pop-up here.
        notifyClosed();
    }
    else if (button == &cancelButton)
    {
        if (map.getLearnedParameter() != nullptr)
        {
            map.endLearn (false);
            setIconRed (false);
            stopTimer();
        }
        else
        {
            // No learn was running, so Cancel follows a Clear and restores the controller saved
            // then.
            map.assign (parameter, savedController);
        }

        updateControllerLabels();
        showLearnButtons (true);
    }
}

void ParameterInfo::dismiss()
{
    // A visible OK means a learn or clear still awaits confirmation; Cancel undoes it before the
    // pop-up closes.
    if (okButton.isVisible())
        buttonClicked (&cancelButton);

    notifyClosed();
}

bool ParameterInfo::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so they pass on to parent components.
    if (key != juce::KeyPress::escapeKey)
        return false;

    dismiss();
    return true;
}

void ParameterInfo::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffcccccc));
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);

    const bool shown = isValueShown();

    if (shown)
    {
        g.setColour (juce::Colours::white);
        g.fillRect (boxArea (32));
    }

    // The divider lies at the top of the MIDI rows: y 58 with the value box, y 32 without.
    const int lineY = shown ? 58 : 32;
    g.setColour (juce::Colour (0xff5d5d5d));
    g.drawHorizontalLine (lineY, (float) margin, (float) (getWidth() - margin));

    if (! expandButton.getToggleState())
    {
        g.setColour (buttonGrey);
        // When collapsed, a short divider at x 64 runs from 7 to 27 px below the top of the
        // controller row.
        g.drawVerticalLine (64, shown ? 65.0f : 39.0f, shown ? 85.0f : 59.0f);
    }
}

void ParameterInfo::resized()
{
    // The expand toggle fills the bottom 19 px inside the 1 px border, so it follows every height
    // change.
    expandButton.setBounds (1, getHeight() - 20, getWidth() - 2, 19);
}

void ParameterInfo::MidiCCComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    // This is the white box behind the controller number; ccLabel sits at y 32 and the box starts
    // at y 33, with the same side inset as boxArea.
    g.fillRect (margin, 33, getWidth() - 2 * margin, 20);
}
