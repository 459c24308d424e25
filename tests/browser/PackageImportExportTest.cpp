/*
 * Tests exporting selected user presets into a ".vtzip" package and importing such packages back
 * into the user folder. The tests also cover name-clash prompts, renaming, hostile or damaged
 * entries, sliced long imports and the file choosers. PackageFixture opens the browser in edit
 * mode and swaps its file chooser for an asker that answers at once with whatever chosenFile
 * holds. RawZipWriter builds packages entry by entry, including malformed ones. Each test then
 * checks the files on disk, the browser's rows and selection, and whichever message alert or
 * replace prompt PackageImportExport is holding.
 */
#include "browser/PackageImportExport.h"
#include "tests/browser/BrowserTestRig.h"
#include "tests/browser/RawZipWriter.h"

using namespace browsertest;
using valtrune::test::RawZipWriter;
using Code = Zor::AlertWindow::ResultCode;

namespace
{
/** The browser in edit mode over a user folder of the test's own, with file choices answered by the test. */
struct PackageFixture : BrowserFixture
{
    // Scratch folder apart from the user folder, where packages are written and read, so that
    // package files never show up among the user files.
    valtrune::test::ScopedTempFolder outside;
    // The answer every file request gets; an empty File stands for a cancelled chooser, as the
    // cancel cases below rely on.
    juce::File chosenFile;
    // Counts file requests, so a test can prove that no chooser was asked for at all.
    int fileRequests = 0;
    // Copy of the most recent request, so titles, patterns, start file and save flag can be
    // checked after the click.
    ContentBrowser::FileRequest lastRequest;

    ContentBrowser& openEditing()
    {
        openBrowser();
        // Replaces the real chooser: the callback runs synchronously inside the click, so the
        // export or import has already begun by the time click() returns.
        browser->setFileAsker ([this] (const ContentBrowser::FileRequest& request, std::function<void (const juce::File&)> chosen)
                               {
                                   ++fileRequests;
                                   lastRequest = request;
                                   chosen (chosenFile);
                               });
        // Import, Export and Delete act in edit mode, so every test that touches packages goes
        // through here first.
        click (browser->getEditModeButton());
        EXPECT_TRUE (browser->isEditing());
        return *browser;
    }

    // Gives access to the import/export controller, which owns the prompt and message alert these
    // tests inspect and answer.
    ContentBrowser::PackageImportExport& packages() { return browser->getPackageImportExport(); }
    Zor::ReplaceAlertWindow* prompt() { return packages().getReplacePrompt(); }
    Zor::AlertWindow* message() { return packages().getMessageAlert(); }

    /** Imports the package through the Import button. */
    void importPackage (const juce::File& package)
    {
        chosenFile = package;
        // The asker set up in openEditing hands chosenFile straight to the import, so this one
        // click reads the whole package unless a prompt stops it.
        click (browser->getImportButton());
    }

    juce::File writePackage (const RawZipWriter& zip, const juce::String& name = "in.vtzip")
    {
        // Packages go in the scratch folder, never the user folder, so they cannot be counted as
        // user files.
        const auto file = outside.folder().getChildFile (name);
        EXPECT_TRUE (zip.writeTo (file));
        return file;
    }

    juce::String authorOf (const juce::String& name)
    {
        // Loads the saved user preset and reads its author; the tests pass the author to
        // presetText, so it shows which copy, old or imported, ended up on disk.
        return Preset (userFile (name), plugin.getParameterManager(), true).getAuthor();
    }

    juce::StringArray selectedNames()
    {
        juce::StringArray names;
        // Names come from the result list's selected items, so this shows what the import
        // selected, not what is on disk.
        for (auto* item : results().getSelectedItems())
            names.add (item->getName());
        return names;
    }

    /** Presses Rename on the prompt and types the name into its name field. */
    void renameTo (const juce::String& name)
    {
        // Rename opens a second window with a text field; OK in it sends the new name back to the
        // import, which may reject it or prompt again.
        answer (prompt(), Code::renameCode);
        auto* field = prompt()->getRenameWindow();
        // ASSERT inside a void helper only returns from the helper, so callers check prompt()
        // themselves afterwards.
        ASSERT_NE (field, nullptr);
        field->getTextEditor().setText (name);
        answer (field, Code::okCode);
    }

    juce::StringArray filesBesideTheUserFolder() const
    {
        juce::StringArray names;
        // Lists the user folder's parent without recursing, so a file that escaped the user folder
        // through "../" shows up as a new name here.
        for (const auto& f : userFolder().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (f.getFileName());
        return names;
    }
};

juce::StringArray entryNames (const juce::File& package)
{
    // Opens the written package with JUCE's own reader, as an independent check of what export
    // wrote.
    juce::ZipFile zip (package);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    return names;
}

juce::String entryText (const juce::File& package, const juce::String& name)
{
    juce::ZipFile zip (package);
    // getIndexOfFileName matches the full entry name; when no stream comes back the helper returns
    // an empty string rather than failing.
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (zip.getIndexOfFileName (name)));
    return in != nullptr ? in->readEntireStreamAsString() : juce::String();
}

// Left click with Ctrl held; the tests use it to add a second row to the selection.
const auto ctrlClick = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
}

//==============================================================================
TEST_F (PackageFixture, ExportWritesTheSelectedUserPresetsUnderTheirOwnNames)
{
    addUserPreset ("Alpha", "Strength:Hot");
    addUserPreset ("Beta");
    addUserPreset ("Gamma 2");
    openEditing();
    clickRow ("Alpha");
    clickRow ("Gamma 2", ctrlClick);

    // The user typed another extension: the package gets its own.
    chosenFile = outside.folder().getChildFile ("My Presets.zip");
    click (browser->getExportButton());
    EXPECT_EQ (lastRequest.title, "Export items");
    EXPECT_EQ (lastRequest.patterns, "*.vtzip");
    // With no folder or name chosen yet, the save dialog proposes this default package name.
    EXPECT_EQ (lastRequest.start.getFileName(), "Valtrune 2 - Presets.vtzip");
    EXPECT_TRUE (lastRequest.forSaving);

    const auto package = outside.folder().getChildFile ("My Presets.vtzip");
    ASSERT_TRUE (package.existsAsFile());
    // The file exactly as typed is never created: the package is written only under the adjusted
    // extension.
    EXPECT_FALSE (chosenFile.exists());
    // Each entry is the preset's file name at the package root, in selection order; the unselected
    // Beta is left out.
    EXPECT_EQ (entryNames (package), juce::StringArray ({ "Alpha.vtprs2", "Gamma 2.vtprs2" }));
    EXPECT_EQ (entryText (package, "Alpha.vtprs2"), userFile ("Alpha").loadFileAsString());
    // The export remembers the package's folder, so the next export chooser can start there.
    EXPECT_EQ (browser->getLastExportFolder(), outside.folder());
    EXPECT_EQ (message(), nullptr);

    // Only the package is in the folder: its temporary file is gone.
    EXPECT_EQ (outside.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

namespace
{
/** A user folder on a disk that ignores case, as many do: "Lead" and "LEAD" name one file. */
class CaseBlindFolderSource : public ContentSource
{
public:
    // A source over a given folder that lists exactly the names it was given, whether or not a
    // file stands behind each one.
    CaseBlindFolderSource (const juce::File& f, const juce::StringArray& names) : ContentSource ("User"), folder (f), itemNames (names) {}

    bool isReadOnly() const override                        { return false; }
    // Loading is never needed here: the test only selects and exports these items.
    bool loadItem (const juce::String&) override            { return false; }
    juce::String getItemFileExtension() const override      { return ".vtprs2"; }
    juce::File getItemFile (const juce::String& name) const override
    {
        // Lowercasing the name makes "Lead" and "LEAD" both resolve to lead.vtprs2, as they would
        // on a case-insensitive disk.
        return ContentSource::getItemFileIn (folder, name.toLowerCase(), ".vtprs2");
    }
    void loadItems (juce::OwnedArray<ContentItem>& list, TagIdMap* map) override
    {
        // Both names become rows even though they share one file.
        for (const auto& name : itemNames)
            list.add (newContentItem (name, map, {}));
    }

private:
    juce::File folder;
    juce::StringArray itemNames;
};
}

// Two selected presets that name one file put it in the package once: a package holding an entry
// twice asks its importer about a clash with itself.
TEST_F (PackageFixture, ExportWritesAFileTwoSelectedPresetsShareOnce)
{
    // The single file both items point to; its lowercase name is the one the package entry must
    // carry.
    writeUserPreset (outside.folder().getChildFile ("user"), "lead", {});
    CaseBlindFolderSource source (outside.folder().getChildFile ("user"), { "Lead", "LEAD" });
    // Built by hand rather than through openBrowser so the case-blind source can stand in for the
    // plugin's user folder.
    browser = std::make_unique<ContentBrowser> (plugin, "Presets", plugin.getPackageFileExtension());
    browser->setUserContentSource (&source);
    editor.addChildComponent (*browser);
    browser->setWindowSize (900, 420);
    browser->open();
    settle();

    juce::Array<ContentItem*> both;
    for (int i = 0; i < results().getNumRows(); ++i)
        both.add (results().getRowItem (i));
    ASSERT_EQ (both.size(), 2);
    // Selects both rows at once, so the export sees two items that resolve to the same file.
    results().addToSelection (both);

    const auto package = outside.folder().getChildFile ("Shared.vtzip");
    // Exports straight through the controller, with no chooser and no edit mode.
    packages().exportTo (package);
    EXPECT_EQ (entryNames (package).joinIntoString (", "), "lead.vtprs2");
    // The browser holds a pointer to the local source, so it is destroyed first, while that source
    // still exists.
    browser.reset();
}

TEST_F (PackageFixture, ExportAsksBeforeReplacingAFileUnderTheAdjustedName)
{
    addUserPreset ("Alpha");
    openEditing();
    clickRow ("Alpha");
    const auto existing = outside.folder().getChildFile ("Set.vtzip");
    // A package already exists under the name the typed "Set.zip" turns into.
    existing.replaceWithText ("keep me");

    chosenFile = outside.folder().getChildFile ("Set.zip");
    click (browser->getExportButton());
    ASSERT_NE (message(), nullptr);
    // The question names the adjusted file, Set.vtzip, not the name typed.
    EXPECT_TRUE (message()->getMessage().contains ("Set.vtzip"));
    // Answering No leaves the existing file untouched, and nothing is written elsewhere.
    answer (message(), Code::noCode);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");

    click (browser->getExportButton());
    // The second try asks again; Yes replaces the text file with a real package holding Alpha.
    answer (message(), Code::yesCode);
    EXPECT_EQ (entryNames (existing), juce::StringArray ({ "Alpha.vtprs2" }));
}

TEST_F (PackageFixture, ExportWithNothingSelectedOrNowhereToWriteTellsAndWritesNothing)
{
    addUserPreset ("Alpha");
    openEditing();
    results().clearSelection();

    chosenFile = outside.folder().getChildFile ("Empty.vtzip");
    // An empty selection is reported before any file is asked for, so the asker is never called.
    click (browser->getExportButton());
    EXPECT_EQ (fileRequests, 0);
    ASSERT_NE (message(), nullptr);
    answer (message(), Code::okCode);
    EXPECT_FALSE (chosenFile.exists());

    clickRow ("Alpha");
    // The chosen folder does not exist, so writing fails and the failure is reported.
    chosenFile = outside.folder().getChildFile ("no such folder/Set.vtzip");
    click (browser->getExportButton());
    ASSERT_NE (message(), nullptr);
    EXPECT_TRUE (message()->getMessage().contains ("could not be written"));
    // The failed write leaves nothing behind in the scratch folder, not even a temporary file.
    EXPECT_EQ (outside.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // A cancelled file chooser writes nothing and says nothing.
    answer (message(), Code::okCode);
    chosenFile = juce::File();
    click (browser->getExportButton());
    EXPECT_EQ (message(), nullptr);
}

TEST_F (PackageFixture, ExportedPresetsImportIntoAnotherFolderUnchanged)
{
    addUserPreset ("Alpha", "Strength:Hot;Destination:Bass");
    addUserPreset ("Beta", "Strength:Clean");
    openEditing();
    clickRow ("Alpha");
    clickRow ("Beta", ctrlClick);
    chosenFile = outside.folder().getChildFile ("Set.vtzip");
    click (browser->getExportButton());
    // The exact text on disk is kept so the reimported files can be compared byte for byte.
    const auto alpha = userFile ("Alpha").loadFileAsString();
    const auto beta = userFile ("Beta").loadFileAsString();

    click (browser->getDeleteButton());
    // Confirms the deletion through the browser's own alert, emptying the user folder before the
    // import.
    answer (browser->getOpenAlert(), Code::yesCode);
    ASSERT_EQ (userFilesOnDisk(), juce::StringArray());

    importPackage (chosenFile);
    // Both entries land under their original names, with no clash prompt, since the folder is
    // empty.
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Alpha.vtprs2", "Beta.vtprs2" }));
    EXPECT_EQ (userFile ("Alpha").loadFileAsString(), alpha);
    EXPECT_EQ (userFile ("Beta").loadFileAsString(), beta);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Alpha", "Beta" }));
    // Everything just imported is selected when the import ends.
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "Alpha", "Beta" }));
    EXPECT_EQ (browser->getLastImportFolder(), outside.folder());
    EXPECT_FALSE (packages().isImporting());
}

//==============================================================================
TEST_F (PackageFixture, ImportTakesPresetFilesOnlyUnderTheirFileNames)
{
    RawZipWriter zip;
    // Neither a ".vtprs2" entry nor a preset, so it is passed over.
    zip.add ("__desc__", "<Descriptor/>");
    // Only the last path part is kept, so the folder prefix is dropped and "Deep One" lands at the
    // top of the user folder.
    zip.add ("folder/Deep One.vtprs2", valtrune::test::presetText ("deep"));
    // A backslash also counts as a separator, so this entry lands as "Style".
    zip.add ("Windows\\Style.vtprs2", valtrune::test::presetText ("win"));
    zip.add ("Readme.txt", "hello");
    // The extension must match in case: the upper-case one is passed over.
    zip.add ("Shouting.VTPRS2", valtrune::test::presetText());
    // A directory entry, which creates nothing in the user folder.
    zip.add ("folder/", "", false);

    openEditing();
    importPackage (writePackage (zip));
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Deep One.vtprs2", "Style.vtprs2" }));
    EXPECT_EQ (authorOf ("Deep One"), "deep");
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Deep One", "Style" }));
    EXPECT_EQ (message(), nullptr);     // passed-over entries are no failure
}

TEST_F (PackageFixture, APackageWithoutPresetsEndsQuietly)
{
    RawZipWriter zip;
    zip.add ("__desc__", "<Descriptor/>");
    zip.add ("Factory.other", "x");

    openEditing();
    importPackage (writePackage (zip));
    // No preset entries means nothing to import, and the import ends without a prompt or message.
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray());
    EXPECT_EQ (message(), nullptr);
    EXPECT_EQ (prompt(), nullptr);
    EXPECT_FALSE (packages().isImporting());
}

TEST_F (PackageFixture, AnUnreadablePackageIsToldAndChangesNothing)
{
    addUserPreset ("Alpha");
    openEditing();
    const auto bad = outside.folder().getChildFile ("bad.vtzip");
    // A file with the package extension that is not a ZIP archive.
    bad.replaceWithText ("this is no zip");

    importPackage (bad);
    ASSERT_NE (message(), nullptr);
    // The message names the package that could not be read.
    EXPECT_TRUE (message()->getMessage().contains ("bad.vtzip"));
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Alpha.vtprs2" }));

    answer (message(), Code::okCode);
    // A package that does not exist is reported the same way, and the user folder is left alone.
    importPackage (outside.folder().getChildFile ("missing.vtzip"));
    EXPECT_NE (message(), nullptr);
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Alpha.vtprs2" }));
}

TEST_F (PackageFixture, EachPromptAnswerDoesWhatItSays)
{
    struct Case
    {
        int code;
        juce::StringArray files;
        juce::String leadAuthor;
        bool laterEntryImported;
    };
    // For each answer: the files afterwards, the author of Lead on disk, and whether the second
    // entry, Later, was still imported. Lead comes first in the package, so Cancel on its prompt
    // stops before Later is reached.
    const Case cases[] = {
        { Code::replaceCode, { "Later.vtprs2", "Lead.vtprs2" }, "package", true },
        { Code::skipCode, { "Later.vtprs2", "Lead.vtprs2" }, "Test", true },
        { Code::cancelCode, { "Lead.vtprs2" }, "Test", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        // Resets the user folder for each case, then puts back only the clashing "Lead" written by
        // author "Test".
        for (const auto& f : userFolder().findChildFiles (juce::File::findFiles, false))
            f.deleteFile();
        userFolder().getChildFile ("Lead.vtprs2").replaceWithText (valtrune::test::presetText ("Test"));
        // Makes the source re-read the folder, so the browser sees the reset state and the clash
        // is detected.
        plugin.getUserPresetSource()->refresh();

        RawZipWriter zip;
        zip.add ("Lead.vtprs2", valtrune::test::presetText ("package"));
        zip.add ("Later.vtprs2", valtrune::test::presetText ("package"));

        openEditing();
        importPackage (writePackage (zip));
        ASSERT_NE (prompt(), nullptr);
        // The prompt's title carries the clashing name, and so does its message, in quotes.
        EXPECT_EQ (prompt()->getWindowTitle(), "Import - Lead");
        EXPECT_TRUE (prompt()->getMessage().contains ("'Lead'"));

        answer (prompt(), c.code);
        EXPECT_EQ (userFilesOnDisk(), c.files);
        EXPECT_EQ (authorOf ("Lead"), c.leadAuthor);
        EXPECT_EQ (rowNames().contains ("Later"), c.laterEntryImported);
        EXPECT_FALSE (packages().isImporting());
        // A replaced preset keeps a single row: the row count always matches the number of files.
        EXPECT_EQ (rowNames().size(), c.files.size());
    }
}

TEST_F (PackageFixture, ReplaceAllAndSkipAllHoldForTheRestOfThePackage)
{
    // Each blanket answer is given once, on the first prompt, and must decide every clash after it
    // in the package.
    for (auto all : { Code::replaceAllCode, Code::skipAllCode })
    {
        SCOPED_TRACE (all);
        for (const auto& f : userFolder().findChildFiles (juce::File::findFiles, false))
            f.deleteFile();
        for (auto name : { "A", "B", "C" })
            userFolder().getChildFile (juce::String (name) + ".vtprs2").replaceWithText (valtrune::test::presetText ("old"));
        plugin.getUserPresetSource()->refresh();

        RawZipWriter zip;
        // "Free" clashes with nothing and sits between the clashes, so it shows that a blanket
        // answer touches clashes only.
        for (auto name : { "A", "B", "Free", "C" })
            zip.add (juce::String (name) + ".vtprs2", valtrune::test::presetText ("new"));

        openEditing();
        importPackage (writePackage (zip));
        answer (prompt(), all);
        // After the blanket answer no further prompt appears for B or C.
        EXPECT_EQ (prompt(), nullptr);
        EXPECT_FALSE (packages().isImporting());

        // Replace All leaves author "new" in A, B and C; Skip All keeps "old".
        const auto expected = all == Code::replaceAllCode ? "new" : "old";
        for (auto name : { "A", "B", "C" })
            EXPECT_EQ (authorOf (name), expected) << name;
        EXPECT_EQ (authorOf ("Free"), "new");   // a free name imports even after Skip All
        EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "A.vtprs2", "B.vtprs2", "C.vtprs2", "Free.vtprs2" }));
    }
}

TEST_F (PackageFixture, RenameImportsUnderTheNewNameAndATakenOneAsksAgain)
{
    addUserPreset ("Lead");
    addUserPreset ("Lead (1)");
    RawZipWriter zip;
    zip.add ("Lead.vtprs2", valtrune::test::presetText ("package"));

    openEditing();
    // Both "Lead" and "Lead (1)" already exist, so the import stops at a prompt.
    importPackage (writePackage (zip));
    ASSERT_NE (prompt(), nullptr);
    // Numbering skips "Lead (1)" because it is taken and offers "Lead (2)".
    EXPECT_EQ (prompt()->getNewName(), "Lead (2)");     // the proposal avoids every taken name

    // A name differing only in case from "Lead (1)" counts as taken, so the prompt comes back
    // naming it.
    renameTo ("lead (1)");
    ASSERT_NE (prompt(), nullptr);
    EXPECT_TRUE (prompt()->getMessage().contains ("'lead (1)'"));

    // A name outside the policy is told, then the question comes back.
    renameTo ("../Escape");
    ASSERT_NE (message(), nullptr);
    answer (message(), Code::okCode);
    ASSERT_NE (prompt(), nullptr);
    EXPECT_TRUE (prompt()->isVisible());

    renameTo ("Lead Imported");
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Lead (1).vtprs2", "Lead Imported.vtprs2", "Lead.vtprs2" }));
    EXPECT_EQ (authorOf ("Lead Imported"), "package");
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "Lead Imported" }));
    // The rejected name never produced a file one level above the user folder.
    EXPECT_FALSE (juce::File (userFolder().getParentDirectory().getChildFile ("Escape.vtprs2")).exists());
}

TEST_F (PackageFixture, ReplacingANameInOtherCaseLeavesOneFile)
{
    userFolder().createDirectory();
    // The existing file is lowercase, while the package entry is "Lead".
    userFolder().getChildFile ("lead.vtprs2").replaceWithText (valtrune::test::presetText ("old"));
    RawZipWriter zip;
    zip.add ("Lead.vtprs2", valtrune::test::presetText ("new"));

    openEditing();
    importPackage (writePackage (zip));
    ASSERT_NE (prompt(), nullptr);
    answer (prompt(), Code::replaceCode);
    // Replacing across case leaves one file, under the package's spelling, instead of both "lead"
    // and "Lead".
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Lead.vtprs2" }));
    EXPECT_EQ (authorOf ("Lead"), "new");
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Lead" }));
}

TEST_F (PackageFixture, ANewImportWhileOneWaitsDropsTheFirst)
{
    addUserPreset ("Lead");
    RawZipWriter first;
    first.add ("Lead.vtprs2", valtrune::test::presetText ("first"));
    // Comes after the clashing entry, so it is still unread while the prompt waits.
    first.add ("First Only.vtprs2", valtrune::test::presetText ("first"));
    RawZipWriter second;
    second.add ("Second.vtprs2", valtrune::test::presetText ("second"));

    openEditing();
    importPackage (writePackage (first, "first.vtzip"));
    ASSERT_NE (prompt(), nullptr);
    auto* waiting = prompt();

    // A second package opened while the first waits on its prompt drops the first import.
    packages().openPackage (writePackage (second, "second.vtzip"));
    settle();
    EXPECT_NE (prompt(), waiting);
    EXPECT_FALSE (packages().isImporting());
    // "First Only" was never written, and "Lead" keeps its original content, untouched by the
    // dropped import.
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Lead.vtprs2", "Second.vtprs2" }));
}

TEST_F (PackageFixture, AHostilePackageImportsOnlyWhatIsSafeAndSaysSo)
{
    RawZipWriter zip;
    // Leading path parts are dropped, so this lands as "Escape" inside the user folder, not two
    // levels up.
    zip.add ("../../Escape.vtprs2", valtrune::test::presetText ("escape"));
    zip.add ("/tmp/Absolute.vtprs2", valtrune::test::presetText ("absolute"));
    // A leading tilde is an ordinary character of the file name, so "~Home" is imported as it
    // stands.
    zip.add ("~Home.vtprs2", valtrune::test::presetText ("home"));
    zip.addLink ("Link.vtprs2", "/etc/passwd");
    zip.add (".hidden.vtprs2", valtrune::test::presetText());
    zip.add ("NotAPreset.vtprs2", "<Skin/>");
    // 32 << 20 is 33,554,432 zero bytes; the next line sets the recorded uncompressed size to only
    // 200, so the data and its header disagree.
    zip.addData ("Bomb.vtprs2", juce::MemoryBlock (32 << 20, true));
    zip.entries.back().uncompressedSize = 200;
    zip.add ("Safe.vtprs2", valtrune::test::presetText ("safe"));

    openEditing();
    const auto besideBefore = filesBesideTheUserFolder();
    importPackage (writePackage (zip));

    // Only the four entries that are well-formed presets with ordinary names are imported: link,
    // hidden name, non-preset content and size mismatch are all passed over.
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Absolute.vtprs2", "Escape.vtprs2", "Safe.vtprs2", "~Home.vtprs2" }));
    // Nothing appeared or vanished beside the user folder.
    EXPECT_EQ (filesBesideTheUserFolder(), besideBefore);
    EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 4);   // no temporaries left
    ASSERT_NE (message(), nullptr);
    // The closing message begins with a count of four.
    EXPECT_TRUE (message()->getMessage().startsWith ("4 presets"));
    EXPECT_FALSE (packages().isImporting());
}

TEST_F (PackageFixture, TenThousandEntriesImportWithoutAPromptInSlices)
{
    RawZipWriter zip;
    for (int i = 0; i < 10000; ++i)
        zip.add (i % 5 == 0 ? "P " + juce::String (i) + ".vtprs2" : "note " + juce::String (i) + ".txt", valtrune::test::presetText(), false);

    openEditing();
    importPackage (writePackage (zip));
    // The import runs across turns of the message loop, so the test pumps the loop until it ends.
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([this] { return ! packages().isImporting(); }, 60000));
    EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFiles), 2000);
    EXPECT_EQ (results().getNumRows(), 2000);
    // All 2000 imported presets are listed and selected once the import ends.
    EXPECT_EQ (results().getNumSelected(), 2000);
}

TEST_F (PackageFixture, AfterAnImportTheFiltersSeeTheNewPresetsAndNoReplacedOne)
{
    addUserPreset ("Lead", "Strength:Warm");
    addUserPreset ("Other", "Strength:Warm");
    RawZipWriter zip;
    zip.add ("Lead.vtprs2", valtrune::test::presetText ("new").replace ("Strength:Hard", "Strength:Fuzz"));
    zip.add ("Fresh.vtprs2", valtrune::test::presetText ("new").replace ("Strength:Hard", "Strength:Fuzz"));
    // A second entry named "Fresh" clashes with the one just imported from the same package, and
    // Replace All covers it too.
    zip.add ("Fresh.vtprs2", valtrune::test::presetText ("newer").replace ("Strength:Hard", "Strength:Fuzz"));

    openEditing();
    importPackage (writePackage (zip));
    answer (prompt(), Code::replaceAllCode);
    ASSERT_FALSE (packages().isImporting());
    // The later entry replaced the earlier one, and "Fresh" is listed and selected once.
    EXPECT_EQ (authorOf ("Fresh"), "newer");
    EXPECT_EQ (selectedNames(), juce::StringArray ({ "Fresh", "Lead" }));

    // The filters walk the browser's items: the replaced "Lead" must be gone from them, the new ones in.
    clickFilterTag ("Strength", "Fuzz");
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Fresh", "Lead" }));
    // Clicking Fuzz again clears it before Warm is chosen.
    clickFilterTag ("Strength", "Fuzz");
    clickFilterTag ("Strength", "Warm");
    // Lead's old Warm tag is gone from the browser's items, so only Other matches Warm.
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Other" }));
}

TEST_F (PackageFixture, ALongImportRunsInSlicesWhileTheBrowserStaysUsable)
{
    addUserPreset ("Lead", "Strength:Warm");
    RawZipWriter zip;
    zip.add ("Lead.vtprs2", valtrune::test::presetText ("new").replace ("Strength:Hard", "Strength:Fuzz"));
    for (int i = 0; i < 20; ++i)
        zip.add ("New " + juce::String (i) + ".vtprs2", valtrune::test::presetText ("new"));

    openEditing();
    // With a zero slice budget each slice does as little as possible, so the import spans many
    // loop turns and the test can act between them.
    packages().setSliceMilliseconds (0);
    packages().openPackage (writePackage (zip));
    ASSERT_NE (prompt(), nullptr);

    // Answered directly, so that nothing else runs: the replace and one more entry, then the loop's turn.
    packages().alertWindowResult (prompt(), Code::replaceAllCode);
    EXPECT_TRUE (packages().isImporting());
    // Fewer than all 21 files exist yet, so the import is still partway through.
    EXPECT_LT (userFolder().getNumberOfChildFiles (juce::File::findFiles), 21);
    EXPECT_EQ (authorOf ("Lead"), "new");

    // Between slices the browser may filter: its items no longer hold the replaced one, and the new
    // ones are listed when the import ends.
    auto& filters = browser->getFilters();
    filters.setTagSelected (browser->getTagIdMap().getId ("Strength", "Warm"), true);
    // Lead is now tagged Fuzz and the new presets carry presetText's tags, so no item matches Warm
    // between slices.
    EXPECT_EQ (rowNames(), juce::StringArray());
    ASSERT_TRUE (valtrune::test::runMessageLoopUntil ([this] { return ! packages().isImporting(); }, 10000));
    EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFiles), 21);
    EXPECT_EQ (results().getNumRows(), 21);
    EXPECT_EQ (message(), nullptr);
}

// The longest name a preset file can have exports and imports; the hidden temporaries stay short.
TEST_F (PackageFixture, PresetsOfTheLongestNameExportAndImport)
{
    // 248 characters plus the seven of ".vtprs2" make a 255-character file name.
    const auto longest = juce::String::repeatedString ("n", 248);
    addUserPreset (longest);
    openEditing();
    clickRow (longest);
    // 249 characters plus the six of ".vtzip" also make 255.
    chosenFile = outside.folder().getChildFile (juce::String::repeatedString ("p", 249) + ".vtzip");
    click (browser->getExportButton());
    ASSERT_TRUE (chosenFile.existsAsFile());

    // Deletes the preset and refreshes the source, so the import meets no clash.
    userFile (longest).deleteFile();
    plugin.getUserPresetSource()->refresh();
    openEditing();
    importPackage (chosenFile);
    EXPECT_EQ (message(), nullptr);
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ longest + ".vtprs2" }));
    EXPECT_EQ (rowNames(), juce::StringArray ({ longest }));
}

// What the user reads before a preset or a package is deleted or replaced, and what the file choosers
// are titled: each text as the browser shows it, with the buttons that answer it.
TEST_F (PackageFixture, TheConfirmationsSayWhatTheyAsk)
{
    addUserPreset ("Kept");
    // Sits inside the user folder but is not a preset, so it appears in userFilesOnDisk alongside
    // Kept.
    userFolder().getChildFile ("Taken.vtzip").replaceWithText ("old");
    openEditing();
    clickRow ("Kept");

    struct Case
    {
        const char* action;
        std::function<void()> ask;
        juce::String title, message;
        juce::StringArray buttons;
    };
    const Case cases[] = {
        { "Delete", [&] { click (browser->getDeleteButton()); },
          "Delete confirmation", "Do you want to delete selected files?", { "Yes", "No" } },
        { "Export over a file", [&] { chosenFile = userFolder().getChildFile ("Taken.zip"); click (browser->getExportButton()); },
          "Overwrite confirmation", "'Taken.vtzip' already exists.\nDo you want to replace it?", { "Yes", "No" } },
        { "Save As over a preset", [&] { browser->close (true); browser->enterSaveAsMode(); settle();
                                         // "kept" differs from "Kept" only in case, and Save
                                         // counts it as a name already taken.
                                         browser->getNameField().setText ("kept"); click (browser->getSaveButton()); },
          "Overwrite confirmation", "Preset already exists.\nDo you want to overwrite it?", { "Yes", "No" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.action);
        c.ask();
        // Package questions are held by the controller, while Delete and Save As use the browser's
        // own alert, so the test takes whichever is showing.
        Zor::AlertWindow* alert = message() != nullptr ? message() : browser->getOpenAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getWindowTitle(), c.title);
        EXPECT_EQ (alert->getMessage(), c.message);
        juce::StringArray buttons;
        // Collects buttons in order until the alert returns none.
        for (int i = 0; alert->getButton (i) != nullptr; ++i)
            buttons.add (alert->getButton (i)->getButtonText());
        EXPECT_EQ (buttons, c.buttons);
        // Every question is answered No, so the files and Taken.vtzip's content stay as they were.
        answer (alert, Code::noCode);
        EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Kept.vtprs2", "Taken.vtzip" }));
        EXPECT_EQ (userFolder().getChildFile ("Taken.vtzip").loadFileAsString(), "old");
    }

    // The file choosers' titles and patterns.
    browser->close (true);
    openEditing();
    // An empty answer cancels the import chooser, so only the request itself is recorded.
    chosenFile = juce::File();
    click (browser->getImportButton());
    EXPECT_EQ (lastRequest.title, "Import package");
    EXPECT_EQ (lastRequest.patterns, "*.vtzip");
    EXPECT_FALSE (lastRequest.forSaving);
    clickRow ("Kept");
    // Kept is selected again so Export gets as far as asking for a file.
    click (browser->getExportButton());
    EXPECT_EQ (lastRequest.title, "Export items");
    EXPECT_TRUE (lastRequest.forSaving);
}

// What a package holds but the import cannot read is told with its number, apart from damaged presets.
TEST_F (PackageFixture, EntriesThatWereNotReadAreToldWithTheirNumber)
{
    RawZipWriter zip;
    zip.zip64 = true;
    zip.add ("Read.vtprs2", valtrune::test::presetText());
    auto data = zip.build();
    // The ZIP64 end record claims six entries where the directory holds one.
    const juce::int64 claimed = 6;
    // Counting back from the end of the archive past the 22-byte end-of-central-directory record,
    // the 20-byte ZIP64 locator and the 56-byte ZIP64 end record reaches offset 32, that record's
    // total entry count, which is overwritten with 6.
    std::memcpy (static_cast<char*> (data.getData()) + data.getSize() - 22 - 20 - 56 + 32, &claimed, 8);
    const auto package = outside.folder().getChildFile ("cut.vtzip");
    ASSERT_TRUE (package.replaceWithData (data.getData(), data.getSize()));

    openEditing();
    importPackage (package);
    EXPECT_EQ (userFilesOnDisk(), juce::StringArray ({ "Read.vtprs2" }));
    ASSERT_NE (message(), nullptr);
    // Six entries claimed minus the one read leaves 5 reported as not read.
    EXPECT_EQ (message()->getMessage(), "5 entries of the package were not read: the package is damaged or holds more than "
                                        "one import can take. Import the rest from a smaller package.");
}

// With no asker of the test's own, Export and Import ask in the editor's own chooser: titled, one
// name field, Save or Open and Cancel, Escape cancelling, in a folder that exists.
TEST_F (PackageFixture, ExportAndImportAskInTheEditorsOwnChooser)
{
    addUserPreset ("Alpha");
    // openBrowser alone, without openEditing, so no asker is set and the editor's own chooser
    // answers.
    openBrowser();
    click (browser->getEditModeButton());
    clickRow ("Alpha");
    // The getter returns a reference, so this assignment sets the folder the export chooser starts
    // in.
    browser->getLastExportFolder() = outside.folder();
    // Keys go through the editor's peer, as a real key press would, and the loop settles after
    // each one.
    const auto press = [this] (const juce::KeyPress& key) { editor.getPeer()->handleKeyPress (key); settle(); };

    click (browser->getExportButton());
    auto* chooser = browser->getFileChooser();
    ASSERT_NE (chooser, nullptr);
    EXPECT_TRUE (chooser->isShowing());
    EXPECT_EQ (chooser->getTitle(), "Export items");
    EXPECT_EQ (chooser->getMode(), FileChooserWindow::saveMode);
    EXPECT_EQ (chooser->getConfirmButton().getButtonText(), "Save");
    EXPECT_EQ (chooser->getBrowser().getRoot(), outside.folder());
    EXPECT_EQ (chooser->getNameField().getText(), "Valtrune 2 - Presets.vtzip");
    EXPECT_TRUE (chooser->getNameField().hasKeyboardFocus (false));

    // Escape closes the chooser, and nothing is written.
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (chooser->isVisible());
    EXPECT_EQ (outside.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // A typed name and one Return write the package.
    click (browser->getExportButton());
    chooser = browser->getFileChooser();
    chooser->getNameField().setText ("Live set");
    // The typed name has no extension; the package still gets ".vtzip".
    press (juce::KeyPress (juce::KeyPress::returnKey));
    const auto package = outside.folder().getChildFile ("Live set.vtzip");
    ASSERT_TRUE (package.existsAsFile());
    EXPECT_EQ (entryNames (package), juce::StringArray ({ "Alpha.vtprs2" }));
    EXPECT_FALSE (chooser->isVisible());

    // Import opens where the last import was, or at home when that folder is gone.
    valtrune::test::RawZipWriter zip;
    zip.add ("Brought In.vtprs2", userFile ("Alpha").loadFileAsString());
    const auto incoming = writePackage (zip, "incoming.vtzip");
    // This folder does not exist, so the chooser falls back to the user's home directory.
    browser->getLastImportFolder() = outside.folder().getChildFile ("Desktop");
    click (browser->getImportButton());
    chooser = browser->getFileChooser();
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->getTitle(), "Import package");
    EXPECT_EQ (chooser->getConfirmButton().getButtonText(), "Open");
    EXPECT_EQ (chooser->getBrowser().getRoot(), juce::File::getSpecialLocation (juce::File::userHomeDirectory));

    chooser->getCancelButton().triggerClick();
    settle();
    EXPECT_FALSE (chooser->isVisible());

    browser->getLastImportFolder() = outside.folder();
    click (browser->getImportButton());
    chooser = browser->getFileChooser();
    EXPECT_EQ (chooser->getBrowser().getRoot(), outside.folder());
    // Picking a file drives the same path as Open, and the import runs.
    chooser->choose (incoming);
    settle();
    EXPECT_TRUE (userFile ("Brought In").existsAsFile());
}

// The chooser is the browser's: it goes with it, open or not, and nothing is left to call back.
TEST_F (PackageFixture, TheBrowserTakesItsOpenChooserWithIt)
{
    addUserPreset ("Alpha");
    openBrowser();
    click (browser->getEditModeButton());
    clickRow ("Alpha");

    for (const bool exporting : { true, false })
    {
        // Two rounds: one with the Export chooser open, one with the Import chooser open.
        auto* button = exporting ? &browser->getExportButton() : &browser->getImportButton();
        click (*button);
        ASSERT_NE (browser->getFileChooser(), nullptr);
        ASSERT_TRUE (browser->getFileChooser()->isShowing());
        // SafePointer turns null when its component is deleted, so it shows whether the chooser
        // died with the browser.
        juce::Component::SafePointer<juce::Component> chooser (browser->getFileChooser());

        const auto name = button->getName();
        browser.reset();
        settle();
        EXPECT_EQ (chooser.getComponent(), nullptr) << name;
        // The browser and its chooser were the editor's only children, so none may remain.
        EXPECT_EQ (editor.getNumChildComponents(), 0) << name << ": something is left on the editor";

        // Rebuilds the browser in edit mode with Alpha selected, ready for the next round.
        openBrowser();
        click (browser->getEditModeButton());
        clickRow ("Alpha");
    }
}
