/*
 * Keeps a control registered as listener of every menu it may show: the own menu for the whole
 * lifetime and the external menu while it is set.
 */
#include "widgets/ComboBoxMenus.h"

ComboBoxMenus::ComboBoxMenus (PopupMenuEx::Listener& controlToTell)
    : control (controlToTell)
{
    ownMenu.addListener (&control);
}

ComboBoxMenus::~ComboBoxMenus()
{
    ownMenu.removeListener (&control);

    if (externalMenu != nullptr)
        externalMenu->removeListener (&control);
}

bool ComboBoxMenus::copyToOwnMenu (const PopupMenuEx& menu, bool skipWhenSameTitle)
{
    if (&menu == &ownMenu)
        return false;

    // Menus without a title have nothing to tell them apart by: never take them as the same.
    if (skipWhenSameTitle && menu.getTitle().isNotEmpty() && menu.getTitle() == ownMenu.getTitle())
        return false;

    ownMenu = menu;
    return true;
}

void ComboBoxMenus::setExternalMenu (PopupMenuEx* menu)
{
    // Moving the listener from the old external menu to the new one keeps choices made in a
    // replaced menu from reaching the control.
    if (externalMenu != nullptr)
        externalMenu->removeListener (&control);

    externalMenu = menu;

    if (externalMenu != nullptr)
        externalMenu->addListener (&control);
}

const PopupMenuEx::Item* ComboBoxMenus::select (int index)
{
    auto& menu = getActiveMenu();
    menu.setItemTicked (index, true, true);
    return menu.findItem (index);
}
