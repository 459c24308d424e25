/*
 * Drives the preset browser: it gathers items from content sources, shows them in a result list
 * narrowed by tag filters, and switches between browsing, Save As and tag editing. Source
 * callbacks feed refreshItems, which rebuilds the item and tag lists and the filters, then
 * restores the selection by name. updateEditMode creates or removes the tag editor to suit the
 * mode, updateControls shows the rows and panels that mode allows, and resized lays them out.
 * Items are kept across rescans as ItemRef (source plus name), because a rescan may remake every
 * item. Alerts and prompts are owned here and all answer through alertWindowResult; sample import
 * walks the chosen files one by one and stops at each name clash.
 */
#include "browser/ContentBrowser.h"
#include "browser/BrowserIcons.h"
#include "browser/ContentTagEditor.h"
#include "browser/PackageImportExport.h"
#include "core/content/ContentItem.h"
#include "core/content/NaturalCompare.h"
#include "core/pluginbase/BasePlugin.h"
#include "core/pluginbase/PresetsContent.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

namespace
{
// Space between buttons inside each button row.
constexpr int rowSpacing = 6;
constexpr int margin = 5;
// Width of the sources panel when expanded and when collapsed to its button.
constexpr int sourcesExpandedWidth = 140;
constexpr int sourcesCollapsedWidth = 30;
// Horizontal gap between the toolbar row and the autoplay row.
constexpr int autoplayGap = 35;

const String invalidNameMessage = "A preset name cannot be empty, start with a dot or contain slashes or control characters.";
}

// Gives an empty string for a usable name, or the message to show: general validity is checked
// first, then the source's own length limit in bytes.
String ContentBrowser::nameProblem (const ContentSource& source, const String& name)
{
    if (! ContentSource::isValidItemName (name))
        return invalidNameMessage;
    if (! source.isUsableItemName (name))
        return "A preset name can be at most " + String (source.getMaxItemNameBytes())
               + " characters long (fewer with letters outside A to Z).";
    return {};
}

ContentItem* ContentBrowser::ItemRef::find() const
{
    // Looks the item up by name each time, so a ref stays valid across rescans; a missing source
    // or empty name gives null.
    return source != nullptr && name.isNotEmpty() ? source->findItemNamed (name) : nullptr;
}

ContentBrowser::ContentBrowser (BasePlugin& owner, const String& titleText, const String& extension)
    : plugin (owner), sourcesPanel (*this), results (*this), filters (*this),
      packageExtension (extension), baseTitle (titleText),
      lastImportFolder (File::getSpecialLocation (File::userDesktopDirectory)),
      lastExportFolder (File::getSpecialLocation (File::userDesktopDirectory)),
      packageImportExport (std::make_unique<PackageImportExport> (*this))
{
    // The panel headers inside look their colours up here, so these come before the panels go on.
    setColour (DefaultLookAndFeel::windowBackgroundColourId, getLookAndFeel().findColour (0x0f007000));
    setColour (DefaultLookAndFeel::panelHeaderBackgroundColourId, getLookAndFeel().findColour (0x0f007000));
    setColour (DefaultLookAndFeel::panelHeaderTextColourId, getLookAndFeel().findColour (0x0f007001));

    // The same text is kept as baseTitle, which the modes add their suffixes to.
    setName (titleText);
    setTitle (titleText);
    setCloseButtonVisible (false);
    // Lets the browser take keys itself; focusGained then passes them on to the results or the
    // name field.
    setWantsKeyboardFocus (true);

    results.addListener (this);
    filters.addListener (this);
    sourcesPanel.getExpandButton().addListener (this);
    results.getExpandButton().addListener (this);
    // Follows the button's starting state, so the first layout matches what the button shows.
    sourcesExpanded = sourcesPanel.getExpandButton().getToggleState();

    const std::pair<TextButtonWithIcon*, BrowserIcons::Id> toolbarIcons[] = {
        { &editModeButton, BrowserIcons::editMode }, { &deleteButton, BrowserIcons::deleteItems },
        { &exportButton, BrowserIcons::exportItems }, { &importButton, BrowserIcons::importItems },
        { &importSamplesButton, BrowserIcons::importItems }, { &autoplayButton, BrowserIcons::autoplay }
    };
    // Each toolbar button shows its component name as text beside its icon.
    for (auto [button, picture] : toolbarIcons)
    {
        button->setText (button->getName(), false);
        button->setIcon (*BrowserIcons::create (picture));
        button->addListener (this);
    }
    // Edit Mode and Autoplay toggle on click; their states are read in updateEditMode and by
    // listeners.
    editModeButton.setClickingTogglesState (true);
    autoplayButton.setClickingTogglesState (true);

    // These buttons never take focus, so the results keep the arrow keys and the name field keeps
    // its typing.
    for (auto* b : { &okButton, &cancelButton, &saveButton, &saveCancelButton })
    {
        b->setWantsKeyboardFocus (false);
        b->addListener (this);
    }

    nameField.setSize (300, 20);
    // Placeholder name; enterSaveAsMode overwrites it with the remembered item's name when there
    // is one.
    nameField.setText ("New Preset", false);
    // Selecting everything on focus lets a new name replace the old one at once.
    nameField.setSelectAllOnFocus (true);
    nameField.setIndents (3, 3);
    nameField.addListener (this);

    for (auto* row : { &toolbarRow, &windowedRow, &saveAsRow, &autoplayRow })
        row->setSpacing (rowSpacing);
    for (auto* b : std::initializer_list<Component*> { &editModeButton, &deleteButton, &exportButton, &importButton, &importSamplesButton })
        toolbarRow.addAndMakeVisible (b);
    windowedRow.addAndMakeVisible (okButton);
    windowedRow.addAndMakeVisible (cancelButton);
    saveAsRow.addAndMakeVisible (nameField);
    saveAsRow.addAndMakeVisible (saveButton);
    saveAsRow.addAndMakeVisible (saveCancelButton);
    // Built, listened to and placed but kept off screen: Autoplay stays off unless an owner shows it.
    autoplayRow.addAndMakeVisible (autoplayButton);

    addAndMakeVisible (sourcesPanel);
    addAndMakeVisible (results);
    addAndMakeVisible (filters);
    addAndMakeVisible (toolbarRow);
    // Hidden until updateControls shows the row for the windowed or the Save As state.
    addChildComponent (windowedRow);
    addChildComponent (saveAsRow);

    results.setMultipleSelection (true);
    editModeButton.setToggleState (false, dontSendNotification);

    setWindowSize (760, 420);
    // Called directly so the colours and button widths are set once before the browser is first
    // shown.
    lookAndFeelChanged();
}

ContentBrowser::~ContentBrowser()
{
    // Prompts first: they may point at the import state and the items.
    fileChooser.reset();
    // These are reset before the tag editor, the sample browser and the rows, which they may refer
    // to.
    renamePrompt.reset();
    overwriteAlert.reset();
    deleteAlert.reset();
    failureAlert.reset();
    packageImportExport.reset();
    tagEditor.reset();
    sampleBrowser.reset();
    // Rows are cleared while the items they show still exist in their sources.
    results.clearRows();

    for (auto* source : sources)
    {
        // Each source is unhooked and loses its pointer to this browser's tag id map before the
        // map itself goes.
        source->removeListener (this);
        source->setTagIdMap (nullptr);
    }
}

//==============================================================================
void ContentBrowser::addContentSource (ContentSource* source)
{
    // A null or already added source is ignored.
    if (source == nullptr || sources.contains (source))
        return;

    // All sources share the browser's tag id map, so the same tag gets the same id in every
    // source.
    source->setTagIdMap (&tagIdMap);
    source->addListener (this);
    // Rescanned before it is shown, so refreshItems below finds its current items.
    source->refresh();
    sources.add (source);
    sourcesPanel.addSource (source);
    refreshItems();
    updateEditMode();
}

void ContentBrowser::setUserContentSource (ContentSource* source)
{
    userSource = source;
    // The user source is also listed as an ordinary source; addContentSource ignores it if it was
    // already added.
    addContentSource (source);
    if (isShowing())
        updateControls();
}

void ContentBrowser::setCategoryOrder (const StringArray& order)
{
    // Used only when refreshItems runs next.
    categoryOrder = order;
}

void ContentBrowser::setWindowed (bool shouldBeWindowed)
{
    // Nothing changes if the state is already the one asked for.
    if (windowed == shouldBeWindowed)
        return;

    windowed = shouldBeWindowed;
    setIcon (nullptr);
    // Title bar and frame are shown only in windowed use; updateControls also shows OK and Cancel
    // then.
    setTitleBarVisible (windowed);
    setFrameFlag (windowed);
    updateControls();
}

//==============================================================================
void ContentBrowser::open()
{
    setTitle (baseTitle);
    // Always opens in browse mode, whatever mode the browser was left in.
    returnToBrowseMode();
    markLoadedItemIfNoneMarked();
    // Kept so that Cancel can put back the selection the browser opened with.
    rememberedItem = refOf (results.getSelectedItem());
    // Kept so that cancelling a browse can give back the preset that was loaded at the opening.
    loadedAtOpen = getLoadedItem();

    showAndFocus (results);
    results.setMultipleSelection (true);
}

void ContentBrowser::showAndFocus (Component& focusTarget)
{
    // A windowed browser is shown as a window; an embedded one is only made visible in its parent.
    if (windowed)
        show();
    else
        setVisible (true);

    listeners.call ([this] (Listener& l) { l.browserOpened (this); });
    // Focus goes to the target only once it is on screen.
    if (focusTarget.isShowing())
        focusTarget.grabKeyboardFocus();
}

void ContentBrowser::enterSaveAsMode()
{
    // Without a user source that can store new items, Save As does not begin, and a preset waiting
    // to load after saving is dropped.
    if (userSource == nullptr || ! userSource->canStoreNewItems())
    {
        itemToLoadAfterSaving = {};
        return;
    }

    setTitle (baseTitle + " - Save As");
    mode = saveAsMode;
    // Kept so that cancelling Save As can give back this selection.
    rememberedItem = refOf (results.getSelectedItem());
    userSource->setActive (true);
    // In Save As the editor must exist whenever there is a user source, so this creates or
    // replaces it.
    updateEditMode();

    // Save As lists only the user's items and selects one at a time; picking one fills in its
    // name.
    results.setMultipleSelection (false);
    Array<ContentItem*> userItems;
    for (auto* item : userSource->getItems())
        userItems.add (item);
    results.setItems (userItems);

    auto* remembered = rememberedItem.find();
    // The remembered item is selected only if it belongs to the user source.
    results.selectItem (remembered != nullptr && remembered->isFromSource (userSource) ? remembered : nullptr, true, false);
    // Starts the name field from the remembered item, so saving over the current preset needs no
    // typing.
    nameField.setText (rememberedItem.name.isNotEmpty() ? rememberedItem.name : String ("New Preset"), false);
    updateControls();
    showAndFocus (nameField);
}

int ContentBrowser::returnToBrowseMode()
{
    // The mode being left is returned so that close can tell a cancelled browse from a cancelled
    // Save As.
    const int previousMode = mode;
    mode = browseMode;
    // Leaving Save As drops the preset that was to load after saving.
    itemToLoadAfterSaving = {};
    updateEditMode();
    // Save As showed only the user's items; an editor that stays (Edit Mode on) needs the whole list again.
    if (previousMode == saveAsMode && tagEditor != nullptr)
        refreshItems();
    return previousMode;
}

void ContentBrowser::close (bool accepted)
{
    // Switching to browse first means listeners and the rest of this method see browse mode.
    const int previousMode = returnToBrowseMode();
    if (! accepted)
        selectRemembered();
    // The owner puts back the sound it had at the opening; the preset it was goes back with it.
    if (! accepted && previousMode == browseMode)
        plugin.setLoadedPresetSource (loadedAtOpen.source, loadedAtOpen.name, 0);
    // Selects the loaded preset if the selection ended up empty.
    markLoadedItemIfNoneMarked();

    hide();
    // Listeners learn which mode was closed and whether it was accepted.
    listeners.call ([this, previousMode, accepted] (Listener& l) { l.browserClosed (this, previousMode, accepted); });
    results.setMultipleSelection (true);
    // No component keeps keyboard focus once the browser is gone.
    Component::unfocusAllComponents();
}

void ContentBrowser::refresh()
{
    refreshItems();
    updateEditMode();
}

void ContentBrowser::refreshItems()
{
    // Kept by name, not by pointer: the rescan below may delete and remake every item.
    auto selected = selectionToRestore;
    // Refs saved by sourceItemsWillBeDeleted are merged with the current selection and used once.
    selectionToRestore.clear();
    for (auto* item : results.getSelectedItems())
        selected.add (refOf (item));

    // Rows are cleared before the lists go, so no row keeps pointing at an item the rescan
    // removes.
    results.clearRows();
    shownItems.clear();
    allTags.clear();

    // Sources selected in the panel are the only active ones; with none selected every source is
    // active. For example, selecting one of three sources hides the other two's items.
    bool anySelected = false;
    for (auto* source : sources)
        anySelected = anySelected || source->isSelected();
    for (auto* source : sources)
        source->setActive (anySelected ? source->isSelected() : true);

    for (auto* source : sources)
    {
        // While the tag editor exists only the user source is listed, whatever the panel
        // selection; otherwise only active sources are.
        if (tagEditor != nullptr ? source != userSource : ! source->isActive())
            continue;

        allTags.addAll (source->getTags());
        for (auto* item : source->getItems())
            shownItems.add (item);
    }

    // Sorted once here, so the results need not sort again after every filter click.
    std::stable_sort (shownItems.begin(), shownItems.end(), ContentResults::comesBefore);

    // Names from setCategoryOrder are handed to the sort with no tags of their own.
    TagCategories order;
    for (const auto& name : categoryOrder)
        order.add (name, {});
    allTags.sort (true, filters.getNumFilters() == 0, order);
    // The filter columns are rebuilt from the newly sorted tags.
    filters.rebuild();

    // An item that went with the rescan is passed over: selecting nothing would clear the others.
    Array<ContentItem*> remaining;
    for (const auto& ref : selected)
        if (auto* item = ref.find())
            remaining.add (item);
    results.addToSelection (remaining);
    // If nothing could be restored, the loaded preset is selected instead.
    markLoadedItemIfNoneMarked();
}

ContentBrowser::ItemRef ContentBrowser::getLoadedItem() const
{
    return { plugin.getLoadedPresetSource (0), plugin.getPresetName (0) };
}

bool ContentBrowser::isLoadedItem (const ContentItem& item) const
{
    const auto loaded = getLoadedItem();
    // Names match case-insensitively; a loaded preset with no known source matches an item of that
    // name in any source.
    return loaded.name.isNotEmpty() && item.getName().equalsIgnoreCase (loaded.name)
           && (loaded.source == nullptr || item.isFromSource (loaded.source));
}

void ContentBrowser::selectLoadedItem()
{
    // Next and previous move from the selected item, so it follows a preset loaded by any road.
    if (auto* selected = results.getSelectedItem(); selected != nullptr && isLoadedItem (*selected))
        return;

    // The first row that matches wins.
    for (int i = 0; i < results.getNumRows(); ++i)
    {
        if (auto* item = results.getRowItem (i); item != nullptr && isLoadedItem (*item))
        {
            results.selectItem (item, true, false);
            return;
        }
    }
}

void ContentBrowser::markLoadedItemIfNoneMarked()
{
    // An existing selection is left alone; only an empty one is replaced by the loaded item.
    if (results.getNumSelected() == 0)
        selectLoadedItem();
}

int ContentBrowser::findRowNextToLoaded (bool next) const
{
    // Returns -1 when there is no row to move to.
    const int count = results.getNumRows();
    if (count == 0)
        return -1;

    // Steps clamp at both ends, so at the last row Next stays on the last row.
    const auto step = [count, next] (int row) { return next ? jmin (row + 1, count - 1) : jmax (row - 1, 0); };
    const auto loaded = getLoadedItem();
    const int selected = results.getRowIndex (results.getSelectedItem());
    // With no preset loaded, Next or Previous starts at the top or steps from the selection.
    if (loaded.name.isEmpty())
        return selected < 0 ? 0 : step (selected);

    // Of two namesakes whose source is not known, the marked one is the loaded one.
    if (selected >= 0 && isLoadedItem (*results.getRowItem (selected)))
        return step (selected);

    // The loaded preset's row, or where it would sit in the order when this view does not show it.
    int following = count;
    // Also finds the first row whose name sorts after the loaded name, for when the loaded preset
    // is not listed.
    for (int i = 0; i < count; ++i)
    {
        const auto* item = results.getRowItem (i);
        if (isLoadedItem (*item))
            return step (i);
        if (following == count && naturalCompare (item->getName(), loaded.name) > 0)
            following = i;
    }

    // Nothing stands beyond it in that direction: it stays, rather than going back the other way.
    const int target = next ? following : following - 1;
    // Example: rows a, c, e and loaded d give following = 2, so Next goes to e and Previous to c;
    // a loaded z gives following = 4 of 4 rows, so Next gives -1 and Previous gives the last row.
    return isPositiveAndBelow (target, count) ? target : -1;
}

bool ContentBrowser::selectItemNextToLoaded (bool next)
{
    const int row = findRowNextToLoaded (next);
    // Selected as an arrow-key move within a single selection.
    if (row >= 0)
        results.selectIndex (row, ContentResults::singleSelect, ContentResults::arrowKeyCode, true);
    // True whenever rows exist, even when no row was chosen.
    return results.getNumRows() > 0;
}

ContentBrowser::ItemRef ContentBrowser::getItemNextToLoaded (bool next) const
{
    // An index of -1 gives no item.
    auto* item = results.getRowItem (findRowNextToLoaded (next));
    // An empty ref also comes back when the clamped step lands on the loaded item itself, as at
    // the end of the list.
    return item != nullptr && ! isLoadedItem (*item) ? refOf (item) : ItemRef();
}

void ContentBrowser::itemRenamed (const ItemRef& before, ContentItem& item)
{
    const auto after = refOf (&item);
    // The remembered item follows the rename, so a later Cancel still finds it.
    if (rememberedItem.source == before.source && rememberedItem.name == before.name)
        rememberedItem = after;
    if (tagEditor != nullptr)
    {
        tagEditor->itemRenamed (before, after);
        // The editor gets the new ref at once and refreshes its display on the next async update.
        tagEditor->triggerAsyncUpdate();
    }
}

void ContentBrowser::keepClearOfRows (Zor::AlertWindow& alert, const Array<ContentItem*>& items)
{
    Rectangle<int> rows;
    // Items without a visible row add nothing to the area.
    for (auto* item : items)
        if (auto* row = results.getRowButton (results.getRowIndex (item)))
            rows = rows.getUnion (getLocalArea (row, row->getLocalBounds()));

    auto& view = results.getViewport();
    // Clipped to the viewport's visible area, so rows scrolled away do not push the alert around.
    alert.keepClearOf (rows.getIntersection (getLocalArea (&view, view.getLocalBounds())), this);
}

void ContentBrowser::updateEditMode()
{
    const bool userActive = isUserSourceActive();
    // Save As needs an editor whenever there is a user source; browsing needs one only with the
    // user source active and Edit Mode on.
    const bool mustExist = mode == saveAsMode ? userSource != nullptr
                                              : userActive && editModeButton.getToggleState();

    // Save As ticks the new preset's tags and editing writes the selected items' tags: an editor
    // made for the one must not serve the other.
    if (mustExist && tagEditor != nullptr && tagEditor->isSaveAs() != (mode == saveAsMode))
    {
        // A rename in progress is closed before the editor goes; the branch below then creates an
        // editor of the right kind.
        results.commitRename (false);
        tagEditor.reset();
    }

    if (! mustExist && tagEditor != nullptr)
    {
        results.commitRename (false);
        tagEditor.reset();
        // Without the editor every active source is listed again.
        refreshItems();
    }
    else if (mustExist && tagEditor == nullptr)
    {
        // The editor may change the tag set only when tags are not fixed.
        tagEditor = std::make_unique<ContentTagEditor> (*this, ! tagsFixed);
        addAndMakeVisible (*tagEditor);
        // Editing works on the user's items only; the item list follows, so no filter can bring others back.
        refreshItems();
        results.removeReadOnlyRows();
        // The editor fills itself in on the next async update, after the items are listed.
        tagEditor->triggerAsyncUpdate();
    }

    updateControls();
}

void ContentBrowser::updateControls()
{
    const bool browsing = mode == browseMode;
    const bool editing = browsing && tagEditor != nullptr;
    const bool sampling = sampleBrowser != nullptr;

    windowedRow.setVisible (windowed && browsing);
    saveAsRow.setVisible (mode == saveAsMode);
    // The toolbar appears only while browsing the active user source, with normal-size results and
    // no sample browser.
    toolbarRow.setVisible (browsing && isUserSourceActive() && ! resultsExpanded && ! sampling);

    deleteButton.setVisible (editing);
    exportButton.setVisible (editing);
    importButton.setVisible (editing);
    // Import Samples also needs a user source that takes imported files.
    importSamplesButton.setVisible (editing && userSource != nullptr && userSource->acceptsImportedFiles());
    toolbarRow.layout();

    results.setVisible (! sampling);
    results.setExpandButtonState (resultsExpanded && mode != saveAsMode, dontSendNotification);
    // Results can be expanded or collapsed only while browsing without the tag editor.
    results.getExpandButton().setEnabled (browsing && tagEditor == nullptr);

    // Expanded results cover the whole panel area outside Save As; panels left visible would paint over them.
    const bool panelsRoom = (mode == saveAsMode || ! resultsExpanded) && ! sampling;
    filters.setVisible (panelsRoom);
    sourcesPanel.setVisible (panelsRoom);
    // The source buttons stay disabled while editing, since the editor lists the user source only.
    sourcesPanel.setButtonsEnabled (tagEditor == nullptr);
    sourcesPanel.updateButtonStates (tagEditor != nullptr);
    if (tagEditor != nullptr)
        tagEditor->setVisible (! sampling);

    updateDeleteExportEnablement();
    // Every change of visibility ends with a new layout.
    resized();
}

void ContentBrowser::updateDeleteExportEnablement()
{
    // Follows the number of listed rows, not the selection.
    const bool any = results.getNumRows() > 0;
    deleteButton.setEnabled (any);
    exportButton.setEnabled (any);
}

bool ContentBrowser::isUserSourceActive() const
{
    return userSource != nullptr && userSource->isActive();
}

ContentBrowser::ItemRef ContentBrowser::refOf (ContentItem* item) const
{
    // A null item gives an empty ref, which find turns back into null.
    if (item == nullptr)
        return {};
    return { item->getSource(), item->getName() };
}

void ContentBrowser::selectRemembered()
{
    results.selectItem (rememberedItem.find(), true, false);
}

void ContentBrowser::itemsEdited()
{
    // Called after items change so the editor and the delete and export buttons keep up.
    if (tagEditor != nullptr)
        tagEditor->triggerAsyncUpdate();
    updateDeleteExportEnablement();
}

void ContentBrowser::showFailure (const String& alertTitle, const String& message)
{
    // Replaces any earlier failure alert, which goes when the pointer is overwritten.
    failureAlert = Zor::AlertWindow::showOk (this, alertTitle, message, this);
}

Zor::AlertWindow* ContentBrowser::getOpenAlert() const noexcept
{
    // The first visible one in this fixed order is returned; the results' rename warning is
    // included though the results own it.
    for (Zor::AlertWindow* a : { (Zor::AlertWindow*) renamePrompt.get(), overwriteAlert.get(), deleteAlert.get(),
                                 failureAlert.get(), results.getRenameWarning() })
        if (a != nullptr && a->isVisible())
            return a;
    return nullptr;
}

void ContentBrowser::askForFile (const FileRequest& request, std::function<void (const File&)> chosen)
{
    // An owner's file asker takes the place of the built-in chooser.
    if (fileAsker)
    {
        fileAsker (request, std::move (chosen));
        return;
    }

    // Inside the editor, not a window of its own: it goes with the browser, whatever the host does.
    fileChooser = std::make_unique<FileChooserWindow> (request.title,
                                                       request.forSaving ? FileChooserWindow::saveMode : FileChooserWindow::openMode,
                                                       request.forSaving ? request.start.getParentDirectory() : request.start,
                                                       request.extension, std::move (chosen), request.patterns);
    // Import takes a typed name as Export does.
    fileChooser->showNameField();
    // For saving, the chooser opens in the parent folder with the suggested file name filled in;
    // for opening it starts at request.start itself.
    if (request.forSaving)
        fileChooser->getNameField().setText (request.start.getFileName(), false);

    // Added hidden, then shown by the chooser itself.
    addChildComponent (*fileChooser);
    fileChooser->show();
}

//==============================================================================
void ContentBrowser::sourceSelectionChanged (ContentSource*)
{
    // A change of source selection changes which sources are active, so both items and edit mode
    // are refreshed.
    refresh();
}

void ContentBrowser::sourceItemsWillBeDeleted (ContentSource* source)
{
    // The selection is saved by name for the next refreshItems, since its items are about to go.
    for (auto* item : results.getSelectedItems())
        selectionToRestore.add (refOf (item));

    // Every row goes, not only this source's, because rows may point at the items being deleted.
    results.clearRows();
    shownItems.removeIf ([source] (ContentItem* item) { return item->isFromSource (source); });
    if (tagEditor != nullptr)
        tagEditor->triggerAsyncUpdate();
}

void ContentBrowser::sourceItemWillBeDeleted (ContentSource*, ContentItem* item)
{
    // Only that item's row and list entry go; the rest of the view stays.
    results.removeItemRow (item);
    shownItems.removeAllInstancesOf (item);
    if (tagEditor != nullptr)
        tagEditor->triggerAsyncUpdate();
}

void ContentBrowser::sourceBeingDeleted (ContentSource* source)
{
    // Reuses the whole-source path before the source is forgotten.
    sourceItemsWillBeDeleted (source);
    sources.removeAllInstancesOf (source);
    sourcesPanel.removeSource (source);
    // With the user source gone, Save As and editing are no longer possible.
    if (userSource == source)
        userSource = nullptr;
}

void ContentBrowser::selectionChanged (ContentResults*)
{
    // Emptying the selection selects the loaded preset again.
    markLoadedItemIfNoneMarked();
    updateDeleteExportEnablement();
}

void ContentBrowser::itemClicked (ContentResults*, int code)
{
    if (auto* item = results.getSelectedItem())
    {
        // In Save As a click takes the item's name for saving instead of loading the item.
        if (mode == saveAsMode)
        {
            nameField.setText (item->getName(), false);
            if (nameField.isShowing())
                nameField.grabKeyboardFocus();
        }
        else if (! item->load (code))
        {
            showFailure ("Load failed", "The preset \"" + item->getName() + "\" could not be read.");
        }
    }

    if (tagEditor != nullptr)
        tagEditor->triggerAsyncUpdate();
    updateDeleteExportEnablement();
}

void ContentBrowser::itemDoubleClicked (ContentResults*)
{
    // A double click accepts and closes in any mode.
    close (true);
}

void ContentBrowser::filterChanged (ContentFilters*)
{
    // The results rebuild from the already sorted item list with the new filters.
    results.rebuild();
}

void ContentBrowser::textEditorReturnKeyPressed (TextEditor& editor)
{
    // Return in the name field saves and Escape cancels, like the Save and Cancel buttons.
    if (&editor == &nameField)
        saveClicked();
}

void ContentBrowser::textEditorEscapeKeyPressed (TextEditor& editor)
{
    if (&editor == &nameField)
        cancelClicked();
}

// With the sample browser open this imports the chosen files.
void ContentBrowser::fileDoubleClicked (const File&)
{
    okClicked();
}

//==============================================================================
void ContentBrowser::buttonClicked (Button* b)
{
    if (b == &okButton)                         okClicked();
    else if (b == &cancelButton || b == &saveCancelButton) cancelClicked();
    else if (b == &saveButton)                  saveClicked();
    else if (b == &deleteButton)                deleteClicked();
    else if (b == &exportButton)                { if (isEditing() && results.getNumRows() > 0) exportItems(); }
    else if (b == &importButton)                { if (isEditing()) packageImportExport->importPackage(); }
    else if (b == &importSamplesButton)         openSampleBrowser();
    else if (b == &editModeButton)
    {
        // The editor is created or removed before listeners hear of the new state.
        updateEditMode();
        const bool on = editModeButton.getToggleState();
        listeners.call ([this, on] (Listener& l) { l.browserEditModeChanged (this, on); });
    }
    else if (b == &autoplayButton)
        listeners.call ([this] (Listener& l) { l.autoplayChanged (this); });
    else if (b == &sourcesPanel.getExpandButton())
    {
        // The panel widths follow from this flag in resized.
        sourcesExpanded = b->getToggleState();
        updateControls();
    }
    else if (b == &results.getExpandButton())
    {
        resultsExpanded = b->getToggleState();
        updateControls();
    }
    else
        WindowComponent::buttonClicked (b);
}

void ContentBrowser::okClicked()
{
    // With the sample browser open, OK and Cancel act on the import instead of the whole browser.
    if (sampleBrowser != nullptr)
        importChosenSamples();
    else
        close (true);
}

void ContentBrowser::cancelClicked()
{
    if (sampleBrowser != nullptr)
        closeSampleBrowser();
    else
        close (false);
}

//==============================================================================
void ContentBrowser::saveClicked()
{
    // Saving is only possible in Save As with a user source that stores new items.
    if (mode != saveAsMode || userSource == nullptr || ! userSource->canStoreNewItems())
        return;

    // Surrounding spaces are trimmed before the name is checked and used.
    const auto name = nameField.getText().trim();
    if (const auto problem = nameProblem (*userSource, name); problem.isNotEmpty())
    {
        showFailure ("Save", problem);
        return;
    }

    // A taken name waits for confirmation; pendingSaveName keeps it until the answer comes in
    // alertWindowResult.
    if (userSource->isItemNameTaken (name))
    {
        pendingSaveName = name;
        overwriteAlert = Zor::AlertWindow::showYesNo (this, "Overwrite confirmation",
                                                      "Preset already exists.\nDo you want to overwrite it?", this);
        // The alert is moved clear of the existing preset's row.
        keepClearOfRows (*overwriteAlert, { userSource->findItemNamed (name) });
        return;
    }

    saveUnder (name);
}

void ContentBrowser::saveUnder (const String& name)
{
    // The tag editor is needed because it gives the tags to save with.
    if (mode != saveAsMode || tagEditor == nullptr || userSource == nullptr)
        return;

    const auto tags = tagEditor->getTickedTags();
    ContentItem* saved = nullptr;

    // A free name is simply created with the ticked tags.
    if (! userSource->isItemNameTaken (name))
    {
        saved = userSource->createItem (name, tags);
    }
    else if (auto* presets = dynamic_cast<PresetsContent<Preset>*> (userSource))
    {
        // The new preset is written whole under a hidden name and moved over the old file; only then do
        // files of the same name in other letter case go. A failure leaves the folder as it was.
        const auto target = userSource->getItemFile (name);
        Preset preset;
        preset.setVersion ("1.0");
        preset.setTags (tags);
        plugin.storeSettingsInPreset (&preset, presets->getProgram());

        // An invalid target or a failed write leaves saved null and goes to the failure below.
        if (target != File() && preset.saveToFile (target, plugin.getParameterManager()))
        {
            // Only after the save worked are other files whose names differ only in letter case
            // deleted.
            for (const auto& other : target.getParentDirectory().findChildFiles (File::findFiles, false))
                if (other != target && other.getFileName().equalsIgnoreCase (target.getFileName()))
                    other.deleteFile();

            userSource->refresh();
            // The rescan remakes the items, so the saved one is looked up again by name.
            refreshItems();
            saved = userSource->findItemNamed (name);
        }
    }

    // A taken name in a source of another kind also ends here, since neither branch saves it.
    if (saved == nullptr)
    {
        // The browser closes as cancelled before the failure is shown; from Save As this gives
        // back the selection but does not change the loaded preset.
        close (false);
        showFailure ("Save failed", "The preset \"" + name + "\" could not be saved.");
        return;
    }

    // The saved item is kept by name, because closing may rescan the items and remake it.
    const ItemRef savedRef = refOf (saved);
    // Taken now, because close resets itemToLoadAfterSaving.
    const auto goOnTo = std::exchange (itemToLoadAfterSaving, {});
    // The saved preset loads before the close, so it is the loaded one when listeners hear of the
    // close.
    saved->load (0);
    close (true);
    results.selectItem (savedRef.find(), true, false);

    // Saved on the way to another preset: the way goes on.
    if (auto* item = goOnTo.find())
    {
        if (results.getRowIndex (item) >= 0)
            results.selectItem (item, true, true);
        else if (! item->load (0))
            showFailure ("Load failed", "The preset \"" + item->getName() + "\" could not be read.");
    }
}

//==============================================================================
void ContentBrowser::deleteClicked()
{
    // Asks only while editing with rows listed; what is deleted is the selection at the time of
    // the answer.
    if (! isEditing() || results.getNumRows() == 0)
        return;

    deleteAlert = Zor::AlertWindow::showYesNo (this, "Delete confirmation", "Do you want to delete selected files?", this);
    // The alert is moved clear of the rows being deleted.
    keepClearOfRows (*deleteAlert, results.getSelectedItems());
}

void ContentBrowser::deleteSelected()
{
    if (! isEditing())
        return;

    // A removed item's row goes as its source deletes it; a refused one keeps its row.
    StringArray failed;
    for (auto* item : results.getSelectedItems())
    {
        // The name is copied first, since a removed item may be gone after remove.
        const auto name = item->getName();
        if (! item->remove())
            failed.add (name);
    }

    itemsEdited();
    if (! failed.isEmpty())
        showFailure ("Delete failed", "These presets could not be deleted:\n" + failed.joinIntoString ("\n"));
}

//==============================================================================
void ContentBrowser::alertWindowResult (Zor::AlertWindow* alert, int code)
{
    if (alert == overwriteAlert.get())
    {
        // Copied and the alert released first, since saving may close the browser or open a new
        // alert.
        const auto name = pendingSaveName;
        overwriteAlert.reset();
        if (code == Zor::AlertWindow::yesCode)
            saveUnder (name);
        else if (nameField.isShowing())
            nameField.grabKeyboardFocus();
    }
    else if (alert == deleteAlert.get())
    {
        deleteAlert.reset();
        if (code == Zor::AlertWindow::yesCode)
            deleteSelected();
    }
    else if (alert == renamePrompt.get())
    {
        // The typed text is read before the prompt is destroyed.
        const auto text = renamePrompt->getText();
        renamePrompt.reset();
        if (code == Zor::AlertWindow::okCode)
            importSample (pendingSampleIndex, text);
        else
            finishSampleImport();
    }
    else if (alert == failureAlert.get())
    {
        failureAlert.reset();
    }
}

//==============================================================================
void ContentBrowser::openSampleBrowser()
{
    // Opens only once, while editing, for a user source that takes imported files.
    if (sampleBrowser != nullptr || ! isEditing() || userSource == nullptr || ! userSource->acceptsImportedFiles())
        return;

    sampleBrowser = std::make_unique<FileBrowserComponent> (FileBrowserComponent::openMode | FileBrowserComponent::canSelectFiles
                                                                | FileBrowserComponent::canSelectMultipleItems,
                                                            File::getSpecialLocation (File::userDesktopDirectory),
                                                            &sampleFileFilter, nullptr);
    sampleBrowser->addListener (this);
    sampleBrowser->setColour (0x1000100, Colour (0xff808080));
    // The row height is set only when the display is a list box.
    if (auto* list = dynamic_cast<ListBox*> (sampleBrowser->getDisplayComponent()))
        list->setRowHeight (20);
    addAndMakeVisible (*sampleBrowser);
    setTitle (baseTitle + " - Import Samples");
    // updateControls hides the results, filters and panels while the sample browser is open.
    updateControls();
    sampleBrowserOpened();
}

void ContentBrowser::closeSampleBrowser()
{
    sampleBrowser.reset();
    setTitle (baseTitle);
    updateControls();
    // Closing without importing reports false.
    sampleBrowserClosed (false);
}

void ContentBrowser::importChosenSamples()
{
    importedSampleCount = 0;
    chosenSampleFiles.clear();
    // Only files that still exist are taken.
    for (int i = 0; i < sampleBrowser->getNumSelectedFiles(); ++i)
        if (sampleBrowser->getSelectedFile (i).existsAsFile())
            chosenSampleFiles.add (sampleBrowser->getSelectedFile (i));

    // With no usable file chosen the sample browser stays open.
    if (chosenSampleFiles.isEmpty())
        return;

    lastImportFolder = chosenSampleFiles.getFirst().getParentDirectory();
    // Cleared so that only the newly imported items end up selected.
    results.clearSelection();
    importSample (0, {});
}

void ContentBrowser::importSample (int index, const String& givenName)
{
    if (! isEditing() || userSource == nullptr || ! userSource->acceptsImportedFiles())
        return;

    // Resumes at index, which lets a rename prompt pick up at the same file.
    for (; index < chosenSampleFiles.size(); ++index)
    {
        const auto& file = chosenSampleFiles.getReference (index);
        // The typed name applies only to the file the prompt was about; every other file uses its
        // own name.
        const auto name = givenName.isNotEmpty() && index == pendingSampleIndex ? givenName : file.getFileNameWithoutExtension();

        // A clash stops the walk with a prompt offering a unique name; alertWindowResult calls
        // back here with the answer, and a typed name that is still taken prompts again.
        if (userSource->isItemNameTaken (name))
        {
            pendingSampleIndex = index;
            renamePrompt = Zor::InputTextWindow::show (this, "Rename Confirmation",
                                                       "'" + name + "' item already exists. Do you want to use other name?",
                                                       userSource->getUniqueItemName (name), this);
            return;
        }

        Preset sample;
        if (auto* item = userSource->createItemFrom (sample, name, {}))
        {
            results.addItem (item);
            results.selectItem (item, false, false);
            // Counted so finishSampleImport can tell whether anything came in.
            ++importedSampleCount;
        }
    }

    finishSampleImport();
}

void ContentBrowser::finishSampleImport()
{
    const bool anything = importedSampleCount > 0;
    sampleBrowser.reset();
    setTitle (baseTitle);
    updateControls();
    // Reports whether any file was imported before the import state is reset.
    sampleBrowserClosed (anything);
    chosenSampleFiles.clear();
    // -1 matches no file index, so an old typed name cannot apply to a later import.
    pendingSampleIndex = -1;
    itemsEdited();
}

//==============================================================================
bool ContentBrowser::keyPressed (const KeyPress& key)
{
    const int code = key.getKeyCode();
    // Escape and Return act only in windowed use, where OK and Cancel exist.
    if (code == KeyPress::escapeKey && windowed)
    {
        cancelButton.triggerClick();
        return true;
    }
    if (code == KeyPress::returnKey && windowed)
    {
        okButton.triggerClick();
        return true;
    }
    if (code == KeyPress::deleteKey)
    {
        // Delete goes through the delete button, so its own checks and confirmation apply.
        deleteButton.triggerClick();
        return true;
    }
    // Other keys are passed on unhandled.
    return false;
}

void ContentBrowser::focusGained (FocusChangeType)
{
    // A click on the browser's own area, a tag or a toolbar button lands here, and so does the focus
    // that a closed chooser or question gives back: the keys go on to where the user works.
    if (mode != saveAsMode)
    {
        if (results.isShowing())
            results.grabKeyboardFocus();
    }
    else if (nameField.isShowing())
    {
        // The name goes on where the typing stopped, not selected whole to be typed over.
        nameField.setSelectAllOnFocus (false);
        nameField.grabKeyboardFocus();
        nameField.setSelectAllOnFocus (true);
    }
}

void ContentBrowser::lookAndFeelChanged()
{
    WindowComponent::lookAndFeelChanged();

    auto& laf = getLookAndFeel();
    // The bold name font is set only under the product's own look-and-feel.
    if (dynamic_cast<DefaultLookAndFeel*> (&laf) != nullptr)
        nameField.setFont (DefaultLookAndFeel::getDefaultBoldFont());

    // The panel headers inside read these colours, so they follow the new look-and-feel.
    setColour (DefaultLookAndFeel::windowBackgroundColourId, laf.findColour (0x0f007000));
    setColour (DefaultLookAndFeel::panelHeaderBackgroundColourId, laf.findColour (0x0f007000));
    setColour (DefaultLookAndFeel::panelHeaderTextColourId, laf.findColour (0x0f007001));

    // Every button is resized to its text at the toolbar height before the rows lay them out.
    for (auto* b : { &exportButton, &importButton, &importSamplesButton, &editModeButton, &deleteButton, &autoplayButton })
        b->changeWidthToFitText (toolbarHeight);
    for (auto* b : { &okButton, &cancelButton, &saveButton, &saveCancelButton })
        b->changeWidthToFitText (toolbarHeight);

    resized();
}

void ContentBrowser::resized()
{
    WindowComponent::resized();

    const auto area = getContentBounds();
    // The rows are laid out first so that their widths are known when they are placed.
    toolbarRow.layout();
    windowedRow.layout();
    saveAsRow.layout();
    autoplayRow.layout();

    const int rowY = area.getBottom() - toolbarHeight - margin;
    toolbarRow.setTopLeftPosition (area.getX() + margin, rowY);
    // The windowed and Save As rows share the right-hand place; updateControls shows at most one
    // of them.
    windowedRow.setTopRightPosition (area.getRight(), rowY);
    saveAsRow.setTopRightPosition (area.getRight(), rowY);
    // Autoplay is placed after the toolbar's actual width.
    autoplayRow.setTopLeftPosition (toolbarRow.getRight() + autoplayGap, rowY);

    // Panels take everything above the button rows, with 15 px left between them.
    auto panels = area.withBottom (area.getBottom() - toolbarHeight - 15);

    // The sample browser takes the whole panel area in place of the other panels.
    if (sampleBrowser != nullptr)
    {
        sampleBrowser->setBounds (panels);
        return;
    }
    // Expanded results cover the panel area outside Save As.
    if (resultsExpanded && mode != saveAsMode)
    {
        results.setBounds (panels);
        return;
    }

    // Panels are taken from the left in order: sources, filters, tag editor, then results take
    // what is left.
    sourcesPanel.setBounds (panels.removeFromLeft (sourcesExpanded ? sourcesExpandedWidth : sourcesCollapsedWidth));

    if (filters.isVisible())
        filters.setBounds (panels.removeFromLeft (columnWidth * filters.getNumFilters()));
    // The editor's width follows its category count, and its height matches the filters when they
    // have a height.
    if (tagEditor != nullptr)
        tagEditor->setBounds (panels.removeFromLeft (columnWidth * tagEditor->getNumListedCategories())
                                    .withHeight (filters.getHeight() > 0 ? filters.getHeight() : panels.getHeight()));

    results.setBounds (panels);
}
