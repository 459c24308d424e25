#pragma once

#include "widgets/PopupMenuEx.h"

/** The list behind a combo control: its own menu, or an external menu its owner sets in its
    place, with the control listening to both. ComboBoxEx and ComboBoxButton share it. */
class ComboBoxMenus
{
public:
    explicit ComboBoxMenus (PopupMenuEx::Listener& control);
    ~ComboBoxMenus();

    PopupMenuEx& getOwnMenu() noexcept { return ownMenu; }
    /** The external menu when set, else the own menu. */
    PopupMenuEx& getActiveMenu() noexcept { return externalMenu != nullptr ? *externalMenu : ownMenu; }

    /** Makes the own menu a copy of the given one; nothing when it is the own menu itself or, with
        skipWhenSameTitle, when both carry the same title. True when the menu was copied. */
    bool copyToOwnMenu (const PopupMenuEx& menu, bool skipWhenSameTitle);

    /** A menu to use instead of the own one; not owned; null for the own menu. */
    void setExternalMenu (PopupMenuEx* menu);

    /** Ticks the item with the index as id, alone, in the active menu; returns it, or null. */
    const PopupMenuEx::Item* select (int index);

    /** True when the menu is the own or the external one. */
    bool holds (const PopupMenuEx* menu) const noexcept { return menu == &ownMenu || menu == externalMenu; }

private:
    PopupMenuEx::Listener& control;
    PopupMenuEx ownMenu;
    PopupMenuEx* externalMenu = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ComboBoxMenus)
};
