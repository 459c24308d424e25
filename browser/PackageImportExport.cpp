/*
 * Exports the selected user presets into one zip package and imports a package entry by entry into
 * the user source. Export collects the files, asks for a target, may ask before overwriting, and
 * then writes. Import opens a reader and loops over its entries in time slices resumed through the
 * async updater. When a name is taken, the loop halts on a replace prompt, and alertWindowResult
 * resumes it. One alert slot serves both plain messages and the overwrite question;
 * pendingExportTarget tells them apart, and askAgainAfterMessage reopens the replace prompt after
 * a rejected rename.
 */
#include "browser/PackageImportExport.h"
#include "browser/ContentResults.h"
#include "browser/PackageZip.h"
#include "core/content/ContentItem.h"
#include "core/platform/KeyedStringHash.h"
#include "core/pluginbase/BasePlugin.h"

#include <unordered_set>

ContentBrowser::PackageImportExport::PackageImportExport (ContentBrowser& owner)
    : browser (owner)
{
}

ContentBrowser::PackageImportExport::~PackageImportExport()
{
    // A queued slice must not run on a destroyed object, so it is cancelled before anything else.
    cancelPendingUpdate();

    // Prompts first (they call back into this object), then the package.
    replacePrompt.reset();
    messageAlert.reset();
    reader.reset();
}

void ContentBrowser::exportItems()
{
    packageImportExport->exportItems();
}

//==============================================================================
juce::Array<juce::File> ContentBrowser::PackageImportExport::collectSelectedFiles() const
{
    juce::Array<juce::File> files;
    auto* source = browser.getUserSource();
    // With no user source there is nothing to export, and callers show the "select" message.
    if (source == nullptr)
        return files;

    // Through a hashed set: a search of the list for each of thousands of selected rows took seconds.
    std::unordered_set<juce::String, KeyedStringHash> seen;
    for (auto* item : browser.getResults().getSelectedItems())
    {
        // Only rows from the user source count. Missing files are skipped, and two rows that map
        // to one path give a single entry.
        if (! item->isFromSource (source))
            continue;

        const auto file = source->getItemFile (item->getName());
        if (file.existsAsFile() && seen.insert (file.getFullPathName()).second)
            files.add (file);
    }

    return files;
}

void ContentBrowser::PackageImportExport::exportItems()
{
    if (! browser.isEditing() || browser.getResults().getNumRows() == 0)
        return;

    // This is checked before the file chooser opens, so the user is not asked for a path in vain;
    // exportTo checks again because the selection can change while the chooser is open.
    if (collectSelectedFiles().isEmpty())
    {
        showMessage ("Export", "Select the user presets to export first.", false);
        return;
    }

    auto& product = browser.getPlugin();
    auto defaultName = product.getName() + " - " + browser.getName();
    // Outside the "master" branch, the default name gains the current time as year-month-day -
    // hour_minute_second and the revision.
    if (! product.getBranch().equalsIgnoreCase ("master"))
        defaultName << " - " << juce::Time::getCurrentTime().formatted ("%Y-%m-%d - %H_%M_%S") << " - " << product.getRevision();

    auto& folder = browser.getLastExportFolder();
    const auto start = folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    const auto extension = browser.getPackageExtension();

    // The chooser answers later; the callback acts only if the browser still exists and a file was
    // chosen.
    juce::Component::SafePointer<ContentBrowser> safeBrowser (&browser);
    browser.askForFile ({ "Export items", start.getChildFile (defaultName + extension), "*" + extension, true, extension },
                        [this, safeBrowser] (const juce::File& chosen)
                        {
                            if (safeBrowser != nullptr && chosen != juce::File())
                                exportTo (chosen);
                        });
}

void ContentBrowser::PackageImportExport::exportTo (const juce::File& chosenFile)
{
    const auto target = chosenFile.withFileExtension (browser.getPackageExtension());
    // The folder is remembered even if the write later fails or the overwrite is declined.
    browser.getLastExportFolder() = target.getParentDirectory();

    const auto files = collectSelectedFiles();
    if (files.isEmpty())
    {
        showMessage ("Export", "Select the user presets to export first.", false);
        return;
    }

    // The file chooser asked about the name the user typed, not about the one with the package extension.
    if (target != chosenFile && target.exists())
    {
        // A set pendingExportTarget marks messageAlert as this overwrite question;
        // alertWindowResult reads it to decide whether to write.
        pendingExportTarget = target;
        messageAlert.reset();
        messageAlert = Zor::AlertWindow::showYesNo (this, "Overwrite confirmation",
                                                    "'" + target.getFileName() + "' already exists.\nDo you want to replace it?",
                                                    &browser);
        return;
    }

    writePackage (target, files);
}

void ContentBrowser::PackageImportExport::writePackage (const juce::File& target, const juce::Array<juce::File>& files)
{
    if (! writeZipFile (target, files, 9))
        showMessage ("Export", "The package '" + target.getFileName() + "' could not be written. "
                               "Check that the folder exists and that there is room on the disk.", false);
}

//==============================================================================
void ContentBrowser::PackageImportExport::importPackage()
{
    if (! browser.isEditing())
        return;

    const auto extension = browser.getPackageExtension();
    juce::String patterns;
    if (extension.isNotEmpty())
        patterns = "*" + extension;
    if (browser.getPlugin().getName().equalsIgnoreCase ("Bamquill"))
        patterns << ";*.zorpkg";

    juce::Component::SafePointer<ContentBrowser> safeBrowser (&browser);
    browser.askForFile ({ "Import package", browser.getLastImportFolder(), patterns, false, browser.getPackageExtension() },
                        [this, safeBrowser] (const juce::File& chosen)
                        {
                            if (safeBrowser == nullptr || chosen == juce::File())
                                return;

                            openPackage (chosen);
                            browser.getLastImportFolder() = chosen.getParentDirectory();
                        });
}

void ContentBrowser::PackageImportExport::openPackage (const juce::File& file)
{
    auto* source = browser.getUserSource();
    auto zip = openZipIfExists (file);
    // A zip with no entries counts as unreadable, like a missing or non-regular file.
    const bool readable = zip != nullptr && zip->getNumEntries() > 0;

    // A new import drops one still waiting: its prompt first, then its package.
    replacePrompt.reset();
    reader.reset();
    importedItems.clear();
    numFailed = 0;

    if (source == nullptr || ! readable)
    {
        // finish runs even here, so the selection is restored and the browser is told, before the
        // message appears.
        finish();
        showMessage ("Import", "'" + file.getFileName() + "' could not be read as a package.", false);
        return;
    }

    reader = std::make_unique<PresetPackageReader> (std::move (zip), source->getItemFileExtension());
    replaceAll = skipAll = false;
    selectionBefore.clear();
    // The selection is kept by name and then cleared, so that once imported, the new items alone
    // end up selected.
    for (auto* item : browser.getResults().getSelectedItems())
        selectionBefore.add (browser.refOf (item));
    browser.getResults().clearSelection();
    importNextEntry();
}

void ContentBrowser::PackageImportExport::importNextEntry()
{
    // This slice is running now, so a queued one would be redundant.
    cancelPendingUpdate();
    waitingForAnswer = false;
    const auto sliceStart = juce::Time::getMillisecondCounterHiRes();

    // A loop, not a recursion: a package of thousands of entries must not grow the stack.
    while (reader != nullptr && reader->next())
    {
        // entryBaseName keeps the package's name for prompt titles, while targetName may be
        // replaced by a rename.
        entryBaseName = targetName = reader->getItemName();
        // False means a prompt is now open; the loop stays stopped until alertWindowResult calls
        // back in.
        if (! resolveEntry (0))
        {
            waitingForAnswer = true;
            return;
        }

        // New items wait for a prompt or the end, where their rows are made in one go.
        if (juce::Time::getMillisecondCounterHiRes() - sliceStart >= sliceMilliseconds)
        {
            triggerAsyncUpdate();
            return;
        }
    }

    finish();
}

void ContentBrowser::PackageImportExport::handleAsyncUpdate()
{
    // By the time the update arrives, the import may have ended or a prompt may have opened.
    if (reader != nullptr && ! waitingForAnswer)
        importNextEntry();
}

bool ContentBrowser::PackageImportExport::resolveEntry (int action)
{
    auto* source = browser.getUserSource();
    if (source == nullptr || reader == nullptr)
        return true;

    auto* existing = source->findItemNamed (targetName);
    // A name counts as taken also when only a file of that name lies in the folder without a
    // listed item.
    const bool taken = existing != nullptr || source->getItemFile (targetName).exists();

    // Action 1 imports even over a taken name, passing the existing item, which is null when only
    // a file holds the name.
    if (action == 1 || ! taken)
        return importEntry (existing);

    if (replaceAll)
        return importEntry (existing);

    if (skipAll)
        return true;

    ask();
    return false;
}

bool ContentBrowser::PackageImportExport::importEntry (ContentItem* replaced)
{
    auto* source = browser.getUserSource();
    const auto& text = reader->getText();
    // The stream reads the text's UTF-8 bytes without copying them, so it must not outlive the
    // reader's text.
    juce::MemoryInputStream in (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
    // A replaced item leaves the browser's rows and lists as its source deletes it.
    auto* item = replaced != nullptr ? source->importItemReplacing (in, targetName, replaced)
                                     : source->importItem (in, targetName);

    if (item != nullptr)
        importedItems.add (browser.refOf (item));
    else
        ++numFailed;

    // It always returns true: a failed entry is counted for the final message but does not stop
    // the import.
    return true;
}

void ContentBrowser::PackageImportExport::ask()
{
    // Items imported so far are shown and selected before the prompt, so the user sees them.
    addImportedRows();

    auto* source = browser.getUserSource();
    replacePrompt.reset();
    replacePrompt = Zor::ReplaceAlertWindow::show (this, "Import - " + entryBaseName, targetName,
                                                   source->getUniqueItemName (targetName), &browser);
    browser.keepClearOfRows (*replacePrompt, { source->findItemNamed (targetName) });
}

void ContentBrowser::PackageImportExport::addImportedRows()
{
    if (importedItems.isEmpty())
        return;

    // The browser's item list, tags and rows follow the source again, with the new items in. Its rows
    // are sorted once, and the selection it had is kept by name.
    const auto imported = std::exchange (importedItems, {});
    browser.refreshItems();

    juce::Array<ContentItem*> items;
    for (const auto& ref : imported)
        if (auto* item = ref.find())
            items.add (item);
    browser.getResults().addToSelection (items);
}

void ContentBrowser::PackageImportExport::finish()
{
    cancelPendingUpdate();
    waitingForAnswer = false;
    addImportedRows();

    // Nothing came in: the rows marked before are marked again, so the arrow keys go on from them.
    if (browser.getResults().getNumSelected() == 0)
    {
        juce::Array<ContentItem*> before;
        for (const auto& ref : selectionBefore)
            if (auto* item = ref.find())
                before.add (item);
        browser.getResults().addToSelection (before);
        browser.markLoadedItemIfNoneMarked();
    }
    selectionBefore.clear();

    // Counts are read before the reader is reset. For example, 2 failed imports and 1 refused
    // entry give "3 presets ... could not be imported".
    const int failed = numFailed + (reader != nullptr ? reader->getNumRefused() : 0);
    const int notRead = reader != nullptr ? reader->getNumNotRead() : 0;
    replacePrompt.reset();
    reader.reset();
    numFailed = 0;

    // This runs at every end, including a cancel and an unreadable package.
    browser.itemsEdited();

    juce::StringArray told;
    if (failed > 0)
        told.add (failed == 1 ? "One preset of the package could not be imported: it is damaged, too large "
                                "or named in a way that cannot be used, or it could not be written."
                              : juce::String (failed) + " presets of the package could not be imported: they are "
                                "damaged, too large or named in a way that cannot be used, or they could not be written.");
    if (notRead > 0)
        told.add (notRead == 1 ? "One entry of the package was not read: the package is damaged or holds more than "
                                 "one import can take. Import the rest from a smaller package."
                               : juce::String (notRead) + " entries of the package were not read: the package is damaged "
                                 "or holds more than one import can take. Import the rest from a smaller package.");
    if (! told.isEmpty())
        showMessage ("Import", told.joinIntoString ("\n"), false);
}

void ContentBrowser::PackageImportExport::showMessage (const juce::String& title, const juce::String& message, bool askAgainAfter)
{
    askAgainAfterMessage = askAgainAfter;
    // Clearing the export target keeps a plain message from being taken for the overwrite
    // question.
    pendingExportTarget = juce::File();
    messageAlert.reset();
    messageAlert = Zor::AlertWindow::showOk (this, title, message, &browser);
}

//==============================================================================
void ContentBrowser::PackageImportExport::alertWindowResult (Zor::AlertWindow* alert, int code)
{
    if (alert == messageAlert.get())
    {
        messageAlert.reset();

        if (pendingExportTarget != juce::File())
        {
            const auto target = std::exchange (pendingExportTarget, juce::File());
            // Only "yes" writes, and the files are collected again because the selection may have
            // changed while the question was open.
            if (code == Zor::AlertWindow::yesCode)
            {
                const auto files = collectSelectedFiles();
                if (files.isEmpty())
                    showMessage ("Export", "Select the user presets to export first.", false);
                else
                    writePackage (target, files);
            }
        }
        else if (std::exchange (askAgainAfterMessage, false) && reader != nullptr)
        {
            ask();
        }
        return;
    }

    // The answer comes from a prompt already replaced, or from an import already finished.
    if (alert != replacePrompt.get() || reader == nullptr)
        return;

    switch (code)
    {
        case Zor::AlertWindow::cancelCode:
            // Cancel ends the whole import; entries already imported stay.
            finish();
            return;

        case Zor::AlertWindow::replaceCode:
            // Replace always imports, so its result needs no check.
            resolveEntry (1);
            break;

        case Zor::AlertWindow::skipCode:
            break;

        case Zor::AlertWindow::replaceAllCode:
            replaceAll = true;
            // With replaceAll set, action 0 takes the replaceAll branch for this entry and for
            // every later taken name.
            resolveEntry (0);
            break;

        case Zor::AlertWindow::skipAllCode:
            // The current entry is skipped, and so is every later entry whose name is taken.
            skipAll = true;
            break;

        case Zor::AlertWindow::renameCode:
        {
            // The trimmed name is checked first; a problem shows a message that reopens this
            // prompt when dismissed.
            const auto newName = replacePrompt->getNewName().trim();
            auto* source = browser.getUserSource();
            if (const auto problem = source != nullptr ? ContentBrowser::nameProblem (*source, newName) : juce::String();
                problem.isNotEmpty())
            {
                showMessage ("Import - " + entryBaseName, "'" + newName + "' cannot be used. " + problem, true);
                return;
            }

            targetName = newName;
            if (! resolveEntry (0))
                return;     // that name is taken too: asked again
            break;
        }

        default:
            return;
    }

    // The current entry is settled, so the loop moves on to the next one.
    importNextEntry();
}
