#include "tests/browser/PackageImportFuzz.h"
#include "browser/PresetPackageReader.h"
#include "core/content/ContentItem.h"
#include "core/content/ContentSource.h"
#include "tests/browser/RawZipWriter.h"

namespace valtrune::fuzz
{
namespace
{
const juce::String presetExtension (".vtprs2");

/** A writable folder source as the user's presets are, without a plug-in behind it. */
class FolderSource : public ContentSource
{
public:
    explicit FolderSource (const juce::File& f) : ContentSource ("User"), folder (f) {}

    bool isReadOnly() const override                        { return false; }
    bool loadItem (const juce::String&) override            { return false; }
    juce::String getItemFileExtension() const override      { return presetExtension; }
    juce::File getItemFile (const juce::String& name) const override
    {
        return ContentSource::getItemFileIn (folder, name, presetExtension);
    }

private:
    juce::File folder;
};
}

ImportOutcome importPackageBytes (const void* data, size_t size, const juce::File& root)
{
    ImportOutcome outcome;
    const auto folder = root.getChildFile ("Presets");
    folder.createDirectory();
    FolderSource source (folder);

    {
        // Limits scaled down from the editor's, so that a run stays fast; the logic is the same.
        PresetPackageReader::Limits limits;
        limits.maxEntryBytes = 64 * 1024;
        limits.maxTotalBytes = 1 << 20;

        auto zip = std::make_unique<WholeZipFile> (data, size);
        PresetPackageReader reader (std::move (zip), presetExtension, limits);

        while (reader.next())
        {
            juce::MemoryInputStream text (reader.getText().toRawUTF8(), reader.getText().getNumBytesAsUTF8(), false);
            if (source.importItem (text, reader.getItemName()) != nullptr)
                ++outcome.imported;
        }
    }

    juce::StringArray expected;
    for (auto* item : source.getItems())
        expected.add (item->getName() + presetExtension);

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories
                                                                                | juce::File::ignoreHiddenFiles))
        if (! expected.contains (entry.getFile().getFileName()))
            outcome.strayFiles = true;

    if (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) != outcome.imported
        || root.getNumberOfChildFiles (juce::File::findFilesAndDirectories) != 1)
        outcome.strayFiles = true;

    for (const auto& dir : { root, folder })
        for (const auto& f : dir.findChildFiles (juce::File::findFilesAndDirectories, false))
            if (f != folder)
                f.deleteRecursively();

    return outcome;
}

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
        zip.addData ("Bomb.vtprs2", juce::MemoryBlock (1 << 20, true));
        zip.entries.back().uncompressedSize = 10;
        zip.add ("After.vtprs2", presetText());
        seeds.add (zip.build());
    }

    return seeds;
}
}
