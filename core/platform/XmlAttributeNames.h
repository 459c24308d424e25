#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

/** The attribute names a reader of outside XML reads. The reader passes every other attribute over
    before it becomes a juce::Identifier: the framework keeps every identifier's name in one pool for
    the whole process, sorted, inserting each new one in time linear in the pool's size, so thousands
    of files with names of their own would slow every later name, in every instance, and never leave.

    A handful of names, compared in turn: no hashing a file could steer. */
class XmlAttributeNames
{
public:
    XmlAttributeNames (std::initializer_list<const char*> namesRead) : names (namesRead) {}

    bool contains (const char* name) const noexcept
    {
        for (const auto* known : names)
            if (std::strcmp (known, name) == 0)
                return true;

        return false;
    }

private:
    std::vector<const char*> names;
};
