/*
 * Builds the EDIT TAGS panel: one CategoryComponent column per category, gathered from every
 * source, with the filters' category order first. rebuild works out, across the selected writable
 * items, which tags all of them share (ticked) and which only some of them have (partial, shown as
 * mixed). tagClicked changes those two sets, and applyTags writes the result to each edited item,
 * which it finds again by source and name. New categories and tags come through prompts whose
 * answers return via alertWindowResult to inputFinished. A new category is only created once its
 * first tag has been entered, and each new tag is added to the id map before the tags are written
 * and a rebuild is queued.
 */
#include "browser/ContentTagEditor.h"
#include "browser/BrowserIcons.h"
#include "browser/ContentFilters.h"
#include "browser/ContentResults.h"
#include "core/content/ContentItem.h"
#include "core/content/TagIdMap.h"

#include <set>

using namespace juce;

namespace
{
/** Tags are stored as text, "category:tag|tag;category:...": these characters would split a name. */
bool isUsableTagName (const String& name)
{
    // Trimming first rejects names made only of spaces: "  " fails, "a:b" fails, "Bass" passes.
    return name.trim().isNotEmpty() && ! name.containsAnyOf (":;|");
}

const String badNamePrompt ("Names must not be empty or hold the characters : ; |. Enter name:");

/** The ids that name a tag the map knows; 0 stands for a pair the map never entered. */
Array<int> knownIds (Array<int> ids)
{
    // The ids arrive by value, so removing the zeros leaves the caller's array unchanged.
    ids.removeAllInstancesOf (0);
    return ids;
}
}

//==============================================================================
ContentTagEditor::CategoriesPanel::CategoriesPanel (bool addingAllowed)
    : header ("EDIT TAGS", &iconButton, addingAllowed ? &addCategoryButton : nullptr)
{
    BrowserIcons::setButtonImages (addCategoryButton, BrowserIcons::plus);
    addCategoryButton.setWantsKeyboardFocus (false);

    const auto icon = BrowserIcons::recoloured (BrowserIcons::tags, Colour (0xffb84a00));
    iconButton.setImages (icon.get(), icon.get(), icon.get(), icon.get(), icon.get(), icon.get(), icon.get(), icon.get());
    iconButton.setColour (DrawableButton::backgroundColourId, Colours::transparentBlack);
    iconButton.setColour (DrawableButton::backgroundOnColourId, Colours::transparentBlack);
    // The icon button is disabled and has transparent backgrounds, so it shows the icon but does
    // not act as a button.
    iconButton.setEnabled (false);

    addAndMakeVisible (header);
    addAndMakeVisible (container);
}

ContentTagEditor::CategoriesPanel::~CategoriesPanel() = default;

void ContentTagEditor::CategoriesPanel::resized()
{
    header.setBounds (0, 0, getWidth(), HeaderComponent::height);
    // jmax keeps the container height at zero or more when the panel is shorter than the header
    // plus its one-pixel gap.
    container.setBounds (0, HeaderComponent::height + 1, getWidth(), jmax (0, getHeight() - HeaderComponent::height - 1));
}

//==============================================================================
ContentTagEditor::ContentTagEditor (ContentBrowser& owner, bool adding)
    : browser (owner),
      addingAllowed (adding),
      panel (adding),
      saveAs (owner.getMode() == ContentBrowser::saveAsMode)
{
    // These filter tags stay as the ticked set whenever rebuild finds nothing selected, because
    // rebuild only replaces tickedTags when there is a selection.
    tickedTags = browser.getFilters().getSelectedTags();
    categoryOrder = browser.getFilters().getCategoryNames();

    addAndMakeVisible (panel);
    panel.getAddCategoryButton().addListener (this);
}

ContentTagEditor::~ContentTagEditor()
{
    // Cancelling the pending update keeps handleAsyncUpdate from running on an editor that is
    // being destroyed.
    cancelPendingUpdate();
    panel.getAddCategoryButton().removeListener (this);

    // The prompts call back into this editor: they go before anything they could reach.
    newTagPrompt.reset();
    newCategoryPrompt.reset();
    firstTagPrompt.reset();
    // The columns have this editor as a listener, so they are cleared here during the teardown.
    panel.getContainer().clear();
}

void ContentTagEditor::resized()
{
    panel.setBounds (getLocalBounds());
}

Zor::InputTextWindow* ContentTagEditor::getOpenPrompt() const noexcept
{
    // The prompts are checked in a fixed order, and the first visible one is returned.
    for (auto* prompt : { newTagPrompt.get(), newCategoryPrompt.get(), firstTagPrompt.get() })
        if (prompt != nullptr && prompt->isVisible())
            return prompt;
    return nullptr;
}

//==============================================================================
void ContentTagEditor::rebuild()
{
    auto& map = browser.getTagIdMap();

    // Every source's tags, active or not, so that a column does not come and go with the sources shown.
    TagCategories allTags;
    for (auto* source : browser.getSources())
        allTags.addAll (source->getTags());
    allTags.sort (true, false, {});

    // The categories named in categoryOrder are listed first, in that order; the rest follow in
    // sorted order. With order {Type, Genre} and tags in Genre, Mood and Type, the columns come
    // out as Type, Genre, Mood.
    for (const auto& name : categoryOrder)
    {
        if (allTags.indexOfCategory (name) < 0)
            continue;
        listedCategories.addAll (allTags.getCategory (name));
        allTags.removeCategory (name);
    }
    listedCategories.addAll (allTags);

    juce::Array<EditedItem> selected;
    // Read-only items are skipped, so they are never written and do not count toward the ticked or
    // mixed tags.
    for (auto* item : browser.getResults().getSelectedItems())
        if (! item->isReadOnly())
            selected.add ({ { item->getSource(), item->getName() }, item->getTags() });

    // Save As shows the selected preset's tags as the new preset's starting point, but never writes to
    // it: the ticked tags belong to the preset about to be saved.
    editedItems = saveAs ? juce::Array<EditedItem>() : selected;
    // With nothing writable selected and not in Save As mode, the columns are built as plain,
    // unclickable items.
    editable = ! editedItems.isEmpty() || saveAs;
    partialTags.clear();
    initialPartialTags.clear();

    if (! selected.isEmpty())
    {
        // Ordered sets: many selected presets with many tags each stay linear in what they hold.
        std::set<int> common, all;
        bool first = true;

        for (const auto& edited : selected)
        {
            // Dropping id 0 means a pair the map never entered can become neither ticked nor
            // mixed.
            const auto list = knownIds (collectTagIds (map, edited.tags));
            const std::set<int> ids (list.begin(), list.end());
            if (first)
            {
                // The first item's ids seed both the intersection (common) and the union (all).
                // For A {1,2,3} and B {2,3,4}, common ends as {2,3} and all as {1,2,3,4}, so 2 and
                // 3 are ticked and 1 and 4 are mixed.
                common = all = ids;
                first = false;
                continue;
            }

            all.insert (ids.begin(), ids.end());
            for (auto it = common.begin(); it != common.end();)
                it = ids.count (*it) != 0 ? std::next (it) : common.erase (it);
        }

        Array<int> ticked, partial;
        for (const int id : all)
            (common.count (id) != 0 ? ticked : partial).add (id);

        tickedTags.setFromIds (ticked, map);
        partialTags.setFromIds (partial, map);
        initialPartialTags = partialTags;
    }

    auto& container = panel.getContainer();
    container.clear();

    for (int i = 0; i < listedCategories.getNumCategories(); ++i)
    {
        const auto category = listedCategories.getCategoryName (i);
        // The column's id is the map's id for the category paired with an empty tag.
        auto* column = new CategoryComponent (category, map.getId (category, {}), ! saveAs);
        column->addListener (this);
        column->setHeaderButtonsVisible (false);
        column->setAddTagButtonVisible (addingAllowed);
        container.add (column);

        for (const auto& tag : *listedCategories.getTags (i))
        {
            const int id = map.getId (category, tag);
            // The three cases differ in their last two arguments: every item off when nothing is
            // editable, initially mixed tags shown on in their own mode, and the rest on only when
            // ticked.
            if (! editable)
                column->addItem (tag, id, 0, 1);
            else if (initialPartialTags.contains (category, tag))
                column->addItem (tag, id, 1, 3);
            else
                column->addItem (tag, id, tickedTags.contains (category, tag) ? 1 : 0, 2);
        }

        column->sortItems();
    }

    // The browser lays itself out again because the number of columns may have changed.
    browser.resized();
}

void ContentTagEditor::tagClicked (CategoryComponent* column, int index)
{
    if (! editable || column == nullptr)
        return;

    String category, tag;
    browser.getTagIdMap().getCategoryAndTag (column->getTagId (index), category, tag);
    // An id the map cannot resolve gives an empty category, and the click is then ignored.
    if (category.isEmpty())
        return;

    // A tag that was mixed cycles with its button: mixed, on, off, mixed again.
    if (initialPartialTags.contains (category, tag))
    {
        // Ticked means the tag is in tickedTags, mixed means it is in partialTags, and off means
        // it is in neither; each branch moves the tag one step along that cycle.
        if (tickedTags.contains (category, tag))
        {
            tickedTags.removeTag (category, tag);
        }
        else if (partialTags.contains (category, tag))
        {
            tickedTags.add (category, tag);
            partialTags.removeTag (category, tag);
        }
        else
        {
            partialTags.add (category, tag);
        }
    }
    else if (tickedTags.contains (category, tag))
    {
        tickedTags.removeTag (category, tag);
    }
    else
    {
        tickedTags.add (category, tag);
    }

    applyTags (false);
}

void ContentTagEditor::applyTags (bool rebuildAfter)
{
    StringArray failed;

    for (const auto& edited : editedItems)
    {
        // Each item keeps the mixed tags it had and gets every ticked one.
        TagCategories newTags;
        // Each item keeps only those of its own tags that are still mixed. A mixed tag turned off
        // therefore leaves every item, and a mixed tag left alone stays only on the items that had
        // it.
        edited.tags.getCommon (partialTags, newTags);
        newTags.addAll (tickedTags);

        auto* item = edited.ref.find();
        // A missing item fails; an item is only written when its tags differ, and a write that
        // setTags refuses also fails.
        if (item == nullptr || (newTags != item->getTags() && ! item->setTags (newTags)))
            failed.add (edited.ref.name);
    }

    // One failure is named in quotes; several are reported as a count, for example "3 presets".
    if (! failed.isEmpty())
        browser.showFailure ("Edit Tags", "The tags of " + (failed.size() == 1 ? "'" + failed[0] + "'" : String (failed.size()) + " presets")
                                              + " could not be saved. The preset file may have been removed or be read-only.");

    // Only addListedTag asks for a rebuild; an ordinary tag click leaves the columns as they are.
    if (rebuildAfter)
        triggerAsyncUpdate();
}

void ContentTagEditor::itemRenamed (const ContentBrowser::ItemRef& before, const ContentBrowser::ItemRef& after)
{
    // The stored reference is updated, so that later applyTags calls still find the renamed item.
    for (auto& edited : editedItems)
        if (edited.ref.source == before.source && edited.ref.name == before.name)
            edited.ref = after;
}

//==============================================================================
std::unique_ptr<Zor::InputTextWindow> ContentTagEditor::showPrompt (const String& title, const String& prompt, const String& text)
{
    return Zor::InputTextWindow::show (this, title, prompt, text, &browser);
}

void ContentTagEditor::buttonClicked (Button* b)
{
    if (b == &panel.getAddCategoryButton())
        addCategoryClicked();
}

void ContentTagEditor::addCategoryClicked()
{
    if (! addingAllowed)
        return;

    // Resetting first closes any earlier prompt, so at most one New Category window exists.
    newCategoryPrompt.reset();
    newCategoryPrompt = showPrompt ("New Category", "Enter name:", "New Category");
}

void ContentTagEditor::askNewTag (CategoryComponent* column)
{
    if (! addingAllowed || column == nullptr)
        return;

    // The category is stored by name, because the column may be gone by the time the prompt
    // answers.
    pendingTagCategory = browser.getTagIdMap().getCategoryName (column->getCategoryId());
    newTagPrompt.reset();
    newTagPrompt = showPrompt ("New Tag", "Enter name:", "New Tag");
}

void ContentTagEditor::alertWindowResult (Zor::AlertWindow* alert, int code)
{
    // Only the editor's own prompts are passed on; any other alert is ignored.
    for (auto* prompt : { newTagPrompt.get(), newCategoryPrompt.get(), firstTagPrompt.get() })
        if (alert == prompt)
            inputFinished (prompt, code);
}

void ContentTagEditor::addListedTag (const String& category, const String& tag)
{
    listedCategories.add (category, tag);
    tickedTags.add (category, tag);
    // The map is rebuilt so the new pair has an id before applyTags writes it and the queued
    // rebuild lists it.
    browser.getTagIdMap().build (listedCategories);
    applyTags (true);
}

void ContentTagEditor::inputFinished (Zor::InputTextWindow* window, int result)
{
    // The text is read before any of the resets below destroys the window.
    const auto text = window != nullptr ? window->getText() : String();

    if (window == newTagPrompt.get())
    {
        if (result != Zor::AlertWindow::okCode)
        {
            pendingTagCategory.clear();
            newTagPrompt.reset();
            return;
        }

        newTagPrompt.reset();
        // If the category has left the list while the prompt was open, the name is dropped.
        const int index = listedCategories.indexOfCategory (pendingTagCategory);
        if (index < 0)
            return;

        if (! isUsableTagName (text))
            newTagPrompt = showPrompt ("New Tag", badNamePrompt, "New Tag");
        else if (listedCategories.getTags (index)->contains (text, false))
            newTagPrompt = showPrompt ("New Tag", "Tag with that name already exists. Enter name:", "New Tag");
        else
            addListedTag (pendingTagCategory, text);
    }
    else if (window == newCategoryPrompt.get())
    {
        // The name is kept in pendingNewCategoryName until the First Tag prompt answers;
        // cancelling that prompt adds nothing.
        pendingNewCategoryName = text;
        newCategoryPrompt.reset();
        if (result != Zor::AlertWindow::okCode)
            return;

        if (! isUsableTagName (pendingNewCategoryName))
            newCategoryPrompt = showPrompt ("New Category", badNamePrompt, "New Category");
        else if (listedCategories.getCategoryNames().contains (pendingNewCategoryName, false))
            newCategoryPrompt = showPrompt ("New Category", "Category with that name already exists. Enter name:", "New Category");
        else
            firstTagPrompt = showPrompt ("First Tag", "Enter name:", "New Tag");
    }
    else if (window == firstTagPrompt.get())
    {
        firstTagPrompt.reset();
        if (result != Zor::AlertWindow::okCode)
            return;

        // The category and its first tag are added together in one call; a bad tag name asks again
        // and keeps the pending category name.
        if (isUsableTagName (text))
            addListedTag (pendingNewCategoryName, text);
        else
            firstTagPrompt = showPrompt ("First Tag", badNamePrompt, "New Tag");
    }
}
