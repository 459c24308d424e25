/*
 * Implements a modal question window. It holds a message label above a right-aligned row of
 * buttons, and each button maps by index to a result code in codes. A click, the Escape or Return
 * key, the close button or dismiss() ends in notifyCaller(). notifyCaller() posts the code to the
 * Caller through the message loop and guards against deletion with a weak reference. Every change
 * to the text, buttons or look-and-feel goes back through fitToMessage() and resized(), which keep
 * the window sized to its contents. Keyboard focus is moved to the default button asynchronously,
 * both after showing and whenever the alert regains focus.
 */
#include "widgets/AlertWindow.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

namespace Zor
{
AlertWindow::AlertWindow (Caller* callerToUse, const String& titleText, const String& message)
    : caller (callerToUse)
{
    setTitle (titleText);
    messageLabel.setText (message, dontSendNotification);
    // The window is fitted here before any buttons exist, and fitted again each time addButton()
    // runs.
    fitToMessage();
    buttonRow.setAlignment (ComponentRow::alignEnd);
    buttonRow.setSpacing (6);
    messageLabel.setJustificationType (Justification::centredLeft);
    addAndMakeVisible (messageLabel);
    addAndMakeVisible (buttonRow);
    // This is called directly so the message label gets the popup font and the window is refitted
    // before the alert is first shown.
    lookAndFeelChanged();
    setWantsKeyboardFocus (true);
}

AlertWindow::~AlertWindow()
{
    // A focus request that is still pending must not reach handleAsyncUpdate() after destruction.
    cancelPendingUpdate();

    for (auto* b : buttons)
        b->removeListener (this);

    // Each button leaving the row re-lays out the alert when it is on screen: take them down
    // while every other part of the alert still exists.
    buttons.clear();
}

String AlertWindow::getLabelForCode (int code)
{
    static const char* const labels[] = { "Cancel", "No", "Yes", "OK", "Overwrite", "SaveAs",
                                          "Discard", "Replace", "Skip", "Replace All", "Skip All", "Rename" };

    // The array order follows the ResultCode values, so code 3 gives "OK". Code 12 or a negative
    // code gives an empty string.
    return isPositiveAndBelow (code, (int) numElementsInArray (labels)) ? String (labels[code]) : String();
}

std::unique_ptr<AlertWindow> AlertWindow::show (Caller* caller, const String& title, const String& message,
                                                std::initializer_list<int> codeList, int escapeCode, int defaultCode,
                                                Component* parent)
{
    auto alert = std::make_unique<AlertWindow> (caller, title, message);

    for (auto code : codeList)
    {
        // A negative code ends the list, so any codes after it are ignored.
        if (code < 0)
            break;

        alert->addButton (code, code == escapeCode, code == defaultCode);
    }

    if (parent == nullptr)
        parent = dynamic_cast<Component*> (caller);

    alert->showIn (parent);
    return alert;
}

std::unique_ptr<AlertWindow> AlertWindow::showOk (Caller* caller, const String& title, const String& message,
                                                  Component* parent)
{
    // The single OK button is both the escape and the default button.
    return show (caller, title, message, { okCode }, okCode, okCode, parent);
}

std::unique_ptr<AlertWindow> AlertWindow::showYesNo (Caller* caller, const String& title, const String& message,
                                                     Component* parent)
{
    return show (caller, title, message, { yesCode, noCode }, noCode, yesCode, parent);
}

void AlertWindow::showIn (Component* parent)
{
    if (parent == nullptr)
    {
        notifyCaller (cancelCode);
        return;
    }

    parent->addChildComponent (this);
    showWindow();
    // Focusing the default button is deferred until after showing, because focusDefaultButton()
    // does nothing while the alert is not showing.
    triggerAsyncUpdate();
}

void AlertWindow::setMessage (const String& message)
{
    messageLabel.setText (message, dontSendNotification);
    fitToMessage();
}

TextButton* AlertWindow::addButton (int code, bool isEscape, bool isDefault, const String& text)
{
    auto* button = buttons.add (new TextButton (text.isNotEmpty() ? text : getLabelForCode (code)));
    button->addListener (this);
    // The button gets its text width plus 22. The refit and re-layout that follow make room for
    // the wider row.
    button->changeWidthToFitText (22);
    buttonRow.addAndMakeVisible (button);
    codes.add (code);
    fitToMessage();
    resized();

    // If more than one button is flagged as escape or default, the last one added wins.
    if (isEscape)
        escapeButton = button;

    if (isDefault)
        defaultButton = button;

    return button;
}

void AlertWindow::showWindow()
{
    ModalComponent::show();
}

void AlertWindow::fitToMessage()
{
    const auto font = messageLabel.getFont();
    // Neither the message nor the buttons are clipped. For example, a 200-pixel message and a
    // 150-pixel row give a width of 200.
    const int w = jmax ((int) font.getStringWidthFloat (messageLabel.getText()), buttonRow.getWidth());
    // The height adds a fixed 20 pixels of spacing. For example, a 15-pixel font and a 24-pixel
    // row give 59.
    const int h = (int) font.getHeight() + buttonRow.getHeight() + 20;
    setWindowSize (w, h);
}

void AlertWindow::finish (int buttonIndex)
{
    hide();
    // An index outside the buttons counts as a cancel.
    notifyCaller (isPositiveAndBelow (buttonIndex, codes.size()) ? codes[buttonIndex] : cancelCode);
}

void AlertWindow::notifyCaller (int code)
{
    // Without a caller, the code is dropped.
    if (caller == nullptr)
        return;

    // Answered from the message loop, never inside the click: the caller may delete this alert.
    WeakReference<AlertWindow> self (this);
    MessageManager::callAsync ([self, code] {
        // If the alert was deleted before the message loop ran this call, the weak reference is
        // null and nothing is sent.
        if (auto* alert = self.get())
            if (alert->caller != nullptr)
                alert->caller->alertWindowResult (alert, code);
    });
}

void AlertWindow::dismiss()
{
    // Dismissing a hidden alert does nothing, so the caller is never answered twice by this route.
    if (! isVisible())
        return;

    hide();
    notifyCaller (cancelCode);
}

void AlertWindow::keepClearOf (Rectangle<int> area, Component* relativeTo)
{
    auto* parent = getParentComponent();
    // The area is converted into the parent's coordinates only when both the parent and relativeTo
    // exist. Otherwise it is taken as already given in those coordinates.
    areaToKeepClear = parent != nullptr && relativeTo != nullptr ? parent->getLocalArea (relativeTo, area) : area;
    updatePosition();
}

void AlertWindow::updatePosition()
{
    ModalComponent::updatePosition();

    // The base class places the alert first. It is only moved if it overlaps the area to keep
    // clear.
    if (areaToKeepClear.isEmpty() || ! getBounds().intersects (areaToKeepClear))
        return;

    Rectangle<int> room;
    if (auto* desktop = getDesktop())
        room = desktop->getDesktopArea();
    else if (auto* parent = getParentComponent())
        room = parent->getLocalBounds();

    constexpr int gap = 6;
    const auto bounds = getBounds();
    // The candidates are tried in order: above, below, left and right of the area, each with a
    // 6-pixel gap. The first that fits inside the room wins. If none fits, the alert keeps the
    // position the base class gave it.
    const Point<int> places[] = { { bounds.getX(), areaToKeepClear.getY() - gap - bounds.getHeight() },
                                  { bounds.getX(), areaToKeepClear.getBottom() + gap },
                                  { areaToKeepClear.getX() - gap - bounds.getWidth(), bounds.getY() },
                                  { areaToKeepClear.getRight() + gap, bounds.getY() } };

    for (auto place : places)
    {
        if (room.contains (bounds.withPosition (place)))
        {
            setTopLeftPosition (place);
            return;
        }
    }
}

void AlertWindow::focusDefaultButton()
{
    if (! isShowing())
        return;

    if (defaultButton != nullptr)
        defaultButton->grabKeyboardFocus();
    else
        grabKeyboardFocus();
}

void AlertWindow::handleAsyncUpdate()
{
    focusDefaultButton();
}

void AlertWindow::focusGained (FocusChangeType)
{
    // A click beside the alert gives the keys to the alert itself when the window has just taken
    // the focus back (a window manager that takes it on every click): they go on to its button,
    // so Return still answers.
    triggerAsyncUpdate();
}

bool AlertWindow::keyPressed (const KeyPress& key)
{
    if (key == KeyPress::escapeKey && escapeButton != nullptr)
    {
        buttonClicked (escapeButton);
        return true;
    }

    // Typed before the button has the keys back: Return is still the button's.
    if (key == KeyPress::returnKey && defaultButton != nullptr && hasKeyboardFocus (false))
    {
        buttonClicked (defaultButton);
        return true;
    }

    return false;
}

void AlertWindow::buttonClicked (Button* button)
{
    // The base class handles the click first. The close button then answers cancelCode here
    // without a call to hide().
    WindowComponent::buttonClicked (button);

    if (button == &getCloseButton())
    {
        notifyCaller (cancelCode);
        return;
    }

    const int index = buttons.indexOf (static_cast<TextButton*> (button));

    if (index >= 0)
        finish (index);
}

void AlertWindow::fitButtons()
{
    for (auto* b : buttons)
        b->changeWidthToFitText (22);
}

void AlertWindow::lookAndFeelChanged()
{
    WindowComponent::lookAndFeelChanged();

    if (auto* laf = dynamic_cast<DefaultLookAndFeel*> (&getLookAndFeel()))
        messageLabel.setFont (laf->getPopupFont());

    fitButtons();
    fitToMessage();
}

Rectangle<int> AlertWindow::getMessageArea() const
{
    const auto content = getContentBounds();
    // The button row's height is capped at the content height, so rest cannot go negative. For
    // content 80 and a 24-pixel row, the message gets 56 - 10 = 46.
    const int r = jmin (content.getHeight(), buttonRow.getHeight());
    const int rest = content.getHeight() - r;
    return content.withHeight (rest - jmin (10, rest));
}

void AlertWindow::placeButtonRow()
{
    const auto content = getContentBounds();
    const int r = jmin (content.getHeight(), buttonRow.getHeight());
    // The row's bottom edge lands on the content's bottom edge, and its right edge on the
    // content's right edge.
    buttonRow.setTopRightPosition (content.getRight(), content.getBottom() - r);
}

void AlertWindow::resized()
{
    WindowComponent::resized();
    placeButtonRow();
    messageLabel.setBounds (getMessageArea());
}

void AlertWindow::childBoundsChanged (Component*)
{
    // A change in the button row's size, such as a newly added button, moves the row and the
    // message again.
    resized();
}

void AlertWindow::parentHierarchyChanged()
{
    ModalComponent::parentHierarchyChanged();
    Component::parentHierarchyChanged();
}

std::unique_ptr<ComponentTraverser> AlertWindow::createKeyboardFocusTraverser()
{
    return std::make_unique<FocusTraverser> (*this);
}

//==============================================================================
Component* AlertWindow::FocusTraverser::getNextComponent (Component* current)
{
    const int n = alert.getNumButtons();

    if (n == 0)
        return nullptr;

    const int index = alert.buttons.indexOf (dynamic_cast<TextButton*> (current));
    // The order wraps from the last button to the first. A current component that is not a button
    // leads to button 0.
    return alert.getButton (index >= 0 && index + 1 < n ? index + 1 : 0);
}

Component* AlertWindow::FocusTraverser::getPreviousComponent (Component* current)
{
    const int n = alert.getNumButtons();

    if (n == 0)
        return nullptr;

    const int index = alert.buttons.indexOf (dynamic_cast<TextButton*> (current));
    // From the first button, or from a component that is not a button, the order goes to the last
    // button.
    return alert.getButton (index > 0 ? index - 1 : n - 1);
}

std::vector<Component*> AlertWindow::FocusTraverser::getAllComponents (Component*)
{
    return { alert.buttons.begin(), alert.buttons.end() };
}
}
