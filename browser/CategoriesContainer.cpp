/*
 * Owns a row of category columns and splits the width evenly between them. Columns come in through
 * add, which applies the stored enablement and schedules a layout through the async updater, so
 * several adds in a row lead to a single layout pass. resized and that async callback both run the
 * same layoutColumns.
 */
#include "browser/CategoriesContainer.h"

using namespace juce;

CategoriesContainer::CategoriesContainer() = default;

CategoriesContainer::~CategoriesContainer()
{
    // Deletes the columns while the container still exists, so each column leaves its parent
    // before the parent goes.
    clear();
}

void CategoriesContainer::add (CategoryComponent* column)
{
    // A null column is ignored rather than stored.
    if (column == nullptr)
        return;

    columns.add (column);
    column->setEnabled (columnsEnabled);
    addAndMakeVisible (column);
    // Deferred so that a burst of adds is laid out once, on the message thread.
    triggerAsyncUpdate();
}

void CategoriesContainer::clear()
{
    // The owned array deletes every column, and each deleted component takes itself out of this
    // container.
    columns.clear();
}

CategoryComponent* CategoriesContainer::findColumn (const String& categoryName) const
{
    // Compares names exactly and case-sensitively, and returns the first match if two columns
    // share a name.
    for (auto* c : columns)
        if (c->getCategoryName() == categoryName)
            return c;
    return nullptr;
}

void CategoriesContainer::setColumnsEnabled (bool shouldBeEnabled)
{
    // Stored so that add gives the same enablement to columns added later.
    columnsEnabled = shouldBeEnabled;
    for (auto* c : columns)
        c->setEnabled (shouldBeEnabled);
}

void CategoriesContainer::layoutColumns()
{
    const int n = columns.size();
    if (n == 0)
        return;

    // Integer division; the remainder is handed to the last column below.
    const int w = getWidth() / n;
    for (int i = 0; i < n; ++i)
    {
        // Each column is inset 2 px on both sides, leaving a 4 px gap between neighbours.
        auto bounds = Rectangle<int> (2 + i * w, 0, w - 4, getHeight());
        // Example: width 203 with two columns gives w = 101, so the second column ends at 200; it
        // is stretched to 201, so it keeps the same 2 px margin on the right.
        if (i == n - 1 && bounds.getRight() < getWidth() - 2)
            bounds.setRight (getWidth() - 2);
        columns[i]->setBounds (bounds);
    }
}

void CategoriesContainer::resized()
{
    layoutColumns();
}

void CategoriesContainer::handleAsyncUpdate()
{
    layoutColumns();
}
