#pragma once

#include "browser/ContentFilters.h"
#include "browser/ContentResults.h"
#include "browser/ContentSourcesComponent.h"
#include "core/content/ContentSource.h"
#include "core/content/TagIdMap.h"
#include "widgets/AlertWindow.h"
#include "widgets/ComponentRow.h"
#include "widgets/FileChooserWindow.h"
#include "widgets/InputTextWindow.h"
#include "widgets/TypingField.h"
#include "widgets/TextButtonWithIcon.h"
#include "widgets/WindowComponent.h"

#include <functional>

class BasePlugin;
class ContentItem;
class ContentTagEditor;

/**
    The "Presets" window: browses, loads, tags, renames, deletes, saves and exchanges the items of
    the plug-in's content sources. Sources, filters, the tag editor (while editing) and results sit
    side by side above a toolbar. Shown modally over the editor or docked under the skin.
    Message thread only.
*/
class ContentBrowser : public WindowComponent,
                       public ContentSource::Listener,
                       public ContentResults::Listener,
                       public ContentFilters::Listener,
                       public Zor::AlertWindow::Caller,
                       public juce::TextEditor::Listener,
                       public juce::FileBrowserListener
{
public:
    /** What the browser tells its owner (the editor). */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void autoplayChanged (ContentBrowser*) {}
        virtual void browserOpened (ContentBrowser*) {}
        virtual void browserClosed (ContentBrowser*, int /*previousMode*/, bool /*accepted*/) {}
        virtual void browserEditModeChanged (ContentBrowser*, bool /*on*/) {}
    };

    /** Exports the selected user items to a zip package and imports packages into the user source. */
    class PackageImportExport;

    enum Mode { browseMode = 0, saveAsMode = 1 };

    /** A way to name an item that survives a rescan of its source. */
    struct ItemRef
    {
        ContentSource* source = nullptr;
        juce::String name;

        /** The source's item of that name now, or null. */
        ContentItem* find() const;
    };

    /** How Export and Import ask the user for a file. The default shows the editor's own file
        chooser; tests answer with a function of their own. A cancelled choice is not answered, or
        answered with an empty file. */
    struct FileRequest
    {
        juce::String title;
        /** For saving the proposed file, for opening the folder to start in. */
        juce::File start;
        juce::String patterns;
        bool forSaving = false;
        /** What the file's name ends with: a saved name gets it, a name typed to open may leave it out. */
        juce::String extension;
    };
    using FileAsker = std::function<void (const FileRequest&, std::function<void (const juce::File&)>)>;

    static constexpr int toolbarHeight = 20;
    static constexpr int columnWidth = 144;

    /** Why the name cannot be an item of the source, told to the user; empty when it can. */
    static juce::String nameProblem (const ContentSource& source, const juce::String& name);

    ContentBrowser (BasePlugin& plugin, const juce::String& title, const juce::String& packageExtension);
    ~ContentBrowser() override;

    void addListener (Listener* l)           { listeners.add (l); }
    void removeListener (Listener* l)        { listeners.remove (l); }

    //==============================================================================
    void addContentSource (ContentSource* source);
    void setUserContentSource (ContentSource* source);
    void setCategoryOrder (const juce::StringArray& order);
    void setWindowed (bool shouldBeWindowed);

    void open();
    void enterSaveAsMode();
    void close (bool accepted);
    /** Re-reads the active sources' items and runs the edit-mode rules. */
    void refresh();
    void refreshItems();
    /** The loaded preset as an item: the plug-in's preset name and the source it was loaded from
        (null when that is not known). */
    ItemRef getLoadedItem() const;
    /** Whether the item is the loaded preset: its name, and its source when that is known. */
    bool isLoadedItem (const ContentItem& item) const;
    /** Selects the loaded preset's row, when the results hold one, unless it is selected already.
        Nobody is told. */
    void selectLoadedItem();
    /** With no row marked, marks the loaded preset's row, so a changed view still shows it. */
    void markLoadedItemIfNoneMarked();
    /** Loads the item after (or before) the loaded preset in the results' order, whatever the
        results show marked; returns false when there are no rows. */
    bool selectItemNextToLoaded (bool next);
    /** The item that selectItemNextToLoaded would load, or none when it would load nothing new. */
    ItemRef getItemNextToLoaded (bool next) const;
    /** Has the next successful Save As go on to load this item; leaving Save As any other way forgets it. */
    void loadAfterSaving (const ItemRef& item)  { itemToLoadAfterSaving = item; }
    /** An item was renamed in place: whoever edits it follows it to its new name. */
    void itemRenamed (const ItemRef& before, ContentItem& item);
    /** Keeps an alert that asks about these items clear of their rows. */
    void keepClearOfRows (Zor::AlertWindow& alert, const juce::Array<ContentItem*>& items);
    void updateEditMode();
    void updateControls();

    //==============================================================================
    /** After items were added, removed or retagged while editing: the tag editor rebuilds and
        Delete and Export follow the row count. */
    void itemsEdited();
    /** Shows a plain message about a failure over the browser. */
    void showFailure (const juce::String& title, const juce::String& message);
    /** Exports the selected user items (the Export button). */
    void exportItems();
    void setFileAsker (FileAsker asker)      { fileAsker = std::move (asker); }
    void askForFile (const FileRequest& request, std::function<void (const juce::File&)> chosen);

    //==============================================================================
    BasePlugin& getPlugin() const noexcept                  { return plugin; }
    int getMode() const noexcept                            { return mode; }
    bool isEditing() const noexcept                         { return mode == browseMode && tagEditor != nullptr; }
    bool isWindowed() const noexcept                        { return windowed; }
    const juce::String& getPackageExtension() const noexcept { return packageExtension; }
    const juce::String& getBaseTitle() const noexcept       { return baseTitle; }
    ContentSource* getUserSource() const noexcept           { return userSource; }
    const juce::Array<ContentSource*>& getSources() const noexcept { return sources; }
    const juce::Array<ContentItem*>& getShownItems() const noexcept { return shownItems; }
    const TagCategories& getAllTags() const noexcept        { return allTags; }
    TagIdMap& getTagIdMap() noexcept                        { return tagIdMap; }
    const juce::StringArray& getCategoryOrder() const noexcept { return categoryOrder; }
    juce::File& getLastImportFolder() noexcept              { return lastImportFolder; }
    juce::File& getLastExportFolder() noexcept              { return lastExportFolder; }
    const ItemRef& getRememberedItem() const noexcept       { return rememberedItem; }

    ContentSourcesComponent& getSourcesPanel() noexcept     { return sourcesPanel; }
    ContentResults& getResults() noexcept                   { return results; }
    ContentFilters& getFilters() noexcept                   { return filters; }
    ContentTagEditor* getTagEditor() const noexcept         { return tagEditor.get(); }
    PackageImportExport& getPackageImportExport() noexcept  { return *packageImportExport; }
    juce::TextEditor& getNameField() noexcept               { return nameField; }

    TextButtonWithIcon& getExportButton() noexcept          { return exportButton; }
    TextButtonWithIcon& getImportButton() noexcept          { return importButton; }
    TextButtonWithIcon& getImportSamplesButton() noexcept   { return importSamplesButton; }
    TextButtonWithIcon& getEditModeButton() noexcept        { return editModeButton; }
    TextButtonWithIcon& getDeleteButton() noexcept          { return deleteButton; }
    TextButtonWithIcon& getAutoplayButton() noexcept        { return autoplayButton; }
    juce::TextButton& getOkButton() noexcept                { return okButton; }
    juce::TextButton& getCancelButton() noexcept            { return cancelButton; }
    juce::TextButton& getSaveButton() noexcept              { return saveButton; }
    juce::TextButton& getSaveCancelButton() noexcept        { return saveCancelButton; }
    ComponentRow& getToolbarRow() noexcept                  { return toolbarRow; }
    ComponentRow& getWindowedRow() noexcept                 { return windowedRow; }
    ComponentRow& getSaveAsRow() noexcept                   { return saveAsRow; }
    juce::FileBrowserComponent* getSampleBrowser() const noexcept { return sampleBrowser.get(); }
    /** The file chooser Export or Import opened last, or null. */
    FileChooserWindow* getFileChooser() const noexcept      { return fileChooser.get(); }
    /** The alert or prompt the browser shows now, or null. */
    Zor::AlertWindow* getOpenAlert() const noexcept;

    //==============================================================================
    virtual void sampleBrowserOpened() {}
    virtual void sampleBrowserClosed (bool /*anythingImported*/) {}
    virtual juce::String getSampleFileTypes() const         { return "*.wav;*.aif;*.aiff"; }

    bool dimsBackground() const override                    { return false; }

    void sourceSelectionChanged (ContentSource*) override;
    void sourceItemsWillBeDeleted (ContentSource*) override;
    void sourceItemWillBeDeleted (ContentSource*, ContentItem*) override;
    void sourceBeingDeleted (ContentSource*) override;
    void selectionChanged (ContentResults*) override;
    void itemClicked (ContentResults*, int code) override;
    void itemDoubleClicked (ContentResults*) override;
    void filterChanged (ContentFilters*) override;
    void alertWindowResult (Zor::AlertWindow*, int code) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File&) override {}

    void buttonClicked (juce::Button*) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void lookAndFeelChanged() override;
    void resized() override;

private:
    /** Shown modally when windowed, made visible when docked; the listeners hear of it. */
    void showAndFocus (juce::Component& focusTarget);
    void saveClicked();
    void saveUnder (const juce::String& name);
    void deleteClicked();
    void deleteSelected();
    void openSampleBrowser();
    void closeSampleBrowser();
    void importChosenSamples();
    void importSample (int index, const juce::String& name);
    void finishSampleImport();
    void okClicked();
    void cancelClicked();
    void updateDeleteExportEnablement();
    bool isUserSourceActive() const;
    ItemRef refOf (ContentItem* item) const;
    void selectRemembered();
    /** Mode 0 again; returns the mode left. */
    int returnToBrowseMode();
    /** The row selectItemNextToLoaded goes to (the loaded preset's own at an end), or -1. */
    int findRowNextToLoaded (bool next) const;

    juce::WildcardFileFilter sampleFileFilter { "*.wav;*.aif;*.aiff", "*", "Audio files" };
    std::unique_ptr<juce::FileBrowserComponent> sampleBrowser;
    BasePlugin& plugin;
    ContentSourcesComponent sourcesPanel;
    ContentResults results;
    ContentFilters filters;
    juce::String packageExtension, baseTitle;
    int mode = browseMode;
    juce::File lastImportFolder, lastExportFolder;
    bool resultsExpanded = false, sourcesExpanded = true, windowed = true;
    const bool tagsFixed = true;
    ItemRef rememberedItem, loadedAtOpen, itemToLoadAfterSaving;
    juce::Array<ItemRef> selectionToRestore;
    ContentSource* userSource = nullptr;

    TextButtonWithIcon exportButton { "Export" }, importButton { "Import" }, importSamplesButton { "Import Samples" },
                       editModeButton { "Edit Mode" }, deleteButton { "Delete" }, autoplayButton { "Autoplay" };
    juce::TextButton okButton { "OK" }, cancelButton { "Cancel" }, saveButton { "Save" }, saveCancelButton { "Cancel" };
    ComponentRow toolbarRow, windowedRow, saveAsRow, autoplayRow;
    TypingField nameField;
    juce::ListenerList<Listener> listeners;
    std::unique_ptr<ContentTagEditor> tagEditor;

    juce::Array<juce::File> chosenSampleFiles;
    std::unique_ptr<Zor::InputTextWindow> renamePrompt;
    std::unique_ptr<Zor::AlertWindow> overwriteAlert, deleteAlert, failureAlert;
    int pendingSampleIndex = -1, importedSampleCount = 0;
    juce::String pendingSaveName;

    juce::Array<ContentSource*> sources;
    juce::Array<ContentItem*> shownItems;
    TagCategories allTags;
    TagIdMap tagIdMap;
    juce::StringArray categoryOrder;
    std::unique_ptr<PackageImportExport> packageImportExport;
    FileAsker fileAsker;
    std::unique_ptr<FileChooserWindow> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentBrowser)
};
