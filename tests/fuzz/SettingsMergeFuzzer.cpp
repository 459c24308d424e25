#include "core/content/SettingsMerge.h"
#include "core/platform/CompactXmlWriter.h"
#include "core/platform/UntrustedXml.h"
#include "tests/fuzz/FuzzSeeds.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

/*  libFuzzer target for the merge of the user settings: the input is three XML documents, split at
    zero bytes, taken as the settings this instance last read (base), its settings now (ours) and
    the file as another instance left it (theirs). The merge must give a document the plug-in reads
    back, holding every change ours made: each attribute it set, changed or removed and each child
    it added, changed or removed, checked where the children are alone of their tag.

    "--write-seeds=DIR" writes settings as the plug-in writes them, with changes on both sides,
    lists in other orders and repeated elements.
*/

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

namespace
{
[[noreturn]] void fail (const char* what, const juce::XmlElement& merged)
{
    std::fprintf (stderr, "settings merge: %s\n%s\n", what, writeCompactXml (merged).toString().toRawUTF8());
    std::abort();
}

bool sameAttribute (const juce::XmlElement& a, const juce::XmlElement& b, const juce::String& name)
{
    return a.hasAttribute (name) == b.hasAttribute (name) && a.getStringAttribute (name) == b.getStringAttribute (name);
}

/** The only child of that tag (case ignored), or null when there is none or several. */
const juce::XmlElement* onlyChild (const juce::XmlElement& parent, const juce::String& tag, bool& several)
{
    const juce::XmlElement* found = nullptr;
    several = false;
    for (const auto* child : parent.getChildIterator())
        if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (tag))
        {
            several = found != nullptr;
            found = child;
        }
    return several ? nullptr : found;
}

/** Every change from base to ours is in merged, as far as children alone of their tag in all four
    go: where theirs repeats one, which of its repeats ours changed is the merge's to choose. */
void checkChangesHeld (const juce::XmlElement& base, const juce::XmlElement& ours, const juce::XmlElement* theirs,
                       const juce::XmlElement& merged, const juce::XmlElement& root)
{
    if (! ours.getTagName().equalsIgnoreCase (merged.getTagName()))
        fail ("an element ours changed has another tag", root);

    for (const auto* e : { &base, &ours })
        for (int i = 0; i < e->getNumAttributes(); ++i)
        {
            const auto name = e->getAttributeName (i);
            if (! sameAttribute (base, ours, name) && ! sameAttribute (ours, merged, name))
                fail (("an attribute ours changed is not ours: " + name).toRawUTF8(), root);
        }

    std::unordered_set<juce::String> tags;
    for (const auto* e : { &base, &ours })
        for (const auto* child : e->getChildIterator())
            if (! child->isTextElement())
                tags.insert (child->getTagName().toLowerCase());

    for (const auto& tag : tags)
    {
        bool severalInBase, severalInOurs, severalInTheirs = false, severalMerged;
        const auto* baseChild = onlyChild (base, tag, severalInBase);
        const auto* ourChild = onlyChild (ours, tag, severalInOurs);
        const auto* theirChild = theirs != nullptr ? onlyChild (*theirs, tag, severalInTheirs) : nullptr;
        const auto* mergedChild = onlyChild (merged, tag, severalMerged);

        if (severalInBase || severalInOurs || severalInTheirs || severalMerged)
            continue;

        const bool changed = baseChild == nullptr || ourChild == nullptr ? baseChild != ourChild
                                                                         : ! baseChild->isEquivalentTo (ourChild, false);
        if (! changed)
            continue;

        if (ourChild == nullptr)
        {
            if (mergedChild != nullptr)
                fail (("a child ours removed is back: " + tag).toRawUTF8(), root);
        }
        else if (mergedChild == nullptr)
        {
            fail (("a child ours added or changed is missing: " + tag).toRawUTF8(), root);
        }
        else if (baseChild == nullptr && ! mergedChild->isEquivalentTo (ourChild, false))
        {
            fail (("a child ours added is not as ours made it: " + tag).toRawUTF8(), root);
        }
        else if (baseChild != nullptr)
        {
            checkChangesHeld (*baseChild, *ourChild, theirChild, *mergedChild, root);
        }
    }
}

/** True when the document stays inside what the reader takes: the merge joins the attributes of
    two documents, so an element at the limit in each may pass it. */
bool withinReaderLimits (const juce::XmlElement& e, std::unordered_set<juce::String>& names, int depth = 1)
{
    if (depth > maxXmlDepth || e.getNumAttributes() > maxXmlAttributes)
        return false;

    for (int i = 0; i < e.getNumAttributes(); ++i)
        names.insert (e.getAttributeName (i));

    for (const auto* child : e.getChildIterator())
        if (! withinReaderLimits (*child, names, depth + 1))
            return false;

    return (int) names.size() <= maxXmlAttributeNames;
}

void fuzzOne (const std::uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    const auto* end = bytes + size;
    std::unique_ptr<juce::XmlElement> documents[3];

    for (auto& document : documents)
    {
        const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, (size_t) (end - bytes)));
        const auto* stop = zero != nullptr ? zero : end;
        document = parseUntrustedXml (bytes, (size_t) (stop - bytes));

        if (document == nullptr || (zero == nullptr && &document != &documents[2]))
            return;

        bytes = zero != nullptr ? zero + 1 : end;
    }

    const auto& [base, ours, theirs] = documents;
    const auto merged = mergeSettingsChanges (*base, *ours, *theirs);

    if (merged == nullptr)
        fail ("no result", *theirs);

    // Where ours changed nothing the merge gives theirs back, whatever its root.
    if (! base->isEquivalentTo (ours.get(), false))
        checkChangesHeld (*base, *ours, theirs.get(), *merged, *merged);

    // The writer's fallback when the merge passes a reader limit: over the part of theirs that ours
    // knows, the result stays within every limit ours keeps.
    std::unordered_set<juce::String> ourNames, fallbackNames;
    if (withinReaderLimits (*ours, ourNames)
        && ! withinReaderLimits (*mergeSettingsChanges (*base, *ours, *partOfSettingsKnownTo (*ours, *theirs)), fallbackNames))
        fail ("the merge over the part ours knows passes a reader limit", *theirs);

    std::unordered_set<juce::String> names;
    if (withinReaderLimits (*merged, names))
    {
        const auto text = writeCompactXml (*merged);
        const auto readBack = parseUntrustedXml (text.getData(), text.getSize());

        if (readBack == nullptr)
            fail ("the written result does not read back", *merged);

        if (! merged->getTagName().equalsIgnoreCase (readBack->getTagName()))
            fail ("the result reads back with another root", *merged);
    }
}

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    const juce::String plugin = R"(<UserSettings application="Valtrune 2"><Presets><Author/></Presets>)";
    const auto settings = [&] (const char* midiDefault, const char* realtime, const char* offline, const juce::String& editor) {
        return plugin + "<MidiControlMap default=\"" + midiDefault + "\" file=\"/maps/a.vtccmap\"/>"
               + "<HostParametersMap default=\"no\"/><DefaultProcessingQuality><Preset name=\"\"><Parameters>"
               + "<param name=\"Default Real-time Processing Quality\" value=\"" + realtime + "\"/>"
               + "<param name=\"Default Offline Processing Quality\" value=\"" + offline + "\"/>"
               + "</Parameters></Preset></DefaultProcessingQuality>" + editor + "</UserSettings>";
    };
    const juce::String editor = R"(<Editor presetChangeWarning="1"><Skin name="Small"/></Editor>)";
    const juce::String otherEditor = R"(<Editor presetChangeWarning="0"><Skin name="Big"/></Editor>)";

    const struct
    {
        const char* name;
        juce::String base, ours, theirs;
    } seeds[] = {
        { "both-changed", settings ("no", "Normal", "Normal", editor), settings ("yes", "Normal", "Normal", editor),
          settings ("no", "Normal", "Ultra", otherEditor) },
        { "list-reordered", settings ("no", "Normal", "High", editor), settings ("no", "Ultra", "High", editor),
          plugin + R"(<DefaultProcessingQuality><Preset><Parameters><param name="Default Offline Processing Quality" value="High"/>
                      <param name="Default Real-time Processing Quality" value="Normal"/></Parameters></Preset></DefaultProcessingQuality></UserSettings>)" },
        { "repeated", settings ("no", "Normal", "Normal", editor), settings ("no", "Normal", "Normal", otherEditor),
          settings ("no", "Normal", "Normal", editor + editor).replace ("</UserSettings>", R"(<MidiControlMap default="yes"/></UserSettings>)") },
        { "removed", R"(<S><a/><b x="1"/><c/></S>)", R"(<S><a/><c y="2"/></S>)", R"(<S><c/><a/><b x="1"/><d/></S>)" },
    };

    for (const auto& seed : seeds)
    {
        juce::MemoryOutputStream out;
        out << seed.base;
        out.writeByte (0);
        out << seed.ours;
        out.writeByte (0);
        out << seed.theirs;
        folder.getChildFile (seed.name).replaceWithData (out.getData(), out.getDataSize());
    }
}
}

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    valtrune::fuzz::writeSeedsIfAsked (*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    fuzzOne (data, size);
    return 0;
}
