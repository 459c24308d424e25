#pragma once

#include "core/content/ParameterValue.h"
#include "core/content/TagCategories.h"

class Parameter;
class ParameterManager;

/**
    A named set of parameter values held as text, with its descriptive data (author, category, version,
    id, rating, tags). Stored as a "Preset" XML element, in preset files, package entries and the state.
*/
class Preset
{
public:
    /** Orders entries by parameter index. */
    struct Comparator
    {
        static int compareElements (const ParameterValue* a, const ParameterValue* b) noexcept { return compare (a, b); }
        static int compare (const ParameterValue* a, const ParameterValue* b) noexcept  { return a->index - b->index; }
    };

    Preset() = default;
    /** Reads a preset file; the name is the file's name without extension. */
    Preset (const juce::File& file, ParameterManager& manager, bool headerOnly);
    /** Reads the text of a package entry and names the preset. */
    Preset (juce::InputStream& entry, ParameterManager& manager, bool headerOnly, const juce::String& name);
    virtual ~Preset() = default;

    /** Resets everything and reads the file; the name is the file's name without extension in every case. */
    virtual void loadFromFile (const juce::File& file, ParameterManager& manager, bool headerOnly);
    /** Writes the preset without its name (the file name carries it), through a temporary file. */
    virtual bool saveToFile (const juce::File& file, ParameterManager& manager);
    /** A product's own data under "ExtraData"; nothing here. */
    virtual void readExtraData (juce::XmlElement&)  {}
    virtual void writeExtraData (juce::XmlElement&) {}

    void clearParameters();
    /** Appends an entry with the parameter's index and value text; null is ignored. */
    void addParameter (Parameter* parameter);
    /** Replaces the entries by the current values of every parameter in the ranges (pairs [from, to)),
        in range order and ascending index within a range. */
    void storeParameters (const ParameterManager& manager, const juce::Array<int>& ranges);
    /** Appends an entry; the preset takes ownership. */
    void addEntry (ParameterValue* entry);

    int getNumEntries() const noexcept                      { return entries.size(); }
    ParameterValue* getEntry (int position) const noexcept  { return entries[position]; }
    /** The entry for that parameter index, or the shared empty entry (index -1) when there is none. */
    const ParameterValue& findEntry (int parameterIndex) const;
    /** The shared empty entry that findEntry returns for a missing index. */
    static const ParameterValue& emptyEntry();
    const juce::SparseSet<int>& getIndices() const noexcept { return indices; }
    void sortEntries();

    /** A new "Preset" element (caller owns). */
    std::unique_ptr<juce::XmlElement> createXml (ParameterManager& manager, bool includeName);
    /** Resets the preset and reads the element (header only: name, descriptive fields and tags). */
    void loadFromXml (const juce::XmlElement* element, ParameterManager& manager, bool headerOnly);
    /** True when the last load found no "Preset" element: the data was missing, unparsable or foreign. */
    bool loadFailed() const noexcept                        { return failedLoad; }

    /** Rewrites only the "tags" attribute of an existing preset file; the file is replaced only after
        it was parsed whole, and through a temporary file. */
    static bool writeTagsToFile (const juce::File& file, const TagCategories& tags);

    const juce::String& getName() const noexcept            { return name; }
    void setName (const juce::String& n)                    { name = n; }
    const juce::String& getAuthor() const noexcept          { return author; }
    void setAuthor (const juce::String& a)                  { author = a; }
    const juce::String& getId() const noexcept              { return id; }
    void setId (const juce::String& i)                      { id = i; }
    const juce::String& getApplication() const noexcept     { return application; }
    void setApplication (const juce::String& a)             { application = a; }
    const juce::String& getCategory() const noexcept        { return category; }
    void setCategory (const juce::String& c)                { category = c; }
    const juce::String& getVersion() const noexcept         { return version; }
    void setVersion (const juce::String& v)                 { version = v; }
    int getRating() const noexcept                          { return rating; }
    bool hasRating() const noexcept                         { return rated; }
    /** Ratings outside 1 to 5 are ignored. */
    void setRating (int newRating);
    const TagCategories& getTags() const noexcept           { return tags; }
    TagCategories& getTags() noexcept                       { return tags; }
    void setTags (const TagCategories& t)                   { tags = t; }

private:
    void resetHeader();
    void readParameterElement (const juce::XmlElement& element, ParameterManager& manager);

    juce::OwnedArray<ParameterValue> entries;
    juce::SparseSet<int> indices;
    juce::String name, author, id, application, category;
    int rating = 3;
    bool rated = false;
    bool failedLoad = false;
    juce::String version;
    TagCategories tags;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preset)
};
