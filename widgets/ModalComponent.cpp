#include "widgets/ModalComponent.h"

#include "widgets/FitInside.h"

using namespace juce;

ModalComponent::CoveringWindow::CoveringWindow (ModalComponent& ownerToUse)
    : owner (ownerToUse)
{
}

void ModalComponent::CoveringWindow::paint (Graphics& g)
{
    if (owner.dimsBackground())
    {
        g.setColour (Colour (0xffffffff).withAlpha (0.25f));
        g.fillRect (getLocalBounds());
    }
}

void ModalComponent::CoveringWindow::resized()
{
    owner.updatePosition();
}

void ModalComponent::CoveringWindow::parentHierarchyChanged()
{
    fillParent();
}

void ModalComponent::CoveringWindow::parentSizeChanged()
{
    fillParent();
}

void ModalComponent::CoveringWindow::fillParent()
{
    if (auto* p = getParentComponent())
        setBounds (p->getLocalBounds());
}

//==============================================================================
ModalComponent::ModalComponent()
    : coveringWindow (*this)
{
}

ModalComponent::~ModalComponent()
{
    // The overlay is a member: take it (and with it this component) off the desktop first.
    isBeingDeleted = true;

    if (auto* p = coveringWindow.getParentComponent())
        p->removeChildComponent (&coveringWindow);

    if (getParentComponent() == &coveringWindow)
        coveringWindow.removeChildComponent (this);
}

bool ModalComponent::isOnCoveringWindow() const
{
    return getParentComponent() == &coveringWindow && coveringWindow.getParentComponent() != nullptr;
}

void ModalComponent::ensureCoveringWindow()
{
    if (isOnCoveringWindow())
        return;

    auto* desktop = findDesktop (this);
    auto* desktopComponent = dynamic_cast<Component*> (desktop);

    if (desktopComponent == nullptr)
        return;

    coveringWindow.setVisible (false);
    desktopComponent->addChildComponent (coveringWindow);
    coveringWindow.addChildComponent (this);
    coveringWindow.setVisible (false);
    coveringWindow.toBack();
}

void ModalComponent::show()
{
    showAt (centredInDesktop, {}, nullptr);

    // Only a component on screen can take the focus (an editor the host has not opened is not).
    if (getWantsKeyboardFocus() && isShowing())
        grabKeyboardFocus();
}

void ModalComponent::showAt (int mode, Point<int> pos, Component* relativeTo)
{
    if (! isVisible() || (isOnCoveringWindow() && ! coveringWindow.isVisible()))
        rememberFocus();

    ensureCoveringWindow();

    if (isOnCoveringWindow() && ! coveringWindow.isVisible())
    {
        placementMode = mode;
        // The stored position is where the top-left goes, so it lives in the overlay's coordinates.
        position = relativeTo != nullptr ? coveringWindow.getLocalPoint (relativeTo, pos) : pos;

        coveringWindow.setVisible (true);
        coveringWindow.toFront (false);
        updatePosition();
    }

    setVisible (true);
}

void ModalComponent::showAt (Point<int> pos, Component* relativeTo)
{
    showAt (atStoredPosition, pos, relativeTo);
}

void ModalComponent::hide()
{
    const bool wasShown = isVisible();
    // Hiding moves the focus on by itself, so where it is must be known first.
    const bool focusWasInside = hasKeyboardFocus (true) || getCurrentlyFocusedComponent() == nullptr;

    if (isOnCoveringWindow() && coveringWindow.isVisible())
    {
        coveringWindow.setVisible (false);
        coveringWindow.toBack();
    }

    setVisible (false);

    if (wasShown)
        giveFocusBack (focusWasInside);
}

void ModalComponent::rememberFocus()
{
    auto* focused = getCurrentlyFocusedComponent();
    focusBeforeShow = focused != nullptr && focused != this && ! isParentOf (focused) ? focused : nullptr;
}

void ModalComponent::giveFocusBack (bool focusWasInside)
{
    auto* opener = focusBeforeShow.getComponent();
    focusBeforeShow = nullptr;

    if (opener == nullptr || ! focusWasInside || ! opener->isShowing())
        return;

    opener->grabKeyboardFocus();
}

ModalComponent::Desktop* ModalComponent::getDesktop() const
{
    if (! isOnCoveringWindow())
        return nullptr;

    return dynamic_cast<Desktop*> (coveringWindow.getParentComponent());
}

ModalComponent::Desktop* ModalComponent::findDesktop (Component* start)
{
    for (auto* c = start; c != nullptr; c = c->getParentComponent())
        if (auto* d = dynamic_cast<Desktop*> (c))
            return d;

    return nullptr;
}

void ModalComponent::updatePosition()
{
    if (placementMode == atStoredPosition)
    {
        setTopLeftPosition (position.x, position.y);
    }
    else if (placementMode == centredInDesktop)
    {
        // Before the component has reached a desktop there is nothing to centre in.
        if (auto* desktop = getDesktop())
        {
            const auto area = desktop->getDesktopArea();

            // Cut to a small area, it takes the size it asked for back in a larger one.
            const Point<int> size { getWidth(), getHeight() };
            if (size != fittedSize)
                askedSize = size;

            const auto fitted = fitInside ({ askedSize.x, askedSize.y }, area);
            fittedSize = { fitted.getWidth(), fitted.getHeight() };
            if (fittedSize != size)
                setSize (fittedSize.x, fittedSize.y);

            setCentrePosition (area.getCentre());
        }
    }
}

void ModalComponent::resized()
{
    updatePosition();
}

void ModalComponent::parentHierarchyChanged()
{
    if (isBeingDeleted)
        return;

    auto* p = getParentComponent();

    if (p != nullptr && p != &coveringWindow)
        if (auto* desktop = coveringWindow.getParentComponent())
            desktop->removeChildComponent (&coveringWindow);

    // Windows keep fonts and sizes taken from their look, and so do the widgets inside them.
    if (look.changed (*this))
        sendLookAndFeelChange();
}
