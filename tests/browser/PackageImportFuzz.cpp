/*
 * Drives preset package import with arbitrary bytes in two ways. One path reads them with
 * PresetPackageReader straight into a folder-backed ContentSource. The other runs them through a
 * browser rig built once per process. The same bytes serve both as the package and, read from the
 * end by Choices, as the answers to every name conflict. Each path imports twice so that the
 * second pass meets taken names, then checks with folderMatchesItems that only the source's items
 * lie in the folder, and empties it so the next input starts from nothing.
 */
#include "tests/browser/PackageImportFuzz.h"
#include "browser/PackageImportExport.h"
#include "browser/PresetPackageReader.h"
#include "core/content/ContentItem.h"
#include "core/content/ContentSource.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Valtrune.h"
#include "tests/browser/RawZipWriter.h"
#include "tools/browser/PluginContentFolders.h"
#include "widgets/DefaultLookAndFeel.h"

namespace valtrune::fuzz
{
namespace
{
// Shared by FolderSource, the reader, the folder check and the filter for the shipped presets in
// the seeds, so all four agree on which file names are items.
const juce::String presetExtension (".vtprs2");

/** A writable folder source as the user's presets are, without a plug-in behind it. */
class FolderSource : public ContentSource
{
public:
    explicit FolderSource (const juce::File& f) : ContentSource ("User"), folder (f) {}

    bool isReadOnly() const override                        { return false; }
    // There is no plug-in to load into, so items can only be imported, replaced and listed.
    bool loadItem (const juce::String&) override            { return false; }
    juce::String getItemFileExtension() const override      { return presetExtension; }
    juce::File getItemFile (const juce::String& name) const override
    {
        return ContentSource::getItemFileIn (folder, name, presetExtension);
    }

private:
    juce::File folder;
};

/** The bytes of the input, read from the end, as the choices a user makes; zeros once they run out. */
class Choices
{
public:
    Choices (const void* data, size_t size) : bytes (static_cast<const juce::uint8*> (data)), left (size) {}
    // Counts down from the last byte: for the bytes {a, b, c} the calls return c, b, a, then 0 on
    // every call after.
    int next() noexcept { return left > 0 ? bytes[--left] : 0; }

private:
    const juce::uint8* bytes;
    size_t left;
};

/** Whether the folder holds exactly the source's items' files, and nothing else is under the root. */
bool folderMatchesItems (const juce::File& folder, const juce::File& root, const ContentSource& source)
{
    // Builds the file name each item should have, e.g. item "Lead" gives "Lead.vtprs2"; any other
    // name in the folder fails the check.
    juce::StringArray expected;
    for (auto* item : source.getItems())
        expected.add (item->getName() + presetExtension);

    // Hidden files are temporaries: none may stay behind.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (! expected.contains (entry.getFile().getFileName()))
            return false;

    // The count check catches what the name loop cannot, such as two items sharing one file name.
    // A default root skips the root check; otherwise the root may hold only the preset folder.
    return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == expected.size()
           && (root == juce::File() || root.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 1);
}

// Deletes each direct child recursively but keeps the folder itself, so the source built over it
// stays valid.
void emptyFolder (const juce::File& folder)
{
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        f.deleteRecursively();
}
}

ImportOutcome importPackageBytes (const void* data, size_t size, const juce::File& root)
{
    ImportOutcome outcome;
    const auto folder = root.getChildFile ("Presets");
    folder.createDirectory();
    FolderSource source (folder);
    Choices choices (data, size);

    // Limits scaled down from the editor's, so that a run stays fast; the logic is the same.
    PresetPackageReader::Limits limits;
    limits.maxEntryBytes = 64 * 1024;
    limits.maxTotalBytes = 1 << 20;

    // Pass 0 imports each entry under its own name. Pass 1 rereads the same bytes, so each name
    // that pass 0 imported is now taken.
    for (int pass = 0; pass < 2; ++pass)
    {
        // A fresh reader each pass, because a reader is used up once next() returns false.
        PresetPackageReader reader (std::make_unique<WholeZipFile> (data, size), presetExtension, limits);

        while (reader.next())
        {
            const auto& text = reader.getText();
            // The stream points at the reader's text without copying it, so it is used only before
            // the next call to next().
            juce::MemoryInputStream in (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
            auto name = reader.getItemName();
            auto* existing = source.findItemNamed (name);

            // Counted as imported on pass 0 and as replacedOrRenamed on pass 1, where the name was
            // still free.
            if (pass == 0 || existing == nullptr)
            {
                if (source.importItem (in, name) != nullptr)
                    ++(pass == 0 ? outcome.imported : outcome.replacedOrRenamed);
                continue;
            }

            // Bit 0 picks replace over import beside the existing item; bit 1 uppercases the name
            // when replacing. Byte 3 replaces under "LEAD", byte 1 under "Lead", and bytes 0 and 2
            // import under the source's unique name.
            const int choice = choices.next();
            if ((choice & 1) != 0)
            {
                if ((choice & 2) != 0)
                    name = name.toUpperCase();
                if (source.importItemReplacing (in, name, existing) != nullptr)
                    ++outcome.replacedOrRenamed;
            }
            else if (source.importItem (in, source.getUniqueItemName (name)) != nullptr)
            {
                ++outcome.replacedOrRenamed;
            }
        }
    }

    // Checked before any cleanup, so that anything the import left beside the folder is still
    // there to be seen.
    outcome.strayFiles = ! folderMatchesItems (folder, root, source);

    // Clears everything under the root except the folder, then empties the folder, so the next
    // call meets a root holding only an empty preset folder.
    for (const auto& f : root.findChildFiles (juce::File::findFilesAndDirectories, false))
        if (f != folder)
            f.deleteRecursively();
    emptyFolder (folder);

    return outcome;
}

namespace
{
// Stands in for the editor as the desktop of modal components, reporting its own bounds as the
// area.
struct StandInEditor : public juce::Component,
                       public ModalComponent::Desktop
{
    StandInEditor() { setSize (980, 480); }
    juce::Rectangle<int> getDesktopArea() override { return getLocalBounds(); }
};

/** A plug-in over folders of its own and its browser in Edit Mode, made once for the whole run. */
struct BrowserRig
{
    // The order matters: the resource variable is set without overwriting an existing one, the
    // default look and feel is set before any component is made, and the browser is sized 940 by
    // 420 inside the 980 by 480 editor before it opens and enters Edit Mode.
    BrowserRig()
    {
        ::setenv ("VALTRUNE_RESOURCES", VALTRUNE_SOURCE_RESOURCES, 0);
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        processor = std::make_unique<PluginAudioProcessor> (&createPluginObject);
        auto& plugin = processor->getPlugin();
        browser = std::make_unique<ContentBrowser> (plugin, "Presets", plugin.getPackageFileExtension());
        PluginContentFolders::connect (*browser, plugin);
        editor.addChildComponent (*browser);
        browser->setWindowSize (editor.getWidth() - 40, editor.getHeight() - 60);
        browser->open();
        browser->getEditModeButton().triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        // Each package is imported in one go here; the slices are the browser tests' business.
        browser->getPackageImportExport().setSliceMilliseconds (1.0e9);
    }

    ~BrowserRig()
    {
        // The browser goes before the processor whose plug-in it was built over, and the default
        // look and feel is cleared before the look member is destroyed.
        browser.reset();
        processor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // Declared first, so it is constructed before every other member and destroyed after all of
    // them.
    juce::ScopedJuceInitialiser_GUI juce;
    PluginContentFolders folders { juce::File(), juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets") };
    DefaultLookAndFeel look;
    std::unique_ptr<PluginAudioProcessor> processor;
    StandInEditor editor;
    std::unique_ptr<ContentBrowser> browser;
};
}

ImportOutcome importThroughBrowser (const void* data, size_t size)
{
    // Built on the first call and kept for the run, which is why each call must leave the user
    // folder empty and the browser refreshed.
    static BrowserRig rig;
    auto& browser = *rig.browser;
    auto& packages = browser.getPackageImportExport();
    auto* source = browser.getUserSource();
    const auto folder = rig.folders.userPresets();
    const auto package = folder.getSiblingFile ("fuzz.vtzip");
    Choices choices (data, size);
    ImportOutcome outcome;

    // A rig that cannot run is reported as stray files, so the failure cannot pass unnoticed.
    if (source == nullptr || ! browser.isEditing() || ! package.replaceWithData (data, size))
    {
        outcome.strayFiles = true;
        return outcome;
    }

    using Code = Zor::AlertWindow::ResultCode;
    // Chosen by the byte modulo six, e.g. byte 8 gives 8 % 6 = 2, renameCode.
    const Code answers[] = { Code::replaceCode, Code::skipCode, Code::renameCode, Code::replaceAllCode,
                             Code::skipAllCode, Code::cancelCode };

    // Twice, so that the second import meets every name taken.
    for (int pass = 0; pass < 2; ++pass)
    {
        packages.openPackage (package);

        // Each turn answers a prompt, acknowledges a message or runs the message loop for a
        // millisecond. The cap ends the loop if the import never finishes.
        for (int prompts = 0; packages.isImporting() && prompts < 10000; ++prompts)
        {
            if (auto* prompt = packages.getReplacePrompt())
                packages.alertWindowResult (prompt, answers[(size_t) choices.next() % std::size (answers)]);
            else if (auto* message = packages.getMessageAlert())
                packages.alertWindowResult (message, Code::okCode);
            else
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        if (auto* message = packages.getMessageAlert())
            packages.alertWindowResult (message, Code::okCode);
        if (packages.isImporting())
            outcome.strayFiles = true;      // an import that never ends is a finding too
    }

    // The total after both passes, since the browser's outcome is not split by pass;
    // replacedOrRenamed stays zero here.
    outcome.imported = source->getNumItems();
    outcome.strayFiles = outcome.strayFiles || ! folderMatchesItems (folder, {}, *source)
                         || browser.getResults().getNumRows() != source->getNumItems();

    package.deleteFile();
    emptyFolder (folder);
    // Refreshing the source and the rows after emptying the folder keeps the next input from
    // seeing this one's items.
    source->refresh();
    browser.refreshItems();
    return outcome;
}

// The order is relied on: the tests expect five seeds in this order, and the mutation test takes
// only the first three.
juce::Array<juce::MemoryBlock> seedPackages()
{
    using valtrune::test::RawZipWriter;
    using valtrune::test::presetText;
    juce::Array<juce::MemoryBlock> seeds;

    {
        juce::MemoryOutputStream out;
        juce::ZipFile::Builder builder;
        for (auto name : { "Lead.vtprs2", "Bass (1).vtprs2" })
            builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (presetText().toRawUTF8(),
                                                                              presetText().getNumBytesAsUTF8()), true),
                              9, name, juce::Time (2020, 0, 1, 0, 0));   // zip dates start in 1980
        builder.writeToStream (out, nullptr);
        seeds.add (out.getMemoryBlock());
    }

    {
        RawZipWriter zip;
        zip.add ("../../Escape.vtprs2", presetText());
        zip.add ("/tmp/Absolute.vtprs2", presetText(), false);
        zip.add ("dir\\~Home.vtprs2", presetText());
        zip.addLink ("Link.vtprs2", "/etc/passwd");
        zip.add ("__desc__", "<Descriptor/>");
        zip.add ("Nested.vtprs2", "<Preset><a><a><a><a/></a></a></a></Preset>");
        seeds.add (zip.build());
    }

    {
        RawZipWriter zip;
        // A megabyte of zeros whose directory claims ten bytes, followed by a normal entry; the
        // tests expect only After to be imported from this seed.
        zip.addData ("Bomb.vtprs2", juce::MemoryBlock (1 << 20, true));
        zip.entries.back().uncompressedSize = 10;
        zip.add ("After.vtprs2", presetText());
        seeds.add (zip.build());
    }

    {
        // A real export: every shipped preset, as the browser writes a package.
        juce::MemoryOutputStream out;
        juce::ZipFile::Builder builder;
        // Only the direct children of the shipped presets folder with the preset extension are
        // added.
        for (const auto& file : juce::File (VALTRUNE_SOURCE_RESOURCES).getChildFile ("presets")
                                    .findChildFiles (juce::File::findFiles, false, "*" + presetExtension))
            builder.addFile (file, 9);
        builder.writeToStream (out, nullptr);
        seeds.add (out.getMemoryBlock());
    }

    {
        // ZIP64 end records, as zip tools write past 65,535 entries; names that differ only in case.
        RawZipWriter zip;
        // Lead and LEAD differ only in case; the tests expect two items from this seed, Lead and
        // Bass.
        zip.zip64 = true;
        zip.add ("Lead.vtprs2", presetText ("one"));
        zip.add ("LEAD.vtprs2", presetText ("two"));
        zip.add ("Bass.vtprs2", presetText ("three"), false);
        seeds.add (zip.build());
    }

    return seeds;
}
}
