#pragma once

#include <juce_core/juce_core.h>

class TagIdMap;

/**
    Categories, each with its ordered list of tags: what a preset, a content source or a filter carries.

    Text form: categories separated by ";", each written as name ":" tag "|" tag ...
    Names are compared exactly everywhere except when reordering categories in sort().
*/
class TagCategories
{
public:
    TagCategories() = default;
    TagCategories (const TagCategories& other);
    /** A copy of the one category at the given position, with its tags (empty when out of range). */
    TagCategories (const TagCategories& other, int categoryIndex);
    /** Parses the text form; duplicate categories are kept as separate entries. */
    explicit TagCategories (const juce::String& text);

    TagCategories& operator= (const TagCategories& other);

    /** Removes every category and its tags. */
    void clear();

    /** Appends the category when absent and the tag to it when absent; returns the category's position. */
    int add (const juce::String& category, const juce::String& tag);
    /** Appends the tag to the category at that position unless present; ignored when out of range. */
    void addTag (int categoryIndex, const juce::String& tag);
    /** Merges every (category, tag) pair of other in its order; categories without tags are not taken over. */
    TagCategories& addAll (const TagCategories& other);

    bool contains (const juce::String& category, const juce::String& tag) const;
    bool containsTag (int categoryIndex, const juce::String& tag) const;

    /** A one-category copy, or an empty list when the name is absent. */
    TagCategories getCategory (const juce::String& name) const;
    /** A one-category copy, or an empty list when the position is out of range. */
    TagCategories getCategory (int index) const;

    /** Adds to result every pair of other that this list contains. */
    void getCommon (const TagCategories& other, TagCategories& result) const;

    /** Removes the tag; a category left without tags goes too. */
    void removeTag (const juce::String& category, const juce::String& tag);
    void removeCategory (const juce::String& name);

    /** Rebuilds the list from tag ids through the browser's map. */
    void setFromIds (const juce::Array<int>& ids, const TagIdMap& map);

    /** Optionally sorts every tag list naturally and moves categories into the order of another list
        (names compared ignoring case; categories absent from it go last, keeping their relative order). */
    void sort (bool sortTags, bool reorderCategories, const TagCategories& order);

    juce::String toString() const;

    int getNumCategories() const noexcept                   { return categories.size(); }
    bool isEmpty() const noexcept                           { return categories.isEmpty(); }
    const juce::StringArray& getCategoryNames() const noexcept { return categories; }
    juce::String getCategoryName (int index) const          { return categories[index]; }
    int indexOfCategory (const juce::String& name) const    { return categories.indexOf (name, false); }
    /** The tags of the category at that position, or null when out of range. */
    const juce::StringArray* getTags (int index) const      { return tags[index]; }

    bool operator== (const TagCategories& other) const;
    bool operator!= (const TagCategories& other) const      { return ! operator== (other); }

private:
    juce::StringArray categories;
    juce::OwnedArray<juce::StringArray> tags;

    JUCE_LEAK_DETECTOR (TagCategories)
};
