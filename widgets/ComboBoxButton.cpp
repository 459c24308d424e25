/*
 * Shows the selection as the text of a button with a down arrow; pressing the button opens the
 * active menu, and choosing an item there sets the selected index. The index is the id of a menu
 * item, and ComboBoxMenus supplies the own or external menu and ticks the chosen item. A user's
 * choice first notifies listeners and then writes the bound parameter, while a parameter change
 * only updates the index and text.
 */
#include "widgets/ComboBoxButton.h"
#include "core/parameters/EnumParameter.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

ComboBoxButton::ComboBoxButton()
{
    if (auto arrow = DefaultLookAndFeel::getIconDrawable (DefaultLookAndFeel::moveDownIcon))
        face.setIcon (*arrow);

    face.setIconBorder ({ 3, 1, 5, 1 });
    face.setIconSide (TextButtonWithIcon::iconOnRight);
    // The menu opens on mouse press rather than on release.
    face.setTriggeredOnMouseDown (true);
    face.addListener (this);
    addAndMakeVisible (face);
    updateText();
}

ComboBoxButton::~ComboBoxButton()
{
    face.removeListener (this);
}

void ComboBoxButton::setSelectedIndex (int index, bool notify)
{
    if (index == selectedIndex)
        return;

    selectedIndex = index;
    updateText();

    if (notify)
    {
        SafePointer<ComboBoxButton> safeThis (this);
        // A listener may delete this control, so the checker stops the loop and the safe pointer
        // skips the parameter write once it is gone.
        listeners.callChecked (BailOutChecker (this), [this] (Listener& l) { l.comboBoxButtonChanged (this); });

        if (safeThis != nullptr)
            setIntValue (index);
    }
}

void ComboBoxButton::setMenu (const PopupMenuEx& menu, bool skipWhenSameTitle)
{
    if (menus.copyToOwnMenu (menu, skipWhenSameTitle))
        updateText();
}

void ComboBoxButton::setExternalMenu (PopupMenuEx* menu)
{
    menus.setExternalMenu (menu);
    updateText();
}

void ComboBoxButton::setParameter (EnumParameter* parameter)
{
    if (parameter == nullptr)
        return;

    PopupMenuEx menu;
    const auto& names = parameter->getItems();

    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i, names[i], false, true);

    menus.copyToOwnMenu (menu, false);
    updateText();
    addParameter (parameter);
}

void ComboBoxButton::updateText()
{
    // An index with no matching item, such as the initial -1, shows "---".
    const auto* item = menus.select (selectedIndex);
    face.setText (item != nullptr ? item->getDisplayText() : String ("---"), false);
}

void ComboBoxButton::addListener (Listener* l) { listeners.add (l); }
void ComboBoxButton::removeListener (Listener* l) { listeners.remove (l); }

void ComboBoxButton::parameterValueChanged (Parameter* parameter)
{
    const int value = parameter->getIntValue();

    if (value != selectedIndex)
    {
        selectedIndex = value;
        updateText();
    }
}

void ComboBoxButton::buttonClicked (Button*)
{
    // The face stays drawn as on while the menu is open; the choice and the dismissal callbacks
    // both turn it off again.
    face.setToggleState (true, dontSendNotification);
    getActiveMenu().show (this, {}, PopupMenuEx::belowAnchor);
}

void ComboBoxButton::popupMenuItemChosen (PopupMenuEx* menu, int id, bool)
{
    // A callback for a menu shown under a name other than this control's name is ignored.
    if (menu->getShownInName() != getName())
        return;

    SafePointer<ComboBoxButton> safeThis (this);

    // Only a menu this control holds changes the selection, inside one change gesture for the
    // parameter write.
    if (menus.holds (menu))
    {
        const ScopedChangeGesture gesture (*this);
        setSelectedIndex (id, true);
    }

    if (safeThis != nullptr)
        face.setToggleState (false, dontSendNotification);
}

void ComboBoxButton::popupMenuDismissed (PopupMenuEx* menu)
{
    if (menu->getShownInName() == getName())
        face.setToggleState (false, dontSendNotification);
}

void ComboBoxButton::resized()
{
    face.setBounds (getLocalBounds());
}
