#pragma once

#include "browser/CategoriesContainer.h"
#include "browser/HeaderComponent.h"
#include "core/content/TagCategories.h"
#include "widgets/InputTextWindow.h"

class ContentBrowser;

/**
    The EDIT TAGS panel: the tags of the selected items as columns of buttons (on, mixed, off);
    a click writes the new tags to every selected item. In Save As its ticked tags go to the new preset.

    (Placeholder interface; the panel itself is being built on its own branch.)
*/
class ContentTagEditor : public juce::Component,
                         public juce::AsyncUpdater
{
public:
    ContentTagEditor (ContentBrowser& browser, bool addingAllowed);
    ~ContentTagEditor() override;

    /** Re-reads the selection and the tags and makes the columns anew. */
    virtual void rebuild();

    /** Tags every edited item has, as the user left them; the tags of a new preset in Save As. */
    const TagCategories& getTickedTags() const noexcept { return tickedTags; }
    /** The number of category columns, each 144 px wide in the browser. */
    int getNumListedCategories() const noexcept         { return listedCategories.getNumCategories(); }

    void handleAsyncUpdate() override                   { rebuild(); }

private:
    ContentBrowser& browser;
    const bool addingAllowed;
    TagCategories listedCategories, tickedTags;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentTagEditor)
};
