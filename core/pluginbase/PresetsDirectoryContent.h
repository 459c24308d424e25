#pragma once

#include "core/pluginbase/PresetsContent.h"
#include "core/platform/RegularFile.h"
#include "core/platform/SafeFileWriting.h"

#include <sys/stat.h>
#include <cstdio>
#include <optional>
#include <vector>

/**
    The user's preset folder: one preset file per item, writable.
    Every file operation stays inside the folder: item names that are no plain file names are refused.
*/
template <class PresetType>
class PresetsDirectoryContent : public PresetsContent<PresetType>
{
public:
    PresetsDirectoryContent (BasePlugin& owner, const juce::String& sourceName, const juce::File& presetFolder,
                             const juce::String& presetExtension, int programNumber)
        : PresetsContent<PresetType> (owner, sourceName, programNumber), folder (presetFolder), extension (presetExtension)
    {
        this->refresh();
    }

    bool isReadOnly() const override                        { return false; }
    bool canStoreNewItems() const override                  { return true; }
    juce::String getItemFileExtension() const override      { return extension; }
    const juce::File& getFolder() const noexcept            { return folder; }

    juce::File getItemFile (const juce::String& itemName) const override
    {
        return ContentSource::getItemFileIn (folder, itemName, extension);
    }

    // A refresh asks for the tags and then for the items: both come from one reading of the folder,
    // which halves the time a large folder takes to open and keeps the two in step.
    void collectTags (TagCategories& collected) override
    {
        headersRead = readHeaders();
        collected.clear();
        for (const auto& header : *headersRead)
            collected.addAll (header.tags);
    }

    void loadItems (juce::OwnedArray<ContentItem>& list, TagIdMap* map) override
    {
        const auto headers = headersRead ? std::move (*headersRead) : readHeaders();
        headersRead.reset();
        for (const auto& header : headers)
            list.add (this->newContentItem (header.name, map, header.tags));
    }

    bool deleteItemData (const juce::String& itemName) override
    {
        const auto file = getItemFile (itemName);
        return file.existsAsFile() && file.deleteFile();
    }

    bool renameItemData (const juce::String& oldName, const juce::String& newName) override
    {
        const auto oldFile = getItemFile (oldName);
        const auto newFile = getItemFile (newName);
        if (! oldFile.existsAsFile() || newFile == juce::File())
            return false;

        // A target that exists is fine only when it is this very file (a change of case on a case-insensitive
        // file system); on Linux it may be another preset, which must never be replaced.
        if (newFile.exists() && ! (oldName.equalsIgnoreCase (newName) && isSameFile (oldFile, newFile)))
            return false;

        // rename() rather than File::moveFileTo, which deletes the target first: here that would be the file itself.
        return std::rename (oldFile.getFullPathName().toRawUTF8(), newFile.getFullPathName().toRawUTF8()) == 0;
    }

    bool writeItemTags (const juce::String& itemName, const TagCategories& newTags) override
    {
        const auto file = getItemFile (itemName);
        return file != juce::File() && Preset::writeTagsToFile (file, newTags);
    }

    bool storeNewItem (const juce::String& itemName, const TagCategories& newTags) override
    {
        const auto file = getItemFile (itemName);
        if (file == juce::File() || file.exists())
            return false;

        PresetType preset;
        preset.setVersion ("1.0");
        preset.setTags (newTags);
        this->plugin.storeSettingsInPreset (&preset, this->program);
        return folder.createDirectory() && preset.saveToFile (file, this->getManager());
    }

    TagCategories getTagCategories (const juce::String& itemName) const override
    {
        const auto file = getItemFile (itemName);
        if (! file.existsAsFile())
            return {};
        return PresetType (file, this->getManager(), true).getTags();
    }

    PresetType* readPreset (const juce::String& itemName, bool headerOnly) override
    {
        const auto file = getItemFile (itemName);
        if (! file.existsAsFile())
            return nullptr;
        return new PresetType (file, this->getManager(), headerOnly);
    }

private:
    struct Header
    {
        juce::String name;
        TagCategories tags;
    };

    std::vector<Header> readHeaders() const
    {
        std::vector<Header> headers;
        for (const auto& file : findPresetFiles())
        {
            PresetType preset (file, this->getManager(), true);
            headers.push_back ({ preset.getName(), preset.getTags() });
        }
        return headers;
    }

    juce::Array<juce::File> findPresetFiles() const
    {
        // Hidden files are never presets: ours are temporaries of a write in progress (or left by
        // one that was killed), and those of a killed write go now.
        auto files = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*" + extension);
        removeLeftoverTemporaries (folder, files);

        // A FIFO or a device named like a preset is no preset: listed, it would be read every time
        // the browser looks.
        files.removeIf ([] (const juce::File& file) { return ! RegularFile::isRegular (file); });
        return files;
    }

    static bool isSameFile (const juce::File& a, const juce::File& b)
    {
        struct stat sa, sb;
        return ::stat (a.getFullPathName().toRawUTF8(), &sa) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &sb) == 0
               && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }

    juce::File folder;
    juce::String extension;
    std::optional<std::vector<Header>> headersRead;
};
