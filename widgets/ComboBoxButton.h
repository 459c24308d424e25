#pragma once

#include "core/binding/ParameterController.h"
#include "widgets/ComboBoxMenus.h"
#include "widgets/TextButtonWithIcon.h"

class EnumParameter;

/** A choice control whose face is a text button with a down arrow and whose list is a
    PopupMenuEx. It keeps the selected index and a bound integer parameter in step. */
class ComboBoxButton : public juce::Component,
                       public PopupMenuEx::Listener,
                       public ParameterController,
                       public juce::Button::Listener
{
public:
    /** Hears of the selection changing by the user. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void comboBoxButtonChanged (ComboBoxButton*) {}
    };

    ComboBoxButton();
    ~ComboBoxButton() override;

    int getSelectedIndex() const noexcept { return selectedIndex; }
    /** Selects the item with that id; with notify, tells the listeners and writes the parameter. */
    void setSelectedIndex (int index, bool notify);

    /** As ComboBoxEx::setMenu. */
    void setMenu (const PopupMenuEx& menu, bool skipWhenSameTitle);
    /** A menu to use instead of the own one; not owned; null for the own menu. */
    void setExternalMenu (PopupMenuEx* menu);

    /** A menu of the parameter's value names (ids from 0), and the parameter bound. */
    void setParameter (EnumParameter* parameter);

    PopupMenuEx& getOwnMenu() noexcept { return menus.getOwnMenu(); }
    PopupMenuEx& getActiveMenu() noexcept { return menus.getActiveMenu(); }
    TextButtonWithIcon& getFace() noexcept { return face; }

    void addListener (Listener*);
    void removeListener (Listener*);

    void parameterValueChanged (Parameter*) override;
    void popupMenuItemChosen (PopupMenuEx* menu, int id, bool wasTicked) override;
    void popupMenuDismissed (PopupMenuEx* menu) override;
    void buttonClicked (juce::Button*) override;
    void resized() override;

private:
    void updateText();

    int selectedIndex = -1;
    ComboBoxMenus menus { *this };
    juce::ListenerList<Listener> listeners;
    TextButtonWithIcon face;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxButton)
};
