/*
 * Stores categories as a StringArray of names with a parallel OwnedArray of tag lists, where
 * position i of one belongs to position i of the other. Each method that adds or removes a
 * category changes both arrays together. Parsing and toString use the ";", ":" and "|" text form.
 * add and addAll never duplicate a tag, and sort reorders both arrays together. Name lookups go
 * through indexOfCategory; its -1 for a missing name reaches the arrays' operator[], which gives a
 * null list or an empty name out of range.
 */
#include "core/content/TagCategories.h"
#include "core/content/TagIdMap.h"
#include "core/platform/KeyedStringHash.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
juce::StringArray splitAt (const juce::String& text, const char* separator)
{
    juce::StringArray parts;
    // Empty text gives no parts, so the text of an empty list parses back to no categories, and
    // "name:" gets an empty tag list.
    if (text.isNotEmpty())
        parts.addTokens (text, separator, {});
    return parts;
}
}

TagCategories::TagCategories (const TagCategories& other)
{
    // Going through operator= deep-copies the tag lists instead of sharing them.
    operator= (other);
}

TagCategories::TagCategories (const TagCategories& other, int categoryIndex)
{
    // getTags is null out of range, including for -1 from a missing name, which leaves this list
    // empty.
    if (const auto* otherTags = other.getTags (categoryIndex))
    {
        categories.add (other.categories[categoryIndex]);
        tags.add (new juce::StringArray (*otherTags));
    }
}

TagCategories::TagCategories (const juce::String& text)
{
    for (const auto& entry : splitAt (text, ";"))
    {
        const int colon = entry.indexOfChar (':');
        // Without a colon the name is empty, and with colon at -1 the whole entry becomes the
        // tags: "a|b" gives category "" with tags a and b.
        categories.add (colon < 0 ? juce::String() : entry.substring (0, colon));
        tags.add (new juce::StringArray (splitAt (entry.substring (colon + 1), "|")));
    }
}

TagCategories& TagCategories::operator= (const TagCategories& other)
{
    if (this != &other)
    {
        categories = other.categories;
        // clear deletes the old lists before the copies are made.
        tags.clear();
        for (const auto* list : other.tags)
            tags.add (new juce::StringArray (*list));
    }
    return *this;
}

void TagCategories::clear()
{
    categories.clear();
    tags.clear();
}

int TagCategories::add (const juce::String& category, const juce::String& tag)
{
    int index = indexOfCategory (category);
    if (index < 0)
    {
        index = categories.size();
        categories.add (category);
        tags.add (new juce::StringArray());
    }
    addTag (index, tag);
    return index;
}

void TagCategories::addTag (int categoryIndex, const juce::String& tag)
{
    // false makes the check case-sensitive.
    if (auto* list = tags[categoryIndex])
        list->addIfNotAlreadyThere (tag, false);
}

TagCategories& TagCategories::addAll (const TagCategories& other)
{
    if (&other == this)
        return *this;

    // Through hashed sets, not add(): a preset may carry tens of thousands of tags, and a search of
    // the lists for each would make every folder scan quadratic.
    std::unordered_map<juce::String, int, KeyedStringHash> positions;
    std::vector<std::unordered_set<juce::String, KeyedStringHash>> present;

    for (int i = 0; i < categories.size(); ++i)
    {
        positions.emplace (categories[i], i);   // the first of equal names, as indexOfCategory finds
        present.emplace_back (tags.getUnchecked (i)->begin(), tags.getUnchecked (i)->end());
    }

    for (int i = 0; i < other.categories.size(); ++i)
    {
        for (const auto& tag : *other.tags.getUnchecked (i))
        {
            // Looking the category up per tag means a category of other without tags is never
            // entered; the default position is used only when the name is new.
            const auto [position, isNew] = positions.emplace (other.categories[i], categories.size());

            if (isNew)
            {
                categories.add (other.categories[i]);
                tags.add (new juce::StringArray());
                present.emplace_back();
            }

            // The set answers in constant time whether the tag is listed; only a first sighting is
            // appended, so the list keeps its order.
            if (present[(size_t) position->second].insert (tag).second)
                tags.getUnchecked (position->second)->add (tag);
        }
    }

    return *this;
}

bool TagCategories::contains (const juce::String& category, const juce::String& tag) const
{
    return containsTag (indexOfCategory (category), tag);
}

bool TagCategories::containsTag (int categoryIndex, const juce::String& tag) const
{
    const auto* list = tags[categoryIndex];
    return list != nullptr && list->contains (tag, false);
}

TagCategories TagCategories::getCategory (const juce::String& name) const
{
    return TagCategories (*this, indexOfCategory (name));
}

TagCategories TagCategories::getCategory (int index) const
{
    return TagCategories (*this, index);
}

void TagCategories::getCommon (const TagCategories& other, TagCategories& result) const
{
    for (int i = 0; i < other.categories.size(); ++i)
        for (const auto& tag : *other.tags.getUnchecked (i))
            if (contains (other.categories[i], tag))
                result.add (other.categories[i], tag);
}

void TagCategories::removeTag (const juce::String& category, const juce::String& tag)
{
    const int index = indexOfCategory (category);
    // A missing category gives index -1 and a null list, so this returns early.
    auto* list = tags[index];
    if (list == nullptr || ! list->contains (tag, false))
        return;

    list->removeString (tag, false);
    // Dropping a category once its last tag goes means removals never leave an empty category.
    if (list->isEmpty())
    {
        categories.remove (index);
        tags.remove (index);
    }
}

void TagCategories::removeCategory (const juce::String& name)
{
    const int index = indexOfCategory (name);
    if (index >= 0)
    {
        categories.remove (index);
        tags.remove (index);
    }
}

void TagCategories::setFromIds (const juce::Array<int>& ids, const TagIdMap& map)
{
    if (! isEmpty())
        clear();

    for (const int id : ids)
    {
        juce::String category, tag;
        // An id the map lacks yields two empty strings, so a category "" with tag "" is added.
        map.getCategoryAndTag (id, category, tag);
        add (category, tag);
    }
}

void TagCategories::sort (bool sortTags, bool reorderCategories, const TagCategories& order)
{
    if (reorderCategories)
    {
        // A stable sort by position in the order list; names it lacks keep their relative order at the end.
        struct Entry { int rank; juce::String name; juce::StringArray* list; };
        std::vector<Entry> entries;
        for (int i = 0; i < categories.size(); ++i)
        {
            // true ignores case, the one place names are compared that way.
            const int rank = order.categories.indexOf (categories[i], true);
            entries.push_back ({ rank < 0 ? std::numeric_limits<int>::max() : rank, categories[i], tags.getUnchecked (i) });
        }

        std::stable_sort (entries.begin(), entries.end(),
                          [] (const Entry& a, const Entry& b) { return a.rank < b.rank; });

        categories.clear();
        // false empties the array without deleting the lists; entries still holds them, and they
        // are re-added below.
        tags.clearQuick (false);
        for (auto& e : entries)
        {
            categories.add (e.name);
            tags.add (e.list);
        }
    }

    if (sortTags)
        for (auto* list : tags)
            list->sortNatural();
}

juce::String TagCategories::toString() const
{
    juce::String text;
    for (int i = 0; i < categories.size(); ++i)
    {
        if (i > 0)
            text << ';';
        // Text is written unescaped, so it parses back the same only when names hold neither ";"
        // nor ":" and tags hold neither ";" nor "|".
        text << categories[i] << ':' << tags.getUnchecked (i)->joinIntoString ("|");
    }
    return text;
}

bool TagCategories::operator== (const TagCategories& other) const
{
    // Order matters: the same categories in another order are unequal, and tag lists are compared
    // in order too.
    if (categories != other.categories)
        return false;

    for (int i = 0; i < categories.size(); ++i)
        if (*tags.getUnchecked (i) != *other.tags.getUnchecked (i))
            return false;
    return true;
}
