/*
 * Three-way merges XML settings trees, cuts a disk tree down to what a local tree has a place for,
 * and describes local changes as log lines. listTagsOf finds the tags some parent repeats, and
 * settingKeyOf turns each child into a matching key from them. KeyedChildren groups a parent's
 * children by key and records each child's index within its group. partnerIndex and partner use
 * that to pair a child with its counterpart in another tree. merge recurses through these
 * pairings, describeChanges walks the same pairings between base and ours, and the public
 * functions are thin entries into both.
 */
#include "core/content/SettingsMerge.h"
#include "core/platform/KeyedStringHash.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
/** Tags (lower case) that some of the three parents hold more than once: their children form lists. */
using ListTags = std::unordered_set<juce::String, KeyedStringHash>;

// Each parent gets its own seen set, so a tag is a list only when one parent holds it twice, not
// when two parents hold it once each.
ListTags listTagsOf (std::initializer_list<const juce::XmlElement*> parents)
{
    ListTags lists;
    for (const auto* parent : parents)
    {
        std::unordered_set<juce::String, KeyedStringHash> seen;
        if (parent != nullptr)
            for (const auto* child : parent->getChildIterator())
            {
                const auto tag = child->getTagName().toLowerCase();
                if (! seen.insert (tag).second)
                    lists.insert (tag);
            }
    }
    return lists;
}

/** Children that stand for the same setting: same tag (case ignored) and, in a list, the same name
    where they have one, since a list read by name may come in any order or lose entries. A child
    alone of its tag is that setting whatever its name. */
juce::String settingKeyOf (const juce::XmlElement& child, const ListTags& lists)
{
    const auto tag = child.getTagName().toLowerCase();

    // A tag no parent repeats keys by tag alone, so a single child still matches after its name
    // attribute changes.
    if (lists.count (tag) == 0)
        return tag;

    // An XML tag name cannot hold a newline, so these keys never clash with a bare tag. "=" and
    // "-" keep named entries apart from unnamed ones, and all unnamed entries of a list share one
    // key and pair by position.
    return child.hasAttribute ("name") ? tag + "\n=" + child.getStringAttribute ("name") : tag + "\n-";
}

/** A parent's children grouped by key, each group in document order. */
struct KeyedChildren
{
    KeyedChildren (const juce::XmlElement* parent, const ListTags& listTags) : lists (listTags)
    {
        if (parent != nullptr)
            for (auto* child : parent->getChildIterator())
            {
                // Each child is stored with its position among same-key children; for example,
                // three unnamed item children get indexes 0, 1 and 2 in one group.
                auto& group = groups[keyOf (*child)];
                order.push_back ({ child, (int) group.size() });
                group.push_back (child);
            }
    }

    juce::String keyOf (const juce::XmlElement& child) const { return settingKeyOf (child, lists); }

    const std::vector<const juce::XmlElement*>* find (const juce::String& key) const
    {
        const auto found = groups.find (key);
        return found != groups.end() ? &found->second : nullptr;
    }

    struct Place
    {
        const juce::XmlElement* child;
        int indexInGroup;
    };

    const ListTags& lists;
    std::vector<Place> order;
    std::unordered_map<juce::String, std::vector<const juce::XmlElement*>, KeyedStringHash> groups;
};

/** Which element of a group of `otherSize` goes with the one at `index` in a group of `size`, or -1.
    Readers take repeated entries in order, so the last one is what they end on: a single element
    goes with the last of several. Otherwise entries go by position. */
int partnerIndex (int index, int size, int otherSize)
{
    // Example: ours holds one entry and the other tree holds three, so the single one pairs with
    // index 2, which is repeatThatCounts(3).
    if (size == 1 && otherSize > 1)
        return repeatThatCounts (otherSize);

    // Mirror case: of three entries here against one there, only index 2 gets partner 0, and
    // indexes 0 and 1 get -1.
    if (otherSize == 1 && size > 1)
        return index == repeatThatCounts (size) ? 0 : -1;

    // Otherwise entries pair by position, and those past the other group's end have none: index 3
    // in a group of 4 against a group of 3 gives -1.
    return index < otherSize ? index : -1;
}

const juce::XmlElement* partner (const KeyedChildren& children, const juce::String& key, int index, int size)
{
    const auto* group = children.find (key);

    if (group == nullptr)
        return nullptr;

    const auto i = partnerIndex (index, size, (int) group->size());
    return i >= 0 ? (*group)[(size_t) i] : nullptr;
}

bool same (const juce::XmlElement* a, const juce::XmlElement* b)
{
    // Two nulls count as the same, a null and an element do not; false makes attribute order
    // count, so reordering alone reads as a change.
    return a == nullptr || b == nullptr ? a == b : a->isEquivalentTo (b, false);
}

bool sameAttribute (const juce::XmlElement& a, const juce::XmlElement& b, const juce::String& name)
{
    // getStringAttribute returns empty text for an absent attribute, so presence is compared as
    // well to keep absent apart from empty.
    return a.hasAttribute (name) == b.hasAttribute (name) && a.getStringAttribute (name) == b.getStringAttribute (name);
}

std::unique_ptr<juce::XmlElement> copyOf (const juce::XmlElement* e)
{
    return e != nullptr ? std::make_unique<juce::XmlElement> (*e) : nullptr;
}

std::unique_ptr<juce::XmlElement> merge (const juce::XmlElement* base, const juce::XmlElement* ours,
                                         const juce::XmlElement* onDisk)
{
    // When ours left the element as base had it, the disk's version wins whole; with base and ours
    // both null this returns whatever the disk has, possibly null.
    if (same (base, ours))
        return copyOf (onDisk);

    // Ours made it, removed it, or is the only one left with it: nothing of the disk's to keep.
    if (ours == nullptr || base == nullptr || onDisk == nullptr || ours->isTextElement()
        || ! ours->getTagName().equalsIgnoreCase (onDisk->getTagName()))
        return copyOf (ours);

    // The result keeps the disk's tag spelling; tags were compared ignoring case above.
    auto result = std::make_unique<juce::XmlElement> (onDisk->getTagName());

    // Names come from all three trees, so an attribute that ours removed or that only the disk has
    // still gets a decision.
    juce::StringArray names;
    for (const auto* e : { onDisk, ours, base })
        for (int i = 0; i < e->getNumAttributes(); ++i)
            names.addIfNotAlreadyThere (e->getAttributeName (i));

    for (const auto& name : names)
    {
        // Example: base a=1, ours a=2, disk a=3 gives a=2; base a=1, ours a=1, disk without a
        // gives no a.
        const auto& from = sameAttribute (*base, *ours, name) ? *onDisk : *ours;
        if (from.hasAttribute (name))
            result->setAttribute (name, from.getStringAttribute (name));
    }

    // List tags from all three trees give every tree the same key scheme, so keys from different
    // trees stay comparable.
    const auto lists = listTagsOf ({ base, ours, onDisk });
    const KeyedChildren baseChildren (base, lists), diskChildren (onDisk, lists), ourChildren (ours, lists);
    std::vector<std::unique_ptr<juce::XmlElement>> children;

    // First pass: ours's children in ours's order, each merged with its base and disk partners; a
    // child that ours added has a null base and is taken from ours.
    for (const auto& [child, index] : ourChildren.order)
    {
        const auto key = ourChildren.keyOf (*child);
        const auto size = (int) ourChildren.groups.at (key).size();
        const auto* baseOfIt = partner (baseChildren, key, index, size);
        const auto* diskGroup = diskChildren.find (key);

        // Repeats before the one this entry goes with keep their place, unless this instance
        // changed the entry: a reader that takes the first would never see the change.
        if (size == 1 && diskGroup != nullptr && same (baseOfIt, child))
            for (size_t i = 0; i + 1 < diskGroup->size(); ++i)
                if (auto kept = merge (partner (baseChildren, key, (int) i, (int) diskGroup->size()), nullptr, (*diskGroup)[i]))
                    children.push_back (std::move (kept));

        // Null only when ours kept the entry unchanged and the disk no longer has it, so a removal
        // by another instance holds.
        if (auto merged = merge (baseOfIt, child, partner (diskChildren, key, index, size)))
            children.push_back (std::move (merged));
    }

    // Second pass: disk children that ours has no partner for, placed after all of ours's
    // children. A key that ours holds once is skipped, since the first pass handled its disk
    // repeats.
    for (const auto& [child, index] : diskChildren.order)
    {
        const auto key = ourChildren.keyOf (*child);
        const auto size = (int) diskChildren.groups.at (key).size();
        const auto* ourGroup = ourChildren.find (key);

        if (ourGroup != nullptr && (ourGroup->size() == 1 || partnerIndex (index, size, (int) ourGroup->size()) >= 0))
            continue;

        // With a null ours, a disk-only child is kept only where base lacked it too. An entry base
        // had and ours removed yields null and is dropped.
        if (auto merged = merge (partner (baseChildren, key, index, size), nullptr, child))
            children.push_back (std::move (merged));
    }

    // Appending walks the whole list each time; prepending from the back does not.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        result->prependChildElement (child->release());

    return result;
}
}

std::unique_ptr<juce::XmlElement> mergeSettingsChanges (const juce::XmlElement& base, const juce::XmlElement& ours,
                                                        const juce::XmlElement& onDisk)
{
    return merge (&base, &ours, &onDisk);
}

const juce::XmlElement* lastSettingsChild (const juce::XmlElement& parent, juce::StringRef tag)
{
    std::vector<const juce::XmlElement*> repeats;
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            repeats.push_back (child);
    // All children are scanned rather than stopping at the first match, because the one that
    // counts is the last.
    return repeats.empty() ? nullptr : repeats[(size_t) repeatThatCounts ((int) repeats.size())];
}

std::unique_ptr<juce::XmlElement> partOfSettingsKnownTo (const juce::XmlElement& ours, const juce::XmlElement& onDisk)
{
    auto result = std::make_unique<juce::XmlElement> (onDisk.getTagName());

    // The values are the disk's, but only under attribute names ours also has.
    for (int i = 0; i < onDisk.getNumAttributes(); ++i)
        if (ours.hasAttribute (onDisk.getAttributeName (i)))
            result->setAttribute (onDisk.getAttributeName (i), onDisk.getAttributeValue (i));

    // List tags come from ours alone, so the disk's entries are keyed as this plug-in's reader
    // would key them.
    const auto lists = listTagsOf ({ &ours });
    const KeyedChildren diskChildren (&onDisk, lists);
    std::vector<std::unique_ptr<juce::XmlElement>> children;

    for (const auto* child : ours.getChildIterator())
    {
        // Text children are never looked up, and a child with no disk counterpart is left out.
        const auto* group = child->isTextElement() ? nullptr : diskChildren.find (settingKeyOf (*child, lists));

        if (group != nullptr)
            children.push_back (partOfSettingsKnownTo (*child, *group->at ((size_t) repeatThatCounts ((int) group->size()))));
    }

    for (auto child = children.rbegin(); child != children.rend(); ++child)
        result->prependChildElement (child->release());

    return result;
}

namespace
{
juce::String pathStepOf (const juce::XmlElement& element)
{
    return element.hasAttribute ("name") ? element.getTagName() + " \"" + element.getStringAttribute ("name") + "\""
                                         : element.getTagName();
}

juce::String attributesOf (const juce::XmlElement& element)
{
    juce::StringArray attributes;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        attributes.add (element.getAttributeName (i) + "=\"" + element.getAttributeValue (i) + "\"");
    return attributes.joinIntoString (", ");
}

void describeChanges (const juce::XmlElement* base, const juce::XmlElement& ours, const juce::String& path,
                      juce::StringArray& lines)
{
    if (base == nullptr)
    {
        // An element with no base partner is one "added" line with all its attributes; its own
        // children are not walked.
        lines.add (path + " added" + (ours.getNumAttributes() > 0 ? ": " + attributesOf (ours) : juce::String()));
        return;
    }

    // Equivalent subtrees add no lines.
    if (ours.isEquivalentTo (base, false))
        return;

    juce::StringArray changed;
    for (int i = 0; i < ours.getNumAttributes(); ++i)
        if (! sameAttribute (*base, ours, ours.getAttributeName (i)))
            changed.add (ours.getAttributeName (i) + "=\"" + ours.getAttributeValue (i) + "\"");
    for (int i = 0; i < base->getNumAttributes(); ++i)
        if (! ours.hasAttribute (base->getAttributeName (i)))
            changed.add (base->getAttributeName (i) + " removed");

    if (! changed.isEmpty())
        lines.add (path + ": " + changed.joinIntoString (", "));

    // The key scheme is the merge's, but list tags come from base and ours only.
    const auto lists = listTagsOf ({ base, &ours });
    const KeyedChildren baseChildren (base, lists), ourChildren (&ours, lists);

    for (const auto& [child, index] : ourChildren.order)
    {
        const auto key = ourChildren.keyOf (*child);
        const auto* baseOfIt = partner (baseChildren, key, index, (int) ourChildren.groups.at (key).size());

        if (child->isTextElement())
        {
            // A text child is compared by its text; one with no partner counts as changed.
            if (baseOfIt == nullptr || baseOfIt->getText() != child->getText())
                lines.add (path + ": text \"" + child->getText() + "\"");
        }
        else
        {
            describeChanges (baseOfIt, *child, path + "/" + pathStepOf (*child), lines);
        }
    }

    // Removals are found in the reverse direction: base children that get no partner in ours.
    for (const auto& [child, index] : baseChildren.order)
    {
        const auto key = baseChildren.keyOf (*child);
        if (partner (ourChildren, key, index, (int) baseChildren.groups.at (key).size()) == nullptr)
            lines.add (path + "/" + pathStepOf (*child) + " removed");
    }
}
}

juce::StringArray describeSettingsChanges (const juce::XmlElement& base, const juce::XmlElement& ours)
{
    juce::StringArray lines;
    // The root's own tag starts every path.
    describeChanges (&base, ours, ours.getTagName(), lines);
    return lines;
}
