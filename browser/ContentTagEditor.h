#pragma once

#include "browser/CategoriesContainer.h"
#include "browser/ContentBrowser.h"
#include "browser/HeaderComponent.h"
#include "core/content/TagCategories.h"
#include "widgets/InputTextWindow.h"

/**
    The EDIT TAGS panel: the tag categories as columns of tag buttons showing which tags the selected items
    carry (on when all have the tag, mixed when only some do, off otherwise). A click writes the new tag set
    to every selected item through its source. In Save As nothing is written: the selected preset's tags are
    only the starting point, and the ticked tags become the new preset's tags. With adding allowed it also
    makes new categories and tags (the browser turns that off).
    Message thread only.
*/
class ContentTagEditor : public juce::Component,
                         public juce::AsyncUpdater,
                         public CategoryComponent::Listener,
                         public juce::Button::Listener,
                         public Zor::AlertWindow::Caller,
                         public juce::TextEditor::Listener
{
public:
    /** The header "EDIT TAGS" with its icon (and "Add category" when adding is allowed) over the columns. */
    class CategoriesPanel : public juce::Component
    {
    public:
        explicit CategoriesPanel (bool addingAllowed);
        ~CategoriesPanel() override;

        CategoriesContainer& getContainer() noexcept            { return container; }
        juce::DrawableButton& getAddCategoryButton() noexcept   { return addCategoryButton; }
        HeaderComponent& getHeader() noexcept                   { return header; }

        void resized() override;

    private:
        CategoriesContainer container;
        juce::DrawableButton addCategoryButton { "Add category", juce::DrawableButton::ImageFitted };
        juce::DrawableButton iconButton { "Edit Tags", juce::DrawableButton::ImageFitted };
        HeaderComponent header;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoriesPanel)
    };

    ContentTagEditor (ContentBrowser& browser, bool addingAllowed);
    ~ContentTagEditor() override;

    //==============================================================================
    /** "Add category": asks for the name of a new category. */
    virtual void addCategoryClicked();
    /** A tag button was clicked: the edited items get the new tag set. */
    void tagClicked (CategoryComponent* column, int index) override;
    /** A column's add-tag button: asks for the name of a new tag. */
    virtual void askNewTag (CategoryComponent* column);
    /** The answer of one of the three prompts. */
    virtual void inputFinished (Zor::InputTextWindow* window, int result);
    /** Re-reads the selection and the tags and makes the columns anew. */
    virtual void rebuild();

    /** Writes the tags the user left to every edited item; with rebuild set, the columns follow soon. */
    void applyTags (bool rebuildAfter);
    /** An edited item now goes by another name: later clicks write to it there. */
    void itemRenamed (const ContentBrowser::ItemRef& before, const ContentBrowser::ItemRef& after);

    //==============================================================================
    /** Tags every edited item has, as the user left them; the tags of a new preset in Save As. */
    const TagCategories& getTickedTags() const noexcept     { return tickedTags; }
    /** Tags only some edited items have, as the user left them. */
    const TagCategories& getPartialTags() const noexcept    { return partialTags; }
    const TagCategories& getListedCategories() const noexcept { return listedCategories; }
    /** The number of category columns, each 144 px wide in the browser. */
    int getNumListedCategories() const noexcept             { return listedCategories.getNumCategories(); }
    int getNumEditedItems() const noexcept                  { return editedItems.size(); }
    bool isEditable() const noexcept                        { return editable; }
    bool isSaveAs() const noexcept                          { return saveAs; }
    CategoriesPanel& getPanel() noexcept                    { return panel; }
    /** The prompt shown now (new tag, new category or first tag), or null. */
    Zor::InputTextWindow* getOpenPrompt() const noexcept;

    void addTagClicked (CategoryComponent* column) override  { askNewTag (column); }
    void handleAsyncUpdate() override                       { rebuild(); }
    void buttonClicked (juce::Button*) override;
    void alertWindowResult (Zor::AlertWindow*, int code) override;
    void resized() override;

private:
    /** An item being edited, named so that it is found again if a rescan replaced it, with its tags
        as they were at the rebuild: every click is computed from that same starting point. */
    struct EditedItem
    {
        ContentBrowser::ItemRef ref;
        TagCategories tags;
    };

    void addListedTag (const juce::String& category, const juce::String& tag);
    std::unique_ptr<Zor::InputTextWindow> showPrompt (const juce::String& title, const juce::String& prompt,
                                                      const juce::String& text);

    ContentBrowser& browser;
    const bool addingAllowed;
    CategoriesPanel panel;
    juce::Array<EditedItem> editedItems;
    TagCategories listedCategories, tickedTags, partialTags, initialPartialTags;
    juce::StringArray categoryOrder;
    bool editable = false;
    const bool saveAs;
    juce::String pendingTagCategory, pendingNewCategoryName;
    std::unique_ptr<Zor::InputTextWindow> newTagPrompt, newCategoryPrompt, firstTagPrompt;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentTagEditor)
};
