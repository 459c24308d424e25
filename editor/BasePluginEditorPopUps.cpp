// The floating pop-ups, the parameter information, the about box, and what a closing host window ends.

#include "editor/BasePluginEditor.h"

#include "core/pluginbase/BasePlugin.h"
#include "editor/StatusBar.h"
#include "widgets/FileChooserWindow.h"
#include "widgets/FitInside.h"
#include "widgets/PopupMenuEx.h"
#include "widgets/TypingField.h"


// When the host hides the editor, uncommitted typing is dropped and each pop-up shown over it is
// ended by kind. File choosers are cancelled, alerts dismissed, windows other than the content
// browser hidden, and menus closed from their top menu. The floating component closes last, with
// no clicked component passed to its owner.
void BasePluginEditor::editorHidden()
{
    focusKeeper.rootHidden();
    TypingField::dropEditsInPlace (*this);

    // The overlays of shown windows are this component's children, the last shown on top:
    // the top ones end first, as a rename prompt ends before the question that opened it.
    juce::Array<juce::Component::SafePointer<juce::Component>> shown;
    // Walking the children from last to first collects the topmost overlay's windows first.
    // Holding them as SafePointers means a window deleted by closing an earlier one reads back
    // null and matches no cast below.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* overlay = dynamic_cast<ModalComponent::CoveringWindow*> (getChildComponent (i)))
            if (overlay->isVisible())
                for (auto* c : overlay->getChildren())
                    shown.add (c);

    for (auto& c : shown)
    {
        if (auto* chooser = dynamic_cast<FileChooserWindow*> (c.getComponent()))
            chooser->cancel();
        else if (auto* alert = dynamic_cast<Zor::AlertWindow*> (c.getComponent()))
            alert->dismiss();
        else if (auto* window = dynamic_cast<WindowComponent*> (c.getComponent()); window != nullptr && window != contentBrowser.get())
            window->hide();
        else if (auto* menu = dynamic_cast<PopupMenuEx::PopupMenuComponent*> (c.getComponent()))
            menu->getTopMenu().close();
    }

    if (auto* floating = floatingComponent.getComponent())
        closeFloating (floating, nullptr);
}

//==============================================================================
bool BasePluginEditor::showFloatingComponent (juce::Component* origin, juce::Component* floating, juce::Point<int> position,
                                              juce::Component* relativeTo, FloatingComponentOwner* owner)
{
    return FloatingComponentHost::show (origin, floating, position, relativeTo, owner);
}

bool BasePluginEditor::hideFloatingComponent (juce::Component* origin, juce::Component* floating)
{
    return FloatingComponentHost::hide (origin, floating);
}

// One floating component at a time: a previous one is closed first, and its owner is told. The
// position is in relativeTo's coordinates when that is given, otherwise in the editor's. The
// result is false only for a null component.
bool BasePluginEditor::showFloating (juce::Component* floating, juce::Point<int> position, juce::Component* relativeTo,
                                     FloatingComponentOwner* owner)
{
    if (floating == nullptr)
        return false;

    if (floatingComponent != nullptr)
        closeFloating (floatingComponent.getComponent(), nullptr);

    addAndMakeVisible (floating);
    floating->toFront (false);
    floating->sendLookAndFeelChange();
    floating->setTopLeftPosition (relativeTo != nullptr ? getLocalPoint (relativeTo, position) : position);
    clampInside (*floating);

    floatingComponent = floating;
    floatingOwner = owner;
    // While armed is false, FloatingComponentHider::mouseDown returns at once, so no click closes
    // this pop-up until armed is set again.
    floatingHider.armed = false;

    // The hider listens to the editor and all its descendants. The flag keeps it from being added
    // twice across repeated shows.
    if (! listeningForFloating)
    {
        addMouseListener (&floatingHider, true);
        listeningForFloating = true;
    }

    return true;
}

// Only the component currently floating is hidden; any other, or null, returns false and changes
// nothing.
bool BasePluginEditor::hideFloating (juce::Component* floating)
{
    if (floating == nullptr || floating != floatingComponent.getComponent())
        return false;

    closeFloating (floating, nullptr);
    return true;
}

// The click listener is removed even when the component passed is not the current one. This leaves
// the hider detached after any close attempt.
void BasePluginEditor::closeFloating (juce::Component* floating, juce::Component* clicked)
{
    if (listeningForFloating)
    {
        removeMouseListener (&floatingHider);
        listeningForFloating = false;
    }

    if (floating == nullptr || floating != floatingComponent.getComponent())
        return;

    floating->setVisible (false);
    removeChildComponent (floating);
    floatingComponent = nullptr;

    // The owner is cleared before it is told. If its callback opens a new pop-up, the new owner is
    // not wiped afterwards.
    auto* owner = std::exchange (floatingOwner, nullptr);
    if (owner != nullptr)
        owner->floatingComponentClosed (floating, clicked);
}

void BasePluginEditor::clampInside (juce::Component& c) const
{
    c.setBounds (fitInside (c.getBounds(), getLocalBounds()));
}

// A click inside the floating component or any of its descendants keeps it open. Any other click
// closes it and passes the clicked component to the owner.
void BasePluginEditor::FloatingComponentHider::mouseDown (const juce::MouseEvent& e)
{
    auto* floating = editor.floatingComponent.getComponent();

    if (! armed || floating == nullptr)
        return;

    auto* clicked = e.eventComponent;
    if (clicked == floating || floating->isParentOf (clicked))
        return;

    // A right-click on the control whose parameter the open pop-up shows keeps it.
    auto* control = editor.parameterInfoControl.getComponent();
    // isPopupMenu is JUCE's right-click test, so a left-click on the same control still closes the
    // parameter pop-up.
    if (floating == editor.parameterInfo.get() && e.mods.isPopupMenu() && control != nullptr
        && (clicked == control || control->isParentOf (clicked)))
        return;

    editor.closeFloating (floating, clicked);
}

// The limits are 80% of the editor's width and of its height, which is the content height when the
// status bar is shown. For example, a 600×400 editor without the bar gives 480×320.
void BasePluginEditor::getFloatingComponentMaxSize (int& width, int& height) const
{
    width = (int) (getWidth() * 0.8);
    height = (int) ((isStatusBarShown() ? getContentHeight() : getHeight()) * 0.8);
}

// Only the parameter-info pop-up is handled here; any other floating component closes without
// further work.
void BasePluginEditor::floatingComponentClosed (juce::Component* floating, juce::Component*)
{
    if (parameterInfo != nullptr && floating == parameterInfo.get())
    {
        processor.getMidiControlMap().endLearn (false);
        // This may run inside the pop-up's own button callback.
        retire (std::move (parameterInfo));
    }
}

// The pop-up is hidden and detached, but stays owned in retiredPopups until a later message-loop
// callback clears the list. This way a pop-up closed from inside its own callback is not deleted
// while that callback runs. If the editor is gone by then, nothing is cleared.
void BasePluginEditor::retire (std::unique_ptr<juce::Component> popup)
{
    if (popup == nullptr)
        return;

    // A window takes its veil over the editor down with it.
    if (auto* modal = dynamic_cast<ModalComponent*> (popup.get()))
        modal->hide();
    popup->setVisible (false);
    if (auto* parent = popup->getParentComponent())
        parent->removeChildComponent (popup.get());

    retiredPopups.add (popup.release());
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<BasePluginEditor> (this)]
    {
        if (self != nullptr)
            self->retiredPopups.clear();
    });
}

//==============================================================================
void BasePluginEditor::showParameterInfo (Parameter* parameter, juce::Component* control)
{
    // Any MIDI learn in progress ends, and an existing info pop-up is closed and destroyed before
    // the new one is built.
    if (parameter == nullptr)
        return;

    auto& map = processor.getMidiControlMap();
    if (map.getLearnedParameter() != nullptr)
        map.endLearn (false);

    if (parameterInfo != nullptr)
    {
        closeFloating (parameterInfo.get(), nullptr);
        parameterInfo.reset();
    }

    parameterInfo = std::make_unique<ParameterInfo> (&processor, parameter);
    parameterInfoControl = control;
    parameterInfo->addListener (this);
    parameterInfo->setExpanded (parameterInfoExpanded, false);
    showFloating (parameterInfo.get(), {}, nullptr, this);
    // showFloating placed it at the origin; this call moves it next to the control.
    parameterInfoResized (parameterInfo.get());
    // So that Escape closes it.
    if (parameterInfo->isShowing())
        parameterInfo->grabKeyboardFocus();
    statusBar->showTemporaryMessage ({}, parameterMessagePriority, false);
}

// The expanded state is kept for the next pop-up. The pop-up goes right of the control, or left of
// it if it would overflow, with its top a quarter of the control's height above the centre. Take a
// control at x 100–140, y 200–240, a 150×100 pop-up and a 300×260 area: x = 120 + 20 = 140 fits, y
// = 220 − 10 = 210 overflows, so y becomes 160.
void BasePluginEditor::parameterInfoResized (ParameterInfo* info)
{
    if (info == nullptr)
        return;

    parameterInfoExpanded = info->isExpanded();

    // Without a control the bounds are empty at the origin, so the pop-up starts near the top-left
    // before clamping.
    const auto controlBounds = parameterInfoControl != nullptr
                                   ? getLocalArea (parameterInfoControl->getParentComponent(), parameterInfoControl->getBounds())
                                   : juce::Rectangle<int>();
    const auto centre = controlBounds.getCentre();
    // The area is the skin panel's size when one exists, otherwise the editor's width and content
    // height.
    const int areaWidth = skinPanel != nullptr ? skinPanel->getWidth() : getWidth();
    const int areaHeight = skinPanel != nullptr ? skinPanel->getHeight() : getContentHeight();

    int x = centre.x + controlBounds.getWidth() / 2;
    if (x + info->getWidth() >= areaWidth)
        x = centre.x - controlBounds.getWidth() / 2 - info->getWidth();

    int y = centre.y - controlBounds.getHeight() / 4;
    if (y + info->getHeight() >= areaHeight)
        y = areaHeight - info->getHeight();

    info->setTopLeftPosition (x, y);
    clampInside (*info);
}

// Going through hideFloating means the owner's floatingComponentClosed runs, which retires the
// pop-up.
void BasePluginEditor::parameterInfoClosed (ParameterInfo* info)
{
    hideFloating (info);
}

//==============================================================================
AboutWindow* BasePluginEditor::createAboutWindow()
{
    // showAboutWindow takes ownership; a null result means no about box is shown.
    return new AboutWindow (processor);
}

void BasePluginEditor::showAboutWindow()
{
    // The old window is retired rather than deleted, since this may be reached from its own
    // callbacks.
    if (aboutWindow != nullptr)
        retire (std::move (aboutWindow));

    aboutWindow.reset (createAboutWindow());
    if (aboutWindow == nullptr)
        return;

    int width = 0, height = 0;
    getFloatingComponentMaxSize (width, height);
    // It takes the same 80% limits as other floating components.
    aboutWindow->setSize (width, height);
    aboutWindow->addListener (this);
    addChildComponent (*aboutWindow);
    aboutWindow->sendLookAndFeelChange();
    // Only added, it would sit hidden behind the skin: it goes on its overlay over the editor.
    aboutWindow->show();
}

void BasePluginEditor::aboutWindowClosed (AboutWindow* window)
{
    if (window != nullptr && window == aboutWindow.get())
    {
        // Told from inside its own "Close" button.
        retire (std::move (aboutWindow));
    }
}
