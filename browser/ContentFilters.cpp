/*
 * Runs the tag filter over the browser's shown items and mirrors its state in one column component
 * per tag category. rebuild() makes a CategoryFilter record for each category, in the remembered
 * column order. apply() clears every item's hidden-by-filter flag and then runs the records from
 * left to right, so each record narrows the items the next one sees. handleAsyncUpdate() later
 * recreates the column components from those records. Tag clicks, mode switches, column moves and
 * the on/off button each change a record or the on state and then run apply() again.
 */
#include "browser/ContentFilters.h"
#include "browser/BrowserIcons.h"
#include "browser/ContentBrowser.h"
#include "core/content/ContentItem.h"

using namespace juce;

ContentFilters::CategoryFilter::CategoryFilter (ContentBrowser& owner, const TagCategories& tags)
    : browser (owner), categoryTags (tags), categoryName (tags.getCategoryName (0))
{
    // The category's own id is the one the map gives for its name with an empty tag. Its tags are
    // taken to be the 999 ids that follow, so a category at id 3000 owns ids 3001 to 3999.
    categoryId = browser.getTagIdMap().getId (categoryName, {});
    firstTagId = categoryId + 1;
    lastTagId = categoryId + 999;
}

void ContentFilters::CategoryFilter::updateAvailableTags()
{
    // Only items not yet hidden count. Because apply() runs the filters from left to right, a
    // column offers only the tags still carried after the columns before it have filtered.
    Array<int> ids;
    for (auto* item : browser.getShownItems())
        if (! item->isHiddenByFilter())
            for (const int id : item->getTagIds())
                if (id >= firstTagId && id <= lastTagId)
                    ids.addIfNotAlreadyThere (id);

    availableTags.setFromIds (ids, browser.getTagIdMap());
    availableTags.sort (true, false, {});
}

//==============================================================================
ContentFilters::ContentFilters (ContentBrowser& owner)
    : browser (owner)
{
    BrowserIcons::setToggleButtonImages (onOffButton, BrowserIcons::filterOff, BrowserIcons::filterOn);
    onOffButton.setClickingTogglesState (true);
    // Starts on, matching the initial value of filterOn.
    onOffButton.setToggleState (true, dontSendNotification);
    onOffButton.addListener (this);
    addAndMakeVisible (header);
    addAndMakeVisible (container);
}

ContentFilters::~ContentFilters()
{
    // Each column registered this panel as its listener in handleAsyncUpdate(), and the columns
    // are deleted here while the panel is still whole.
    onOffButton.removeListener (this);
    container.clear();
}

void ContentFilters::rebuild()
{
    const auto& allTags = browser.getAllTags();
    const int n = allTags.getNumCategories();

    // Remembered names that still exist come first, in remembered order, and then every other
    // category in the browser's order. taken stops a name listed twice from making two columns.
    // For example, columnOrder [Style, Genre] with categories [Genre, Mood, Style] gives Style,
    // Genre, Mood.
    Array<int> order;
    Array<bool> taken;
    taken.insertMultiple (0, false, n);
    for (const auto& name : columnOrder)
    {
        const int index = allTags.getCategoryNames().indexOf (name);
        if (index >= 0 && ! taken[index])
        {
            order.add (index);
            taken.set (index, true);
        }
    }
    for (int i = 0; i < n; ++i)
        if (! taken[i])
            order.add (i);

    // The records are made anew with empty selections, so apply() below starts with nothing
    // selected. Names of new categories are appended to columnOrder.
    filters.clear();
    for (const int index : order)
        columnOrder.addIfNotAlreadyThere (filters.add (new CategoryFilter (browser, allTags.getCategory (index)))->categoryName);

    apply();
}

void ContentFilters::rememberColumnOrder()
{
    // The columns' order as the user left it; categories absent for a while (Edit Mode lists the user's
    // tags only) keep their place.
    auto order = getCategoryNames();
    // For example, columns now [B, A] and an old order [A, C, B] give [B, A, C].
    for (const auto& name : columnOrder)
        order.addIfNotAlreadyThere (name);
    columnOrder = order;
}

void ContentFilters::apply()
{
    // Clearing first means every run starts from all of the shown items.
    for (auto* item : browser.getShownItems())
        item->clearHiddenByFilter();

    // The union is taken before the loop, so each column's selection is checked against its
    // freshly computed available tags. A selected tag that no remaining item carries is dropped,
    // even while the filter is off.
    const auto selectedUnion = getSelectedTags();
    auto& map = browser.getTagIdMap();

    for (auto* f : filters)
    {
        f->updateAvailableTags();

        TagCategories stillSelected;
        f->availableTags.getCommon (selectedUnion, stillSelected);
        f->selectedTags = stillSelected;

        // With the filter off, or nothing selected in this column, the column hides nothing, but
        // its available tags were still refreshed above.
        if (! filterOn || f->selectedTags.getNumCategories() == 0)
            continue;

        const auto ids = collectTagIds (map, f->selectedTags);
        for (auto* item : browser.getShownItems())
        {
            // Items hidden by an earlier column are not matched again. ALL mode uses
            // matchesAllTags and every other mode uses matchesAnyTag.
            if (item->isHiddenByFilter())
                continue;
            if (f->mode == allMode)
                item->matchesAllTags (ids);
            else
                item->matchesAnyTag (ids);
        }
    }

    // The column components are rebuilt on a later message, so several apply() calls in a row
    // rebuild them once. Listeners are told at once.
    triggerAsyncUpdate();
    listeners.call ([this] (Listener& l) { l.filterChanged (this); });
}

StringArray ContentFilters::getCategoryNames() const
{
    StringArray names;
    for (auto* f : filters)
        names.add (f->categoryName);
    return names;
}

TagCategories ContentFilters::getSelectedTags() const
{
    TagCategories all;
    for (auto* f : filters)
        all.addAll (f->selectedTags);
    return all;
}

ContentFilters::CategoryFilter* ContentFilters::findFilter (const String& categoryName) const
{
    for (auto* f : filters)
        if (f->categoryName == categoryName)
            return f;
    return nullptr;
}

void ContentFilters::setTagSelected (int tagId, bool selected)
{
    String category, tag;
    browser.getTagIdMap().getCategoryAndTag (tagId, category, tag);
    // A tag whose category has no column changes nothing, yet the filter still runs again.
    if (auto* f = findFilter (category))
    {
        if (selected)
            f->selectedTags.add (category, tag);
        else
            f->selectedTags.removeTag (category, tag);
    }
    apply();
}

void ContentFilters::setCategoryMode (int column, int newMode)
{
    // filters[] gives nullptr for an out-of-range index, so the -1 that modeChanged() can pass is
    // a no-op. An unchanged mode skips the rerun.
    auto* f = filters[column];
    if (f == nullptr || f->mode == newMode)
        return;
    f->mode = newMode;
    apply();
}

void ContentFilters::swapFilters (int index, int otherIndex)
{
    if (isPositiveAndBelow (index, filters.size()) && isPositiveAndBelow (otherIndex, filters.size()))
    {
        // The new order is stored before the rerun, because each column filters only what the
        // columns to its left left shown.
        filters.swap (index, otherIndex);
        rememberColumnOrder();
        apply();
    }
}

void ContentFilters::moveCategoryLeft (int categoryId)
{
    // The loop starts at 1, so the first column cannot move left. moveCategoryRight stops before
    // the last column for the same reason.
    for (int i = 1; i < filters.size(); ++i)
        if (filters[i]->categoryId == categoryId)
            return swapFilters (i, i - 1);
}

void ContentFilters::moveCategoryRight (int categoryId)
{
    for (int i = 0; i < filters.size() - 1; ++i)
        if (filters[i]->categoryId == categoryId)
            return swapFilters (i, i + 1);
}

void ContentFilters::setFilterOn (bool shouldBeOn)
{
    // The notification is synchronous, so buttonClicked() runs the filter before this returns.
    onOffButton.setToggleState (shouldBeOn, sendNotificationSync);
}

//==============================================================================
void ContentFilters::handleAsyncUpdate()
{
    container.clear();
    auto& map = browser.getTagIdMap();

    for (auto* f : filters)
    {
        // Every column component is made anew from the records. A tag gets state 1 when it is
        // selected and 0 otherwise.
        auto* column = new CategoryComponent (f->categoryName, f->categoryId, false);
        column->setAllMode (f->mode == allMode);

        if (auto* tags = f->availableTags.getTags (0))
        {
            for (const auto& tag : *tags)
            {
                const int id = map.getId (f->categoryName, tag);
                column->addItem (map.getTagName (id), id, f->selectedTags.contains (f->categoryName, tag) ? 1 : 0, 2);
            }
        }
        column->sortItems();
        column->addListener (this);
        container.add (column);
    }

    container.layoutColumns();
}

void ContentFilters::buttonClicked (Button* b)
{
    // Ignores clicks that leave the state equal to filterOn, such as setFilterOn() called with the
    // current value.
    if (b != &onOffButton || onOffButton.getToggleState() == filterOn)
        return;

    filterOn = onOffButton.getToggleState();
    apply();
    container.setColumnsEnabled (filterOn);
}

void ContentFilters::tagClicked (CategoryComponent* column, int index)
{
    // The item's state after the click decides: nonzero selects the tag and zero deselects it.
    if (auto* item = column->getItem (index))
        setTagSelected (item->getTagId(), item->getState() != 0);
}

void ContentFilters::modeChanged (CategoryComponent* column, bool all)
{
    setCategoryMode (getCategoryNames().indexOf (column->getCategoryName()), all ? allMode : anyMode);
}

void ContentFilters::moveLeftClicked (CategoryComponent* column)   { moveCategoryLeft (column->getCategoryId()); }
void ContentFilters::moveRightClicked (CategoryComponent* column)  { moveCategoryRight (column->getCategoryId()); }

void ContentFilters::resized()
{
    header.setSize (getWidth(), header.getHeight());
    // The container fills the space below the header, with a one-pixel gap, and its height never
    // goes negative.
    const int top = header.getHeight() + 1;
    container.setBounds (0, top, getWidth(), jmax (0, getHeight() - top));
}
