#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Lays out its children in one row or column and takes the size they need. */
class ComponentRow : public juce::Component,
                     private juce::ComponentListener
{
public:
    enum Orientation { horizontal = 0, vertical = 1 };
    enum Alignment { alignStart = 0, alignCentre = 1, alignEnd = 2 };

    ComponentRow() = default;

    /** 0 places the children side by side from left to right, anything else stacks them top to bottom. */
    void setOrientation (int newOrientation);
    /** Where children sit across the row: 0 start, 1 centre, 2 end. */
    void setAlignment (int newAlignment);
    /** Pixels between neighbouring children. */
    void setSpacing (int newSpacing);

    int getOrientation() const noexcept { return orientation; }
    int getAlignment() const noexcept { return alignment; }
    int getSpacing() const noexcept { return spacing; }

    /** Fits the row to its children and places them. */
    void layout();

    void childrenChanged() override;
    void childBoundsChanged (juce::Component*) override;
    ~ComponentRow() override;

private:
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    juce::Array<juce::Component*> watchedChildren;
    int orientation = horizontal, alignment = alignStart, spacing = 0;
    bool isLayingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentRow)
};
