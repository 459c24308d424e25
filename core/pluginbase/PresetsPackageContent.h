/*
 * Serves the presets inside a factory package as a read-only content source. The constructor walks
 * every entry of the package once and keeps the name and tags of each entry that carries the
 * preset extension, then refreshes. Tag collection and item listing answer from those cached lists
 * and never reopen the package. Only readPreset opens an entry again, by its full name, to read
 * the whole preset, and presetRead gives it the package's author when it has none.
 */
#pragma once

#include "core/content/ContentPackageReader.h"
#include "core/pluginbase/PresetsContent.h"

/**
    A read-only factory package of presets. A package that fails its signature check gives an empty source.
*/
template <class PresetType>
class PresetsPackageContent : public PresetsContent<PresetType>
{
public:
    PresetsPackageContent (BasePlugin& owner, const juce::String& sourceName, const juce::File& packageFile,
                           int programNumber)
        : PresetsContent<PresetType> (owner, sourceName, programNumber),
          reader (packageFile),
          extension (owner.getPresetFileExtension())
    {
        const juce::ZipFile::ZipEntry* entry = nullptr;
        while (std::unique_ptr<juce::InputStream> in { reader.nextEntry (&entry) })
        {
            const auto& fileName = entry->filename;
            /* An entry is skipped when the plug-in has no preset extension, when the name lacks
               it, or when the name is nothing but the extension, which would give an empty item
               name. With ".pst", "Bass.pst" passes and ".pst" does not. */
            if (extension.isEmpty() || ! fileName.endsWith (extension) || fileName.length() == extension.length())
                continue;

            const auto itemName = fileName.dropLastCharacters (extension.length());
            /* Only the header is read here, from the entry's stream, just for its tags. */
            PresetType preset (*in, this->getManager(), true, itemName);
            itemNames.add (itemName);
            /* itemTags stays index-aligned with itemNames, which loadItems relies on when it pairs
               them by position. */
            itemTags.add (new TagCategories (preset.getTags()));
            allTags.addAll (preset.getTags());
        }

        this->refresh();
    }

    void collectTags (TagCategories& collected) override         { collected = allTags; }

    void loadItems (juce::OwnedArray<ContentItem>& list, TagIdMap* map) override
    {
        for (int i = 0; i < itemNames.size(); ++i)
            list.add (this->newContentItem (itemNames[i], map, *itemTags[i]));
    }

    PresetType* readPreset (const juce::String& itemName, bool) override
    {
        /* The entry is found again by item name plus extension, so a name listed at construction
           maps back to its entry. */
        std::unique_ptr<juce::InputStream> in (reader.openEntry (itemName + extension));
        if (in == nullptr)
            return nullptr;
        return new PresetType (*in, this->getManager(), false, itemName);
    }

    /** Factory presets without an author show the package's. */
    void presetRead (PresetType& preset) override
    {
        if (preset.getAuthor().isEmpty())
            preset.setAuthor (reader.getAuthor());
    }

    const ContentPackageReader& getReader() const noexcept  { return reader; }
    const juce::StringArray& getItemNames() const noexcept  { return itemNames; }

private:
    ContentPackageReader reader;
    juce::String extension;
    juce::StringArray itemNames;
    juce::OwnedArray<TagCategories> itemTags;
    TagCategories allTags;
};
