/*
 * Draws a text button with one icon beside its text, and optionally mirrors a boolean parameter
 * through ParameterController. makeIcons builds six recoloured copies of the black original, one
 * for each combination of toggle state with normal, mouse-over or disabled. chooseIcon puts the
 * matching copy on screen as the only child icon and fits it into iconArea. resized computes
 * iconArea, and the state, enablement and look-and-feel callbacks re-run chooseIcon or makeIcons.
 * paintButton draws the background and the text, using the same colour rules as the icons.
 */
#include "widgets/TextButtonWithIcon.h"

using namespace juce;

TextButtonWithIcon::TextButtonWithIcon (const String& name)
    : TextButton (name)
{
    // The button starts with no text; setText supplies it and can also widen the button to fit.
    setButtonText ({});
    setWantsKeyboardFocus (false);
}

TextButtonWithIcon::~TextButtonWithIcon()
{
    // The icon copies are owned by the icons array, so the child is detached before those copies
    // are destroyed.
    if (shownIcon != nullptr)
        removeChildComponent (shownIcon);
}

void TextButtonWithIcon::setIcon (const Drawable& icon)
{
    // Any earlier icon set is replaced, and all six colourings are rebuilt from the new copy.
    original = icon.createCopy();
    makeIcons();
}

void TextButtonWithIcon::makeIcons()
{
    if (shownIcon != nullptr)
        removeChildComponent (shownIcon);

    shownIcon = nullptr;

    // With no icon set, the button shows no icon and chooseIcon does nothing.
    if (original == nullptr)
        return;

    // Every copy starts from the black original, so a later change of look recolours them again.
    for (int slot = 0; slot < numSlots; ++slot)
    {
        const bool toggledOn = slot == on || slot == onOver || slot == onDisabled;
        auto colour = findColour (toggledOn ? TextButton::textColourOnId : TextButton::textColourOffId);

        // Mouse-over raises the text colour to full brightness, and disabled halves its alpha; the
        // normal slots keep the text colour as it is.
        if (slot == offOver || slot == onOver)
            colour = colour.withBrightness (1.0f);
        else if (slot == offDisabled || slot == onDisabled)
            colour = colour.withAlpha (0.5f);

        icons[slot] = original->createCopy();
        icons[slot]->replaceColour (Colours::black, colour);
        icons[slot]->setInterceptsMouseClicks (false, false);
        icons[slot]->setWantsKeyboardFocus (false);
    }

    chooseIcon();
}

void TextButtonWithIcon::chooseIcon()
{
    if (original == nullptr)
        return;

    // chooseIcon checks enablement first, so a disabled button never shows a mouse-over colouring.
    const bool toggledOn = getToggleState();
    Slot slot;

    if (isEnabled())
        slot = isOver() ? (toggledOn ? onOver : offOver) : (toggledOn ? on : off);
    else
        slot = toggledOn ? onDisabled : offDisabled;

    auto* chosen = icons[slot].get();

    // The child is swapped only when the state picks a different copy, but the fit below runs on
    // every call so a resize moves the icon.
    if (chosen != shownIcon)
    {
        if (shownIcon != nullptr)
            removeChildComponent (shownIcon);

        shownIcon = chosen;
        addAndMakeVisible (shownIcon);
    }

    shownIcon->setTransformToFit (iconArea.toFloat(), RectanglePlacement::centred);
}

void TextButtonWithIcon::setText (const String& newText, bool fitWidth)
{
    setButtonText (newText);

    if (fitWidth)
        changeWidthToFitText (-1);
}

int TextButtonWithIcon::iconSize() const
{
    // With the default border (top 1, left 2, bottom 1, right 1), a 24-pixel-high button has a
    // 22-pixel icon.
    return getHeight() - iconBorder.getTopAndBottom();
}

void TextButtonWithIcon::changeWidthToFitText (int height)
{
    if (height < 0)
        height = getHeight();

    const auto font = getLookAndFeel().getTextButtonFont (*this, height);
    // The width is the icon size, a gap of 0.7 of the height, the left and right borders and the
    // text width. For height 24 that is 22 + 16 + 3 = 41 pixels plus the text.
    setSize ((height - iconBorder.getTopAndBottom()) + (int) (0.7 * height) + iconBorder.getLeftAndRight()
                 + font.getStringWidth (getButtonText()),
             height);
}

void TextButtonWithIcon::setIconBorder (BorderSize<int> newBorder)
{
    iconBorder = newBorder;
    // Calling resized recomputes iconArea and refits the shown icon to the new border.
    resized();
}

void TextButtonWithIcon::setIconSide (int side)
{
    iconSide = side;
    resized();
}

void TextButtonWithIcon::parameterValueChanged (Parameter* parameter)
{
    // dontSendNotification keeps this update from running clicked, which would write the value
    // back to the parameter.
    setToggleState (parameter->getBoolValue(), dontSendNotification);
}

void TextButtonWithIcon::clicked()
{
    const ScopedChangeGesture gesture (*this);
    // The parameter gets the toggle state as it stands when clicked runs, inside one change
    // gesture.
    setBoolValue (getToggleState());
}

void TextButtonWithIcon::buttonStateChanged()
{
    chooseIcon();
}

void TextButtonWithIcon::enablementChanged()
{
    TextButton::enablementChanged();
    chooseIcon();
}

void TextButtonWithIcon::lookAndFeelChanged()
{
    TextButton::lookAndFeelChanged();
    // The result of look.changed is ignored here, because a look-and-feel change always needs the
    // icons recoloured.
    look.changed (*this);
    makeIcons();
}

void TextButtonWithIcon::parentHierarchyChanged()
{
    TextButton::parentHierarchyChanged();
    // On a reparenting, the icons are rebuilt only when look.changed reports a different look.
    if (look.changed (*this))
        makeIcons();
}

void TextButtonWithIcon::resized()
{
    const int s = iconSize();
    // The icon is a square the height of the button minus the top and bottom borders, inset by the
    // border on its own side.
    iconArea = iconSide == iconOnLeft ? Rectangle<int> (iconBorder.getLeft(), iconBorder.getTop(), s, s)
                                      : Rectangle<int> (getWidth() - s - iconBorder.getRight(), iconBorder.getTop(), s, s);
    chooseIcon();
}

void TextButtonWithIcon::paintButton (Graphics& g, bool isMouseOver, bool isButtonDown)
{
    auto& laf = getLookAndFeel();
    laf.drawButtonBackground (g, *this,
                              findColour (getToggleState() ? TextButton::buttonOnColourId : TextButton::buttonColourId),
                              isMouseOver, isButtonDown);

    auto colour = findColour (getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId);

    // These rules match makeIcons, so the text and the icon always share a colour.
    if (! isEnabled())
        colour = colour.withAlpha (0.5f);
    else if (isMouseOver)
        colour = colour.withBrightness (1.0f);

    g.setFont (laf.getTextButtonFont (*this, getHeight()));
    g.setColour (colour);
    g.drawText (getButtonText(), getTextArea(), Justification::centred, false);
}

Rectangle<int> TextButtonWithIcon::getTextArea() const
{
    const int s = iconSize();
    auto textArea = getLocalBounds();

    // Only the icon square is taken off the text area, clamped so the area's width never goes
    // below zero.
    if (iconSide == iconOnLeft)
        textArea.removeFromLeft (jmin (s, textArea.getWidth()));
    else
        textArea.removeFromRight (jmin (s, textArea.getWidth()));

    return textArea;
}
