#pragma once

#include "browser/CategoriesContainer.h"
#include "browser/HeaderComponent.h"
#include "core/content/TagCategories.h"

class ContentBrowser;

/**
    The FILTERS panel: a column of tag buttons per category of the shown items. An item must carry
    the selected tags of every column that has a selection (one of them in ANY mode, all of them in
    ALL mode); the others get their hidden-by-filter flag set and the results leave them out.
*/
class ContentFilters : public juce::Component,
                       public juce::AsyncUpdater,
                       public juce::Button::Listener,
                       public CategoryComponent::Listener
{
public:
    /** Told after every run of the filter. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void filterChanged (ContentFilters*) {}
    };

    enum Mode { anyMode = 0, allMode = 1 };

    /** One column's filter state. */
    struct CategoryFilter
    {
        CategoryFilter (ContentBrowser& browser, const TagCategories& categoryTags);

        void updateAvailableTags();

        ContentBrowser& browser;
        TagCategories categoryTags, availableTags, selectedTags;
        juce::String categoryName;
        int categoryId = 0, firstTagId = 0, lastTagId = 0;
        int mode = anyMode;
    };

    explicit ContentFilters (ContentBrowser& browser);
    ~ContentFilters() override;

    void addListener (Listener* l)           { listeners.add (l); }
    void removeListener (Listener* l)        { listeners.remove (l); }

    /** Makes the columns anew from the browser's tags, keeping the order of surviving categories
        but no selection. */
    void rebuild();
    /** Runs the filter over the browser's shown items. */
    void apply();

    juce::StringArray getCategoryNames() const;
    /** The union of every column's selected tags. */
    TagCategories getSelectedTags() const;
    int getNumFilters() const noexcept       { return filters.size(); }
    const CategoryFilter* getFilter (int index) const noexcept { return filters[index]; }

    void setTagSelected (int tagId, bool selected);
    void setCategoryMode (int column, int mode);
    void moveCategoryLeft (int categoryId);
    void moveCategoryRight (int categoryId);

    void setFilterOn (bool shouldBeOn);
    bool isFilterOn() const noexcept         { return filterOn; }

    juce::DrawableButton& getOnOffButton() noexcept  { return onOffButton; }
    CategoriesContainer& getContainer() noexcept     { return container; }
    HeaderComponent& getHeader() noexcept            { return header; }

    /** Makes the columns from the filter records now, rather than on the next message. */
    void handleAsyncUpdate() override;

    void buttonClicked (juce::Button*) override;
    void tagClicked (CategoryComponent*, int index) override;
    void modeChanged (CategoryComponent*, bool all) override;
    void moveLeftClicked (CategoryComponent*) override;
    void moveRightClicked (CategoryComponent*) override;
    void resized() override;

private:
    CategoryFilter* findFilter (const juce::String& categoryName) const;
    void swapFilters (int index, int otherIndex);
    void rememberColumnOrder();

    ContentBrowser& browser;
    juce::OwnedArray<CategoryFilter> filters;
    juce::StringArray columnOrder;
    bool filterOn = true;
    juce::DrawableButton onOffButton { "On/Off Button", juce::DrawableButton::ImageFitted };
    HeaderComponent header { "FILTERS", &onOffButton };
    CategoriesContainer container;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentFilters)
};
