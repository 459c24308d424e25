#include "core/content/SettingsMerge.h"

#include <map>
#include <vector>

namespace
{
/** A child's tag (lower case) and how many siblings of that tag come before it. */
using ChildKey = std::pair<juce::String, int>;
using KeyedChildren = std::vector<std::pair<ChildKey, const juce::XmlElement*>>;

KeyedChildren keyedChildren (const juce::XmlElement* parent)
{
    KeyedChildren children;
    std::map<juce::String, int> seen;
    if (parent != nullptr)
        for (const auto* child : parent->getChildIterator())
        {
            const auto tag = child->getTagName().toLowerCase();
            children.push_back ({ { tag, seen[tag]++ }, child });
        }
    return children;
}

const juce::XmlElement* find (const KeyedChildren& children, const ChildKey& key)
{
    for (const auto& [k, child] : children)
        if (k == key)
            return child;
    return nullptr;
}

bool same (const juce::XmlElement* a, const juce::XmlElement* b)
{
    return a == nullptr || b == nullptr ? a == b : a->isEquivalentTo (b, false);
}

bool sameAttribute (const juce::XmlElement& a, const juce::XmlElement& b, const juce::String& name)
{
    return a.hasAttribute (name) == b.hasAttribute (name) && a.getStringAttribute (name) == b.getStringAttribute (name);
}

std::unique_ptr<juce::XmlElement> copyOf (const juce::XmlElement* e)
{
    return e != nullptr ? std::make_unique<juce::XmlElement> (*e) : nullptr;
}

std::unique_ptr<juce::XmlElement> merge (const juce::XmlElement* base, const juce::XmlElement* ours,
                                         const juce::XmlElement* onDisk)
{
    if (same (base, ours))
        return copyOf (onDisk);

    // Ours made it, removed it, or is the only one left with it: nothing of the disk's to keep.
    if (ours == nullptr || base == nullptr || onDisk == nullptr || ours->isTextElement()
        || ! ours->getTagName().equalsIgnoreCase (onDisk->getTagName()))
        return copyOf (ours);

    auto result = std::make_unique<juce::XmlElement> (onDisk->getTagName());

    juce::StringArray names;
    for (const auto* e : { onDisk, ours, base })
        for (int i = 0; i < e->getNumAttributes(); ++i)
            names.addIfNotAlreadyThere (e->getAttributeName (i));

    for (const auto& name : names)
    {
        const auto& from = sameAttribute (*base, *ours, name) ? *onDisk : *ours;
        if (from.hasAttribute (name))
            result->setAttribute (name, from.getStringAttribute (name));
    }

    const auto baseChildren = keyedChildren (base), diskChildren = keyedChildren (onDisk),
               ourChildren = keyedChildren (ours);

    for (const auto& [key, child] : ourChildren)
        if (auto merged = merge (find (baseChildren, key), child, find (diskChildren, key)))
            result->addChildElement (merged.release());

    for (const auto& [key, child] : diskChildren)
        if (find (ourChildren, key) == nullptr)
            if (auto merged = merge (find (baseChildren, key), nullptr, child))
                result->addChildElement (merged.release());

    return result;
}
}

std::unique_ptr<juce::XmlElement> mergeSettingsChanges (const juce::XmlElement& base, const juce::XmlElement& ours,
                                                        const juce::XmlElement& onDisk)
{
    return merge (&base, &ours, &onDisk);
}
