/*
 * Asks what to do about a name that already exists, through an alert with replace, replace-all,
 * rename, skip, skip-all and cancel buttons. finish intercepts rename and opens an
 * InputTextWindow, with this alert as its caller, instead of closing. alertWindowResult accepts
 * only OK from that window: it stores the name, hides the alert and reports renameCode to the
 * original caller. Any other result from the rename window leaves the alert open.
 */
#include "widgets/ReplaceAlertWindow.h"

using namespace juce;

namespace Zor
{
ReplaceAlertWindow::ReplaceAlertWindow (AlertWindow::Caller* callerToUse, const String& titleText, const String& itemName,
                                        const String& proposedNewName)
    : AlertWindow (callerToUse, titleText, "'" + itemName + "' already exists. Please choose an option:"),
      newName (proposedNewName)
{
    // The buttons appear in the order of these codes.
    for (auto code : { replaceCode, replaceAllCode, renameCode, skipCode, skipAllCode })
        addButton (code, false, false);

    addButton (cancelCode, true, false);
}

ReplaceAlertWindow::~ReplaceAlertWindow()
{
    renameWindow.reset();
}

std::unique_ptr<ReplaceAlertWindow> ReplaceAlertWindow::show (AlertWindow::Caller* caller, const String& title,
                                                              const String& itemName, const String& proposedNewName,
                                                              Component* parent)
{
    auto alert = std::make_unique<ReplaceAlertWindow> (caller, title, itemName, proposedNewName);

    // Without a parent, the caller is used when it is a component; otherwise null is passed on.
    if (parent == nullptr)
        parent = dynamic_cast<Component*> (caller);

    alert->showIn (parent);
    return alert;
}

void ReplaceAlertWindow::finish (int buttonIndex)
{
    // The index is checked before getButtonCode is called. Rename does not finish the alert, so
    // the user can still pick another option.
    if (isPositiveAndBelow (buttonIndex, getNumButtons()) && getButtonCode (buttonIndex) == renameCode)
    {
        renameWindow.reset();
        renameWindow = std::make_unique<InputTextWindow> (this, "Rename", "Please enter new name", newName);
        renameWindow->showIn (this);
        return;
    }

    AlertWindow::finish (buttonIndex);
}

void ReplaceAlertWindow::alertWindowResult (AlertWindow* alert, int code)
{
    if (alert != renameWindow.get() || code != okCode)
        return;

    // The text is read before the reset destroys the rename window that holds it.
    newName = renameWindow->getText();
    renameWindow.reset();
    hide();
    notifyCaller (renameCode);
}
}
