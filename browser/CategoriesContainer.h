#pragma once

#include "browser/CategoryComponent.h"

/** Lays out category columns side by side, each an equal share of the width. */
class CategoriesContainer : public juce::Component,
                            public juce::AsyncUpdater
{
public:
    CategoriesContainer();
    ~CategoriesContainer() override;

    /** Takes ownership, shows the column with the container's enablement and lays out soon. */
    void add (CategoryComponent* column);
    /** Deletes every column. */
    void clear();

    int getNumColumns() const noexcept                   { return columns.size(); }
    CategoryComponent* getColumn (int index) const noexcept { return columns[index]; }
    /** The column of that category name, or null. */
    CategoryComponent* findColumn (const juce::String& categoryName) const;

    /** Enables or disables every column, present and future. */
    void setColumnsEnabled (bool shouldBeEnabled);
    bool areColumnsEnabled() const noexcept              { return columnsEnabled; }

    void layoutColumns();

    void resized() override;
    void handleAsyncUpdate() override;

private:
    juce::OwnedArray<CategoryComponent> columns;
    bool columnsEnabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoriesContainer)
};
