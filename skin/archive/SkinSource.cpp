#include "skin/archive/SkinSource.h"
#include "skin/panel/GFXPanel.h"
#include "skin/archive/UntrustedImage.h"
#include "core/platform/BundleResources.h"
#include "core/platform/RegularFile.h"
#include "core/platform/UntrustedXml.h"
#include "core/pluginbase/BasePlugin.h"
#include "skin/archive/SkinLimits.h"

#include <juce_cryptography/juce_cryptography.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <string_view>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
/** A resource name from a skin may name entries in sub-folders, never anything above the skin:
    no absolute or home path, no "..", no backslash or drive colon, no empty component. */
bool isSafeResourceName (const juce::String& name)
{
    if (name.isEmpty() || name.length() > 1024 || name.startsWithChar ('/') || name.startsWithChar ('~')
        || name.containsAnyOf ("\\:") || name.containsChar (0))
        return false;

    for (const auto& part : juce::StringArray::fromTokens (name, "/", {}))
        if (part.isEmpty() || part == "." || part == "..")
            return false;

    return true;
}

/** The skin's own name becomes a file and entry name beside the other skins: any name that stays
    in the skins folder ("Dark: Blue" is one), none that leaves it. The framework reads a leading
    "~" as a home folder. */
bool isSafeSkinName (const juce::String& name)
{
    return name.isNotEmpty() && name.length() <= 255 && name != "." && name != ".."
           && ! name.startsWithChar ('~') && ! name.containsChar ('/') && ! name.containsChar (0);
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

/** A regular file whose real path lies inside the folder, read whole up to the limit: a link out
    of the folder, a device or a pipe named like a picture gives nothing, at once. */
std::unique_ptr<juce::MemoryBlock> readFileInside (const juce::File& folder, const juce::File& file, int64_t limit)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const auto realFolder = fs::canonical (folder.getFullPathName().toStdString(), error);

    if (error)
        return nullptr;

    const auto realFile = fs::canonical (file.getFullPathName().toStdString(), error);

    if (error)
        return nullptr;

    const auto relative = realFile.lexically_relative (realFolder);

    if (relative.empty() || *relative.begin() == ".." || relative == ".")
        return nullptr;

    // Opened without waiting and checked on the open descriptor, so what was checked is what is read.
    const int fd = ::open (realFile.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);

    if (fd < 0)
        return nullptr;

    struct stat status {};
    std::unique_ptr<juce::MemoryBlock> data;

    if (::fstat (fd, &status) == 0 && S_ISREG (status.st_mode) && status.st_size <= limit)
    {
        data = std::make_unique<juce::MemoryBlock> ((size_t) status.st_size);
        size_t done = 0;

        while (done < data->getSize())
        {
            const auto n = ::read (fd, static_cast<char*> (data->getData()) + done, data->getSize() - done);

            if (n <= 0)
                break;

            done += (size_t) n;
        }

        data->setSize (done);
    }

    ::close (fd);
    return data;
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
    imagesByName.clear();
    imagesByContent.clear();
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
        // Opened without waiting, and read through the handle that was checked: a FIFO named like
        // an archive would otherwise hold the host's loading for ever.
        auto opening = RegularFile::open (getArchiveFile());

        if (opening.file == nullptr)
        {
            archiveProblem = "its archive cannot be opened (" + opening.reason + ").";
            return;
        }

        // The framework reads an archive's whole central directory into memory, and a damaged end
        // record can make that the whole file.
        if (opening.file->getTotalLength() > maxInnerArchiveBytes + maxResourceBytes)
        {
            archiveProblem = "its archive is larger than " + juce::String ((maxInnerArchiveBytes + maxResourceBytes) / (1024 * 1024)) + " MB.";
            return;
        }

        outerArchive = std::make_unique<juce::ZipFile> (opening.file.release(), true);
    }

    if (outerArchive->getNumEntries() == 0)
    {
        archiveProblem = "its archive is no zip archive, or an empty one.";
        return;
    }

    // The entries are named after the skin: an archive renamed after it was made has none of them.
    const auto digestText = readEntry (*outerArchive, skinName + ".md5", 64);

    if (digestText == nullptr)
    {
        archiveProblem = "its archive has no \"" + skinName + ".md5\" (was it renamed?).";
        return;
    }

    // The inner archive is read and checked once, then served from memory: no entry is
    // inflated twice, and what was checked is what is read.
    auto inner = readEntry (*outerArchive, skinName + ".skin", maxInnerArchiveBytes);

    if (inner == nullptr || inner->isEmpty())
    {
        archiveProblem = "its archive has no \"" + skinName + ".skin\".";
        return;
    }

    const auto digest = juce::MD5 (*inner).toHexString();

    if (! digest.equalsIgnoreCase (digestText->toString()))
    {
        archiveProblem = "its archive is damaged (the checksum does not match).";
        return;
    }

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
        {
            if (! isSafeSkinName (skinName))
                return nullptr;

            const auto folder = baseFolder.getChildFile (skinName);
            return countInflated (readFileInside (folder, folder.getChildFile (resourceName), readLimit()));
        }

        case ArchiveFile:
        case ArchiveInMemory:
            openArchive();

            if (innerArchive == nullptr)
                return nullptr;

            return countInflated (readEntry (*innerArchive, resourceName, readLimit()));

        default:
            return nullptr;
    }
}

int64_t SkinSource::readLimit() const noexcept
{
    return juce::jmin (maxResourceBytes, maxReadBytes - bytesRead);
}

std::unique_ptr<juce::MemoryBlock> SkinSource::countInflated (std::unique_ptr<juce::MemoryBlock> data)
{
    if (data != nullptr)
        bytesRead += (int64_t) data->getSize();

    return data;
}

juce::Image SkinSource::loadImage (const juce::String& resourceName)
{
    if (const auto known = imagesByName.find (resourceName); known != imagesByName.end())
        return known->second;

    juce::Image image;

    if (auto data = loadResource (resourceName))
    {
        // Names that hold the same bytes share one decoded picture. A hash chosen to collide could
        // only show one of the skin's own pictures for another.
        const auto key = juce::String::toHexString ((juce::int64) std::hash<std::string_view>() ({ static_cast<const char*> (data->getData()), data->getSize() }))
                         + ":" + juce::String ((juce::int64) data->getSize());

        if (const auto known = imagesByContent.find (key); known != imagesByContent.end())
        {
            image = known->second;
        }
        else
        {
            auto decoded = decodeUntrustedImageWithin (data->getData(), data->getSize(), maxPicturePixels - picturePixels);
            image = decoded.image;
            picturePixels += (int64_t) image.getWidth() * image.getHeight();
            overPictureBudget = overPictureBudget || decoded.overBudget;
            imagesByContent[key] = image;
        }
    }

    imagesByName[resourceName] = image;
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

    // Counted before the tree is built, so a skin of half a million controls costs no more than
    // reading a few thousand.
    descriptionExcess = SkinCensus::findExcess (text->getData(), text->getSize());

    if (descriptionExcess != SkinCensus::Excess::none)
        return nullptr;

    auto description = parseUntrustedXml (text->getData(), text->getSize());

    if (description != nullptr)
        SkinLimits::capGeometry (*description);

    return description;
}

juce::String SkinSource::getRefusalReason() const
{
    if (archiveProblem.isNotEmpty())
        return archiveProblem;

    switch (descriptionExcess)
    {
        case SkinCensus::Excess::elements:      return "its description has more than " + juce::String (SkinLimits::maxElements) + " elements.";
        case SkinCensus::Excess::controls:      return "it has more than " + juce::String (SkinLimits::maxControls) + " controls.";
        case SkinCensus::Excess::panelControls: return "one of its panels has more than " + juce::String (SkinLimits::maxPanelControls) + " controls.";
        case SkinCensus::Excess::none:          break;
    }

    if (oversizedPanel != juce::Point<int>())
        return describeOversizedPanel (oversizedPanel.x, oversizedPanel.y);

    if (overPictureBudget)
        return "its pictures need more than " + juce::String (maxPicturePixels * 4 / (1024 * 1024)) + " MB of memory.";

    return {};
}

juce::String SkinSource::describeOversizedPanel (int width, int height)
{
    return "its " + juce::String (width) + " x " + juce::String (height) + " panel is larger than an 8K screen.";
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

            // A skin shown without some of its pictures is not the skin.
            if (overPictureBudget)
                return nullptr;

            if (! SkinLimits::fitsLargestEditor (panel->getWidth(), panel->getHeight()))
            {
                oversizedPanel = { panel->getWidth(), panel->getHeight() };
                return nullptr;
            }

            return panel;
        }
    }

    return nullptr;
}
