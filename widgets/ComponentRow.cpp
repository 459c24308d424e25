/*
 * Sizes itself to its children and places them one after another along the row, and each setter
 * lays out again only when its value changes. Children are watched as component listeners, so the
 * row fits itself again when one moves to another parent. A child's bounds change also triggers
 * layout, and the isLayingOut flag keeps layout from re-entering itself.
 */
#include "widgets/ComponentRow.h"

using namespace juce;

void ComponentRow::setOrientation (int newOrientation)
{
    if (newOrientation != orientation)
    {
        orientation = newOrientation;
        layout();
    }
}

void ComponentRow::setAlignment (int newAlignment)
{
    if (newAlignment != alignment)
    {
        alignment = newAlignment;
        layout();
    }
}

void ComponentRow::setSpacing (int newSpacing)
{
    if (newSpacing != spacing)
    {
        spacing = newSpacing;
        layout();
    }
}

ComponentRow::~ComponentRow()
{
    // Children deleted earlier were dropped in componentBeingDeleted, so every pointer left here
    // is still alive.
    for (auto* c : watchedChildren)
        c->removeComponentListener (this);
}

void ComponentRow::childrenChanged()
{
    // The framework reports removals only for children on screen; watching each child's parent
    // catches the rest, so the row also fits itself while it is hidden.
    for (auto* child : getChildren())
    {
        if (! watchedChildren.contains (child))
        {
            watchedChildren.add (child);
            child->addComponentListener (this);
        }
    }

    layout();
}

void ComponentRow::componentBeingDeleted (Component& child)
{
    watchedChildren.removeFirstMatchingValue (&child);
}

void ComponentRow::componentParentHierarchyChanged (Component& child)
{
    // Only a move away from this row matters; the listener is removed then, so the list holds only
    // current children.
    if (child.getParentComponent() != this)
    {
        child.removeComponentListener (this);
        watchedChildren.removeFirstMatchingValue (&child);
        layout();
    }
}

void ComponentRow::childBoundsChanged (Component*)
{
    layout();
}

void ComponentRow::layout()
{
    // Placing the children moves them, which reports back here; one pass is enough.
    if (isLayingOut)
        return;

    const ScopedValueSetter<bool> guard (isLayingOut, true);
    const bool isHorizontal = orientation == horizontal;
    const int count = getNumChildComponents();

    int along = 0, across = 0;

    for (auto* child : getChildren())
    {
        along += isHorizontal ? child->getWidth() : child->getHeight();
        across = jmax (across, isHorizontal ? child->getHeight() : child->getWidth());
    }

    // Spacing goes only between neighbours: n children add n - 1 gaps, and an empty row becomes 0
    // x 0.
    if (count > 0)
        along += (count - 1) * spacing;

    if (isHorizontal)
        setSize (along, across);
    else
        setSize (across, along);

    int offset = 0;

    for (auto* child : getChildren())
    {
        const int extentAlong = isHorizontal ? child->getWidth() : child->getHeight();
        const int extentAcross = isHorizontal ? child->getHeight() : child->getWidth();
        // Values other than centre or end act as start. Example: horizontal children of 30 x 10
        // and 40 x 20 with spacing 5 give a 75 x 20 row; centred, they sit at (0, 5) and (35, 0).
        const int place = alignment == alignCentre ? (across - extentAcross) / 2
                        : alignment == alignEnd    ? across - extentAcross
                                                   : 0;

        if (isHorizontal)
            child->setTopLeftPosition (offset, place);
        else
            child->setTopLeftPosition (place, offset);

        offset += extentAlong + spacing;
    }
}
