#pragma once

#include "skin/archive/SkinCensus.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <map>
#include <memory>

class BasePlugin;
class EventsMap;
class GFXPanel;
class ParameterManager;

/** The loader of one skin, alive for the length of one load: it knows where the skin lies, checks
    an archive's checksum, reads "skin.xml", keeps the skin's font table and builds the main
    panel. While the panel is built, every control asks it for pictures and typefaces.

    A skin archive ("<name>.zorskin") is a zip whose root holds "<name>.md5" (the MD5 of the next
    entry as 32 hexadecimal digits, nothing else) and "<name>.skin", an inner zip with
    "skin.xml", the pictures and the font files. The archive is untrusted input: a damaged,
    truncated or oversized one, or a resource name reaching outside the skin, gives no panel or
    no picture, never a crash.
*/
class SkinSource
{
public:
    /** Where the skin lies. */
    enum Kind
    {
        BundleResources = 0,   ///< the plug-in's resource folder, by bare file name
        Directory = 1,         ///< the folder baseFolder/skinName
        ArchiveFile = 2,       ///< the archive file baseFolder/skinName + ".zorskin"
        ArchiveInMemory = 3    ///< an archive held in memory by the caller
    };

    /** Stores where the skin lies; nothing opens yet. The owner may be null (controls then stay
        unbound). */
    SkinSource (BasePlugin* owner, int kind, const juce::File& baseFolder, const juce::String& skinName);

    /** A skin archive held in memory; the bytes are not copied and must outlive the source. */
    SkinSource (BasePlugin* owner, const void* archiveData, size_t archiveSize, const juce::String& skinName);

    ~SkinSource();

    /** The named picture (PNG, JPEG or GIF), or a null image when it is missing, refused, not
        decodable or past the skin's picture budget. A picture is decoded once per source, and
        names holding the same bytes share it: controls naming the same strip share its pixels,
        so they must not draw into it. */
    juce::Image loadImage (const juce::String& resourceName);

    /** True once a picture was refused because the skin's decoded pictures would pass
        maxPicturePixels; createMainPanel then gives no panel. */
    bool exceededPictureBudget() const noexcept { return overPictureBudget; }

    /** The limit of SkinLimits that the description passed (too many elements or controls), found
        before anything was built; createMainPanel then gives no panel. */
    SkinCensus::Excess getDescriptionExcess() const noexcept { return descriptionExcess; }

    /** Why the last createMainPanel gave no panel, when the archive could not be opened or a
        limit refused the skin, in words for the user ("its archive cannot be opened (not a regular
        file).", "its pictures need more than 128 MB of memory."); empty otherwise. */
    juce::String getRefusalReason() const;

    /** The refusal of a main panel larger than SkinLimits lets an editor be, in the same words. */
    static juce::String describeOversizedPanel (int width, int height);

    /** A font on the skin's typeface of that name and style (0 plain, 1 bold), or the default
        font. */
    juce::Font getTypeface (const juce::String& typefaceName, int style);

    /** Builds the main panel from "skin.xml"; null when the skin is missing or broken. */
    std::unique_ptr<GFXPanel> createMainPanel();

    /** The bytes of a resource of the skin, or null (missing, refused, too large or past the
        skin's budget of bytes read). A folder skin gives only regular files inside its folder. */
    std::unique_ptr<juce::MemoryBlock> loadResource (const juce::String& resourceName);

    /** True when the archive opened and its checksum matched (kinds 2 and 3 only). */
    bool hasValidArchive();

    /** The archive file of kind 2: baseFolder/skinName + ".zorskin". */
    juce::File getArchiveFile() const;

    BasePlugin* getOwner() const noexcept { return owner; }

    /** Binds the controls to these maps instead of the owner's (tools and tests that have no
        plug-in object); either may be null. */
    void setBindingMaps (ParameterManager* parameters, const EventsMap* events);

    /** The maps controls are bound with: those given to setBindingMaps, else the owner's. */
    ParameterManager* getParameterManager() const noexcept;
    const EventsMap* getEventsMap() const noexcept;
    int getKind() const noexcept { return kind; }
    const juce::String& getSkinName() const noexcept { return skinName; }
    const juce::File& getBaseFolder() const noexcept { return baseFolder; }

    /** The extension of skin archive files. */
    static constexpr const char* archiveExtension = ".zorskin";

    /** Limits that keep a hostile skin from exhausting memory. */
    static constexpr int64_t maxInnerArchiveBytes = 64 * 1024 * 1024;
    static constexpr int64_t maxResourceBytes = 32 * 1024 * 1024;
    static constexpr int64_t maxDescriptionBytes = 4 * 1024 * 1024;
    /** All the resources one source reads, inflated: a skin reads each of its entries once,
        and the product's skins read under 2 MB. */
    static constexpr int64_t maxReadBytes = maxInnerArchiveBytes;
    /** All the pixels of one skin's decoded pictures, 4 bytes each. */
    static constexpr int64_t maxPicturePixels = 32 * 1024 * 1024;

private:
    struct FontEntry
    {
        juce::String typefaceName;
        int style = 0;
        juce::String fileName;
        juce::Typeface::Ptr typeface;
    };

    void openArchive();
    bool isArchiveKind() const noexcept { return kind == ArchiveFile || kind == ArchiveInMemory; }
    std::unique_ptr<juce::XmlElement> readDescription();
    void readFontTable (const juce::XmlElement& root);
    int64_t readLimit() const noexcept;
    std::unique_ptr<juce::MemoryBlock> countInflated (std::unique_ptr<juce::MemoryBlock> data);

    BasePlugin* owner;
    ParameterManager* boundParameters = nullptr;
    const EventsMap* boundEvents = nullptr;
    bool bindingMapsGiven = false;
    int kind;
    juce::String skinName;
    juce::File baseFolder;

    std::unique_ptr<juce::ZipFile> innerArchive;
    std::unique_ptr<juce::ZipFile> outerArchive;
    juce::MemoryBlock innerArchiveData;   // the inner archive, read and checked once
    bool archiveOpened = false;
    juce::String archiveProblem;

    const void* memoryData = nullptr;
    size_t memorySize = 0;

    std::vector<FontEntry> fonts;
    std::map<juce::String, juce::Image> imagesByName, imagesByContent;
    int64_t bytesRead = 0, picturePixels = 0;
    bool overPictureBudget = false;
    juce::Point<int> oversizedPanel;
    SkinCensus::Excess descriptionExcess = SkinCensus::Excess::none;

    JUCE_DECLARE_NON_COPYABLE (SkinSource)
};
