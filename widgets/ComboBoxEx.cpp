/*
 * Draws a rounded box with the selected item's text, a divider and a down arrow, and opens the
 * active menu below itself on mouse press. The selected index is the id of an item in the menu
 * that ComboBoxMenus supplies. updateText ticks that item and copies its text and its enabled
 * state into the shown text and the font's italic flag. The open flag is set on press and cleared
 * when a choice or a dismissal arrives, and it switches the outline colour.
 */
#include "widgets/ComboBoxEx.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

ComboBoxEx::ComboBoxEx()
{
    updateText();
}

ComboBoxEx::~ComboBoxEx() = default;

void ComboBoxEx::setSelectedIndex (int index, bool notify)
{
    if (index == selectedIndex)
        return;

    selectedIndex = index;
    updateText();
    // The parameter is written on every change of index, with or without notify; an unchanged
    // index returns early and writes nothing.
    setIntValue (index);

    if (notify)
        listeners.callChecked (BailOutChecker (this), [this] (Listener& l) { l.comboBoxExChanged (this); });
}

void ComboBoxEx::setMenu (const PopupMenuEx& menu, bool skipWhenSameTitle)
{
    if (menus.copyToOwnMenu (menu, skipWhenSameTitle))
        updateText();
}

void ComboBoxEx::setExternalMenu (PopupMenuEx* menu)
{
    menus.setExternalMenu (menu);
    updateText();
}

void ComboBoxEx::updateText()
{
    const auto* item = menus.select (selectedIndex);
    const auto text = item != nullptr ? item->getDisplayText() : String ("---");

    if (text != shownText)
    {
        shownText = text;
        repaint();
    }

    // Italic marks an index with no matching item, shown as "---", or an item that is disabled.
    const bool italic = item == nullptr || ! item->enabled;

    if (italic != font.isItalic())
    {
        font.setItalic (italic);
        repaint();
    }
}

void ComboBoxEx::addListener (Listener* l) { listeners.add (l); }
void ComboBoxEx::removeListener (Listener* l) { listeners.remove (l); }

void ComboBoxEx::parameterValueChanged (Parameter* parameter)
{
    setSelectedIndex (parameter->getIntValue(), false);
}

void ComboBoxEx::closed()
{
    open = false;
    repaint();
}

void ComboBoxEx::popupMenuItemChosen (PopupMenuEx* menu, int id, bool)
{
    if (menu->getShownInName() != getName())
        return;

    // Choosing notifies listeners, which may delete this control, so closed runs only while it
    // still exists.
    SafePointer<ComboBoxEx> safeThis (this);

    if (menus.holds (menu))
    {
        const ScopedChangeGesture gesture (*this);
        setSelectedIndex (id, true);
    }

    if (safeThis != nullptr)
        closed();
}

void ComboBoxEx::popupMenuDismissed (PopupMenuEx* menu)
{
    if (menu->getShownInName() == getName())
        closed();
}

void ComboBoxEx::mouseDown (const MouseEvent&)
{
    // Ticks the selected item in the active menu before that menu is shown.
    updateText();
    getActiveMenu().show (this, {}, PopupMenuEx::belowAnchor);
    open = true;
    repaint();
}

void ComboBoxEx::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    arrow.clear();
    // For a 100 x 20 box the corners are (89.5, 7), (95.5, 7) and (92.5, 13): a 6 px downward
    // arrow right of the divider at x = 87.
    arrow.addTriangle (w - 10.5f, h / 2.0f - 3.0f, w - 4.5f, h / 2.0f - 3.0f, w - 7.5f, h / 2.0f + 3.0f);
}

void ComboBoxEx::paint (Graphics& g)
{
    const auto outline = open ? Colour (0xffff4500).withAlpha (0.75f) : Colours::white;
    DefaultLookAndFeel::drawRoundedBox (g, getLocalBounds(), Colour (0xffe3e3e3), outline, 1.5f, 1.0f);

    g.setColour (Colours::black);
    g.setFont (font);
    g.drawText (shownText, 4, 0, getWidth(), getHeight(), Justification::centredLeft, false);

    g.setColour (Colour::greyLevel (0.75f));
    g.drawVerticalLine (getWidth() - 13, 2.0f, (float) getHeight() - 2.0f);

    g.setColour (Colours::black);
    g.fillPath (arrow);
}
