#include "skin/archive/SkinSource.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/UntrustedImage.h"
#include "core/platform/BundleResources.h"
#include "core/platform/UntrustedXml.h"
#include "core/pluginbase/BasePlugin.h"

#include <juce_cryptography/juce_cryptography.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
/** A resource name from a skin may name entries in sub-folders, never anything above the skin:
    no absolute path, no "..", no backslash or drive colon, no empty component. */
bool isSafeResourceName (const juce::String& name)
{
    if (name.isEmpty() || name.length() > 1024 || name.startsWithChar ('/')
        || name.containsAnyOf ("\\:") || name.containsChar (0))
        return false;

    for (const auto& part : juce::StringArray::fromTokens (name, "/", {}))
        if (part.isEmpty() || part == "." || part == "..")
            return false;

    return true;
}

/** The skin's own name becomes a file and entry name: a plain name only. */
bool isSafeSkinName (const juce::String& name)
{
    return isSafeResourceName (name) && ! name.containsChar ('/');
}

/** Reads a stream whole, refusing more than the limit (a zip entry may claim any size and inflate
    to any size). */
std::unique_ptr<juce::MemoryBlock> readBounded (juce::InputStream& in, int64_t limit)
{
    auto block = std::make_unique<juce::MemoryBlock>();
    const auto declared = in.getTotalLength();

    if (declared > limit)
        return nullptr;

    if (declared > 0)
        block->ensureSize ((size_t) declared);

    juce::MemoryOutputStream out (*block, false);
    char buffer[16384];

    for (;;)
    {
        const int n = in.read (buffer, (int) sizeof (buffer));

        if (n <= 0)
            break;

        if ((int64_t) out.getDataSize() + n > limit)
            return nullptr;

        out.write (buffer, (size_t) n);
    }

    out.flush();
    block->setSize (out.getDataSize());
    return block;
}

std::unique_ptr<juce::MemoryBlock> readEntry (juce::ZipFile& zip, const juce::String& name, int64_t limit)
{
    const int index = zip.getIndexOfFileName (name, false);
    auto* entry = zip.getEntry (index);

    if (entry == nullptr || entry->uncompressedSize > limit)
        return nullptr;

    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));

    if (in == nullptr)
        return nullptr;

    auto data = readBounded (*in, limit);

    // A stored size that disagrees with what the entry holds marks a damaged archive.
    if (data != nullptr && (int64_t) data->getSize() != entry->uncompressedSize)
        return nullptr;

    return data;
}

std::unique_ptr<juce::MemoryBlock> readFile (const juce::File& file, int64_t limit)
{
    if (! file.existsAsFile() || file.getSize() > limit)
        return nullptr;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return nullptr;

    return readBounded (in, limit);
}

/** A typeface from font file bytes, or null. The framework dereferences a face FreeType could not
    open, and the charmap table of a face without one, so both are checked here first. */
juce::Typeface::Ptr makeTypeface (const juce::MemoryBlock& data)
{
    FT_Library library = nullptr;

    if (data.isEmpty() || FT_Init_FreeType (&library) != 0)
        return nullptr;

    FT_Face face = nullptr;
    bool usable = false;

    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data.getData()), (FT_Long) data.getSize(), 0, &face) == 0)
    {
        usable = face->num_charmaps > 0 && face->charmaps != nullptr && face->ascender != face->descender;
        FT_Done_Face (face);
    }

    FT_Done_FreeType (library);
    return usable ? juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()) : nullptr;
}

}

SkinSource::SkinSource (BasePlugin* ownerToUse, int kindToUse, const juce::File& folder, const juce::String& name)
    : owner (ownerToUse), kind (kindToUse), skinName (name), baseFolder (folder)
{
}

SkinSource::SkinSource (BasePlugin* ownerToUse, const void* archiveData, size_t archiveSize, const juce::String& name)
    : owner (ownerToUse), kind (ArchiveInMemory), skinName (name),
      memoryData (archiveData), memorySize (archiveSize)
{
}

SkinSource::~SkinSource()
{
    // The order matters: the inner archive reads from the data, which the outer archive gave.
    decodedImages.clear();
    innerArchive.reset();
    innerArchiveData.reset();
    outerArchive.reset();
    fonts.clear();
}

void SkinSource::setBindingMaps (ParameterManager* parameters, const EventsMap* events)
{
    boundParameters = parameters;
    boundEvents = events;
    bindingMapsGiven = true;
}

ParameterManager* SkinSource::getParameterManager() const noexcept
{
    if (bindingMapsGiven)
        return boundParameters;

    return owner != nullptr ? &owner->getParameterManager() : nullptr;
}

const EventsMap* SkinSource::getEventsMap() const noexcept
{
    if (bindingMapsGiven)
        return boundEvents;

    return owner != nullptr ? &owner->getEventsMap() : nullptr;
}

juce::File SkinSource::getArchiveFile() const
{
    return baseFolder.getChildFile (skinName + archiveExtension);
}

void SkinSource::openArchive()
{
    if (archiveOpened || ! isArchiveKind())
        return;

    archiveOpened = true;

    if (! isSafeSkinName (skinName))
        return;

    if (kind == ArchiveInMemory)
    {
        if (memoryData == nullptr || memorySize == 0)
            return;

        outerArchive = std::make_unique<juce::ZipFile> (new juce::MemoryInputStream (memoryData, memorySize, false), true);
    }
    else
    {
        const auto file = getArchiveFile();

        // The framework reads an archive's whole central directory into memory, and a damaged end
        // record can make that the whole file.
        if (! file.existsAsFile() || file.getSize() > maxInnerArchiveBytes + maxResourceBytes)
            return;

        outerArchive = std::make_unique<juce::ZipFile> (file);
    }

    const auto digestText = readEntry (*outerArchive, skinName + ".md5", 64);

    if (digestText == nullptr)
        return;

    // The inner archive is read and checked once, then served from memory: no entry is
    // inflated twice, and what was checked is what is read.
    auto inner = readEntry (*outerArchive, skinName + ".skin", maxInnerArchiveBytes);

    if (inner == nullptr || inner->isEmpty())
        return;

    const auto digest = juce::MD5 (*inner).toHexString();

    if (! digest.equalsIgnoreCase (digestText->toString()))
        return;

    innerArchiveData = std::move (*inner);
    innerArchive = std::make_unique<juce::ZipFile> (
        new juce::MemoryInputStream (innerArchiveData.getData(), innerArchiveData.getSize(), false), true);
}

bool SkinSource::hasValidArchive()
{
    openArchive();
    return innerArchive != nullptr;
}

std::unique_ptr<juce::MemoryBlock> SkinSource::loadResource (const juce::String& resourceName)
{
    if (! isSafeResourceName (resourceName))
        return nullptr;

    switch (kind)
    {
        case BundleResources:
            return loadBundleResource (resourceName);

        case Directory:
            if (! isSafeSkinName (skinName))
                return nullptr;

            return readFile (baseFolder.getChildFile (skinName).getChildFile (resourceName), maxResourceBytes);

        case ArchiveFile:
        case ArchiveInMemory:
            openArchive();

            if (innerArchive == nullptr)
                return nullptr;

            return readEntry (*innerArchive, resourceName, maxResourceBytes);

        default:
            return nullptr;
    }
}

juce::Image SkinSource::loadImage (const juce::String& resourceName)
{
    if (const auto known = decodedImages.find (resourceName); known != decodedImages.end())
        return known->second;

    juce::Image image;

    if (auto data = loadResource (resourceName))
        image = decodeUntrustedImage (data->getData(), data->getSize());

    decodedImages[resourceName] = image;
    return image;
}

juce::Font SkinSource::getTypeface (const juce::String& typefaceName, int style)
{
    for (auto& entry : fonts)
    {
        if (entry.typefaceName != typefaceName || entry.style != style)
            continue;

        if (entry.typeface == nullptr && kind != BundleResources)
            if (auto data = loadResource (entry.fileName))
                entry.typeface = makeTypeface (*data);

        if (entry.typeface != nullptr)
            return juce::Font (entry.typeface);
    }

    return {};
}

std::unique_ptr<juce::XmlElement> SkinSource::readDescription()
{
    if (kind < BundleResources || kind > ArchiveInMemory)
        return nullptr;

    const auto text = loadResource ("skin.xml");

    if (text == nullptr || (int64_t) text->getSize() > maxDescriptionBytes)
        return nullptr;

    return parseUntrustedXml (text->getData(), text->getSize());
}

void SkinSource::readFontTable (const juce::XmlElement& root)
{
    auto* table = BaseGFXController::findChild (root, "Fonts");

    if (table == nullptr)
        return;

    for (auto* font : table->getChildIterator())
    {
        if (! font->getTagName().equalsIgnoreCase ("font"))
            continue;

        FontEntry entry;
        entry.typefaceName = font->getStringAttribute ("typeface");
        entry.style = font->getStringAttribute ("style") == "bold" ? 1 : 0;
        entry.fileName = font->getStringAttribute ("file");
        fonts.push_back (std::move (entry));
    }
}

std::unique_ptr<GFXPanel> SkinSource::createMainPanel()
{
    const auto root = readDescription();

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("PluginEditor"))
        return nullptr;

    readFontTable (*root);

    for (auto* panelElement : root->getChildIterator())
    {
        if (panelElement->getTagName().equalsIgnoreCase ("Panel")
            && panelElement->getStringAttribute ("name").equalsIgnoreCase ("MainPanel"))
        {
            auto panel = std::make_unique<GFXPanel> ("MainEditorPanel");
            panel->configure (*panelElement, *this);
            return panel;
        }
    }

    return nullptr;
}
