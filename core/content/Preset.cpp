/*
 * Reads and writes presets as "Preset" XML elements. Both constructors and loadFromFile go through
 * loadFromXml, which clears the entries and header before reading, so one preset object can be
 * reused; afterwards the file constructor sets the name from the file name and the stream
 * constructor sets it from its argument. Entries are owned in an array and mirrored by a sparse
 * set of their indices, which addEntry and clearParameters keep in step so findEntry can skip the
 * walk for absent indices. Saving builds the element with createXml and writes it through
 * writeXmlSafely, while writeTagsToFile rewrites only the tags attribute of an existing file.
 */
#include "core/content/Preset.h"
#include "core/parameters/NumberText.h"
#include "core/parameters/Parameter.h"
#include "core/parameters/ParameterManager.h"
#include "core/platform/FileNameBytes.h"
#include "core/platform/SafeFileWriting.h"
#include "core/platform/UntrustedXml.h"

namespace
{
// What a preset's reader reads (a product reading more under "ExtraData" adds its names here); names a
// file makes up stay out of the framework's identifier pool, so a folder of such presets loads as fast
// as any other.
const XmlAttributeNames presetAttributeNames { "name", "application", "category", "version", "author",
                                               "id", "tags", "rating", "value" };

XmlScope scopeFor (bool headerOnly)
{
    // A header-only load reads nothing below the outer element, so only that element needs
    // parsing.
    return headerOnly ? XmlScope::outerElementOnly : XmlScope::wholeDocument;
}
}

Preset::Preset (const juce::File& file, ParameterManager& manager, bool headerOnly)
{
    loadFromFile (file, manager, headerOnly);
}

Preset::Preset (juce::InputStream& entry, ParameterManager& manager, bool headerOnly, const juce::String& presetName)
{
    // One byte past the limit tells an entry that is too long to be a preset.
    juce::MemoryBlock bytes;
    // Reading at most one byte past the limit is enough to tell: with a limit of N, an entry of
    // N+1 bytes returns N+1 and fails the test, so xml stays null and loadFromXml marks the load
    // failed. The stream is always parsed whole, whatever headerOnly says.
    const bool fits = entry.readIntoMemoryBlock (bytes, maxXmlFileBytes + 1) <= (size_t) maxXmlFileBytes;
    const auto xml = fits ? parseUntrustedXml (bytes.getData(), bytes.getSize(), XmlScope::wholeDocument, &presetAttributeNames)
                          : nullptr;
    loadFromXml (xml.get(), manager, headerOnly);
    // Set after the load, because loadFromXml takes the name from the element's own attribute.
    name = presetName;
}

const ParameterValue& Preset::emptyEntry()
{
    static const ParameterValue none;
    // Its index is -1 and its value empty, so a caller can tell a miss by its index.
    return none;
}

void Preset::clearParameters()
{
    entries.clear();
    indices.clear();
}

void Preset::addParameter (Parameter* parameter)
{
    if (parameter != nullptr)
        addEntry (new ParameterValue (parameter->getIndex(), parameter->getValueString()));
}

void Preset::storeParameters (const ParameterManager& manager, const juce::Array<int>& ranges)
{
    clearParameters();
    for (auto* p : manager.getParametersInRanges (ranges))
        addParameter (p);
}

void Preset::addEntry (ParameterValue* entry)
{
    if (entry == nullptr)
        return;

    entries.add (entry);
    // A one-wide range adds a single index. A duplicate index is appended to entries again but
    // held once in the set, and findEntry returns the first entry with it.
    indices.addRange ({ entry->index, entry->index + 1 });
}

const ParameterValue& Preset::findEntry (int parameterIndex) const
{
    // A miss in the set returns without walking the entries; a hit walks them in order.
    if (indices.contains (parameterIndex))
        for (const auto* e : entries)
            if (e->index == parameterIndex)
                return *e;
    return emptyEntry();
}

void Preset::sortEntries()
{
    Comparator comparator;
    // Entries with equal indices may change their relative order.
    entries.sort (comparator, false);
}

void Preset::setRating (int newRating)
{
    // Values such as 0 or 6 leave both the rating and its flag as they were.
    if (newRating >= 1 && newRating <= 5)
    {
        rating = newRating;
        rated = true;
    }
}

void Preset::resetHeader()
{
    name = author = id = application = category = version = {};
    // Rating 3 stays unwritten until setRating succeeds, because createXml writes a rating only
    // when rated is set.
    rating = 3;
    rated = false;
    tags.clear();
}

std::unique_ptr<juce::XmlElement> Preset::createXml (ParameterManager& manager, bool includeName)
{
    auto xml = std::make_unique<juce::XmlElement> ("Preset");

    const auto setIfNotEmpty = [&xml] (const char* attribute, const juce::String& text)
    {
        if (text.isNotEmpty())
            xml->setAttribute (attribute, text);
    };

    if (includeName)
        setIfNotEmpty ("name", name);
    setIfNotEmpty ("application", application);
    setIfNotEmpty ("category", category);
    setIfNotEmpty ("version", version);
    setIfNotEmpty ("author", author);
    setIfNotEmpty ("id", id);
    if (rated)
        xml->setAttribute ("rating", rating);
    if (! tags.isEmpty())
        xml->setAttribute ("tags", tags.toString());

    auto* parameters = xml->createNewChildElement ("Parameters");
    // Parameters are stored by name, which is what readParameterElement looks up. An entry whose
    // index the manager has no parameter for is dropped.
    for (const auto* e : entries)
    {
        if (auto* p = manager.getParameter (e->index))
        {
            auto* param = parameters->createNewChildElement ("param");
            param->setAttribute ("name", p->getName());
            param->setAttribute ("value", e->value);
        }
    }

    auto extra = std::make_unique<juce::XmlElement> ("ExtraData");
    writeExtraData (*extra);
    // An empty ExtraData element is not attached; the unique_ptr deletes it.
    if (extra->getNumChildElements() > 0)
        xml->addChildElement (extra.release());

    return xml;
}

void Preset::readParameterElement (const juce::XmlElement& element, ParameterManager& manager)
{
    // Names the manager does not know are skipped silently.
    if (auto* p = manager.findParameterByName (element.getStringAttribute ("name")))
        addEntry (new ParameterValue (p->getIndex(), element.getStringAttribute ("value")));
}

void Preset::loadFromXml (const juce::XmlElement* element, ParameterManager& manager, bool headerOnly)
{
    clearParameters();
    // A preset object may be re-used: nothing of what it held before survives a load.
    resetHeader();

    failedLoad = element == nullptr || ! element->getTagName().equalsIgnoreCase ("Preset");
    if (failedLoad)
        return;

    name = element->getStringAttribute ("name");
    application = element->getStringAttribute ("application");
    category = element->getStringAttribute ("category");
    version = element->getStringAttribute ("version");
    author = element->getStringAttribute ("author");
    id = element->getStringAttribute ("id");
    tags.addAll (TagCategories (element->getStringAttribute ("tags")));
    if (element->hasAttribute ("rating"))
        setRating (NumberText::intAttribute (*element, "rating"));

    if (headerOnly)
        return;

    // When a Parameters child exists, every child of it is read whatever its tag; otherwise
    // "param" elements directly under the root are read.
    if (const auto* parameters = element->getChildByName ("Parameters"))
    {
        for (const auto* child : parameters->getChildIterator())
            readParameterElement (*child, manager);
    }
    else
    {
        for (const auto* child : element->getChildWithTagNameIterator ("param"))
            readParameterElement (*child, manager);
    }

    if (auto* extra = element->getChildByName ("ExtraData"))
        readExtraData (*extra);
}

void Preset::loadFromFile (const juce::File& file, ParameterManager& manager, bool headerOnly)
{
    const auto xml = parseUntrustedXmlFile (file, scopeFor (headerOnly), &presetAttributeNames);
    loadFromXml (xml.get(), manager, headerOnly);
    // Applied even when the load failed.
    name = fileNameWithoutExtension (file);
}

bool Preset::saveToFile (const juce::File& file, ParameterManager& manager)
{
    return writeXmlSafely (*createXml (manager, false), file);
}

bool Preset::writeTagsToFile (const juce::File& file, const TagCategories& newTags)
{
    if (! file.existsAsFile())
        return false;

    // Every attribute is written back, the file's own names too; they leave the identifier pool with
    // the tree, so tagging a whole folder of such presets does not fill it.
    const auto written = [&]
    {
        // Parsed whole and without the attribute name list, so every attribute survives the
        // rewrite. A parse failure or a foreign root leaves the file untouched.
        auto xml = parseUntrustedXmlFile (file);
        if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("Preset"))
            return false;

        xml->setAttribute ("tags", newTags.toString());
        return writeXmlSafely (*xml, file);
    }();

    // Runs after the lambda has returned, so the parsed tree is already destroyed and its names
    // are no longer held.
    releaseUnheldXmlNames();
    return written;
}
